-- Grupele de mijloace fixe cu durata de amortizare in ani.
CREATE TABLE [mf_grupe] (
  [cod] nvarchar(20) NOT NULL,
  [Descriere] nvarchar(100) NULL,
  [Amortizare] int NOT NULL DEFAULT (0),
  PRIMARY KEY ([cod])
);

-- Locatiile (sectiile) mijloacelor fixe.
CREATE TABLE [mf_Sectii] (
  [Sectie] nvarchar(20) NOT NULL,
  [Descriere] nvarchar(50) NULL,
  PRIMARY KEY ([Sectie])
);

-- Mijloacele fixe: valoarea de intrare VI (VA cea de achizitie), durata normala Ani, data achizitiei dataa
-- si a punerii in functiune dataint, contul de imobilizare conta, cel de amortizare ContAm, de cheltuiala ContC
-- si ContR, factura de achizitie Invoice si furnizorul.
CREATE TABLE [mf_coduri] (
  [cod] nvarchar(20) NOT NULL,
  [NrInventar] nvarchar(20) NULL,
  [Descriere] nvarchar(100) NULL,
  [sectie] nvarchar(20) NULL,
  [tipmf] nvarchar(30) NULL,
  [Stare] nvarchar(30) NULL,
  [TipAmo] nvarchar(30) NULL,
  [grupa] nvarchar(20) NULL,
  [VI] decimal(18,4) NOT NULL DEFAULT (0),
  [Ani] int NOT NULL DEFAULT (0),
  [dataa] datetime NULL,
  [conta] nvarchar(20) NULL,
  [VA] decimal(18,4) NOT NULL DEFAULT (0),
  [dataint] datetime NULL,
  [ContAm] nvarchar(20) NULL,
  [ContC] nvarchar(20) NULL,
  [ContR] nvarchar(20) NULL,
  [Invoice] nvarchar(30) NULL,
  [Furnizor] nvarchar(100) NULL,
  PRIMARY KEY ([cod])
);

-- Amortizarea inregistrata pe mijloc fix si data.
CREATE TABLE [mf_amortizari] (
  [cod] nvarchar(20) NOT NULL,
  [data] datetime NOT NULL,
  [valoarea] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([cod], [data])
);

-- Intrarile (Tip 1) si iesirile (Tip 0) de valoare ale mijloacelor fixe: modernizari, iesiri partiale, casari.
CREATE TABLE [mf_tranzactii] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [Cod] nvarchar(20) NOT NULL,
  [Tip] int NOT NULL DEFAULT (1),
  [Document] nvarchar(30) NULL,
  [Data] datetime NOT NULL,
  [Valoare] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([Id])
);
CREATE INDEX [IX_mf_tranzactii_Cod] ON [mf_tranzactii] ([Cod], [Data]);
