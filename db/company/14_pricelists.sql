-- Listele de preturi: codul listei (cel pe care il numeste Lp al unui partener), denumirea ei si perioada in care
-- este valabila (VDL ... VPL; o data lipsa: fara limita la capatul acela).
CREATE TABLE [ListePret] (
  [Lp] nvarchar(20) NOT NULL,
  [Denumire] nvarchar(50) NULL,
  [VDL] datetime NULL,
  [VPL] datetime NULL,
  PRIMARY KEY ([Lp])
);

-- Liniile listelor de preturi: pretul unui produs intr-o valuta ("ROL" = lei).
CREATE TABLE [LiniiListePret] (
  [Lp] nvarchar(20) NOT NULL,
  [Crt] int NOT NULL,
  [Cod Produs] nvarchar(20) NOT NULL,
  [Denumire Produs] nvarchar(50) NULL,
  [Pret] decimal(18,4) NOT NULL DEFAULT (0),
  [Valuta] nvarchar(5) NOT NULL DEFAULT ('ROL'),
  PRIMARY KEY ([Lp], [Crt])
);
CREATE INDEX [IX_LiniiListePret_Cod] ON [LiniiListePret] ([Cod Produs]);
