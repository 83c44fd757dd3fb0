-- Casieriile, cu contul analitic de casa (5311.x); codul este un numar scris cu cifre ('1').
CREATE TABLE [Casierii] (
  [Cod Casierie] nvarchar(10) NOT NULL,
  [Denumire Casierie] nvarchar(50) NULL,
  [Descriere Casierie] nvarchar(100) NULL,
  [Adresa Casierie] nvarchar(100) NULL,
  [Casier] nvarchar(50) NULL,
  [Telefon Mobil] nvarchar(20) NULL,
  [Telefon Acasa] nvarchar(20) NULL,
  [Analitic] nvarchar(20) NULL,
  [CaleProgram] nvarchar(255) NULL,
  [NumeProgram] nvarchar(50) NULL,
  PRIMARY KEY ([Cod Casierie])
);

-- Bancile societatii, cu contul lor (5121.x, 5124.x); codul este un numar scris cu cifre ('11').
CREATE TABLE [Banci] (
  [Cod Banca] nvarchar(5) NOT NULL,
  [Descriere] nvarchar(50) NULL,
  [Adresa] nvarchar(100) NULL,
  [Telefon] nvarchar(20) NULL,
  [Persoana Contact] nvarchar(50) NULL,
  [Cont] nvarchar(20) NULL,
  PRIMARY KEY ([Cod Banca])
);

-- Incasarile de la clienti. EC: 111 numerar, 112 ordin de plata, 113 fila CEC, 114 bilet la ordin,
-- 115 ordin de compensare; 116 ... 120 si 122 previziuni. Banca: codul bancii sau al casieriei (111, 116),
-- DenumireBanca: numele ei. Valoare este in lei; ValIni este suma primita, in ValutaIni.
CREATE TABLE [CapIncasari] (
  [Document] nvarchar(20) NOT NULL,
  [DocumentTert] nvarchar(20) NULL,
  [DataDoc] datetime NOT NULL,
  [EC] int NOT NULL,
  [Tert] nvarchar(12) NOT NULL,
  [Banca] nvarchar(10) NULL,
  [Valoare] decimal(18,4) NOT NULL DEFAULT (0),
  [ValIni] decimal(18,4) NOT NULL DEFAULT (0),
  [Agent] int NULL,
  [DenumireAgent] nvarchar(50) NULL,
  [TipValuta] nvarchar(5) NOT NULL DEFAULT ('ROL'),
  [CursValutar] decimal(18,4) NOT NULL DEFAULT (1),
  [Explicatie] nvarchar(100) NULL,
  [Validat] bit NOT NULL DEFAULT (0),
  [DenumireBanca] nvarchar(50) NULL,
  [ValutaIni] nvarchar(5) NULL,
  [DenumireTert] nvarchar(50) NULL,
  -- What the receipt leaves unallocated is an advance for a supply still to come, its VAT due at the collection at this
  -- rate (21, 11: one of the table in force on its day); NULL: money beyond what is owed, which bears no VAT.
  [CotaTVAAvans] decimal(5,2) NULL,
  PRIMARY KEY ([Document])
);
-- Documentele unui tert: partidele deschise si statisticile lui, refacute la salvare.
CREATE INDEX [IX_CapIncasari_Tert] ON [CapIncasari] ([Tert]);

-- Platile catre furnizori. EC: 101 ... 105 pe instrument de plata, 106 ... 110 si 121 previziuni.
-- Valoare este in lei; ValIni este suma platita, in ValutaIni.
CREATE TABLE [CapPlati] (
  [Document] nvarchar(20) NOT NULL,
  [DocumentTert] nvarchar(20) NULL,
  [DataDoc] datetime NOT NULL,
  [EC] int NOT NULL,
  [Tert] nvarchar(12) NOT NULL,
  [Banca] nvarchar(10) NULL,
  [Valoare] decimal(18,4) NOT NULL DEFAULT (0),
  [ValIni] decimal(18,4) NOT NULL DEFAULT (0),
  [Agent] int NULL,
  [DenumireAgent] nvarchar(50) NULL,
  [TipValuta] nvarchar(5) NOT NULL DEFAULT ('ROL'),
  [CursValutar] decimal(18,4) NOT NULL DEFAULT (1),
  [Explicatie] nvarchar(100) NULL,
  [Validat] bit NOT NULL DEFAULT (0),
  [DenumireBanca] nvarchar(50) NULL,
  [ValutaIni] nvarchar(5) NULL,
  [DenumireTert] nvarchar(50) NULL,
  PRIMARY KEY ([Document])
);
-- Documentele unui tert: partidele deschise si statisticile lui, refacute la salvare.
CREATE INDEX [IX_CapPlati_Tert] ON [CapPlati] ([Tert]);

