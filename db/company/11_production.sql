-- Centrele (locurile) de productie, cu centrul de cost CodC si capacitatile.
CREATE TABLE [pOft] (
  [Cod] nvarchar(20) NOT NULL,
  [Denumire] nvarchar(50) NULL,
  [CodC] nvarchar(20) NULL,
  [TMax] decimal(18,3) NOT NULL DEFAULT (0),
  [TZi] decimal(18,3) NOT NULL DEFAULT (0),
  [NrU] int NOT NULL DEFAULT (0),
  PRIMARY KEY ([Cod])
);

-- Fisele tehnologice (antet): produsul, cantitatea de referinta si depozitul.
CREATE TABLE [pft] (
  [Cod] nvarchar(20) NOT NULL,
  [Denumire] nvarchar(50) NULL,
  [Intocmit] nvarchar(50) NULL,
  [Dep] int NULL,
  [Cantitate] decimal(18,3) NOT NULL DEFAULT (1),
  PRIMARY KEY ([Cod])
);

-- Liniile fiselor tehnologice: Tip 'P' produs (material, semifabricat), 'O' operatie pe un centru de productie.
CREATE TABLE [pRecipeLines] (
  [CodP] nvarchar(20) NOT NULL,
  [Crt] int NOT NULL,
  [Tip] nvarchar(1) NOT NULL,
  [Faza] nvarchar(20) NULL,
  [Cod] nvarchar(20) NOT NULL,
  [Denumire] nvarchar(50) NULL,
  [Cantitate] decimal(18,3) NOT NULL DEFAULT (0),
  [Pret] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([CodP], [Crt])
);

-- Structura explodata a fiselor tehnologice pe niveluri.
CREATE TABLE [pstrfisat] (
  [CodPF] nvarchar(20) NOT NULL,
  [DenumirePF] nvarchar(50) NULL,
  [Nivel] int NOT NULL,
  [CodS] nvarchar(20) NOT NULL,
  [CantS] decimal(30,12) NOT NULL DEFAULT (0),
  [TipS] nvarchar(1) NOT NULL,
  PRIMARY KEY ([CodPF], [Nivel], [CodS])
);

-- Comenzile de productie; IdSup = comanda de client careia i-a fost alocata (text gol cand nu este).
CREATE TABLE [pC] (
  [Id] nvarchar(20) NOT NULL,
  [Cod] nvarchar(20) NOT NULL,
  [Denumire] nvarchar(50) NULL,
  [DataDoc] datetime NOT NULL,
  [DataLimita] datetime NULL,
  [Cantitate] decimal(18,3) NOT NULL DEFAULT (0),
  [Intocmit] nvarchar(50) NULL,
  [IdSup] nvarchar(20) NOT NULL DEFAULT (''),
  PRIMARY KEY ([Id])
);

-- Notele de predare din productie: produsul obtinut in depozitul Dep, pe comanda pC.
CREATE TABLE [pNp] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [Data] datetime NOT NULL,
  [Dep] int NULL,
  [Cod] nvarchar(20) NOT NULL,
  [pC] nvarchar(20) NULL,
  [Cantitate] decimal(18,3) NOT NULL DEFAULT (0),
  [Pret] decimal(18,4) NOT NULL DEFAULT (0),
  [EC] int NULL,
  [Denumire] nvarchar(50) NULL,
  [Intocmit] nvarchar(50) NULL,
  PRIMARY KEY ([Id])
);

-- Liniile notelor de predare: Tip 'P' consum, 'R' restituire; Scriptic si PretScriptic = cantitatea si pretul din fisa tehnologica.
CREATE TABLE [pNpL] (
  [Id] int NOT NULL,
  [Crt] int NOT NULL,
  [Cod] nvarchar(20) NOT NULL,
  [Tip] nvarchar(1) NOT NULL,
  [Cantitate] decimal(18,3) NOT NULL DEFAULT (0),
  [Pret] decimal(18,4) NOT NULL DEFAULT (0),
  [Denumire] nvarchar(50) NULL,
  [Scriptic] decimal(18,3) NOT NULL DEFAULT (0),
  [PretScriptic] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([Id], [Crt])
);

-- Normele de productie (lucrul in acord): codul, denumirea si tariful pe unitate.
CREATE TABLE [sal_acordcod] (
  [Cod] nvarchar(50) NOT NULL,
  [Descriere] nvarchar(50) NULL,
  [Tarif] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([Cod])
);

-- Personalul fazelor de productie (TipAngajat 'P'), cu actul de identitate si mijlocul de transport.
CREATE TABLE [pTerti] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [Nume] nvarchar(50) NULL,
  [Prenume] nvarchar(50) NULL,
  [TipAngajat] nvarchar(1) NOT NULL DEFAULT ('P'),
  [SeriaBi] nvarchar(10) NULL,
  [NrBi] nvarchar(20) NULL,
  [Eliberat] nvarchar(50) NULL,
  [MijlocT] nvarchar(50) NULL,
  [Auto] nvarchar(20) NULL,
  PRIMARY KEY ([Id])
);

-- Regia de productie pe luni: T = numarul lunii (1 ... 12), regie = cota de regie a lunii, luna = numele lunii.
CREATE TABLE [pRegie] (
  [T] int NOT NULL,
  [regie] decimal(18,4) NOT NULL DEFAULT (0),
  [luna] nvarchar(20) NOT NULL,
  PRIMARY KEY ([T])
);

-- Lucrul in acord: cantitatea Cant din norma Cod lucrata de salariatul Marca pe comanda de productie Comanda
-- (un Id din pC) in ziua Data; V = 1 cand inregistrarea e validata (nu se mai schimba).
CREATE TABLE [sal_acord] (
  [Ida] int IDENTITY(1,1) NOT NULL,
  [Data] datetime NOT NULL,
  [Cant] decimal(18,3) NOT NULL DEFAULT (0),
  [Comanda] nvarchar(20) NULL,
  [Marca] nvarchar(10) NOT NULL,
  [Cod] nvarchar(50) NOT NULL,
  [V] bit NOT NULL DEFAULT (0),
  PRIMARY KEY ([Ida])
);
CREATE INDEX [IX_sal_acord_Marca_Data] ON [sal_acord] ([Marca], [Data]);
