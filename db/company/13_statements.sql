-- Randurile bilantului, ca date: numarul randului din formular (Rand; gol la titluri), codul, denumirea si ordinea
-- in care se tiparesc. Randurile formularului se pun de catastif-db init (db/company/objects/bilant.sql).
CREATE TABLE [BilantRanduri] (
  [Ordine] int NOT NULL,
  [Rand] int NULL,
  [Cod] nvarchar(10) NULL,
  [Denumire] nvarchar(200) NOT NULL,
  PRIMARY KEY ([Ordine])
);

-- Termenii unui rand al bilantului: Tip D (soldul debitor), C (soldul creditor) sau N (debit - credit) al
-- conturilor sintetice care incep cu Cont, ori R (valoarea randului RandSursa); fiecare inmultit cu Semn (1 sau -1).
CREATE TABLE [BilantTermeni] (
  [Ordine] int NOT NULL,
  [Crt] int NOT NULL,
  [Tip] nvarchar(1) NOT NULL,
  [Cont] nvarchar(20) NULL,
  [RandSursa] int NULL,
  [Semn] int NOT NULL DEFAULT (1),
  PRIMARY KEY ([Ordine], [Crt])
);

-- Conturile decontului de TVA pe luni (Luna 1 ... 12; 13 = configuratia implicita a fiecarei luni): TipCont VP
-- (venituri din livrari), CP (cumparari cu TVA deductibila) si celelalte clase ale decontului.
CREATE TABLE [zConta_DecontTVA] (
  [Luna] int NOT NULL,
  [TipCont] nvarchar(5) NOT NULL,
  [Cont] nvarchar(20) NOT NULL,
  PRIMARY KEY ([Luna], [TipCont], [Cont])
);
