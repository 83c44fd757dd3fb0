-- Grupele de centre: Tip 0 centre de cost (categoria I), 1 centre de venit (categoria II).
CREATE TABLE [yC1] (
  [Cod] nvarchar(20) NOT NULL,
  [Denumire] nvarchar(50) NULL,
  [Tip] int NOT NULL DEFAULT (0),
  PRIMARY KEY ([Cod])
);

-- Centrele, fiecare intr-o grupa (Cod); R marcheaza centrele de manopera.
CREATE TABLE [yC2] (
  [CodC] nvarchar(20) NOT NULL,
  [Cod] nvarchar(20) NOT NULL,
  [Denumire] nvarchar(50) NULL,
  [R] bit NOT NULL DEFAULT (0),
  PRIMARY KEY ([CodC])
);

-- Documentele repartizate pe centre (antet).
CREATE TABLE [yC3] (
  [Document] nvarchar(20) NOT NULL,
  [Data] datetime NULL,
  [Cod] nvarchar(50) NULL,
  [Denumire] nvarchar(50) NULL,
  [Ec] int NULL,
  [Cont] nvarchar(20) NULL
);
CREATE INDEX [IX_yC3_Document] ON [yC3] ([Document]);

-- Randurile repartizarii: linia documentului CrtD, linia repartizarii Crt, centrul CodC
-- (Tip 0 centrul de cost, 1 centrul de venit), articolul CodD / DenumireD, contul si valoarea in lei.
CREATE TABLE [yCR] (
  [Document] nvarchar(20) NOT NULL,
  [CrtD] int NOT NULL,
  [Crt] int NOT NULL,
  [Tip] int NOT NULL DEFAULT (0),
  [CodC] nvarchar(20) NULL,
  [CodD] nvarchar(20) NULL,
  [DenumireD] nvarchar(50) NULL,
  [Cont] nvarchar(20) NULL,
  [Valoare] decimal(18,4) NOT NULL DEFAULT (0)
);
CREATE INDEX [IX_yCR_Document] ON [yCR] ([Document]);
