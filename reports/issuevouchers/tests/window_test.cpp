// The other receipts and issues window through the report frame's checks: the kinds of its report
// kind, its captions, the transferable list that a second load does not fill twice, the filter panel
// that waits for a first report, and the keys that differ from the transfers window.
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/issuevouchers/query.h"
#include "reports/issuevouchers/rptstoc.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return issuevouchers::windowTables().descriptor; }

// Stands in for the database. The first inner list is the column header, so a statement on
// TipuriBonConsum yields two kinds, and any other statement yields no rows.
void withKinds(Harness& h) {
  h.services.depots = {"1 - Depozitul central Ştefăneşti", "2 - Magazinul Ţăndărei - str. Gării"};
  h.services.answer = [](const Statement& st) {
    if (st.text.contains("TipuriBonConsum")) return rows({{"Descriere"}, {"Casare mărfuri degradate"}, {"Consum combustibil"}});
    return rows({});
  };
}

}  // namespace

// "Altele" is the fallback case: a kind that is neither receipts nor issues takes EC 3 and the
// window's general caption.
TEST(IssueVouchersWindow, EachReportKindListsItsOwnKindsUnderItsCaption) {
  struct Case {
    QString kind;
    int ec;
    QString caption;
  };
  for (const Case& k : QList<Case>{{"Intrari", 2, "Alte Intrari"}, {"Iesiri", 3, "Alte Iesiri"}, {"Altele", 3, "Modul Rapoarte Vanzari"}}) {
    SCOPED_TRACE(k.kind.toStdString());
    Harness h(D());
    withKinds(h);
    ASSERT_TRUE(h.load(k.kind));
    EXPECT_EQ(h.controls.caption("RptStoc"), k.caption);
    ASSERT_FALSE(h.services.lookups.isEmpty());
    // The kinds lookup runs first and binds the EC as its sole parameter, 2 for "Intrari" and 3
    // for the other two.
    EXPECT_EQ(h.services.lookups.first().params, QVariantList{k.ec});
    // One leading entry plus the two kinds from withKinds makes 3, which puts the first kind at
    // index 1.
    EXPECT_EQ(h.controls.listCount("cmbTipD"), 3);
    EXPECT_EQ(h.controls.listItem("cmbTipD", 1), "Casare mărfuri degradate");
    EXPECT_EQ(h.controls.listItem("cmbTipRaport", 4), "Cont Contabil");
    EXPECT_EQ(h.controls.listItem("cmbSortare", 3), "Depozit");
    EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
  }
}

// Loads the same window twice. A load that appended without clearing would leave 6 transferable
// entries instead of 3, and the kinds would double in the same way.
TEST(IssueVouchersWindow, ASecondLoadListsTheTransferableChoicesOnce) {
  Harness h(D());
  withKinds(h);
  ASSERT_TRUE(h.load("Iesiri"));
  ASSERT_TRUE(h.load("Iesiri"));
  ASSERT_EQ(h.controls.listCount("cmbTransferabil"), 3);
  EXPECT_EQ(h.controls.listItem("cmbTransferabil", 0), "");
  EXPECT_EQ(h.controls.listItem("cmbTransferabil", 2), "NU");
  EXPECT_EQ(h.controls.listCount("cmbTipD"), 3);
}

// A header without rows means that no kinds exist. The result of load is not checked here; the
// message and the closed flag are what count.
TEST(IssueVouchersWindow, WithoutKindsTheWindowSaysSoAndCloses) {
  Harness h(D());
  h.services.answer = [](const Statement&) { return rows({{"Descriere"}}); };
  h.load("Intrari");
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages.first().prompt, "Nu aveti creat nici un tip de document!");
  EXPECT_EQ(h.services.messages.first().title, "ATENTIE!");
  EXPECT_TRUE(h.services.closed);
}

