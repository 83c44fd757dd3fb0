// The transfers register on the stock fixture, made untidy here: transfer kinds of both print forms
// (two each, one with the longest name a kind may have), transfers between two source and two
// destination depots on two days at different hours across a month's end, a transfer that returns
// goods (negative quantities), free-text lines between the product lines, series on two papers.
// A table of (criterion, totals, sort, filters) gives the rows, their order, the report object and
// its captions; a table of clicks gives what the print viewers receive; the host's menu row opens the
// window, which shows and exports the register.
#include "db/tests/stockfixture.h"
#include "host/testkit/menu.h"
#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/testing/testdb.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/frame/testkit/plans.h"
#include "reports/frame/testkit/print.h"
#include "reports/frame/testkit/viewerdoubles.h"
#include "reports/relocations/query.h"
#include "reports/relocations/rptstoc.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using frame::docs::DocumentFilters;
using stockfixture::at;
using stockfixture::day;
using stockfixture::shortDate;
using testing_db::insertRows;

const QString kLongKind = QStringLiteral("Transfer între gestiuni cu aviz de însoţire marfă");  // 50 characters
const QString kCentral = QStringLiteral("Depozitul central Ştefăneşti");
const QString kShop = QStringLiteral("Magazinul Ţăndărei - str. Gării");
const QString kCustody = QStringLiteral("Custodie la Întreprinderea Bîrlad");


ado::Connection* db() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  insertRows(c, "TipuriBonConsum", {"NumarBonConsum", "Descriere", "EC", "Forma Tiparire", "Cont"},
             {{10, kLongKind, 4, "Aviz", "371"},
              {11, "Transfer magazin", 4, "Aviz", "371"},
              {12, "Bon de transfer materiale", 4, "Bon Consum", "302"},
              {13, "Transfer în consignaţie", 4, "Bon Consum", "354"},
              {14, "Transfer fără formă de tipărire", 4, QVariant(), "371"},
              {15, "Proces-verbal de predare", 4, "Proces Verbal", "371"}});
  insertRows(c, "CapTransF", {"IdTransfer", "Data", "Depozit", "Descriere Depozit", "CatreDepozit", "DesDepozitPrimit", "TipTransfer",
                              "Valoare"},
             {{"TR 101", at(1, 30, 9), 1, kCentral, 2, kShop, 10, 100},
              {"TR 102", at(1, 31, 16, 30), 1, kCentral, 7, kCustody, 12, 250.5},
              {"TR 103", at(1, 31, 8, 15), 2, kShop, 7, kCustody, 11, 40},
              {"TR 104", at(2, 1, 10), 1, kCentral, 2, kShop, 13, -30},
              // Reprinted only: three product lines and two text lines between them; other papers;
              // no series; no print form; a form no viewer shows.
              {"TR 120", at(3, 20, 11), 1, kCentral, 2, kShop, 10, 73.5},
              {"TA 7", at(3, 20, 12), 2, kShop, 1, kCentral, 11, 10},
              {"TX 500", at(3, 20, 13), 2, kShop, 1, kCentral, 11, 10},
              {"TR 130", at(3, 20, 14), 1, kCentral, 2, kShop, 14, 10},
              {"TR 131", at(3, 20, 15), 1, kCentral, 2, kShop, 15, 10}});
  insertRows(c, "LiniiTransfer", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret"},
             {{"TR 101", 1, stockfixture::Marfa, "Făină albă tip 000", 5, 10},
              {"TR 101", 2, stockfixture::Material, "Drojdie proaspătă", 20, 2.5},
              {"TR 102", 1, stockfixture::Material, "Drojdie proaspătă", 100.2, 2.5},
              {"TR 103", 1, stockfixture::Marfa, "Făină albă tip 000", 4, 10},
              {"TR 104", 1, stockfixture::Marfa, "Făină albă tip 000 (retur)", -3, 10},
              {"TR 120", 1, stockfixture::Marfa, "Făină albă tip 000", 3, 10.5},
              {"TR 120", 3, stockfixture::Material, "Drojdie proaspătă", 10, 2.5},
              {"TR 120", 5, stockfixture::Produs, "Pâine albă feliată 500 g", 6, 3},
              {"TA 7", 1, stockfixture::Marfa, "Făină", 1, 10},
              {"TX 500", 1, stockfixture::Marfa, "Făină", 1, 10},
              {"TR 130", 1, stockfixture::Marfa, "Făină", 1, 10},
              {"TR 131", 1, stockfixture::Marfa, "Făină", 1, 10}});
  insertRows(c, "Linii_Text", {"Document", "Crt", "Text"},
             {{"TR 120", 2, "Marfa călătoreşte paletizată — sigiliu nr. 4471"}, {"TR 120", 4, "Predat de Ionescu Mărioara"}});
  insertRows(c, "SeriiDocumente", {"Descriere", "Tip", "Serie", "FirstDoc", "LastDoc", "TipHartie"},
             {{"Transferuri", "T", "TR", 100, 199, "A4"}, {"Transferuri magazin", "T", "TA", 1, 50, "A5"}});
  return c;
}

