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

-- Mijloacele fixe: valoarea de intrare VI, durata normala Ani, data achizitiei dataa, contul conta.
CREATE TABLE [mf_coduri] (
  [cod] nvarchar(20) NOT NULL,
  [NrInventar] nvarchar(20) NULL,
  [Descriere] nvarchar(100) NULL,
  [sectie] nvarchar(20) NULL,
  [tipmf] nvarchar(20) NULL,
  [Stare] nvarchar(20) NULL,
  [TipAmo] nvarchar(20) NULL,
  [grupa] nvarchar(20) NULL,
  [VI] decimal(18,4) NOT NULL DEFAULT (0),
  [Ani] int NOT NULL DEFAULT (0),
  [dataa] datetime NULL,
  [conta] nvarchar(20) NULL,
  PRIMARY KEY ([cod])
);

-- Amortizarea inregistrata pe mijloc fix si data.
CREATE TABLE [mf_amortizari] (
  [cod] nvarchar(20) NOT NULL,
  [data] datetime NOT NULL,
  [valoarea] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([cod], [data])
);
