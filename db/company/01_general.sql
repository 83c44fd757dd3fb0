-- Exercitiul financiar al bazei de date: un singur rand.
CREATE TABLE [An] (
  [An] smallint NOT NULL,
  PRIMARY KEY ([An])
);

-- Societatea bazei de date: Id-ul ei din Societati (AdmVarnel), scris de catastif-db cand face baza de date.
-- Dupa el afla garda perioadelor validate a cui este baza; programul doar il citeste.
CREATE TABLE [IdSocietate] (
  [IdSoc] int NOT NULL,
  PRIMARY KEY ([IdSoc])
);

-- Cursul valutar zilnic: Data, Validat, apoi cate o coloana pe valuta (lei pentru o unitate).
-- Valutele noi se adauga ca si coloane dupa Validat; "ROL" (leul) nu are coloana.
CREATE TABLE [Curs Valutar] (
  [Data] datetime NOT NULL,
  [Validat] bit NOT NULL DEFAULT (0),
  [EUR] float NULL,
  [USD] float NULL,
  PRIMARY KEY ([Data])
);

-- Cursul de referinta al listelor de preturi, cate un rand pe valuta (si "ROL" cu 1).
CREATE TABLE [LpVal] (
  [Valuta] nvarchar(5) NOT NULL,
  [Curs] float NULL,
  PRIMARY KEY ([Valuta])
);
