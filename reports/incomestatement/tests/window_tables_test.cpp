// The profit and loss window on in-memory controls: its dates, its keys and its run.
#include "reports/frame/testkit/checks.h"
#include "reports/incomestatement/computation.h"
#include "reports/incomestatement/descriptor.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& d() { return incomestatement::windowDescriptor(); }

// The answer of both queries: one row of 33 sums.
QList<QStringList> answer(const QStringList& values) {
  QStringList names;
  for (int i = 0; i < incomestatement::kSums; ++i) names << QStringLiteral("S%1").arg(i);
  return {names, values};
}

QString text(const RunPlan& p, const QString& name) {
  for (const auto& [n, t] : p.texts)
    if (n == name) return t;
  return QStringLiteral("<unset>");
}

}  // namespace

TEST(IncomeStatementWindow, DatesOfTheFinancialYear) {
  struct Case {
    QDate working;
    QDate to;
  };
  for (const Case& c : QList<Case>{{QDate(2026, 3, 15), QDate(2026, 3, 15)},
                                   {QDate(2026, 12, 31), QDate(2026, 12, 31)},
                                   {QDate(2027, 1, 1), QDate(2026, 1, 1)},
                                   {QDate(2027, 1, 20), QDate(2026, 1, 1)}}) {
    Harness h(d());
    ASSERT_TRUE(h.load({}, c.working));
    EXPECT_EQ(h.controls.date("Ladata"), c.to) << c.working.toString().toStdString();
    EXPECT_EQ(h.controls.at("Ladata").minDate, QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.at("Ladata").maxDate, QDate(2026, 12, 31));
    // The start is fixed on 1 January.
    EXPECT_EQ(h.controls.date("Deladata"), QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.at("Deladata").maxDate, QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.focused(), "Ladata");
    EXPECT_EQ(h.controls.caption(ctl::Form), "Contul de Profit si Pierdere");
    EXPECT_TRUE(h.services.messages.isEmpty());
  }
}

TEST(IncomeStatementWindow, Keys) {
  checkKeys(d(), {},
            {
                {"Deladata", key::Tab, "Ladata"},
                {"Deladata", key::Enter, "Ladata"},
                {"Deladata", key::Esc, {}, true, {}, true},
                {"Ladata", key::Tab, "Raport"},
                {"Ladata", key::Enter, "Raport"},
                {"Ladata", key::Esc, {}, true, {}, true},
                {"Raport", key::Tab, "cmbVizual"},
                {"Raport", key::Right, "cmbVizual"},
                {"Raport", key::Left, "Ladata"},
                {"Raport", key::Up, "Ladata"},
                {"Raport", key::Down, {}},
                {"Raport", key::Esc, {}, true, {}, true},
                {"cmbVizual", key::Tab, "ckkExport"},
                {"cmbVizual", key::Left, "Raport"},
                {"cmbVizual", key::Up, "Ladata"},
                {"cmbVizual", key::Down, {}},
                {"ckkExport", key::Tab, "cmdExit"},
                {"ckkExport", key::Left, "cmbVizual"},
                {"ckkExport", key::Up, "cmbVizual"},
                {"ckkExport", key::Space, {}, false},
                {"ckkExport", key::Enter, {}, false},
                {"ckkExport", key::Esc, {}, true, {}, true},
                {"cmdExit", key::Tab, {}},
                {"cmdExit", key::Right, {}},
                {"cmdExit", key::Left, "ckkExport"},
                {"cmdExit", key::Up, "Ladata"},
                {"cmdExit", key::Esc, {}, true, {}, true},
            });
}

