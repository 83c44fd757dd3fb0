-- Agenda utilitarelor: cate o persoana pe rand, identificata prin Nume si Prenume; toate campurile text.
CREATE TABLE [AGENDA] (
  [Nume] nvarchar(100) NOT NULL,
  [Prenume] nvarchar(100) NOT NULL,
  [AdresaHome] nvarchar(255) NOT NULL DEFAULT (''),
  [OrasHome] nvarchar(255) NOT NULL DEFAULT (''),
  [JudetHome] nvarchar(255) NOT NULL DEFAULT (''),
  [TelefonDomus] nvarchar(255) NOT NULL DEFAULT (''),
  [TelefonMobil] nvarchar(255) NOT NULL DEFAULT (''),
  [Email] nvarchar(255) NOT NULL DEFAULT (''),
  [DescriereFirma] nvarchar(255) NOT NULL DEFAULT (''),
  [AdresaFirma] nvarchar(255) NOT NULL DEFAULT (''),
  [OrasFirma] nvarchar(255) NOT NULL DEFAULT (''),
  [JudetFirma] nvarchar(255) NOT NULL DEFAULT (''),
  [Telefon] nvarchar(255) NOT NULL DEFAULT (''),
  [Fax] nvarchar(255) NOT NULL DEFAULT (''),
  [Departament] nvarchar(255) NOT NULL DEFAULT (''),
  [Functie] nvarchar(255) NOT NULL DEFAULT (''),
  PRIMARY KEY ([Nume], [Prenume])
);