-- Repartizarea incasarilor (si a retururilor, corectiilor si previziunilor) pe documentele incasate: Suma este in
-- moneda documentului incasat, care e numit de numar, DataF, EcF (felul), ValIniF si CursF; "NEREPARTIZAT" = rest nealocat.
CREATE TABLE [IncasariDefalcate] (
  [NrDocumentIncasare] nvarchar(20) NOT NULL,
  [Magazin] nvarchar(12) NOT NULL,
  [NrDocumentIncasat] nvarchar(20) NOT NULL,
  [Suma] decimal(18,4) NOT NULL DEFAULT (0),
  [DataF] datetime NULL,
  [EcF] int NULL,
  [ValIniF] decimal(18,4) NULL,
  [CursF] decimal(18,4) NULL,
  PRIMARY KEY ([NrDocumentIncasare], [Magazin], [NrDocumentIncasat])
);
-- Documentele unui tert: partidele deschise si statisticile lui, refacute la salvare.
CREATE INDEX [IX_IncasariDefalcate_Magazin] ON [IncasariDefalcate] ([Magazin]);
-- the receipts of a document, found by its number (a sale of a cash-desk series that no receipt settles)
CREATE INDEX [IX_IncasariDefalcate_Incasat] ON [IncasariDefalcate] ([NrDocumentIncasat]);

-- Repartizarea platilor (si a retururilor, corectiilor si previziunilor) pe documentele platite, ca mai sus.
CREATE TABLE [PlatiDefalcate] (
  [NrDocumentPlata] nvarchar(20) NOT NULL,
  [Furnizor] nvarchar(12) NOT NULL,
  [NrDocumentPlatit] nvarchar(20) NOT NULL,
  [Suma] decimal(18,4) NOT NULL DEFAULT (0),
  [DataF] datetime NULL,
  [EcF] int NULL,
  [ValIniF] decimal(18,4) NULL,
  [CursF] decimal(18,4) NULL,
  PRIMARY KEY ([NrDocumentPlata], [Furnizor], [NrDocumentPlatit])
);
-- Documentele unui tert: partidele deschise si statisticile lui, refacute la salvare.
CREATE INDEX [IX_PlatiDefalcate_Furnizor] ON [PlatiDefalcate] ([Furnizor]);
-- the payments of a document, found by its number (a purchase invoice changed after them stamps their months' runs)
CREATE INDEX [IX_PlatiDefalcate_Platit] ON [PlatiDefalcate] ([NrDocumentPlatit]);

-- Operatiile de alte incasari (Incasare = 1) si alte plati (Incasare = 0), cu contul si contul de TVA;
-- Jurnal: plata se inregistreaza in jurnal.
CREATE TABLE [TipuriApi] (
  [IdOp] int IDENTITY(1,1) NOT NULL,
  [DenumireOp] nvarchar(50) NULL,
  [Cont] nvarchar(20) NULL,
  [ContTva] nvarchar(20) NULL,
  [Incasare] bit NOT NULL DEFAULT (0),
  [Jurnal] bit NOT NULL DEFAULT (0),
  PRIMARY KEY ([IdOp])
);

-- Alte incasari (Ec 111 ... 115) si alte plati (Ec 101 ... 105); sumele sunt in lei (valoarea in valuta ori cursul).
CREATE TABLE [CapApi] (
  [Document] nvarchar(20) NOT NULL,
  [DocumentTert] nvarchar(20) NULL,
  [DataDoc] datetime NOT NULL,
  [Ec] int NOT NULL,
  [Banca] nvarchar(10) NULL,
  [DenumireBanca] nvarchar(50) NULL,
  [IdOp] int NULL,
  [ContOP] nvarchar(20) NULL,
  [ContTva] nvarchar(20) NOT NULL DEFAULT (''),
  [TipValuta] nvarchar(5) NOT NULL DEFAULT ('ROL'),
  [CursValutar] decimal(18,4) NOT NULL DEFAULT (1),
  [Valoare] decimal(18,4) NOT NULL DEFAULT (0),
  [DinCareTVA] decimal(18,4) NOT NULL DEFAULT (0),
  [Accize] decimal(18,4) NOT NULL DEFAULT (0),
  [Tert] nvarchar(50) NULL,
  [CF] nvarchar(20) NULL,
  [Explicatie] nvarchar(100) NULL,
  [Validat] bit NOT NULL DEFAULT (0),
  PRIMARY KEY ([Document])
);
