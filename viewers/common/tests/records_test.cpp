// The records the callers build: their fields, the helpers that fill them, and the columns of a
// positional record named by the record.
#include "platform/report/error.h"
#include "viewers/common/records.h"
#include "viewers/common/testkit/testkit.h"

#include <gtest/gtest.h>

using namespace viewers::records;

TEST(Records, FieldListsOfTheContracts) {
  struct Case {
    Record record;
    int count;
    QStringList some;  // a few fields at their positions, from the first
    int position;
  };
  const Case cases[] = {
      {Invoice, 44, {"CRT", "DenumireProdus", "UnitV", "Cantitatea", "Pret", "ValNet", "ValTVA", "Text", "Max"}, 25},
      {Invoice, 44, {"Valuta", "CotaTVA", "Titlu", "LocalitateT", "TaraT", "Mentiuni", "Localitate"}, 38},
      {InvoiceHeader, 34, {"DenSoc", "Sediul"}, 1},
      {InvoiceLines, 10,
       {"CRT", "DenumireProdus", "UnitV", "Cantitatea", "Pret", "ValNet", "ValTVA", "Text", "Accize", "CotaTVA"}, 1},
      {InvoiceReceipt, 5, {"NrChitanta", "DataChitanta", "Suma", "SumaLitere", "Reprezentand"}, 1},
      {DeliveryNote, 32, {"CRT", "DenProdus", "UM", "CantElib", "Pret", "Valoare", "Text", "Max"}, 25},
      {DeliveryHeader, 24, {"Document", "DataDoc"}, 17},
      {TechnicalSheet, 12, {"CodPF", "DenumirePF", "Intocmit", "Dep", "CantitatePF", "Tip", "Faza", "Cod"}, 1},
      {ReceiptNote, 24, {"CRT", "CodProdus", "DenumireProdus", "UnitV", "Cantitatea", "PretA", "Adaos", "TVA", "Pret",
                         "ValNet", "Max"}, 14},
      {InventoryList, 14, {"StocFaptic", "StocScriptic", "DifPlus", "DifMinus", "Pret", "Comisia"}, 7},
      {Voucher, 17, {"CodProdus", "UM", "CantNecesar", "CantElib", "Pret"}, 13},
      {PostingSlip, 7, {"DataOper", "NrDoc", "Explicatie", "Debit", "Credit", "Suma", "Expl"}, 1},
      {WorkOrder, 9, {"Comanda", "CodP", "DenP", "Intocmit", "Cantitate", "DataE", "DataL", "ComSup", "ProdusFinit"}, 1},
      {HandoverNote, 19, {"TimpFT", "PretFT", "ValoareFT", "TimpNP", "PretNP", "ValoareNP", "regie", "luna"}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const QStringList all = names(c.record);
    ASSERT_EQ(c.count, all.size());
    EXPECT_EQ(c.some, all.mid(c.position - 1, c.some.size()));
    auto rs = make(c.record);
    EXPECT_EQ(ado::adStateOpen, rs->State());
    ASSERT_EQ(c.count, rs->fields().Count());
    EXPECT_EQ(0, rs->RecordCount());
  }
  // The invoice record is its header and its lines; the delivery note likewise.
  QStringList parts = names(InvoiceHeader) + names(InvoiceLines);
  QStringList whole = names(Invoice);
  parts.sort();
  whole.sort();
  EXPECT_EQ(whole, parts);
  EXPECT_EQ(names(DeliveryNote), names(DeliveryHeader) + names(DeliveryLines));
  EXPECT_EQ(names(DeliveryHeader), names(Invoice).mid(0, 24));
  EXPECT_EQ(ado::adChar, fields(Invoice)[11].type);
  EXPECT_EQ(65, fields(Invoice)[11].size);  // SediulT
  EXPECT_EQ(ado::adInteger, fields(Invoice)[24].type);
  EXPECT_EQ(ado::adDouble, fields(Invoice)[27].type);
}

TEST(Records, RowsByNameOrInOrder) {
  auto rs = make(PostingSlip);
  addRow(*rs, QVariantMap{{"dataoper", "31/03/2026"}, {"Suma", "12.5"}});
  addRow(*rs, QVariantList{"01/04/2026", "NC 6", "x", "401", "5311", 7});
  ASSERT_EQ(2, rs->RecordCount());
  rs->MoveFirst();
  EXPECT_EQ("31/03/2026", rs->fields().Item("DataOper").Value().toString());
  EXPECT_EQ(12.5, rs->fields().Item("Suma").Value().toDouble());
  EXPECT_TRUE(rs->fields().Item("NrDoc").isNull());
  rs->MoveNext();
  EXPECT_EQ(7.0, rs->fields().Item("Suma").Value().toDouble());
  EXPECT_TRUE(rs->fields().Item("Expl").isNull());

  // A name the record lacks: error 3265, and no half-filled row stays behind.
  try {
    addRow(*rs, QVariantMap{{"Debit", "4111"}, {"Debitor", "4111"}});
    FAIL() << "no error";
  } catch (const ado::Error& e) {
    EXPECT_EQ(ado::err::ItemNotFound, e.Number);
  }
  EXPECT_EQ(2, rs->RecordCount());
}

TEST(Records, PositionalColumnsTakeTheRecordsNames) {
  using viewers::testkit::positional;
  auto rs = positional(PostingSlip, viewers::testkit::postingRows(3));
  rs->setFilter("Col6 > 100");
  const report::RowSourcePtr rows = recordRows(*rs, PostingSlip);
  ASSERT_EQ(7, rows->columnCount());
  EXPECT_EQ(names(PostingSlip), QStringList({rows->columnName(0), rows->columnName(1), rows->columnName(2),
                                             rows->columnName(3), rows->columnName(4), rows->columnName(5),
                                             rows->columnName(6)}));
  ASSERT_EQ(2, rows->rowCount());  // what the caller's filter lets through
  EXPECT_EQ(300.0, rows->value(1, rows->indexOf("Suma")).toDouble());

  // A further column keeps its name; a missing one is named in the error.
  auto wide = std::make_shared<ado::Recordset>();
  for (const FieldSpec& f : fields(PostingSlip)) wide->fields().Append(f.name.toLower(), f.type, f.size);
  wide->fields().Append("Extra", ado::adInteger);
  wide->Open();
  EXPECT_EQ("Extra", recordRows(*wide, PostingSlip)->columnName(7));

  struct Case {
    ado::RecordsetPtr rs;
    QString description;
  };
  auto narrow = std::make_shared<ado::Recordset>();
  narrow->fields().Append("a", ado::adVarWChar);
  narrow->Open();
  const Case cases[] = {
      {narrow, "Campul \"NrDoc\": coloana 2 nu exista in datele raportului"},
      {std::make_shared<ado::Recordset>(), "Campul \"DataOper\": coloana 1 nu exista in datele raportului"},
  };
  for (const Case& c : cases) {
    try {
      recordRows(*c.rs, PostingSlip);
      ADD_FAILURE() << "no error";
    } catch (const ado::Error& e) {
      EXPECT_EQ(report::err::MissingColumn, e.Number);
      EXPECT_EQ(c.description, e.Description);
    }
  }
}
