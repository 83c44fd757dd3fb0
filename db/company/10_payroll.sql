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
  [GrupaMunca] nvarchar(50) NULL,
  [Tip] nvarchar(20) NULL,
  [Valuta] nvarchar(5) NULL,
  [Timp] nvarchar(20) NULL,
  [Durata] nvarchar(20) NULL,
  [Invaliditate] nvarchar(20) NULL,
  [Localitate] nvarchar(50) NULL,
  [Salariu] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([Cod])
);

-- Date de identitate, adresa, studii, contract si banca ale salariatului (lista salariatilor). Sex tine "0"
-- (barbat) si "1" (femeie), Durata lunile unui contract pe durata determinata, "0" pe durata nedeterminata.
ALTER TABLE [Sal_Pers] ADD
  [BIs] nvarchar(10) NULL,
  [BInumar] nvarchar(20) NULL,
  [Eliberat] nvarchar(50) NULL,
  [Ladata] datetime NULL,
  [Strada] nvarchar(50) NULL,
  [Nr] nvarchar(10) NULL,
  [Bloc] nvarchar(10) NULL,
  [Etaj] nvarchar(10) NULL,
  [Ap] nvarchar(10) NULL,
  [Sector] nvarchar(10) NULL,
  [telefon] nvarchar(20) NULL,
  [Studii] nvarchar(50) NULL,
  [DataPrimeiAngajari] datetime NULL,
  [NrContract] nvarchar(20) NULL,
  [banca] nvarchar(50) NULL,
  [Sucursala] nvarchar(50) NULL,
  [Codcard] nvarchar(30) NULL,
  [Cont] nvarchar(34) NULL;

-- Coasiguratii (persoanele in intretinere) ai salariatului cod, pe luna (numele lunii, "Ianuarie").
CREATE TABLE [sal_intrluna] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [cod] nvarchar(10) NOT NULL,
  [cnp] nvarchar(13) NULL,
  [nume] nvarchar(50) NULL,
  [prenume] nvarchar(50) NULL,
  [invaliditate] nvarchar(20) NULL,
  [luna] nvarchar(20) NOT NULL,
  PRIMARY KEY ([Id])
);
CREATE INDEX [IX_sal_intrluna_luna] ON [sal_intrluna] ([luna], [cod]);

