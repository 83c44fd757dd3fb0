// The stock valuation's months: how many the depots' closing dates allow and what the window says when
// none, and what a run hands the report engine.
#include "reports/frame/testkit/checks.h"
#include "reports/goodsworth/months.h"
#include "reports/goodsworth/window.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// The same descriptor the real window is constructed from, so the harness cases below exercise the
// shipped configuration.
const WindowDescriptor& D() { return goodsworth::tables().descriptor; }
QDate d(int y, int m, int day) { return QDate(y, m, day); }
// A default QDate is invalid, which countValidatedMonths tests before it compares anything with
// kMissingClosing.
const QDate kNone;  // no depot at all
// The marker is a valid date, so it has to be recognised before the year comparison: 2050 > 2026
// would otherwise offer all twelve months.
const QDate k2050 = goodsworth::kMissingClosing;

}  // namespace

TEST(GoodsWorthMonths, ClosingDatesGiveTheMonthsAndTheMessage) {
  struct Case {
    const char* what;
    QDate suppliers, clients, others;
    int months;
    // Stays empty whenever at least one month is offered.
    QString message;
  };
  const QString janSuppliers = "Pentru luna Ianuarie nu ati validat complet documentele de furnizori!";
  // The earliest of the three dates decides. 31 March plus one day falls in April, so March counts
  // and the result is 3; 15 March plus one day is still March, so the result is 3 - 1 = 2. The tie
  // rows fix the order in which a family is blamed: suppliers, then clients, then others.
  const QList<Case> cases = {
      {"earliest 31 March", d(2026, 5, 31), d(2026, 3, 31), d(2026, 4, 30), 3, {}},
      {"earliest 15 March", d(2026, 3, 15), d(2026, 6, 30), d(2026, 4, 30), 2, {}},
      {"earliest 31 December", d(2026, 12, 31), d(2026, 12, 31), d(2026, 12, 31), 12, {}},
      {"client date 20 January", d(2026, 2, 28), d(2026, 1, 20), d(2026, 3, 31), 0,
       "Pentru luna Ianuarie nu ati validat complet documentele de clienti!"},
      {"earliest 31 January", d(2026, 1, 31), d(2026, 3, 31), d(2026, 2, 28), 1, {}},
      {"other documents 30 January", d(2026, 2, 28), d(2026, 3, 31), d(2026, 1, 30), 0,
       "Pentru luna Ianuarie nu ati validat complet inventarele si/sau bonurile de consum!"},
      {"tie: suppliers and others 20 January", d(2026, 1, 20), d(2026, 2, 10), d(2026, 1, 20), 0, janSuppliers},
      {"tie: clients and others 20 January", d(2026, 2, 10), d(2026, 1, 20), d(2026, 1, 20), 0,
       "Pentru luna Ianuarie nu ati validat complet documentele de clienti!"},
      {"a depot without client date", d(2026, 3, 31), k2050, d(2026, 3, 31), -1, "Nu ati validat documentele clienti !"},
      {"clients and others missing", d(2026, 3, 31), k2050, k2050, -1, "Nu ati validat documentele clienti !"},
      {"all three missing", k2050, k2050, k2050, -1, "Nu ati validat documentele de furnizori !"},
      {"others missing", d(2026, 3, 31), d(2026, 3, 31), k2050, -1, "Nu ati validat inventarele si/sau bonurile de consum !"},
      {"no depot at all", kNone, kNone, kNone, -1, "Nu exista niciun depozit: nu sunt documente validate !"},
      {"validated into the next year", d(2027, 1, 15), d(2027, 2, 28), d(2027, 1, 31), 12, {}},
      {"validated only up to the previous year", d(2025, 12, 31), d(2026, 3, 31), d(2026, 3, 31), 0, janSuppliers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The financial year is fixed at 2026, so the rows dated 2027 or 2025 test the year rule. 31
    // December 2025 alone would give 12 by its month, and only the earlier year turns that into 0.
    const MonthCount n = goodsworth::countValidatedMonths(c.suppliers, c.clients, c.others, 2026);
    EXPECT_EQ(n.months, c.months);
    EXPECT_EQ(n.message, c.message);
  }
  // February of a leap year ends on the 29th.
  EXPECT_EQ(goodsworth::countValidatedMonths(d(2028, 2, 29), d(2028, 3, 31), d(2028, 3, 31), 2028).months, 2);
  // 28 February 2028 plus one day is the 29th, still February, so only January counts.
  EXPECT_EQ(goodsworth::countValidatedMonths(d(2028, 2, 28), d(2028, 3, 31), d(2028, 3, 31), 2028).months, 1);
}

// The window offers the validated months, or stands blocked with its message line.
TEST(GoodsWorthWindow, OffersTheValidatedMonthsOrSaysWhyNone) {
  struct Case {
    QString closing;  // every depot's date in every column
    int entries;
    bool blocked;
    QString message;
    QString focus;
  };
  for (const Case& k : QList<Case>{
           {"2026-03-31", 3, false, {}, "cmbLuna"},
           {"2050-01-01", 0, true, "Nu ati validat documentele de furnizori !", "cmdExit"},
           {"2026-01-20", 0, true, "Pentru luna Ianuarie nu ati validat complet documentele de furnizori!", {}},
       }) {
    SCOPED_TRACE(k.closing.toStdString());
    Harness h(D());
    // One row answers all three closing date lookups, so the dates tie and the message names the
    // suppliers. It must be set before load, which is when the months are counted.
    h.services.lookupRows = {{"Inchidere"}, {k.closing}};
    // Focus starts on a control that load has no reason to choose, so the last check can tell a
    // moved focus from an untouched one.
    h.controls.setFocus("Raport");
    ASSERT_TRUE(h.load({}));
    EXPECT_EQ(h.controls.caption("RptStoc"), "Evaluare Stoc");
    // One lookup per column, in the order in which countValidatedMonths takes its arguments;
    // swapping two would blame the wrong documents.
    ASSERT_EQ(h.services.lookups.size(), 3);
    EXPECT_TRUE(h.services.lookups[0].text.contains("Depozite.[Furnizori]"));
    EXPECT_TRUE(h.services.lookups[1].text.contains("Depozite.[Clienti]"));
    EXPECT_TRUE(h.services.lookups[2].text.contains("Depozite.[Altele]"));
    EXPECT_EQ(h.controls.listCount("cmbLuna"), k.entries);
    if (k.entries > 0) {
      EXPECT_EQ(h.controls.listItem("cmbLuna", k.entries - 1), "Martie");
    }
    // Both -1 and 0 block the window in the same way; they differ in the message and in where the
    // focus goes.
    for (const char* locked : {"Raport", "ckkExport", "cmbLuna"}) EXPECT_EQ(h.controls.enabled(locked), !k.blocked) << locked;
    EXPECT_EQ(h.controls.visible("lblMesaj"), k.blocked);
    EXPECT_EQ(h.controls.visible("Shape1"), k.blocked);
    if (k.blocked) {
      EXPECT_EQ(h.controls.caption("lblMesaj"), k.message);
    }
    EXPECT_EQ(h.controls.focused(), k.focus.isEmpty() ? QString("Raport") : k.focus);  // 0 months: not moved
    // The way out stays open even when the window is blocked.
    EXPECT_TRUE(h.controls.enabled("cmdExit"));
  }
}

// A closing date the server cannot give (a broken connection) is told in the window; nothing reaches
// the host and no month is offered.
TEST(GoodsWorthWindow, AFailedReadOfTheClosingDatesIsToldInTheWindow) {
  Harness h(D());
  // Set before load, because the closing dates are read while the window loads; the failure makes
  // load return false and leaves one message behind.
  h.services.lookupFails = true;
  EXPECT_FALSE(h.load({}));
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].title, "EROARE!");
  EXPECT_EQ(h.controls.listCount("cmbLuna"), 0);
}