TEST(IncomeStatementWindow, EnterOnRaportRunsBothColumnsIntoAFreshReport) {
  Harness h(d());
  ASSERT_TRUE(h.load({}, QDate(2026, 3, 31)));
  QStringList values;
  for (int i = 0; i < incomestatement::kSums; ++i) values << QStringLiteral("0");
  values[0] = "1234.5";   // 707
  values[2] = "-150.6";   // 711, debit balance
  values[14] = "200.49";  // 621 and 641
  // The company's row for the printout's heading, then the two columns' sums.
  h.services.answer = [&](const Statement& st) {
    if (st.text.contains("Societati")) return rows({{"Denumire", "CodFiscal"}, {"SC PROFIT ȘI PIERDERE SRL", "RO1234567"}});
    return rows(answer(values));
  };
  h.controls.setValue("ckkExport", 0);
  h.controls.setFocus("Raport");
  EXPECT_EQ(h.keyDown("Raport", key::Enter), 0);
  ASSERT_EQ(h.services.shown.size(), 1);
  ASSERT_EQ(h.services.lookups.size(), 3);
  // The company, then the 891 column, on entries with an 891 line, up to the start of the day after the
  // end; then every entry, read by the accounts' turnovers: the start (read from, and split at) and the
  // last day, counted whole by the server, less the closing notes to 121 from the start to the day after.
  EXPECT_TRUE(h.services.lookups[1].text.contains("LIKE '891%'"));
  EXPECT_EQ(h.services.lookups[1].params,
            (QVariantList{QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 4, 1), QTime())}));
  EXPECT_FALSE(h.services.lookups[2].text.contains("891"));
  EXPECT_TRUE(h.services.lookups[2].text.contains("Procedura = 'Inchidere'"));
  EXPECT_EQ(h.services.lookups[2].params, (QVariantList{QDateTime(QDate(2026, 1, 1), QTime()),
                                                        QDateTime(QDate(2026, 1, 1), QTime()),
                                                        QDateTime(QDate(2026, 3, 31), QTime()),
                                                        QDateTime(QDate(2026, 1, 1), QTime()),
                                                        QDateTime(QDate(2026, 4, 1), QTime())}));
  const RunPlan& p = h.services.shown[0];
  EXPECT_EQ(p.reportObject, "CRContProfitPierderi");
  EXPECT_TRUE(p.statement.isEmpty());
  EXPECT_FALSE(p.exportButton);
  EXPECT_FALSE(p.groupTree);
  for (const QString& column : {QStringLiteral("891"), QStringLiteral("Total")}) {
    EXPECT_EQ(text(p, "R01_" + column), "1235");
    EXPECT_EQ(text(p, "R03_" + column), "<unset>");
    EXPECT_EQ(text(p, "R04_" + column), "151");
    EXPECT_EQ(text(p, "R14_" + column), "0");
    EXPECT_EQ(text(p, "R16_" + column), "200");
    EXPECT_EQ(text(p, "R34_" + column), "884");  // 1235 - 151 - 200
    EXPECT_EQ(text(p, "R38_" + column), "1084");
    EXPECT_EQ(text(p, "R39_" + column), "200");
  }
  EXPECT_EQ(text(p, "TextPerioada"), "incheiat la 31/03/2026");
  EXPECT_EQ(text(p, "Societate"), "SC PROFIT ȘI PIERDERE SRL");
  EXPECT_EQ(text(p, "CodFiscal"), "Cod fiscal: RO1234567");
  EXPECT_TRUE(h.fc.reportShown());
}

TEST(IncomeStatementWindow, AFailedQueryLeavesNoReportAndSaysWhy) {
  Harness h(d());
  ASSERT_TRUE(h.load({}, QDate(2026, 3, 31)));
  h.services.lookupFails = true;
  h.fc.click("Raport");
  EXPECT_TRUE(h.services.shown.isEmpty());
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].title, "Contul de Profit si Pierdere");
  EXPECT_EQ(h.services.messages[0].icon, 16);
  EXPECT_TRUE(h.services.messages[0].prompt.endsWith("relatia nu exista"));
  EXPECT_TRUE(h.controls.enabled("Raport"));
  EXPECT_FALSE(h.fc.reportShown());
  // The printer button does nothing before a report was shown.
  h.fc.click("Command1");
  EXPECT_EQ(h.services.printerSetups, 0);
}

TEST(IncomeStatementWindow, BackToTheFiltersPutsTheFocusOnTheStart) {
  Harness h(d());
  ASSERT_TRUE(h.load({}, QDate(2026, 3, 31)));
  h.controls.setVisible(ctl::Filters, false);
  h.fc.click(ctl::BackToFilters);
  EXPECT_TRUE(h.controls.visible(ctl::Filters));
  EXPECT_EQ(h.controls.focused(), "Deladata");
}
