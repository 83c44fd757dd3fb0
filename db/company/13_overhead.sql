-- Cotele de regie ale societatii, cate una pe luna: T numarul lunii (1 ... 12), Luna numele ei.
CREATE TABLE [pRegie] (
  [T] int NOT NULL,
  [Luna] nvarchar(20) NOT NULL,
  [Regie] decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY ([T])
);
