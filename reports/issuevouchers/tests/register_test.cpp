// The registers of the other receipts and issues on the stock fixture, made untidy here: kinds of both
// print forms and both transferable flags for each side (one with the longest name a kind may have),
// documents of two depots on two days at different hours across a month's end, a reversed issue
// (negative value), a document of two lines, series on A5 paper, accounts on kinds and product types.
// A table of (kind, criterion, totals, sort, filters) gives the rows, their order, the report object and
// its captions; a table of clicks gives what the print viewers receive; the host's menu rows open the
// two windows, which show and export their registers.
#include "db/tests/stockfixture.h"
#include "host/testkit/menu.h"
#include "platform/ado/ado.h"
#include "platform/forms/buttons.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/plans.h"
#include "reports/frame/testkit/print.h"
#include "reports/frame/testkit/viewerdoubles.h"
#include "reports/issuevouchers/query.h"
#include "reports/issuevouchers/rptstoc.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using frame::docs::DocumentFilters;
using stockfixture::at;
using stockfixture::day;
using stockfixture::shortDate;
using testing_db::insertRows;

const QString kLongKind = QStringLiteral("Donaţie primită de la terţi în baza contractului 7");  // 50 characters
const QString kCentral = QStringLiteral("Depozitul central Ştefăneşti");
const QString kShop = QStringLiteral("Magazinul Ţăndărei - str. Gării");
const QString kCompanyName = QStringLiteral("SC STOCURI ŞI DEPOZITE ŢĂRĂNEŞTI SRL");


ado::Connection* db() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  insertRows(c, "TipuriBonConsum", {"NumarBonConsum", "Descriere", "EC", "Forma Tiparire", "Cont", "Transferabil"},
             {{20, kLongKind, 2, "Aviz", "7582", 1},
              {21, "Plus de inventar la gestiune", 2, "Bon Consum", "607", 0},
              {30, "Consum materiale auxiliare", 3, "Bon Consum", "6021", 1},
              {31, "Consum combustibil", 3, "Bon Consum", "6022", 1},
              {32, "Casare mărfuri degradate", 3, "Aviz", "6588", 0},
              {33, "Sponsorizare în natură", 3, "Aviz", "6582", 0}});
  c->Execute("UPDATE TipuriProduse SET Cont = '3021' WHERE [Tip Produs] = 'MATERIALE FN'");
  c->Execute("UPDATE TipuriProduse SET Cont = '371' WHERE [Tip Produs] = 'MARFURI'");
  insertRows(c, "CapBonConsum", {"IdBonConsum", "Data", "Tip Bon Consum", "EC", "Depozit", "Descriere Depozit", "Valoare", "Primitor"},
             {{"BC 201", at(1, 30, 10), 30, 3, 1, kCentral, 125.75, "Secţia panificaţie"},
              {"BC 202", at(1, 31, 14), 32, 3, 2, kShop, 60, "Comisia de casare"},
              {"BC 203", at(2, 1, 9), 31, 3, 1, kCentral, 300, "Parcul auto"},
              {"BC 204", at(2, 1, 17), 33, 3, 2, kShop, -20, "Asociaţia Pâinea Noastră"},
              {"BI 301", at(1, 31, 11), 20, 2, 1, kCentral, 500, "Asociaţia Pâinea Noastră"},
              {"BI 302", at(2, 2, 8), 21, 2, 2, kShop, 12.5, "Comisia de inventariere"}});
  insertRows(c, "LiniiBonC", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret"},
             {{"BC 201", 1, stockfixture::Material, "Drojdie proaspătă", 50.3, 2.5},
              {"BC 202", 1, stockfixture::Marfa, "Făină udată", 6, 10},
              {"BC 203", 1, stockfixture::Material, "Drojdie proaspătă", 100, 2.5},
              {"BC 203", 2, stockfixture::Marfa, "Făină albă tip 000", 5, 10},
              {"BC 204", 1, stockfixture::Marfa, "Făină (stornare)", -2, 10},
              {"BI 301", 1, stockfixture::Marfa, "Făină albă tip 000", 50, 10},
              {"BI 302", 1, stockfixture::Material, "Drojdie proaspătă", 5, 2.5}});
  insertRows(c, "Linii_Text", {"Document", "Crt", "Text"}, {{"BI 301", 2, "Conform contractului de donaţie nr. 7/2026"}});
  insertRows(c, "SeriiDocumente", {"Descriere", "Tip", "Serie", "FirstDoc", "LastDoc", "TipHartie"},
             {{"Bonuri de consum", "B", "BC", 200, 299, "A5"}});
  return c;
}

}  // namespace

