-- Clasele planului de conturi (1 ... 8).
CREATE TABLE [zContaGrupa] (
  [Grupa] nvarchar(10) NOT NULL,
  [Descriere] nvarchar(100) NULL,
  PRIMARY KEY ([Grupa])
);

-- Grupele (subclasele) planului de conturi, fiecare intr-o clasa.
CREATE TABLE [zContaSubGrupa] (
  [SubGrupa] nvarchar(10) NOT NULL,
  [Grupa] nvarchar(10) NOT NULL,
  [Descriere] nvarchar(100) NULL,
  PRIMARY KEY ([SubGrupa])
);

-- Planul de conturi: conturi sintetice (401, 4111) si analitice (4111.1); sinteticul este partea dinaintea primului ".".
CREATE TABLE [zConta_Plan] (
  [Cont] nvarchar(20) NOT NULL,
  [Titlu Cont] nvarchar(100) NULL,
  [SubGrupa] nvarchar(10) NULL,
  [Inactiv] bit NOT NULL DEFAULT (0),
  [Observatii] nvarchar(255) NULL,
  [Data] datetime NULL,
  PRIMARY KEY ([Cont])
);

-- Notele contabile (antet): jurnalul (JB, RC, JV, JC, OD, GI, GP, GV, GC, GD), stornarea si validarea;
-- RataCurs = cursul notei (lei pentru o unitate din TipValuta).
-- O nota cu Storno = 1 se scade din orice suma.
CREATE TABLE [zConta_CapInregistrari] (
  [IdDocument] int IDENTITY(1,1) NOT NULL,
  [NumarDocument] nvarchar(20) NULL,
  [DataDocument] datetime NOT NULL,
  [Jurnal] nvarchar(2) NOT NULL,
  [ExplicatieDoc] nvarchar(100) NULL,
  [Storno] bit NOT NULL DEFAULT (0),
  [Validat] bit NOT NULL DEFAULT (0),
  [TipValuta] nvarchar(5) NOT NULL DEFAULT ('ROL'),
  [RataCurs] decimal(18,4) NOT NULL DEFAULT (1),
  [VC] int NOT NULL DEFAULT (0),
  PRIMARY KEY ([IdDocument])
);

-- Liniile notelor contabile: fiecare linie are debit sau credit pe un cont; Document = IdDocument al antetului.
CREATE TABLE [zContaLinii_I] (
  [Document] int NOT NULL,
  [Crt] int NOT NULL,
  [Cont] nvarchar(20) NOT NULL,
  [Debit] decimal(18,4) NOT NULL DEFAULT (0),
  [Credit] decimal(18,4) NOT NULL DEFAULT (0),
  [Explicatie] nvarchar(100) NULL,
  PRIMARY KEY ([Document], [Crt])
);
CREATE INDEX [IX_zContaLinii_I_Cont] ON [zContaLinii_I] ([Cont]);

-- Cotele de TVA cu conturile de TVA deductibila si colectata.
CREATE TABLE [TVA] (
  [TVA] decimal(9,2) NOT NULL,
  [DenumireTVA] nvarchar(50) NULL,
  [Cont TVA deductibil] nvarchar(20) NULL,
  [Cont TVA colectat] nvarchar(20) NULL,
  PRIMARY KEY ([TVA])
);

-- Contoarele numerelor de document: un rand pe fel de document (de ex. "OD" pentru notele contabile),
-- Ultimul = ultimul numar dat. Randul se blocheaza in tranzactia salvarii care ia numarul.
CREATE TABLE [ContoareDocumente] (
  [Contor] nvarchar(10) NOT NULL,
  [Ultimul] int NOT NULL DEFAULT (0),
  PRIMARY KEY ([Contor])
);
