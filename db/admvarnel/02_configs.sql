-- Setari pe societate si calculator (de exemplu TipC = 'CaleLogo': calea logo-ului ofertei).
CREATE TABLE [Configs] (
  [Id] int IDENTITY(1,1) NOT NULL,
  [IdSoc] int NOT NULL,
  [CN] nvarchar(50) NOT NULL,
  [TipC] nvarchar(50) NOT NULL,
  [Valoare] nvarchar(255) NULL,
  PRIMARY KEY ([Id])
);
-- One row per company, computer and kind: the unique key is made by objects/configs.sql.