// Numbers of different widths in their series' order, BC 4 before BC 10 before BC 29.
TEST(IssueVouchersRegister, NumbersOfDifferentWidthsInTheirOrder) {
  ado::Connection* c = db();
  c->BeginTrans();
  insertRows(c, "CapBonConsum", {"IdBonConsum", "Data", "Tip Bon Consum", "EC", "Depozit", "Descriere Depozit", "Valoare"},
             {{"BC 29", at(5, 4, 10), 30, 3, 1, kCentral, 10}, {"BC 4", at(5, 6, 10), 30, 3, 1, kCentral, 10},
              {"BC 10", at(5, 5, 10), 30, 3, 1, kCentral, 10}});
  insertRows(c, "LiniiBonC", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret"},
             {{"BC 29", 1, stockfixture::Material, "Drojdie", 4, 2.5}, {"BC 4", 1, stockfixture::Material, "Drojdie", 4, 2.5},
              {"BC 10", 1, stockfixture::Material, "Drojdie", 4, 2.5}});
  DocumentFilters f;
  f.reportKind = "Iesiri";
  f.criterion = "Depozit";
  f.sort = "Numar document";
  f.from = day(5, 1);
  f.to = day(5, 31);
  EXPECT_EQ(frame::testkit::statementRows(c, issuevouchers::voucherStatement(f), {"NumarDoc"}), "BC 4 | BC 10 | BC 29");
  c->RollbackTrans();
}

