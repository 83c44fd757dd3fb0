// The advances statement run on a company with advance invoices inside and outside the month: rows,
// sums, order and the criterion column's caption, by side, criterion and layout.
#include "fixture.h"
#include "reports/prepayments/query.h"

#include <functional>
#include <gtest/gtest.h>

using namespace prepayments;
using prepayments_fixture::kLongName;

namespace {

// The whole of March 2026 with every optional filter left empty, so a test sets only what it is
// about.
Filters march(Side side, const QString& criterion, bool totals, const QString& sort = "Data") {
  Filters f;
  f.side = side;
  f.from = QDate(2026, 3, 1);
  f.to = QDate(2026, 3, 31);
  f.criterion = criterion;
  f.totals = totals;
  f.sort = sort;
  return f;
}

// "Criteriu | Document | Valoarea | TVA | ValoareaBruta" a row (no document in the totals).
QStringList rows(const Filters& f) {
  // Cells are found by column name, so the order of the selected columns may change freely.
  // Amounts are compared as text with two decimals, which hides floating-point noise but not a
  // wrong cent.
  const frame::Statement st = composeStatement(f);
  const ado::RecordsetPtr rs = prepayments_fixture::connection()->Execute(st.text, st.params);
  QStringList out;
  auto money = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };
  for (long r = 0; r < rs->rowCount(); ++r) {
    auto v = [&](const char* c) { return rs->valueAt(r, rs->fields().indexOf(c)); };
    QStringList cells{v("Criteriu").toString()};
    if (!f.totals) cells << v("Document").toString();
    cells << money(v("Valoarea")) << money(v("TVA")) << money(v("ValoareaBruta"));
    out << cells.join(" | ");
  }
  return out;
}

// kLongName is a constant pointer to a literal, set before any dynamic initialisation, so using it
// here does not depend on the order in which the test's source files are initialised.
const QString C1 = QString::fromUtf8(kLongName);

}  // namespace

