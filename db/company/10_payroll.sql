-- Salariatii (marca Cod).
CREATE TABLE [Sal_Pers] (
  [Cod] nvarchar(10) NOT NULL,
  [Nume] nvarchar(50) NULL,
  [Prenume] nvarchar(50) NULL,
  [CNP] nvarchar(13) NULL,
  [Sex] nvarchar(1) NULL,
  [DataNasterii] datetime NULL,
  [DataAngajarii] datetime NULL,
  [DataC] datetime NULL,
  [Departament] nvarchar(50) NULL,
  [Functie] nvarchar(50) NULL,
  [Meserie] nvarchar(50) NULL,
  [GrupaMunca] nvarchar(20) NULL,
  [Tip] nvarchar(20) NULL,
  [Valuta] nvarchar(5) NULL,
  [Timp] nvarchar(20) NULL,
  [Durata] nvarchar(20) NULL,
  [Invaliditate] nvarchar(20) NULL,
  [Localitate] nvarchar(50) NULL,
  [Salariu] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([Cod])
);

-- Parametrii lunari de salarizare pe grupa de munca (T = luna); V = luna validata.
CREATE TABLE [sal_para] (
  [T] int NOT NULL,
  [Grupa] nvarchar(20) NOT NULL,
  [V] bit NOT NULL DEFAULT (0),
  [NrLuniCm] int NOT NULL DEFAULT (6),
  [TLL] int NOT NULL DEFAULT (21),
  [MaxCIC] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([T], [Grupa])
);

-- Statul de salarii: un rand pe salariat (Cod) si luna (T).
CREATE TABLE [sal_sal] (
  [Cod] nvarchar(10) NOT NULL,
  [T] int NOT NULL,
  [GrupaMunca] nvarchar(20) NULL,
  [SALARIUREALIZAT] decimal(18,4) NOT NULL DEFAULT (0),
  [SN] decimal(18,4) NOT NULL DEFAULT (0),
  [SOS] decimal(18,4) NOT NULL DEFAULT (0),
  [SV] decimal(18,4) NOT NULL DEFAULT (0),
  [AlteSporuri] decimal(18,4) NOT NULL DEFAULT (0),
  [Stimulente] decimal(18,4) NOT NULL DEFAULT (0),
  [INDCO] decimal(18,4) NOT NULL DEFAULT (0),
  [ZileCm] int NOT NULL DEFAULT (0),
  [ZileCIC] int NOT NULL DEFAULT (0),
  [INDCMS] decimal(18,4) NOT NULL DEFAULT (0),
  [INDCMF] decimal(18,4) NOT NULL DEFAULT (0),
  [INDCIC] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([Cod], [T])
);
