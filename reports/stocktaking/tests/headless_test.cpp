// The transfers, other issues and inventory registers run by `catastif run` as a script runs them:
// signed in, the entry called as the menu calls it (the other issues with their own kind), the report
// button clicked and the register exported to a PDF, on the stock fixture.
#include "db/tests/stockfixture.h"
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(StockDocumentsHeadless, EachRegisterRunsToAPdf) {
  stockfixture::connection();
  dbtool::Tool tool(testing_db::connectionString());
  tool.addUser("gestionar", "Gestiune-Stoc9");
  tool.setRight("gestionar", {}, {}, {}, true);  // every window of the menu
  struct Case {
    QString progId;
    QStringList args;
    QStringList printed;
  };
  const QStringList issues = {"--arg", "Iesiri", "--arg", "@Priza", "--arg", "@DataProgram", "--arg", "@SocPrefix", "--arg", "@IdSoc",
                              "--arg", "@CaleAplicatie"};
  const QList<Case> cases = {
      {"Relocations.clsTransferSQL", {}, {"RAPORT TRANSFERURI INTRE DEPOZITE", "TR 1", "31,50"}},
      {"IssueVouchers.clsIssueVouchers", issues, {"RAPORT ALTE IESIRI", "BC 2", "Consum materiale"}},
      {"Stocktaking.clsStocktaking", {}, {"RAPORT INVENTARE", "Depozitul central"}},
  };
  const QString year = QString::number(stockfixture::year());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.progId.toStdString());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("raport.pdf");
    const QStringList args = QStringList{"run", k.progId, "--user", "gestionar", "--password-stdin", "--company",
                                         stockfixture::kCompany, "--date", "31/03/" + year} +
                             k.args + QStringList{"--click", "Raport", "--export", pdf};
    const frame::testkit::ProgramRun r = frame::testkit::runProgram(CATASTIF_EXE, args, "Gestiune-Stoc9\n");
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("[EROARE!]")) << r.out.toStdString();
    const QString text = frame::testkit::pdfText(pdf);
    for (const QString& shown : k.printed) EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << r.out.toStdString() << text.toStdString();
  }
}
