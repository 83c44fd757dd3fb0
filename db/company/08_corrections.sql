-- Felurile de corectii de sold ale tertilor, cu contul pe care fiecare fel de corectie il ia in nota in fata contului
-- partenerului: debit client (200), credit client (201), debit furnizor (202), credit furnizor (203).
CREATE TABLE [TipCorectie] (
  [IdTipCorectie] int IDENTITY(1,1) NOT NULL,
  [Descriere] nvarchar(50) NULL,
  [Cont Debit Client] nvarchar(20) NULL,
  [Cont Credit Client] nvarchar(20) NULL,
  [Cont Debit Furnizor] nvarchar(20) NULL,
  [Cont Credit Furnizor] nvarchar(20) NULL,
  PRIMARY KEY ([IdTipCorectie])
);

-- Corectiile de sold: EC 200 debit client, 201 credit client, 202 debit furnizor, 203 credit furnizor; Valoare in lei.
-- CotaTVA: cota de TVA a partii unui discount ulterior (sau a retragerii lui) nealocate facturilor pe care le reduce.
CREATE TABLE [LiniiCorectii] (
  [Document] nvarchar(50) NOT NULL,
  [Data] datetime NOT NULL,
  [Cod Tert] nvarchar(12) NOT NULL,
  [DenumireTert] nvarchar(50) NULL,
  [Observatii] nvarchar(255) NULL,
  [Valoare] decimal(18,4) NOT NULL DEFAULT (0),
  [EC] int NOT NULL,
  [Tip Valuta] nvarchar(5) NOT NULL DEFAULT ('ROL'),
  [Curs Valutar] decimal(18,4) NOT NULL DEFAULT (1),
  [TipCorectie] int NULL,
  [Validat] bit NOT NULL DEFAULT (0),
  [CotaTVA] decimal(5,2) NULL,
  PRIMARY KEY ([Document])
);
-- Documentele unui tert: partidele deschise si statisticile lui, refacute la salvare.
CREATE INDEX [IX_LiniiCorectii_Tert] ON [LiniiCorectii] ([Cod Tert]);

-- Blocarile documentelor in lucru (cine, ce document, ce tert, de cand); le acorda AlteDoc. Token = jetonul ferestrei
-- care tine blocarea: randul e viu cat timp conexiunea ferestrei tine blocarea consultativa a jetonului.
CREATE TABLE [Lockup] (
  [Document] nvarchar(50) NOT NULL,
  [Name] nvarchar(50) NULL,
  [Tert] nvarchar(12) NULL,
  [Data] datetime NULL,
  [Token] int NULL
);
CREATE INDEX [IX_Lockup_Document] ON [Lockup] ([Document]);

-- Semnalul de prezenta al statiilor care tin documente blocate: Data = ultimul semnal.
CREATE TABLE [Crashed] (
  [ComputerName] nvarchar(50) NOT NULL,
  [Data] datetime NULL,
  PRIMARY KEY ([ComputerName])
);