-- Parametrii lunari de salarizare pe grupa de munca (T = luna, 1-12); V = luna validata (inchisa).
-- Contributiile firmei: procent, cont debitor (CH), cont creditor (CT), "Din SI" (SI, 0/1);
-- ale angajatului: procent, CH, CT (AVANSC la avans), "Din SI" (SB); apoi deducerile si alte setari.
CREATE TABLE [sal_para] (
  [T] int NOT NULL,
  [Grupa] nvarchar(50) NOT NULL,
  [V] bit NOT NULL DEFAULT (0),
  [NrLuniCm] int NOT NULL DEFAULT (6),
  [TLL] int NOT NULL DEFAULT (21),
  [MaxCIC] decimal(18,4) NOT NULL DEFAULT (0),
  [LUNA] nvarchar(20) NULL,
  [CASF] decimal(18,4) NOT NULL DEFAULT (0), [CASFCH] nvarchar(30) NULL, [CASFCT] nvarchar(30) NULL, [CASSI] bit NOT NULL DEFAULT (0),
  [SOMF] decimal(18,4) NOT NULL DEFAULT (0), [SOMFCH] nvarchar(30) NULL, [SOMFCT] nvarchar(30) NULL, [SOMSI] bit NOT NULL DEFAULT (0),
  [SANAF] decimal(18,4) NOT NULL DEFAULT (0), [SANAFCH] nvarchar(30) NULL, [SANAFCT] nvarchar(30) NULL, [SANASI] bit NOT NULL DEFAULT (0),
  [HANF] decimal(18,4) NOT NULL DEFAULT (0), [HANFCH] nvarchar(30) NULL, [HANFCT] nvarchar(30) NULL, [HANSI] bit NOT NULL DEFAULT (0),
  [FHANF] decimal(18,4) NOT NULL DEFAULT (0), [FHANFCH] nvarchar(30) NULL, [FHANFCT] nvarchar(30) NULL, [FHANSI] bit NOT NULL DEFAULT (0),
  [INVF] decimal(18,4) NOT NULL DEFAULT (0), [INVFCH] nvarchar(30) NULL, [INVFCT] nvarchar(30) NULL, [INVSI] bit NOT NULL DEFAULT (0),
  [CM] decimal(18,4) NOT NULL DEFAULT (0), [CMCH] nvarchar(30) NULL, [CMCT] nvarchar(30) NULL, [CMSI] bit NOT NULL DEFAULT (0),
  [F1] decimal(18,4) NOT NULL DEFAULT (0), [F1CH] nvarchar(30) NULL, [F1CT] nvarchar(30) NULL, [F1SI] bit NOT NULL DEFAULT (0),
  [SOMS] decimal(18,4) NOT NULL DEFAULT (0), [SOMCCH] nvarchar(30) NULL, [SOMCCT] nvarchar(30) NULL, [SOMCSB] bit NOT NULL DEFAULT (0),
  [SOMP] decimal(18,4) NOT NULL DEFAULT (0), [SOMPCH] nvarchar(30) NULL, [SOMPCT] nvarchar(30) NULL, [SOMPSB] bit NOT NULL DEFAULT (0),
  [CASS] decimal(18,4) NOT NULL DEFAULT (0), [CASSCH] nvarchar(30) NULL, [CASSCT] nvarchar(30) NULL, [CASSSB] bit NOT NULL DEFAULT (0),
  [PENS] decimal(18,4) NOT NULL DEFAULT (0), [PENSCH] nvarchar(30) NULL, [PENSCT] nvarchar(30) NULL, [PENSSB] bit NOT NULL DEFAULT (0),
  [AVANS] decimal(18,4) NOT NULL DEFAULT (0), [AVANSCH] nvarchar(30) NULL, [AVANSC] nvarchar(30) NULL, [AVANSSB] bit NOT NULL DEFAULT (0),
  [P1] decimal(18,4) NOT NULL DEFAULT (0), [P1CH] nvarchar(30) NULL, [P1CT] nvarchar(30) NULL, [P1SB] bit NOT NULL DEFAULT (0),
  [C1] decimal(18,4) NOT NULL DEFAULT (0), [C1CH] nvarchar(30) NULL, [C1CT] nvarchar(30) NULL, [C1SB] bit NOT NULL DEFAULT (0),
  [IMPCT] nvarchar(30) NULL,
  [DP] decimal(18,4) NOT NULL DEFAULT (0), [CP] decimal(18,4) NOT NULL DEFAULT (0), [DBA] decimal(18,4) NOT NULL DEFAULT (0), [COEFCP] decimal(18,4) NOT NULL DEFAULT (0), [SS] decimal(18,4) NOT NULL DEFAULT (0), [DOIC] decimal(18,4) NOT NULL DEFAULT (0),
  [RESTC] decimal(18,4) NOT NULL DEFAULT (0), [ALTP] decimal(18,4) NOT NULL DEFAULT (0), [INVI] decimal(18,4) NOT NULL DEFAULT (0), [COEFMAX] decimal(18,4) NOT NULL DEFAULT (0), [INVII] decimal(18,4) NOT NULL DEFAULT (0), [CB] decimal(18,4) NOT NULL DEFAULT (0),
  [SALMED] decimal(18,4) NOT NULL DEFAULT (0), [SALMIN] decimal(18,4) NOT NULL DEFAULT (0), [CCO] decimal(18,4) NOT NULL DEFAULT (0), [SN] decimal(18,4) NOT NULL DEFAULT (0), [HSUP] decimal(18,4) NOT NULL DEFAULT (0), [SALCAS] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([T], [Grupa])
);

-- Grupele de munca; fiecare are un rand sal_para pentru fiecare luna. "Conditii normale de munca" e grupa de baza.
CREATE TABLE [sal_grupe] (
  [GRUPE] nvarchar(50) NOT NULL,
  PRIMARY KEY ([GRUPE])
);