TEST(GoodsWorthWindow, ARunValuesTheChosenMonthUnderTheCompanysMethod) {
  Harness h(D());
  // A closing date of 30 June offers six months, so the index chosen below exists in the list.
  h.services.lookupRows = {{"Inchidere"}, {"2026-06-30"}};
  h.services.schema = "stocuri_2026";
  ASSERT_TRUE(h.load({}, QDate(2026, 7, 1), "Stocuri_2026.dbo."));
  // The company qualifier already ends in its dot and is put directly before the table name.
  EXPECT_TRUE(h.services.lookups[0].text.endsWith("FROM Stocuri_2026.dbo.Depozite"));
  // The valuation method is looked up by this value, which comes back below as the single
  // parameter of the last lookup.
  h.fc.setValue("IdSoc", 7);
  // Replaces the closing date only after load has used it, since the same rows answer whichever
  // lookup comes next.
  h.services.lookupRows = {{"ModalitateCalcul"}, {"FIFO"}};
  // The list counts from 0, so index 2 is the third month: 3 is bound to the statement and
  // "Martie" goes to the report.
  h.controls.setListIndex("cmbLuna", 2);
  h.controls.setValue("ckkExport", 1);
  h.fc.click("Raport");
  ASSERT_EQ(h.services.shown.size(), 1) << h.services.messages.value(0).prompt.toStdString();
  const RunPlan& p = h.services.shown[0];
  EXPECT_EQ(p.reportObject, "CREvaluareStoc");
  // Only the month travels as a parameter; the company qualifier is part of the statement's text.
  EXPECT_EQ(p.statement.params, QVariantList{3});
  EXPECT_TRUE(p.statement.text.contains("FROM Stocuri_2026.dbo.CoduriProdus INNER JOIN Stocuri_2026.dbo.StatisticaProduse"));
  EXPECT_EQ(h.services.lookups.last().params, QVariantList{7});
  // The comparison covers order as well as content: the month name first, then the method.
  EXPECT_EQ(p.unbound, (QList<QPair<QString, QVariant>>{{"Luna", "Martie"}, {"Metoda", "FIFO"}}));
  EXPECT_TRUE(p.exportButton);
}

// A company missing from AdmVarnel has no valuation method: the run fails through the frame's failure
// path with the reason, and the window is back on its month with every control enabled.
TEST(GoodsWorthWindow, AnUnknownCompanyFailsTheRunWithItsReason) {
  Harness h(D());
  h.services.lookupRows = {{"Inchidere"}, {"2026-12-31"}};
  ASSERT_TRUE(h.load({}));
  h.fc.setValue("IdSoc", 99);
  // A column without any row stands for a company that was not found.
  h.services.lookupRows = {{"ModalitateCalcul"}};
  h.fc.click("Raport");
  // The method is read while the plan is built, so the failure comes before anything is shown.
  EXPECT_TRUE(h.services.shown.isEmpty());
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.contains("99")) << h.services.messages[0].prompt.toStdString();
  // A failed run must not leave the window locked: the controls are usable again, the wait frame
  // is hidden and the focus is on the month list, ready for another try.
  for (const char* c : {"Raport", "cmdExit", "frmEnable", "cmdViz"}) EXPECT_TRUE(h.controls.enabled(c)) << c;
  EXPECT_TRUE(h.controls.visible("frmEnable"));
  EXPECT_FALSE(h.controls.visible("fraMesaj"));
  EXPECT_EQ(h.controls.focused(), "cmbLuna");
}
