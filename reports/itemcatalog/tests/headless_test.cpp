// The article list as the menu opens it and a script runs it without a screen (`catastif run`): signed in,
// the entry called with the menu's arguments, the grouping chosen, the report exported to a PDF.
#include "db/tests/stockfixture.h"
#include "db/tool/dbtool.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ItemCatalogHeadless, TheMenuCommandRunsToAPdf) {
  stockfixture::connection();
  dbtool::Tool tool(testing_db::connectionString());
  tool.addUser("gestionar", "Gestiune-Stoc9");
  tool.setRight("gestionar", {}, {}, {}, true);  // every window of the menu
  QTemporaryDir dir;
  const QString pdf = dir.filePath("lista articole.pdf");
  // No --method: the entry is called as the menu row "Lista articole" calls it.
  const frame::testkit::ProgramRun r = frame::testkit::runProgram(
      CATASTIF_EXE,
      {"run", "ItemCatalog.clsItemCatalog", "--user", "gestionar", "--password-stdin", "--company", stockfixture::kCompany,
       "--date", QString("31/03/%1").arg(stockfixture::year()), "--set", "cmbTipRaport=Subgrupe de produse", "--click",
       "Raport", "--export", pdf},
      "Gestiune-Stoc9\n");
  const QString& out = r.out;
  EXPECT_EQ(r.status, 0) << out.toStdString();
  EXPECT_FALSE(out.contains("[EROARE!]")) << out.toStdString();
  const QString text = frame::testkit::pdfText(pdf);
  for (const QString& printed : {QString("LISTA ARTICOLELOR"), QString("Subgrupa de produs:"), QString("ALIM-PAINE"),
                                 QString("Pâine albă feliată 500 g"), QString("Transport marfă")})
    EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << "\n" << text.toStdString();
}