-- Grilele lunii T: TIP 0 impozit lunar, 1 impozit anual, 2 spor de vechime (in ani). O treapta de la DELA
-- pana la PANALA cu suma fixa CONST si procentul PR; Modificat = ultima scriere a randului.
CREATE TABLE [sal_imp] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [T] int NOT NULL,
  [TIP] int NOT NULL,
  [Modificat] datetime NULL,
  [DELA] decimal(18,4) NOT NULL DEFAULT (0),
  [PANALA] decimal(18,4) NOT NULL DEFAULT (0),
  [CONST] decimal(18,4) NOT NULL DEFAULT (0),
  [PR] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([Id])
);
CREATE INDEX [IX_sal_imp_T_TIP] ON [sal_imp] ([T], [TIP], [DELA]);

-- Statul de salarii: un rand pe salariat (Cod) si luna (T).
CREATE TABLE [sal_sal] (
  [Cod] nvarchar(10) NOT NULL,
  [T] int NOT NULL,
  [GrupaMunca] nvarchar(50) NULL,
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

-- Concediile medicale: un certificat pe rand (IdSal), al salariatului Cod, in luna datei Data. Tip = felul
-- certificatului (0 boli profesionale ... 5 boala obisnuita); zilele: PlatiteFirma + Neplatite + PlatiteStat
-- + ZileCIC = ZileCM; sumele in lei: SumaF (firma), SumaS (stat), SumaCIC (ingrijire copil).
CREATE TABLE [sal_CMsal] (
  [IdSal] int IDENTITY(1,1) NOT NULL,
  [Cod] nvarchar(10) NOT NULL,
  [Document] nvarchar(50) NULL,
  [Data] datetime NOT NULL,
  [Tip] int NOT NULL DEFAULT (0),
  [MediaBaza] decimal(18,2) NOT NULL DEFAULT (0),
  [SumaZi] decimal(18,2) NOT NULL DEFAULT (0),
  [ZileCM] decimal(18,2) NOT NULL DEFAULT (0),
  [Neplatite] decimal(18,2) NOT NULL DEFAULT (0),
  [PlatiteFirma] decimal(18,2) NOT NULL DEFAULT (0),
  [PlatiteStat] decimal(18,2) NOT NULL DEFAULT (0),
  [ZileCIC] decimal(18,2) NOT NULL DEFAULT (0),
  [SumaF] decimal(18,2) NOT NULL DEFAULT (0),
  [SumaS] decimal(18,2) NOT NULL DEFAULT (0),
  [SumaCIC] decimal(18,2) NOT NULL DEFAULT (0),
  PRIMARY KEY ([IdSal])
);
CREATE INDEX [IX_sal_CMsal_Cod_Data] ON [sal_CMsal] ([Cod], [Data]);

-- Ziua de sfarsit a certificatului in luna lui (DataSfarsit: Data ... DataSfarsit sunt zilele de incapacitate;
-- NULL la certificatele scrise inainte, numarate atunci dupa ZileCM) si certificatul pe care il continua in
-- acelasi episod de boala (Continua = IdSal lui; NULL: certificat initial).
ALTER TABLE [sal_CMsal] ADD
  [DataSfarsit] datetime NULL,
  [Continua] int NULL;

-- Zilele si orele lunii pe statul de salarii: concediu de odihna (ZileCO), absente motivate (AbsenteM) si
-- nemotivate (AbsenteN); orele lucrate (OreLucrate, facute de sal_modi), suplimentare (OreS) si de noapte (OreN).
ALTER TABLE [sal_sal] ADD
  [ZileCO] int NOT NULL DEFAULT (0),
  [AbsenteM] int NOT NULL DEFAULT (0),
  [AbsenteN] int NOT NULL DEFAULT (0),
  [OreLucrate] int NOT NULL DEFAULT (0),
  [OreS] decimal(18,2) NOT NULL DEFAULT (0),
  [OreN] decimal(18,2) NOT NULL DEFAULT (0);

-- Calculul salariilor lunii (Calculsalarii). Retinerile (Retineri) si garantiile materiale (Garantii) ale lunii
-- se scad din restul de plata.
ALTER TABLE [sal_sal] ADD
  [Garantii] decimal(18,4) NOT NULL DEFAULT (0),
  [Retineri] decimal(18,4) NOT NULL DEFAULT (0);

-- Deducerea personala a lunii T: suma (Suma) pentru un venit brut pana la PanaLa inclusiv si peste pragul
-- anterior, dupa numarul persoanelor in intretinere (Persoane 0 - 4; 4 = patru sau mai multe). Peste ultimul
-- prag deducerea este 0.
CREATE TABLE [sal_deduceri] (
  [T] int NOT NULL,
  [Persoane] int NOT NULL,
  [DeLa] decimal(18,4) NOT NULL DEFAULT (0),
  [PanaLa] decimal(18,4) NOT NULL,
  [Suma] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([T], [Persoane], [PanaLa])
);

-- Contractul cu salariul de baza minim brut pe tara, cu norma intreaga, la functia de baza (SalariuMinim, 0/1),
-- marcat de mana: calculul nu il mai citeste, conditia se ia din contract si din randul lunii.
ALTER TABLE [Sal_Pers] ADD
  [SalariuMinim] bit NOT NULL DEFAULT (0);

-- Partea indemnizatiilor de concediu medical ale lunii pe care nu se datoreaza CASS (certificatele de alt fel
-- decat boala obisnuita), scrisa de fereastra concediilor medicale impreuna cu celelalte totaluri.
ALTER TABLE [sal_sal] ADD
  [INDCMFaraCASS] decimal(18,4) NOT NULL DEFAULT (0);

-- Partea indemnizatiilor de concediu medical ale lunii care nu este venit impozabil (indemnizatia de maternitate),
-- scrisa de fereastra concediilor medicale impreuna cu celelalte totaluri.
ALTER TABLE [sal_sal] ADD
  [INDCMNeimpozabil] decimal(18,4) NOT NULL DEFAULT (0);

-- Suma netaxata a contractelor cu salariul minim, pe perioade: de la DeLa, Suma lei pe luna pentru un venit
-- brut al lunii de cel mult Plafon (0: fara suma).
CREATE TABLE [sal_minimneimpozabil] (
  [DeLa] datetime NOT NULL,
  [Suma] decimal(18,4) NOT NULL DEFAULT (0),
  [Plafon] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([DeLa])
);

-- Regula indemnizatiei de boala obisnuita pentru certificatele incepute de la DeLa: zilele neplatite de la
-- inceput (ZileNeplatite), zilele platite apoi de firma (ZileFirma, restul de fond), procentul certificatelor
-- de pana la 7 zile (Procent7), de 8 - 14 zile (Procent14) si de la 15 zile (Procent15); ProcentVechime al
-- felului "vechime > 5 ani" (NULL: procentele dupa durata).
CREATE TABLE [sal_cmreguli] (
  [DeLa] datetime NOT NULL,
  [ZileNeplatite] int NOT NULL DEFAULT (0),
  [ZileFirma] int NOT NULL DEFAULT (7),
  [Procent7] decimal(18,4) NOT NULL DEFAULT (75),
  [Procent14] decimal(18,4) NOT NULL DEFAULT (75),
  [Procent15] decimal(18,4) NOT NULL DEFAULT (75),
  [ProcentVechime] decimal(18,4) NULL,
  PRIMARY KEY ([DeLa])
);

-- Exceptia contractului de la baza minima a CAS si CASS (salariul minim pe zilele lucratoare in care contractul
-- a fost activ): 0 niciuna, 1 elev sau student pana la 26 de ani, 2 ucenic pana la 18 ani, 3 persoana cu
-- dizabilitati, 4 pensionar pentru limita de varsta, 5 mai multe contracte care impreuna ating salariul minim;
-- DocumentExceptie documentul care o dovedeste.
ALTER TABLE [Sal_Pers] ADD
  [ExceptieBazaMinima] int NOT NULL DEFAULT (0),
  [DocumentExceptie] nvarchar(100) NULL;

-- Functia de baza a salariatului (FunctieBaza): 1 contractul este functia de baza, 0 un contract tinut pe langa ea
-- (cumul de functii, aici sau la alt angajator): fara deducere personala si fara suma neimpozabila a salariului minim.
ALTER TABLE [Sal_Pers] ADD
  [FunctieBaza] smallint NOT NULL DEFAULT (1);
