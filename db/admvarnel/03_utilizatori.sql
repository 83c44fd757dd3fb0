-- Utilizatorii programului gazda. Parola pastreaza numai amprenta bcrypt (crypt(parola, gen_salt('bf', 12)); una mai slaba se reface la urmatoarea autentificare).
CREATE TABLE [Utilizatori] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [Nume] nvarchar(50) NOT NULL,
  [Parola] nvarchar(200) NOT NULL,
  [Activ] bit NOT NULL DEFAULT (1),
  PRIMARY KEY ([Id]),
  UNIQUE ([Nume])
);

-- Drepturile utilizatorilor pe operatii (codul ecranului Nr si felul schimbarii Tip: A, M, S),
-- pe o societate sau pe toate (IdSoc NULL); le citeste procedura de verificare a dreptului.
CREATE TABLE [Drepturi] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [IdUtilizator] int NOT NULL,
  [IdSoc] int NULL,
  [Nr] nvarchar(50) NOT NULL,
  [Tip] nvarchar(1) NULL,
  [Permis] bit NOT NULL DEFAULT (1),
  PRIMARY KEY ([Id])
);
CREATE INDEX [IX_Drepturi_Utilizator] ON [Drepturi] ([IdUtilizator], [Nr]);