DocumentFilters period() {
  DocumentFilters f;
  f.from = day(1, 1);
  f.to = day(2, 28);
  return f;
}

}  // namespace

TEST(RelocationsRegister, CriteriaTotalsSortsAndFiltersGiveTheirRowsAndCaptions) {
  db();
  struct Case {
    QString criterion;
    bool totals;
    QString sort;
    std::function<void(DocumentFilters&)> filter;
    QStringList columns;
    QString rows;
    QString report, text2, text3;
  };
  const QString marfa = stockfixture::Marfa + ", Făină albă de grâu tip 000 în saci de 50 kg ÎŞŢĂ";
  const QString drojdie = stockfixture::Material + ", Drojdie proaspătă de panificaţie ambalată la 1 kg";
  const QList<Case> cases = {
      // The headers' values, one row per source depot, the return taken off.
      {"De la Depozit", true, {}, {}, {"Criteriu", "Valoare"}, kCentral + " 320.5 | " + kShop + " 40", "CRRaportTransfer",
       "De la Depozit", "<none>"},
      {"Catre Depozit", true, {}, {}, {"Criteriu", "Valoare"}, kCustody + " 290.5 | " + kShop + " 70", "CRRaportTransfer",
       "Catre Depozit", "<none>"},
      {"Forma Tiparire", true, {}, {}, {"Criteriu", "Valoare"}, "Aviz 140 | Bon Consum 220.5", "CRRaportTransfer", "Forma Tiparire",
       "<none>"},
      // One row a calendar day (two transfers of 31 January at 8:15 and 16:30), 31/01 before 01/02.
      {"Zi", true, {}, {}, {"Criteriu", "Valoare"}, shortDate(1, 30) + " 100 | " + shortDate(1, 31) + " 290.5 | " + shortDate(2, 1) + " -30",
       "CRRaportTransfer", "Ziua", "<none>"},
      {"Tip Document", true, {}, {}, {"Criteriu", "Valoare"},
       "Bon de transfer materiale 250.5 | Transfer în consignaţie -30 | " + kLongKind + " 100 | Transfer magazin 40",
       "CRRaportTransfer", "Tip Document", "<none>"},
      // By product: the lines' quantities and values, the returned three sacks taken off.
      {"Produs", true, {}, {}, {"Criteriu", "Cantitate", "Valoare"}, marfa + " 6 60 | " + drojdie + " 120.2 300.5",
       "CRRaportTransferP", "Produs", "<none>"},
      // Detailed: every line, by number alone whatever the criterion.
      {"De la Depozit", false, "Numar document", {}, {"Criteriu", "NumarDoc", "DeLa", "La", "Cantitate", "Valoare"},
       kCentral + " TR 101 1 2 5 50 | " + kCentral + " TR 101 1 2 20 50 | " + kCentral + " TR 102 1 7 100.2 250.5 | " + kShop +
           " TR 103 2 7 4 40 | " + kCentral + " TR 104 1 2 -3 -30",
       "CRRaportTransferDet", "De la Depozit:", "<none>"},
      // By day: the day first, then the kind's name within the day.
      {"Zi", false, "Tip Document", {}, {"Criteriu", "NumarDoc", "FormaTiparire"},
       shortDate(1, 30) + " TR 101 " + kLongKind + " | " + shortDate(1, 30) + " TR 101 " + kLongKind + " | " + shortDate(1, 31) +
           " TR 102 Bon de transfer materiale | " + shortDate(1, 31) + " TR 103 Transfer magazin | " + shortDate(2, 1) +
           " TR 104 Transfer în consignaţie",
       "CRRaportTransferDet", "Ziua:", "<none>"},
      // By kind: the print form in the kind's column, under its own heading.
      {"Tip Document", false, "Catre depozit", {}, {"Criteriu", "NumarDoc", "FormaTiparire"},
       "Bon de transfer materiale TR 102 Bon Consum | Transfer magazin TR 103 Aviz | " + kLongKind + " TR 101 Aviz | " + kLongKind +
           " TR 101 Aviz | Transfer în consignaţie TR 104 Bon Consum",
       "CRRaportTransferDet", "Tip Document:", "Forma de\r\nTiparire:"},
      // Depot lists: source only, destination only, both.
      {"De la Depozit", true, {}, [](DocumentFilters& f) { f.sourceDepots = {2}; }, {"Criteriu", "Valoare"}, kShop + " 40",
       "CRRaportTransfer", "De la Depozit", "<none>"},
      {"De la Depozit", true, {}, [](DocumentFilters& f) { f.depots = {2}; }, {"Criteriu", "Valoare"}, kCentral + " 70",
       "CRRaportTransfer", "De la Depozit", "<none>"},
      {"Catre Depozit", true, {}, [](DocumentFilters& f) { f.sourceDepots = {1}; f.depots = {7}; }, {"Criteriu", "Valoare"},
       kCustody + " 250.5", "CRRaportTransfer", "Catre Depozit", "<none>"},
      // Print form and kind.
      {"Tip Document", true, {}, [](DocumentFilters& f) { f.printForm = "Aviz"; }, {"Criteriu", "Valoare"},
       kLongKind + " 100 | Transfer magazin 40", "CRRaportTransfer", "Tip Document", "<none>"},
      {"Tip Document", true, {}, [](DocumentFilters& f) { f.kindName = "Transfer magazin"; }, {"Criteriu", "Valoare"},
       "Transfer magazin 40", "CRRaportTransfer", "Tip Document", "<none>"},
      // A period without transfers.
      {"Zi", true, {}, [](DocumentFilters& f) { f.from = f.to = day(1, 29); }, {"Criteriu", "Valoare"}, "", "CRRaportTransfer",
       "Ziua", "<none>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.criterion + (k.totals ? " totale " : " detaliat ") + k.sort).toStdString());
    DocumentFilters f = period();
    f.criterion = k.criterion;
    f.totals = k.totals;
    f.sort = k.sort;
    if (k.filter) k.filter(f);
    const frame::RunPlan p = relocations::runPlan(f);
    EXPECT_EQ(frame::testkit::statementRows(db(), p.statement, k.columns), k.rows);
    EXPECT_EQ(p.reportObject, k.report);
    EXPECT_EQ(frame::testkit::planText(p, "Text2"), k.text2);
    EXPECT_EQ(frame::testkit::planText(p, "Text3"), k.text3);
    EXPECT_EQ(frame::testkit::planText(p, "Perioada"), "= " + f.from.toString("dd/MM/yyyy") + " - " + f.to.toString("dd/MM/yyyy") + " =");
  }
}

// Numbers of different widths in their series' order, TR 3 before TR 10 before TR 29, in the detailed register
// and in its default sort.
TEST(RelocationsRegister, NumbersOfDifferentWidthsInTheirOrder) {
  ado::Connection* c = db();
  c->BeginTrans();
  insertRows(c, "CapTransF", {"IdTransfer", "Data", "Depozit", "Descriere Depozit", "CatreDepozit", "DesDepozitPrimit", "TipTransfer",
                              "Valoare"},
             {{"TR 29", at(5, 4, 9), 1, kCentral, 2, kShop, 11, 10},
              {"TR 3", at(5, 6, 9), 1, kCentral, 2, kShop, 11, 10},
              {"TR 10", at(5, 5, 9), 1, kCentral, 2, kShop, 11, 10}});
  insertRows(c, "LiniiTransfer", {"Document", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret"},
             {{"TR 29", 1, stockfixture::Marfa, "Făină", 1, 10},
              {"TR 3", 1, stockfixture::Marfa, "Făină", 1, 10},
              {"TR 10", 1, stockfixture::Marfa, "Făină", 1, 10}});
  for (const QString& sort : {QString("Numar document"), QString()}) {
    DocumentFilters f;
    f.from = day(5, 1);
    f.to = day(5, 31);
    f.criterion = "De la Depozit";
    f.sort = sort;
    EXPECT_EQ(frame::testkit::statementRows(c, relocations::transferStatement(f), {"NumarDoc"}), "TR 3 | TR 10 | TR 29");
  }
  c->RollbackTrans();
}

namespace {

relocations::RptStoc* openFromMenu(host::Session& session) {
  session.company.societate = stockfixture::kCompany;
  session.company.id = stockfixture::companyId();
  session.workingDate = day(3, 31);
  session.connection = db();
  session.appFolder = QStringLiteral("/opt/catastif");
  return host::testkit::openFromMenu<relocations::RptStoc>(session, QStringLiteral("Transferuri"));
}

report::ClickInfo clickOn(const QString& field, const QVariant& value) {
  report::ClickInfo info;
  info.fields = {{QStringLiteral("Criteriu"), QStringLiteral("x"), {}}, {field, value, {}}};
  return info;
}

void run(relocations::RptStoc* w, bool totals) { ASSERT_TRUE(frame::testkit::runWithTotals(w, totals)); }

}  // namespace

TEST(RelocationsRegister, TheMenuRowOpensTheWindowThatShowsAndExportsTheRegister) {
  outside::FakeMessages messages;
  host::Session session;
  relocations::RptStoc* w = openFromMenu(session);
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Transfer intre depozite");
  EXPECT_EQ(w->as<forms::ListBox>("cmbDeLaDepozit")->ListCount(), 3);
  w->controls().setDate("Ladata", day(2, 28));
  run(w, false);
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->currentReport()->definition().name, "CRRaportTransferDet");
  const QString all = frame::testkit::allPages(w);
  for (const QString& shown : {QString("RAPORT TRANSFERURI INTRE DEPOZITE"), QString("= 01/01/%1 - 28/02/%1 =").arg(stockfixture::year()),
                               QString("De la Depozit:"), QString("TR 102"), QString("250,50"), QString("-30,00"), QString("TOTAL GENERAL")})
    EXPECT_TRUE(all.contains(shown)) << shown.toStdString() << "\n" << all.toStdString();
  const QString pdf = frame::testkit::pdfText(w);
  EXPECT_TRUE(pdf.contains("RAPORT TRANSFERURI INTRE DEPOZITE")) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains("360,50")) << pdf.toStdString();
}

