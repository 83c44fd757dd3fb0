// VoucherPrint as the stock reports call it: created by ProgID, Apel late-bound with four arguments
// for a transfer and five for other receipts and issues.
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/testkit/testkit.h"
#include "viewers/voucherprint/clsvoucherprint.h"

#include <gtest/gtest.h>

using namespace viewers;
using namespace viewers::testkit;

namespace {
struct Voucher {
  QObject* obj = com::createObject(QStringLiteral("VoucherPrint.clsVoucherPrint"));
  ado::RecordsetPtr lines = filled(records::Voucher, voucherRows(3));
  ~Voucher() {
    delete obj;
    delete voucherprint::clsVoucherPrint::window();
  }
  void call(QVariantList more) {
    com::invoke(obj, QStringLiteral("Apel"),
                QVariantList{"BonConsum", QVariant::fromValue(lines.get()), "15/03/2026"} + more);
  }
  voucherprint::RptStoc* window() const { return voucherprint::clsVoucherPrint::window(); }
};
const QString kTransfer = QStringLiteral("BON DE TRANSFER\r\nINTRE DEPOZITE");
}  // namespace

TEST(VoucherPrint, TheTransferTitleByKind) {
  struct Case {
    QVariantList more;
    QString title;
  };
  const Case cases[] = {{{false}, kTransfer}, {{false, 4}, kTransfer}, {{false, 3}, "BON DE CONSUM"},
                        {{false, 2}, "BON DE CONSUM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.more.size() + 3);
    outside::FakeMessages messages;
    Voucher v;
    v.call(c.more);
    auto* w = v.window();
    ASSERT_TRUE(w && w->report());
    EXPECT_EQ("Bon de Consum", w->Caption());
    EXPECT_EQ(c.title, w->report()->object("Titlu").text);
    EXPECT_EQ("15/03/2026", w->report()->object("DataTiparire").value.toString());
    ASSERT_TRUE(waitLoaded(w->viewer()));
    const QString page = w->viewer()->document()->pageText(0);
    EXPECT_TRUE(page.contains("15/03/2026"));
    EXPECT_TRUE(page.contains("1, Depozit central"));
    // 48 screws at 0,35 twice and 0,4 l of glue at 18,20: a total in lei, no total of quantities.
    EXPECT_EQ("40,88", w->viewer()->document()->itemsOf("TotalValoare").value(0)->text);
    EXPECT_FALSE(page.contains("96,400"));
    EXPECT_EQ("", layoutFaults(*w->viewer()->document()));
    EXPECT_TRUE(messages.calls().isEmpty());
  }
}

TEST(VoucherPrint, PrintsATransferAtOnceAndHandlesThePrintButton) {
  PdfPrinter printer;
  Voucher v;
  v.call({true});
  ASSERT_EQ(1, printer.files().size());
  const QString paper = pdfText(printer.last());
  EXPECT_TRUE(paper.contains("BON DE TRANSFER"));
  EXPECT_TRUE(paper.contains("INTRE DEPOZITE"));
  EXPECT_FALSE(v.window()->isVisible());

  // The print button asks through the print dialog (cancelled here: nothing printed).
  v.call({false});
  ASSERT_TRUE(waitLoaded(v.window()->viewer()));
  auto answered = answerNextDialog(false);
  bool useDefault = true;
  emit v.window()->viewer()->PrintButtonClicked(useDefault);
  EXPECT_FALSE(useDefault);
  EXPECT_TRUE(*answered);
  EXPECT_EQ(1, printer.files().size());
}
