-- Datele de validare mutate inapoi (perioade validate redeschise prin RedeschidePerioada), cate un rand pe data
-- mutata: societatea (IdSoc) si baza de date (Baza), depozitul (NULL: o data a societatii), coloana datei, data de
-- dinainte si cea noua (NULL: nimic validat), motivul, cine (rolul serverului, programul, adresa) si cand.
CREATE TABLE [Redeschideri] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [IdSoc] int NULL,
  [Baza] nvarchar(60) NOT NULL,
  [Depozit] int NULL,
  [Coloana] nvarchar(20) NOT NULL,
  [DataVeche] datetime NULL,
  [DataNoua] datetime NULL,
  [Motiv] nvarchar(250) NOT NULL,
  [Utilizator] nvarchar(128) NOT NULL,
  [Aplicatie] nvarchar(128) NULL,
  [Adresa] nvarchar(64) NULL,
  [Moment] datetime NOT NULL,
  PRIMARY KEY ([Id])
);
