// CountPrint as the stock card calls it: created by ProgID, Apel late-bound with the record and the
// fill text, the print flag left out.
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/form.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/testkit/testkit.h"
#include "viewers/countprint/clscountprint.h"

#include <gtest/gtest.h>

using namespace viewers;
using namespace viewers::testkit;

namespace {
struct Count {
  QObject* obj = com::createObject(QStringLiteral("CountPrint.clsCountPrint"));
  ado::RecordsetPtr list = positional(records::InventoryList, inventoryRows(4));
  ~Count() {
    delete obj;
    delete countprint::clsCountPrint::window();
  }
  void call(QVariantList more) {
    com::invoke(obj, QStringLiteral("Apel"), QVariantList{QVariant::fromValue(list.get())} + more);
  }
  countprint::RptStoc* window() const { return countprint::clsCountPrint::window(); }
};
}  // namespace

TEST(CountPrint, ShowsTheListWithTheFillTextAndLeavesPrintingToTheViewer) {
  outside::FakeMessages messages;
  Count c;
  c.call({"Plin"});
  auto* w = c.window();
  ASSERT_TRUE(w && w->report());
  EXPECT_EQ("Inventar", w->Caption());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(forms::vbMaximized, w->WindowState());
  EXPECT_EQ("Plin", w->report()->object("Umplere").value.toString());
  ASSERT_TRUE(waitLoaded(w->viewer()));
  const QString page = w->viewer()->document()->pageText(0);
  for (const char* expected : {"LISTA DE INVENTARIERE", "Plin", "Depozit central", "Adeziv poliuretanic 4",
                               "Pop Ion, Ionescu Ana"})
    EXPECT_TRUE(page.contains(expected)) << expected;
  // 2 screws and 0,4 l of glue found over, twice: 15,96 lei, never a total of 4,800 of mixed units.
  EXPECT_EQ("15,96", w->viewer()->document()->itemsOf("TotalPlus").value(0)->text);
  EXPECT_FALSE(page.contains("4,800"));
  EXPECT_EQ("", layoutFaults(*w->viewer()->document()));
  // The viewer's print button is not handled here: the viewer prints by itself.
  bool useDefault = true;
  emit w->viewer()->PrintButtonClicked(useDefault);
  EXPECT_TRUE(useDefault);
  EXPECT_TRUE(messages.calls().isEmpty());
}

TEST(CountPrint, PrintsOneCopyAtOnce) {
  PdfPrinter printer;
  Count c;
  c.call({"Plin", true});
  ASSERT_EQ(1, printer.files().size());
  EXPECT_EQ(1, pdfPages(printer.last()));
  EXPECT_TRUE(pdfText(printer.last()).contains("Adeziv poliuretanic 4"));
  EXPECT_FALSE(c.window()->isVisible());
}