TEST(IssueVouchersRegister, CriteriaTotalsSortsAndFiltersGiveTheirRowsAndCaptions) {
  db();
  struct Case {
    QString kind, criterion;
    bool totals;
    QString sort;
    std::function<void(DocumentFilters&)> filter;
    QStringList columns;
    QString rows;
    QString report, text2, text3;
  };
  const QStringList totals = {"Criteriu", "Valoare"};
  const QString marfa = stockfixture::Marfa + ", Făină albă de grâu tip 000 în saci de 50 kg ÎŞŢĂ";
  const QString drojdie = stockfixture::Material + ", Drojdie proaspătă de panificaţie ambalată la 1 kg";
  const QList<Case> cases = {
      // The documents' values; the reversed issue taken off; only the issues (EC 3).
      {"Iesiri", "Depozit", true, {}, {}, totals, kCentral + " 425.75 | " + kShop + " 40", "CRRaportAltele", "Depozit:", "<none>"},
      {"Iesiri", "Cont Contabil", true, {}, {}, totals, "6021 125.75 | 6022 300 | 6582 -20 | 6588 60", "CRRaportAltele",
       "Cont Contabil:", "<none>"},
      {"Iesiri", "Forma Tiparire", true, {}, {}, totals, "Aviz 40 | Bon Consum 425.75", "CRRaportAltele", "Forma Tiparire:", "<none>"},
      // One row a calendar day (two documents of 1 February at 9 and 17), 31/01 before 01/02.
      {"Iesiri", "Zi", true, {}, {}, totals, shortDate(1, 30) + " 125.75 | " + shortDate(1, 31) + " 60 | " + shortDate(2, 1) + " 280", "CRRaportAltele",
       "Ziua:", "<none>"},
      // By product: the lines' values, no quantity.
      {"Iesiri", "Produs", true, {}, {}, totals, marfa + " 90 | " + drojdie + " 375.75", "CRRaportAltele", "Produs:", "<none>"},
      // The transferable flag.
      {"Iesiri", "Tip Document", true, {}, [](DocumentFilters& f) { f.transferable = "DA"; }, totals,
       "Consum combustibil 300 | Consum materiale auxiliare 125.75", "CRRaportAltele", "Tip Document:", "<none>"},
      {"Iesiri", "Tip Document", true, {}, [](DocumentFilters& f) { f.transferable = "NU"; }, totals,
       "Casare mărfuri degradate 60 | Sponsorizare în natură -20", "CRRaportAltele", "Tip Document:", "<none>"},
      {"Iesiri", "Tip Document", true, {}, [](DocumentFilters& f) { f.printForm = "Aviz"; f.depots = {2}; }, totals,
       "Casare mărfuri degradate 60 | Sponsorizare în natură -20", "CRRaportAltele", "Tip Document:", "<none>"},
      {"Iesiri", "Depozit", true, {}, [](DocumentFilters& f) { f.kindName = "Consum combustibil"; }, totals, kCentral + " 300",
       "CRRaportAltele", "Depozit:", "<none>"},
      // The receipts (EC 2).
      {"Intrari", "Tip Document", true, {}, {}, totals, kLongKind + " 500 | Plus de inventar la gestiune 12.5", "CRRaportAltele",
       "Tip Document:", "<none>"},
      // Detailed by day, sorted by number: the number alone orders the rows.
      {"Iesiri", "Zi", false, "Numar document", {}, {"Criteriu", "NumarDoc", "La", "Valoare"},
       shortDate(1, 30) + " BC 201 " + kCentral + " 125.75 | " + shortDate(1, 31) + " BC 202 " + kShop + " 60 | " + shortDate(2, 1) + " BC 203 " +
           kCentral + " 300 | " + shortDate(2, 1) + " BC 204 " + kShop + " -20",
       "CRRaportAlteleDet", "Ziua:", "<none>"},
      // Detailed by product: one row a line, with the line's value.
      {"Iesiri", "Produs", false, "Numar document", {}, {"NumarDoc", "Valoare"},
       "BC 201 125.75 | BC 202 60 | BC 203 250 | BC 203 50 | BC 204 -20", "CRRaportAlteleDet", "Produs:", "<none>"},
      // Detailed by kind, sorted by date: the print form in the kind's column.
      {"Iesiri", "Tip Document", false, "Data document", {}, {"Criteriu", "NumarDoc", "DataDoc", "FormaTiparire"},
       "Consum materiale auxiliare BC 201 " + shortDate(1, 30) + " Bon Consum | Casare mărfuri degradate BC 202 " + shortDate(1, 31) +
           " Aviz | Consum combustibil BC 203 " + shortDate(2, 1) + " Bon Consum | Sponsorizare în natură BC 204 " + shortDate(2, 1) + " Aviz",
       "CRRaportAlteleDet", "Tip Document:", "Forma de\r\nTiparire"},
      {"Iesiri", "Depozit", false, "Tip Document", {}, {"NumarDoc", "FormaTiparire"},
       "BC 202 Casare mărfuri degradate | BC 203 Consum combustibil | BC 201 Consum materiale auxiliare | BC 204 Sponsorizare în natură",
       "CRRaportAlteleDet", "Depozit:", "<none>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.kind + " " + k.criterion + (k.totals ? " totale " : " detaliat ") + k.sort).toStdString());
    DocumentFilters f;
    f.reportKind = k.kind;
    f.from = day(1, 1);
    f.to = day(2, 28);
    f.criterion = k.criterion;
    f.totals = k.totals;
    f.sort = k.sort;
    if (k.filter) k.filter(f);
    const frame::RunPlan p = issuevouchers::runPlan(f);
    EXPECT_EQ(frame::testkit::statementRows(db(), p.statement, k.columns), k.rows);
    EXPECT_EQ(p.reportObject, k.report);
    EXPECT_EQ(frame::testkit::planText(p, "Text2"), k.text2);
    EXPECT_EQ(frame::testkit::planText(p, "Text3"), k.text3);
    EXPECT_EQ(frame::testkit::planText(p, "Text1"), k.kind == "Intrari" ? "RAPORT ALTE INTRARI" : "RAPORT ALTE IESIRI");
  }
}

namespace {

issuevouchers::RptStoc* openFromMenu(host::Session& session, const QString& caption) {
  session.company.societate = stockfixture::kCompany;
  session.company.id = stockfixture::companyId();
  session.workingDate = day(3, 31);
  session.connection = db();
  session.appFolder = QStringLiteral("/opt/catastif");
  return host::testkit::openFromMenu<issuevouchers::RptStoc>(session, caption);
}

void run(issuevouchers::RptStoc* w, bool totals) { ASSERT_TRUE(frame::testkit::runWithTotals(w, totals)); }

}  // namespace

TEST(IssueVouchersRegister, TheMenuRowsOpenTheirRegistersAndReprintTheirDocuments) {
  struct Case {
    QString menu, number, progId, method, args;
    int rows;
    QList<std::pair<QString, QString>> cells;
  };
  const QString date = day(3, 31).toString("dd/MM/yyyy");
  const QList<Case> cases = {
      // A receipt as a delivery note: 39 lines whatever its series; the outside party issues, the
      // company receives; its text line after its product line.
      {"Alte Intrari", "BI 301", frame::progid::Dispatch, "AvizView", "False|rs|9|39|1|/opt/catastif", 2,
       {{"DenSoc", "Asociaţia Pâinea Noastră"}, {"Tert", kCompanyName}, {"Max", "2"}}},
      // A receipt as a voucher: debit the kind's account, credit the product type's; its kind 2.
      {"Alte Intrari", "BI 302", frame::progid::Voucher, "Apel", "BonConsum|rs|" + date + "|False|2", 1,
       {{"Predator", "Comisia de inventariere"}, {"Primitor", "2, " + kShop}, {"Debitor", "607"}, {"Creditor", "3021"}}},
      // An issue as a voucher: debit the product type's account, credit the kind's; its kind 3.
      {"Bonuri de Consum", "BC 201", frame::progid::Voucher, "Apel", "BonConsum|rs|" + date + "|False|3", 1,
       {{"Predator", "1, " + kCentral}, {"Primitor", "Secţia panificaţie"}, {"Debitor", "3021"}, {"Creditor", "6021"},
        {"Unitatea", kCompanyName}}},
      // An issue as a delivery note: the series on A5 gives 8 lines; the company issues.
      {"Bonuri de Consum", "BC 202", frame::progid::Dispatch, "AvizView", "False|rs|9|8|1|/opt/catastif", 1,
       {{"DenSoc", kCompanyName}, {"Tert", "Comisia de casare"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.menu + " " + k.number).toStdString());
    outside::FakeMessages messages;
    host::Session session;
    issuevouchers::RptStoc* w = openFromMenu(session, k.menu);
    ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
    const frame::testkit::Closing closing{w};
    EXPECT_EQ(w->Caption(), k.menu == "Alte Intrari" ? "Alte Intrari" : "Alte Iesiri");
    w->controls().setDate("Ladata", day(2, 28));
    run(w, false);
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
    EXPECT_EQ(w->currentReport()->definition().name, "CRRaportAlteleDet");
    const QString all = frame::testkit::allPages(w);
    EXPECT_TRUE(all.contains(k.menu == "Alte Intrari" ? "RAPORT ALTE INTRARI" : "RAPORT ALTE IESIRI")) << all.toStdString();
    EXPECT_TRUE(all.contains(k.number)) << all.toStdString();

    frame::testkit::ViewerDoubles viewers;
    report::ClickInfo click;
    click.fields = {{"UnboundString4", k.number, {}}};
    w->OpenClickedDocument(click);
    ASSERT_EQ(messages.calls().size(), 1) << messages.prompts().join("|").toStdString();
    EXPECT_EQ(messages.last().prompt, "Doriti vizualizarea documentului " + k.number + " ?");
    ASSERT_EQ(viewers.calls().size(), 1);
    const frame::testkit::ViewerCall& call = viewers.calls().first();
    EXPECT_EQ(call.progId, k.progId);
    EXPECT_EQ(call.method, k.method);
    EXPECT_EQ(call.args.join("|"), k.args);
    ASSERT_EQ(call.rows.size(), k.rows);
    for (const auto& [column, value] : k.cells) EXPECT_EQ(call.cell(0, column), value) << column.toStdString();
  }
}

TEST(IssueVouchersRegister, TheIssuesRegisterExportsToPdf) {
  outside::FakeMessages messages;
  host::Session session;
  issuevouchers::RptStoc* w = openFromMenu(session, "Bonuri de Consum");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const frame::testkit::Closing closing{w};
  w->controls().setDate("Ladata", day(2, 28));
  w->controls().setListIndex("cmbTipRaport", 4);  // Cont Contabil
  run(w, true);
  EXPECT_EQ(w->currentReport()->definition().name, "CRRaportAltele");
  const QString pdf = frame::testkit::pdfText(w);
  for (const QString& shown : {QString("RAPORT ALTE IESIRI"), QString("Cont Contabil:"), QString("6588"), QString("465,75")})
    EXPECT_TRUE(pdf.contains(shown)) << shown.toStdString() << "\n" << pdf.toStdString();
}
