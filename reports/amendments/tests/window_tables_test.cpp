// The corrections window's tables, run through the report frame's table-driven checks, and its load
// and run on in-memory controls.
#include "reports/amendments/descriptor.h"
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return amendments::windowDescriptor(); }

// What the load reads: the rate table's columns and the correction types (none when `types` is empty).
void answers(Harness& h, const QStringList& types = {"Compensare sold", "Discount comercial"}) {
  h.services.answer = [types](const Statement& st) {
    if (st.text.contains("[Curs Valutar]")) return rows({{"Data", "Validat", "EUR", "USD", "GBP"}});
    if (st.text.contains("TipCorectie")) {
      QList<QStringList> t{{"Descriere"}};
      for (const QString& d : types) t << QStringList{d};
      return rows(t);
    }
    return rows({{"Cont", "Descriere"}, {"4111", "Clienti"}, {"419", "Clienti - creditori"}});
  };
}

QStringList entries(Harness& h, const QString& list) {
  QStringList out;
  for (int i = 0; i < h.controls.listCount(list); ++i) out << h.controls.listItem(list, i);
  return out;
}

}  // namespace

TEST(AmendmentsWindow, LoadFillsTheListsOfEachReport) {
  struct Case {
    QString kind;
    QStringList criteria;
  };
  for (const Case& c : QList<Case>{{"Corectii Clienti", {"Zi", "Client", "Tip Document", "Cont Tert"}},
                                   {"Corectii Furnizori", {"Zi", "Furnizor", "Tip Document", "Cont Tert"}}}) {
    SCOPED_TRACE(c.kind.toStdString());
    Harness h(D());
    answers(h);
    ASSERT_TRUE(h.load(c.kind, QDate(2026, 3, 15), "Societatea Demo SRL"));
    EXPECT_TRUE(h.services.messages.isEmpty());
    EXPECT_FALSE(h.services.closed);
    EXPECT_EQ(h.controls.caption("RptStoc"), c.kind);
    EXPECT_EQ(entries(h, "cmbTipRaport"), c.criteria);
    EXPECT_EQ(entries(h, "cmbSortare"), (QStringList{"Numar document", "Data document"}));
    // The currencies are the rate table's columns from the third on.
    EXPECT_EQ(entries(h, "cmbValuta"), (QStringList{"Echivalent ROL", "Moneda originala", "ROL", "EUR", "USD", "GBP"}));
    EXPECT_EQ(entries(h, "cmbSelectie"), (QStringList{"", "Compensare sold", "Discount comercial"}));
    EXPECT_EQ(h.controls.listIndex("cmbValuta"), 0);
    EXPECT_EQ(h.controls.listIndex("cmbSelectie"), 0);
    EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.date("Ladata"), QDate(2026, 3, 15));
    EXPECT_TRUE(h.controls.enabled("cmbSortare"));
  }
  // A working date past the year: the end on 1 January too.
  Harness h(D());
  answers(h);
  ASSERT_TRUE(h.load("Corectii Clienti", QDate(2027, 3, 15)));
  EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 1, 1));
  EXPECT_EQ(h.controls.date("Ladata"), QDate(2026, 1, 1));
}

TEST(AmendmentsWindow, NoCorrectionTypeSaysSoAndCloses) {
  Harness h(D());
  answers(h, {});
  h.load("Corectii Furnizori");
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].prompt, "Nu aveti creat nici un tip de corectii!");
  EXPECT_EQ(h.services.messages[0].icon, icon::Information);
  EXPECT_EQ(h.services.messages[0].title, "ATENTIE!");
  EXPECT_TRUE(h.services.closed);
}

TEST(AmendmentsWindow, AccountFieldChoosesMovesAndEmptiesAfterAnEdit) {
  checkChoices(D(), "Corectii Clienti", {{"txtCodBanca", "Conturi Terti", "Conturi Terti", 1, {}, {}, "cmbValuta"}});
  checkLookupMoves(D(), "Corectii Furnizori", {{"txtCodBanca", "cmbValuta", "Ladata"}});
  checkCascades(D(), "Corectii Clienti", {{"txtCodBanca", {}, {}}});
}

TEST(AmendmentsWindow, KeyboardChain) {
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  const auto disable = [](const QString& c) { return [c](Harness& h) { h.controls.setEnabled(c, false); }; };
  checkKeys(D(), "Corectii Clienti",
            {
                {"cmbTipRaport", key::Tab, "chkTotale"},
                {"cmbTipRaport", key::Left, {}, true},
                {"chkTotale", key::Enter, "cmbSortare"},
                {"chkTotale", key::Tab, "Deladata", true, disable("cmbSortare")},
                {"cmbSortare", key::Left, "chkTotale"},
                {"Deladata", key::Tab, "Ladata"},
                {"Ladata", key::Enter, "txtCodBanca"},
                {"Ladata", key::Esc, {}, true, {}, true},
                {"cmbValuta", key::Enter, "cmbSelectie"},
                {"cmbValuta", key::Tab, {}, false},
                {"cmbValuta", key::Esc, {}, true, {}, true},
                {"cmbSelectie", key::Tab, "Raport"},
                {"cmbSelectie", key::Right, "Raport"},
                {"cmbSelectie", key::Down, {}, false},
                {"cmbSelectie", key::Down, "Raport", true, at("cmbSelectie", 2)},
                {"cmbSelectie", key::Left, "cmbValuta"},
                {"cmbSelectie", key::Up, "cmbValuta"},
                {"cmbSelectie", key::Up, {}, false, at("cmbSelectie", 1)},
                {"Raport", key::Down, "cmbVizual"},
                {"Raport", key::Left, "cmbSelectie"},
                {"Raport", 'x', {}, true},
                {"cmbVizual", key::Tab, "cmdExit"},
                {"cmdExit", key::Left, "cmbVizual"},
                {"cmdViz", key::Right, "Command1"},
            },
            [](Harness& h) { answers(h); });
}

TEST(AmendmentsWindow, RunUsesTheTextsAsTheyStandAndAFailureGivesTheFiltersBack) {
  Harness h(D());
  answers(h);
  ASSERT_TRUE(h.load("Corectii Clienti"));
  // An account typed and not chosen is used as typed: this window has no refusal of edited filters.
  h.type("txtCodBanca", "419");
  h.controls.setListIndex("cmbValuta", 4);  // "USD"
  h.controls.setListIndex("cmbSelectie", 2);
  h.fc.click("Raport");
  ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages[0].prompt.toStdString());
  const RunPlan& plan = h.services.shown[0];
  EXPECT_EQ(plan.reportObject, "CRRaportCorectiiDet");
  EXPECT_TRUE(plan.statement.params.contains(QVariant("419")));
  EXPECT_TRUE(plan.statement.params.contains(QVariant("USD")));
  EXPECT_TRUE(plan.statement.params.contains(QVariant("Discount comercial")));
  EXPECT_TRUE(plan.statement.text.contains("/ LiniiCorectii.[Curs Valutar]"));

  // Ticking "Totale" disables the sort; a report the engine refuses gives the window back with why.
  h.controls.setValue("chkTotale", 1);
  h.fc.changed("chkTotale");
  h.fc.click("chkTotale");
  EXPECT_FALSE(h.controls.enabled("cmbSortare"));
  h.fc.loadingFinished();
  h.services.showFails = true;
  h.services.messages.clear();
  h.fc.click("Raport");
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.controls.enabled("Raport"));
  EXPECT_TRUE(h.controls.enabled("frmEnable"));
}