TEST(RelocationsRegister, AClickOnADocumentNumberReprintsTheTransfer) {
  struct Case {
    QString number;
    int answer;
    QString progId, method, args;  // empty progId: no viewer called
    int rows;
    QList<std::pair<QString, QString>> cells;  // row 0
    QString message;                            // the last message, "" for none after the question
  };
  const QString date = day(3, 31).toString("dd/MM/yyyy");
  const QList<Case> cases = {
      // "Aviz" on a series on A4: 39 lines; three product lines and two text lines in CRT order.
      {"TR 120", outside::mb::Yes, frame::progid::Dispatch, "AvizView", "False|rs|9|39|1|/opt/catastif", 5,
       {{"DenSoc", kCentral}, {"Tert", kShop}, {"CRT", "1"}, {"Max", "5"}, {"Valoare", "31.5"}}, ""},
      {"TA 7", outside::mb::Yes, frame::progid::Dispatch, "AvizView", "False|rs|9|8|1|/opt/catastif", 1, {{"Max", "1"}}, ""},
      // "Bon Consum": the voucher, source depot gives, destination receives, no accounts, no kind passed.
      {"TR 102", outside::mb::Yes, frame::progid::Voucher, "Apel", "BonConsum|rs|" + date + "|False", 1,
       {{"Predator", "1, " + kCentral}, {"Primitor", "7, " + kCustody}, {"Debitor", ""}, {"Creditor", ""}, {"CantElib", "100.2"}}, ""},
      // Declined: the number is shown.
      {"TR 120", outside::mb::No, {}, {}, {}, 0, {}, "TR 120"},
      // No series holds 500; a kind without print form; a form no viewer shows; a transfer that is gone.
      {"TX 500", outside::mb::Yes, {}, {}, {}, 0, {},
       "Numarul TX 500 nu face parte din nicio serie de documente: nu se stie pe ce hirtie se tipareste."},
      {"TR 130", outside::mb::Yes, {}, {}, {}, 0, {}, "Acest document a fost sters!"},
      {"TR 131", outside::mb::Yes, {}, {}, {}, 0, {},
       "Tipul documentului TR 131 se tipareste ca \"Proces Verbal\": se pot arata doar documentele tiparite ca \"Aviz\" sau "
       "\"Bon Consum\"."},
      {"TR 404", outside::mb::Yes, {}, {}, {}, 0, {}, "Documentul TR 404 nu se mai gaseste in baza de date: nu are ce sa se arate."},
  };
  outside::FakeMessages messages;
  host::Session session;
  relocations::RptStoc* w = openFromMenu(session);
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  const frame::testkit::Closing closing{w};
  run(w, false);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.number.toStdString());
    messages.clear();
    frame::testkit::ViewerDoubles viewers;
    messages.answer(k.answer);
    w->OpenClickedDocument(clickOn("UnboundString4", k.number));
    ASSERT_GE(messages.calls().size(), 1);
    EXPECT_EQ(messages.calls().first().prompt, "Doriti vizualizarea documentului " + k.number + " ?");
    EXPECT_EQ(messages.calls().first().buttons, 4);
    EXPECT_EQ(messages.calls().first().title, "Vizualizare-Modificare");
    if (k.progId.isEmpty()) {
      EXPECT_TRUE(viewers.calls().isEmpty());
      ASSERT_EQ(messages.calls().size(), 2);
      EXPECT_EQ(messages.last().prompt, k.message);
      continue;
    }
    EXPECT_EQ(messages.calls().size(), 1) << messages.prompts().join("|").toStdString();
    ASSERT_EQ(viewers.calls().size(), 1);
    const frame::testkit::ViewerCall& call = viewers.calls().first();
    EXPECT_EQ(call.progId, k.progId);
    EXPECT_EQ(call.method, k.method);
    EXPECT_EQ(call.args.join("|"), k.args);
    EXPECT_EQ(call.columns.size(), k.progId == frame::progid::Dispatch ? 32 : 17);
    ASSERT_EQ(call.rows.size(), k.rows);
    for (const auto& [column, value] : k.cells) EXPECT_EQ(call.cell(0, column), value) << column.toStdString();
    if (k.number == "TR 120") {
      QStringList order, texts;
      for (int r = 0; r < call.rows.size(); ++r) {
        order << call.cell(r, "CRT");
        texts << call.cell(r, "Text");
      }
      EXPECT_EQ(order.join(","), "1,2,3,4,5");
      EXPECT_EQ(texts.join("|"), "|Marfa călătoreşte paletizată — sigiliu nr. 4471||Predat de Ionescu Mărioara|");
      EXPECT_EQ(call.cell(4, "Max"), "5");
    }
  }

  // The click follows the report on screen, not the totals box as it is now.
  {
    messages.clear();
    frame::testkit::ViewerDoubles viewers;
    w->controls().setValue("chkTotale", 1);
    w->OpenClickedDocument(clickOn("UnboundString4", "TR 102"));
    EXPECT_EQ(viewers.calls().size(), 1);
    run(w, true);
    messages.clear();
    w->controls().setValue("chkTotale", 0);
    w->OpenClickedDocument(clickOn("UnboundString4", "TR 102"));
    EXPECT_TRUE(viewers.calls().size() == 1);
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_EQ(messages.last().prompt, "TR 102");
    EXPECT_EQ(messages.last().icon, 64);
  }
  // A viewer that cannot be created is told.
  {
    run(w, false);
    messages.clear();
    com::ScopedFactory missing(frame::progid::Voucher, [](QObject*) -> QObject* { throw com::Error::cantCreate("VoucherPrint"); });
    w->OpenClickedDocument(clickOn("UnboundString4", "TR 102"));
    ASSERT_EQ(messages.calls().size(), 2);
    EXPECT_TRUE(messages.last().prompt.contains("VoucherPrint.clsVoucherPrint nu este instalat")) << messages.last().prompt.toStdString();
  }
  // Any other field only shows its value.
  {
    messages.clear();
    frame::testkit::ViewerDoubles viewers;
    w->OpenClickedDocument(clickOn("Valoare", 250.5));
    EXPECT_TRUE(viewers.calls().isEmpty());
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_EQ(messages.last().prompt, "250.5");
  }
}