// Hides the panel by hand before each click, so its visibility afterwards shows what the click
// itself did: nothing before the first report, shown once one has finished loading.
TEST(IssueVouchersWindow, TheFilterPanelWaitsForAFirstReportAndARunReadsTheFlag) {
  Harness h(D());
  withKinds(h);
  ASSERT_TRUE(h.load("Intrari"));
  h.controls.setVisible("frmEnable", false);
  h.fc.click("cmdViz");
  EXPECT_FALSE(h.controls.visible("frmEnable"));

  // Index 1 is "DA", which the statement must turn into Transferabil = 1. Index 2 is the second
  // kind, "Consum combustibil", because an entry precedes the kinds.
  h.controls.setListIndex("cmbTransferabil", 1);
  h.controls.setListIndex("cmbTipD", 2);
  h.controls.setValue("chkTotale", 1);
  h.fc.runReport();
  ASSERT_EQ(h.services.shown.size(), 1);
  const RunPlan& p = h.services.shown.first();
  EXPECT_EQ(p.reportObject, "CRRaportAltele");
  // The EC and the flag are written into the statement's text, while the kind's name travels as
  // the last parameter.
  EXPECT_TRUE(p.statement.text.contains("CapBonConsum.EC = 2")) << p.statement.text.toStdString();
  EXPECT_TRUE(p.statement.text.contains("TipuriBonConsum.[Transferabil] = 1")) << p.statement.text.toStdString();
  EXPECT_EQ(p.statement.params.last(), QVariant("Consum combustibil"));
  EXPECT_TRUE(p.texts.contains(qMakePair(QString("Text1"), QString("RAPORT ALTE INTRARI"))));
  // The run counts as finished only after this call, so it must precede the second click, which
  // then shows the panel and moves the focus to cmbTipRaport.
  h.fc.loadingFinished();
  h.controls.setVisible("frmEnable", false);
  h.fc.click("cmdViz");
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
}

TEST(IssueVouchersWindow, KeysWalkThePanelInItsOrder) {
  // The list name and index are captured by value because the returned function runs later, inside
  // checkKeys. The Delete row uses it to start from entry 2 and expects entry 0 afterwards.
  const auto atEntry = [](const QString& list, int i) { return [list, i](Harness& h) { h.controls.setListIndex(list, i); }; };
  checkKeys(D(), "Iesiri",
            {
                {"Ladata", key::Enter, "cmbDepozit"},
                {"cmbDepozit", key::Tab, "cmbSelectie"},
                {"cmbDepozit", key::Left, "Ladata"},
                {"cmbSelectie", key::Right, "cmbTipD"},
                {"cmbSelectie", key::Left, "cmbDepozit"},
                {"cmbTipD", key::Enter, "cmbTransferabil"},
                {"cmbTipD", key::Tab, {}, false},
                {"cmbTransferabil", key::Tab, "Raport"},
                {"cmbTransferabil", key::Up, "cmbTipD"},
                {"cmbTransferabil", key::Delete, {}, true, atEntry("cmbTransferabil", 2), false,
                 [](Harness& h) { EXPECT_EQ(h.controls.listIndex("cmbTransferabil"), 0); }},
                {"Raport", key::Left, "cmbTransferabil"},
                {"cmbTipD", key::Esc, {}, true, {}, true},
            },
            withKinds);
}

// Runs write their texts into layout objects by name, and a click reads the document number from
// UnboundString4, so renaming an object in a layout must fail here. Text3 and UnboundString4 are
// asked of the detailed layout alone.
TEST(IssueVouchersWindow, TheLayoutsHoldWhatTheRunsAndTheClickAddress) {
  const QList<QPair<QString, QStringList>> layouts = {
      {"CRRaportAltele", {"Text1", "Text2", "Perioada", "Galben", "Verde"}},
      {"CRRaportAlteleDet", {"Text1", "Text2", "Text3", "Perioada", "Galben", "Verde", "UnboundString4"}}};
  for (const auto& [name, members] : layouts) {
    auto r = report::Report::fromResource(":/issuevouchers/reports/" + name + ".json");
    for (const QString& m : members) EXPECT_TRUE(r->hasObject(m)) << name.toStdString() << " " << m.toStdString();
  }
}
