// The stock balance, the product sheet and the consignment report run by `catastif run` as a script runs
// them: signed in, the entry called as the menu calls it, a filter set, the report button clicked and the
// report exported to a PDF, on the stock fixture.
#include "db/tests/stockfixture.h"
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(StockWindowsHeadless, EachWindowRunsToAPdf) {
  ado::Connection* c = stockfixture::connection();
  dbtool::Tool tool(testing_db::connectionString());
  tool.addUser("gestionar", "Gestiune-Stoc9");
  tool.setRight("gestionar", {}, {}, {}, true);  // every window of the menu
  // The VAT rate of the fixture's products, and one wine received on consignment in March.
  c->Execute("DELETE FROM TVA WHERE TVA = 19");
  c->Execute("INSERT INTO TVA (TVA, DenumireTVA, [Cont TVA deductibil], [Cont TVA colectat]) VALUES (19, 'TVA 19%', '4426', '4427')");
  c->Execute("INSERT INTO TipuriProduse ([Tip Produs], Fel, Descrire, Cont) VALUES ('CONSIGNATIE', 4, 'Vinuri în consignaţie', '357')");
  c->Execute("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], [Unitate De Vanzare]) "
             "VALUES ('CONS-VIN-04', 'Vin roşu sec Fetească Neagră Dealu Mare 0,75 l', 'CONSIGNATIE', 'ALIM-PAINE', 'sticla')");
  c->Execute("INSERT INTO Furnizori (Furnizor, [Denumire Furnizor]) VALUES ('F9', 'Crama Ştefăneşti Vinuri şi Distilate')");
  c->Execute("INSERT INTO [Cap INTRARI] (IdDocument, [Tip Document], Document, [Data Intrare Gestiune], Depozit, Furnizor) "
             "VALUES (90, 'A', 'NIR 000090', ?, 1, 'F9')",
             {QDateTime(stockfixture::day(3, 5), QTime(10, 0))});
  c->Execute("INSERT INTO [Linii Intrari] (IdDocument, Crt, [Cod Produs], Cantitatea, [Pret Achizitie], TVA) "
             "VALUES (90, 1, 'CONS-VIN-04', 12, 20.5, 19)");

  struct Case {
    QString progId;
    QStringList steps;
    QString printed;
  };
  const QString year = QString::number(stockfixture::year());
  const QList<Case> cases = {
      {"GoodsTurnover.clsGoodsTurnover", {"--set", "cmbLuna=Martie"}, "Balanta Stocuri Luna Martie"},
      {"ItemSheet.clsItemSheet", {}, "FISA DE PRODUS"},
      {"CommissionStock.clsCommissionStock", {"--set", "cmbTip=Detaliat"}, "RECEPTII IN CONSIGNATIE RAMASE DE FACTURAT"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.progId.toStdString());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("raport.pdf");
    const QStringList args = QStringList{"run", k.progId, "--user", "gestionar", "--password-stdin", "--company",
                                         stockfixture::kCompany, "--date", "31/03/" + year} +
                             k.steps + QStringList{"--click", "Raport", "--export", pdf};
    const frame::testkit::ProgramRun r = frame::testkit::runProgram(CATASTIF_EXE, args, "Gestiune-Stoc9\n");
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("[EROARE!]")) << r.out.toStdString();
    EXPECT_TRUE(frame::testkit::pdfText(pdf).contains(k.printed)) << r.out.toStdString();
  }
}