// Each case checks the rows in their exact order, then the report object and the heading that
// runPlan gives for the same filters.
TEST(PrepaymentsQueryDb, CriteriaGiveTheirRowsOrderAndHeading) {
  struct Case {
    Side side;
    QString criterion;
    bool totals;
    QString sort;
    QStringList rows;
    QString heading;  // Text2
  };
  // C1 is AV 10's part of 1000.00 plus AV 3's 50.01, hence 1050.01; C2 is 520.00 less the storno's
  // 200.00. AV 2 stays at 520.00, its header's net value, although the statement adds the excise
  // of 20 to A.Net. The rent gives 1200 / 12 = 100.00 with VAT 228 / 12 = 19.00. Under "Zi"
  // detailed, AV 10 precedes AV 2 on the same day because its document dates from February. In the
  // last "Numar Document" case AS 7 comes before CH 1, though CH 1 is the older document.
  const QList<Case> cases = {
      // Only the March parts count: AV 10's February and April parts and AV 3's April part are left out;
      // AV 3's part at 23:30 on the last day is in; the storno AV 4 takes away; F 1 is no advance.
      {Side::Sales, "Clienti", true, "Data",
       {"C1 " + C1 + " | 1050.01 | 199.50 | 1249.51", "C2 Client Doi SRL | 320.00 | 60.80 | 380.80"},
       "Denumire\r\nClient"},
      {Side::Sales, "Tipuri de clienti", true, "Data", {"T1 | 1050.01 | 199.50 | 1249.51", "T2 | 320.00 | 60.80 | 380.80"},
       "Tipuri de\r\nClienti"},
      {Side::Sales, "Categorii de clienti", true, "Data", {"K1 | 1050.01 | 199.50 | 1249.51", "K2 | 320.00 | 60.80 | 380.80"},
       "Categorii de\r\nClienti"},
      {Side::Sales, "Conturi Terti", true, "Data", {"4111 | 1050.01 | 199.50 | 1249.51", "419 | 320.00 | 60.80 | 380.80"},
       "Cont Tert"},
      {Side::Sales, "Agenti", true, "Data",
       {"4 Ion Popescu | 1050.01 | 199.50 | 1249.51", "7 Maria Ștefănescu | 320.00 | 60.80 | 380.80"}, "Denumire\r\nAgent"},
      // The day of a part, whatever its hour: AV 10 at 09:15 and AV 2 at 16:40 make one line; calendar order.
      {Side::Sales, "Zi", true, "Data",
       {"10/03/2026 | 1520.00 | 288.80 | 1808.80", "15/03/2026 | -200.00 | -38.00 | -238.00",
        "31/03/2026 | 50.01 | 9.50 | 59.51"},
       "Ziua"},
      // Several parts of one document in the period would add up to one line; here the document order.
      {Side::Sales, "Clienti", false, "Numar Document",
       {"C1, " + C1 + " | AV 3 | 50.01 | 9.50 | 59.51", "C1, " + C1 + " | AV 10 | 1000.00 | 190.00 | 1190.00",
        "C2, Client Doi SRL | AV 2 | 520.00 | 98.80 | 618.80", "C2, Client Doi SRL | AV 4 | -200.00 | -38.00 | -238.00"},
       "Denumire client:"},
      {Side::Sales, "Clienti", false, "Data",
       {"C1, " + C1 + " | AV 10 | 1000.00 | 190.00 | 1190.00", "C1, " + C1 + " | AV 3 | 50.01 | 9.50 | 59.51",
        "C2, Client Doi SRL | AV 2 | 520.00 | 98.80 | 618.80", "C2, Client Doi SRL | AV 4 | -200.00 | -38.00 | -238.00"},
       "Denumire client:"},
      {Side::Sales, "Zi", false, "Data",
       {"10/03/2026 | AV 10 | 1000.00 | 190.00 | 1190.00", "10/03/2026 | AV 2 | 520.00 | 98.80 | 618.80",
        "15/03/2026 | AV 4 | -200.00 | -38.00 | -238.00", "31/03/2026 | AV 3 | 50.01 | 9.50 | 59.51"},
       "Ziua :"},
      {Side::Sales, "Depozite", false, "Data",
       {"1 | AV 10 | 1000.00 | 190.00 | 1190.00", "1 | AV 3 | 50.01 | 9.50 | 59.51",
        "10 | AV 4 | -200.00 | -38.00 | -238.00", "9 | AV 2 | 520.00 | 98.80 | 618.80"},
       "Denumire depozit:"},
      // Purchases: the rent's March part and the insurance; the ordinary invoice is left out.
      {Side::Purchases, "Furnizori", true, "Data",
       {"F1 Chirii și Întreținere SA | 100.00 | 19.00 | 119.00", "F2 Asigurări Generale SA | 333.33 | 0.00 | 333.33"},
       "Denumire\r\nFurnizor"},
      {Side::Purchases, "Tipuri de furnizori", true, "Data", {"FT | 433.33 | 19.00 | 452.33"}, "Tipul de\r\nFurnizori"},
      {Side::Purchases, "Categorii de furnizori", false, "Numar Document",
       {"KF | AS 7 | 333.33 | 0.00 | 333.33", "KF | CH 1 | 100.00 | 19.00 | 119.00"}, "Categorie furnizor:"},
      {Side::Purchases, "Depozite", true, "Data", {"1 | 100.00 | 19.00 | 119.00", "9 | 333.33 | 0.00 | 333.33"},
       "Denumire\r\nDepozit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.criterion + (c.totals ? " totals " : " detailed ") + c.sort).toStdString());
    const Filters f = march(c.side, c.criterion, c.totals, c.sort);
    EXPECT_EQ(rows(f), c.rows);
    const frame::RunPlan plan = runPlan(f);
    EXPECT_EQ(plan.reportObject, c.totals ? "CRRaportVanzari" : "CRRaportVanzariDetaliat");
    // Stays empty when the plan has no Text2, so a missing heading fails the comparison below.
    QString heading;
    for (const auto& [name, text] : plan.texts)
      if (name == "Text2") heading = text;
    EXPECT_EQ(heading, c.heading);
  }
}

// All cases start from the sales totals by day, so a filter shows both in the days that vanish and
// in the sums that shrink.
TEST(PrepaymentsQueryDb, FiltersNarrowTheDocuments) {
  struct Case {
    QString name;
    std::function<void(Filters&)> set;
    QStringList rows;
  };
  // Depot 9 holds only AV 2, so ticking 1 and 10 brings 10 March down from 1520.00 to 1000.00.
  // Account 4111 reaches C1 through its category K1, as the partner itself carries no account. A
  // blank agent code has to be skipped before the conversion to a number, which would throw. In
  // April AV 3 gives 50.00: with March's 50.01 the two parts make up the document's 100.01.
  const QList<Case> cases = {
      {"two depots ticked", [](Filters& f) { f.depots = {1, 10}; },
       {"10/03/2026 | 1000.00 | 190.00 | 1190.00", "15/03/2026 | -200.00 | -38.00 | -238.00",
        "31/03/2026 | 50.01 | 9.50 | 59.51"}},
      {"an inactive agent", [](Filters& f) { f.agentCode = "7"; },
       {"10/03/2026 | 520.00 | 98.80 | 618.80", "15/03/2026 | -200.00 | -38.00 | -238.00"}},
      {"type and category", [](Filters& f) { f.partnerType = "T1"; f.partnerCategory = "K1"; },
       {"10/03/2026 | 1000.00 | 190.00 | 1190.00", "31/03/2026 | 50.01 | 9.50 | 59.51"}},
      {"partner", [](Filters& f) { f.partnerCode = "C2"; },
       {"10/03/2026 | 520.00 | 98.80 | 618.80", "15/03/2026 | -200.00 | -38.00 | -238.00"}},
      {"account", [](Filters& f) { f.partnerAccount = "4111"; },
       {"10/03/2026 | 1000.00 | 190.00 | 1190.00", "31/03/2026 | 50.01 | 9.50 | 59.51"}},
      {"blank values filter nothing", [](Filters& f) { f.partnerCode = " "; f.partnerAccount = " "; f.agentCode = " "; },
       {"10/03/2026 | 1520.00 | 288.80 | 1808.80", "15/03/2026 | -200.00 | -38.00 | -238.00",
        "31/03/2026 | 50.01 | 9.50 | 59.51"}},
      {"April: the later parts", [](Filters& f) { f.from = QDate(2026, 4, 1); f.to = QDate(2026, 4, 30); },
       {"10/04/2026 | 1000.00 | 190.00 | 1190.00", "30/04/2026 | 50.00 | 9.50 | 59.50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // Made anew for each case, so no filter carries over into the next one.
    Filters f = march(Side::Sales, "Zi", true);
    c.set(f);
    EXPECT_EQ(rows(f), c.rows);
  }
}

// Row 0 is AV 10 because of the sort by "Data": within client C1 its document of 10 February comes
// before AV 3 of 31 March.
TEST(PrepaymentsQueryDb, DetailedLinesCarryTheDocumentsOwnFigures) {
  const frame::Statement st = composeStatement(march(Side::Sales, "Clienti", false, "Data"));
  const ado::RecordsetPtr rs = prepayments_fixture::connection()->Execute(st.text, st.params);
  // Stops the test on a wrong row count, before the checks below read row 0.
  ASSERT_EQ(rs->rowCount(), 4);
  auto v = [&](long r, const char* c) { return rs->valueAt(r, rs->fields().indexOf(c)); };
  // AV 10: the whole document beside its March part, and its date as the report prints it.
  EXPECT_EQ(v(0, "Document").toString(), "AV 10");
  // The document's own date, not the day of the March part that brought it into the period.
  EXPECT_EQ(v(0, "DataDoc").toString(), "10/02/2026");
  EXPECT_EQ(v(0, "Tert").toString(), "C1, " + C1);
  EXPECT_DOUBLE_EQ(v(0, "VNet").toDouble(), 3000);
  // Net plus VAT of the whole document, 3000 + 570, while the line's sums cover only the part of
  // 1190.00.
  EXPECT_DOUBLE_EQ(v(0, "VBrut").toDouble(), 3570);
  EXPECT_DOUBLE_EQ(v(0, "NREX").toDouble(), 3);
}

// Checks the texts alone; the statement is composed but not run. The start on 5 January shows that
// the day is printed with two digits. Only the two ends of the period line are compared, so the
// rest of the date format is left to frame::reportDate.
TEST(PrepaymentsQueryDb, PurchaseTitleAndPeriodLine) {
  Filters f = march(Side::Purchases, "Zi", true);
  f.from = QDate(2026, 1, 5);
  const frame::RunPlan plan = runPlan(f);
  QHash<QString, QString> texts;
  for (const auto& [name, text] : plan.texts) texts.insert(name, text);
  EXPECT_EQ(texts.value("Text1"), "RAPORT EXIGIBILITATE CHELTUIELI IN AVANS");
  EXPECT_TRUE(texts.value("Perioada").startsWith("= 05")) << texts.value("Perioada").toStdString();
  EXPECT_TRUE(texts.value("Perioada").endsWith("2026 =")) << texts.value("Perioada").toStdString();
  // The sales title is the layout's own.
  for (const auto& [name, text] : runPlan(march(Side::Sales, "Zi", true)).texts) EXPECT_NE(name, "Text1");
}
