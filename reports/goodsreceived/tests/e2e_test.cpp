// The receipt notes on the stock fixture with the notes of March: on a delivery note and on an invoice,
// four notes on 10 March at different hours from two suppliers, a note numbered with a letter, a line
// returned to the supplier, a gift with no purchase price, lines of kinds 0, 1, 3, 7 and 8 in two
// depots, a supplier whose type is in no list and a note of April. A table of filter states gives each
// run's lines, levels and markup; the lookups list what the window offers; every kind label agrees with
// the server's; then the window runs from the host's menu to the viewer and a PDF, and `catastif run`
// writes the report to a PDF without a screen.
#include "db/tests/stockfixture.h"
#include "db/tool/dbtool.h"
#include "host/testkit/menu.h"
#include "platform/ado/ado.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/goodsreceived/descriptor.h"
#include "reports/goodsreceived/query.h"
#include "reports/goodsreceived/rptstoc.h"

#include <gtest/gtest.h>

namespace {

using stockfixture::at;
using stockfixture::Marfa;
using stockfixture::Material;
using stockfixture::Produs;
using testing_db::insertRows;

const QString kAsset = QStringLiteral("MF-CUPTOR-18");
const QString kToll = QStringLiteral("LOHN-PAINE");
const QString kF1 = QStringLiteral("F1 Întreprinderea Română de Morărit şi Panificaţie SA");
const QString kF2 = QStringLiteral("F2 SC Ţesătoria Bârlădeană şi Fiii Distribuţie SRL");

QString date(int month, int day) { return stockfixture::day(month, day).toString("dd/MM/yyyy"); }

ado::Connection* company() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  c = stockfixture::connection();
  insertRows(c, "[Tip Furnizor]", {"Tip Furnizor", "Descriere"},
             {{"PRODUCATOR", "Producători de făină şi panificaţie"}, {"DISTRIBUITOR", "Distribuitori en-gros"}});
  insertRows(c, "[Categorie Furnizor]", {"Categorie Furnizor", "Descriere", "Cont"}, {{"INTERN", "Furnizori interni", "401"}});
  insertRows(c, "Agenti", {"Agent", "Denumire Agent", "Inactiv"}, {{12, "Ştefănescu Ioana-Mădălina", 0}});
  stockfixture::putPartners(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Tip Furnizor", "Categorie Furnizor", "Agent", "Inactiv"},
             {{"F1", "Întreprinderea Română de Morărit şi Panificaţie SA", "PRODUCATOR", "INTERN", 12, 0},
              {"F2", "SC Ţesătoria Bârlădeană şi Fiii Distribuţie SRL", "DISTRIBUITOR", "INTERN", QVariant(), 0},
              {"F3", "Furnizor ocazional fără tip în nomenclator", "OCAZIONAL", "INTERN", QVariant(), 0}});
  insertRows(c, "TipuriProduse", {"Tip Produs", "Fel", "Descrire"},
             {{"MIJLOACE FIXE", 7, "Echipamente de producţie"}, {"LOHN", 8, "Produse prelucrate în lohn"}});
  insertRows(c, "GrupeProdus", {"Grupa Produs", "Descriere"}, {{"ECH", "Echipamente"}});
  insertRows(c, "Subgrupeprodus", {"Subgrupa Produs", "Grupa Produs", "Descriere"}, {{"ECH-CUPT", "ECH", "Cuptoare"}});
  insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Tip Produs", "Subgrupa Produs", "P", "Unitate De Vanzare"},
             {{kAsset, "Cuptor rotativ pentru panificaţie cu 18 tăvi", "MIJLOACE FIXE", "ECH-CUPT", "", "buc"},
              {kToll, "Pâine coaptă în lohn pentru Ţărănuşa SRL", "LOHN", "ALIM-PAINE", "", "buc"}});
  // The fixture's notes 45 (invoice, 2 March) and 450 (delivery note, 5 March) are F1's. On 10 March: F2's
  // delivery note at 9:15, its note numbered "12A" at 11:00, F1's invoice at 14:40 (a fixed asset and a
  // line returned), F2's delivery note of products made for it at 16:00; F3 (no type) at 12:00; April.
  insertRows(c, "[Cap INTRARI]", {"IdDocument", "Tip Document", "Document", "Data Document", "Furnizor", "Denumire Furnizor",
                                   "Data Intrare Gestiune", "Depozit"},
             {{46, "A", "NIR 000046", at(3, 9, 0), "F2", "SC Ţesătoria Bârlădeană", at(3, 10, 9, 15), 1},
              {48, "F", "NIR 12A", at(3, 10, 0), "F2", "SC Ţesătoria Bârlădeană", at(3, 10, 11), 1},
              {47, "F", "NIR 000047", at(3, 10, 0), "F1", "Întreprinderea Română", at(3, 10, 14, 40), 2},
              {50, "A", "NIR 000050", at(3, 10, 0), "F2", "SC Ţesătoria Bârlădeană", at(3, 10, 16), 2},
              {49, "F", "NIR 000049", at(3, 10, 0), "F3", "Furnizor ocazional", at(3, 10, 12), 1},
              {51, "A", "NIR 000051", at(4, 1, 0), "F1", "Întreprinderea Română", at(4, 1, 9), 1}});
  insertRows(c, "[Linii Intrari]", {"IdDocument", "Crt", "Cod Produs", "Denumire Produs", "Cantitatea", "Pret Achizitie", "PretV"},
             {{46, 1, Marfa, "Făină albă tip 000", 50, 10, 12.5},
              {46, 2, Material, "Drojdie", 20, 2.5, 3},
              {46, 3, Produs, "Pâine albă", 30, 2, 2.6},
              {48, 1, Marfa, "Făină — mostră gratuită", 8, 0, 12},
              {47, 1, kAsset, "Cuptor rotativ", 1, 45000, 45000},
              {47, 2, Marfa, "Făină returnată furnizorului", -5, 10.5, 12.6},
              {50, 1, kToll, "Pâine în lohn", 12, 1.5, 1.8},
              {49, 1, Marfa, "Făină", 5, 10, 12},
              {51, 1, Marfa, "Făină", 1, 10, 12}});
  return c;
}

// A run's lines as the report groups them: levels, note, its number, line, quantity and markup ratio.
std::string lines(const frame::Statement& st) {
  ado::RecordsetPtr rs = company()->Execute(st.text, st.params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    auto v = [&](const char* f) {
      const QVariant x = rs->fields()[QString::fromLatin1(f)].Value();
      if (x.isNull()) return QStringLiteral("-");
      if (x.typeId() == QMetaType::QString) return x.toString();
      return QString::number(x.toDouble(), 'g', 12);
    };
    out << QStringList{v("Level1"), v("Level2"), v("NIR"), v("Nr"), v("CRT"), v("Cant"), v("Adaos")}.join(" ; ");
  }
  return out.join("\n").toStdString();
}

std::string expected(const QStringList& rows) { return rows.join("\n").toStdString(); }

}  // namespace

TEST(GoodsReceivedQuery, FilterStatesListTheirLinesLevelsAndMarkup) {
  const QString d2 = date(3, 2), d5 = date(3, 5), d10 = date(3, 10);
  // The lines of March that every report of the month may hold.
  const QString n45 = "NIR 000045 din F: 45 ; 45 ; 1 ; 100 ; 0", n450 = "NIR 000450 din A: 450 ; 450 ; 1 ; 10 ; 0",
                n47a = "NIR 000047 din F: 47 ; 47 ; 1 ; 1 ; 1", n47b = "NIR 000047 din F: 47 ; 47 ; 2 ; -5 ; 1.2",
                n46a = "NIR 000046 din A: 46 ; 46 ; 1 ; 50 ; 1.25", n46c = "NIR 000046 din A: 46 ; 46 ; 3 ; 30 ; 1.3",
                n50 = "NIR 000050 din A: 50 ; 50 ; 1 ; 12 ; 1.2", n12A = "NIR 12A din F: 48 ; - ; 1 ; 8 ; 0";
  auto in = [](const QString& l1, const QString& l2, const QString& line) { return l1 + " ; " + l2 + " ; " + line; };
  struct Case {
    const char* what;
    std::function<void(goodsreceived::ReceiptFilters&)> set;
    QStringList rows;
  };
  const QList<Case> cases = {
      // By supplier and day: no material of kind 1, nothing of F3 (no type) nor of April; the note "12A"
      // after the numbered notes of its day; a gift with no purchase price has markup 0.
      {"by supplier", [](goodsreceived::ReceiptFilters&) {},
       {in(kF1, d2, n45), in(kF1, d5, n450), in(kF1, d10, n47a), in(kF1, d10, n47b), in(kF2, d10, n46a),
        in(kF2, d10, n46c), in(kF2, d10, n50), in(kF2, d10, n12A)}},
      // By day and supplier: F2's notes of 10 March in one group, though F1's came in between.
      {"by day", [](goodsreceived::ReceiptFilters& f) { f.byDay = true; },
       {in(d2, kF1, n45), in(d5, kF1, n450), in(d10, kF1, n47a), in(d10, kF1, n47b), in(d10, kF2, n46a),
        in(d10, kF2, n46c), in(d10, kF2, n50), in(d10, kF2, n12A)}},
      {"delivery notes of the shop",
       [](goodsreceived::ReceiptFilters& f) {
         f.selection = goodsreceived::Notes;
         f.depots = {2};
       },
       {in(kF1, d5, n450), in(kF2, d10, n50)}},
      {"invoices: the fixed assets",
       [](goodsreceived::ReceiptFilters& f) {
         f.selection = goodsreceived::Invoices;
         f.kind = 7;
       },
       {in(kF1, d10, n47a)}},
      {"the products made in toll", [](goodsreceived::ReceiptFilters& f) { f.kind = 8; }, {in(kF2, d10, n50)}},
      {"the suppliers of agent 12", [](goodsreceived::ReceiptFilters& f) { f.agentCode = " 12 "; },
       {in(kF1, d2, n45), in(kF1, d5, n450), in(kF1, d10, n47a), in(kF1, d10, n47b)}},
      {"producer P1's products from F2, both depots",
       [](goodsreceived::ReceiptFilters& f) {
         f.products.producerCode = "P1";
         f.products.partnerCode = "F2";
         f.depots = {1, 2};
       },
       {in(kF2, d10, n46a), in(kF2, d10, n12A)}},
      {"a typed supplier type", [](goodsreceived::ReceiptFilters& f) { f.products.partnerType = "DISTRIBUITOR"; },
       {in(kF2, d10, n46a), in(kF2, d10, n46c), in(kF2, d10, n50), in(kF2, d10, n12A)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    goodsreceived::ReceiptFilters f;
    f.from = stockfixture::day(3, 1);
    f.to = stockfixture::day(3, 31);
    k.set(f);
    EXPECT_EQ(lines(goodsreceived::receiptStatement(f)), expected(k.rows));
  }
}

// A storno receipt note is listed among the receipts with its minus sign: the shop's April receipts are the
// stock balance's (-2) and the register's line keeps the note's price.
TEST(GoodsReceivedQuery, AStornoLineIsAReceiptWithItsMinusSign) {
  ado::Connection* c = company();
  c->BeginTrans();
  stockfixture::addStornoReceipt(c);
  goodsreceived::ReceiptFilters f;
  f.from = stockfixture::day(4, 1);
  f.to = stockfixture::day(4, 30);
  f.depots = {2};
  const frame::Statement st = goodsreceived::receiptStatement(f);
  EXPECT_EQ(lines(st), expected({kF1 + " ; " + date(4, 3) + " ; NIR 000452 din A: 452 ; 452 ; 1 ; -2 ; 1.18181818182"}));
  EXPECT_EQ(stockfixture::rows(c, "SELECT SUM(Cant), SUM(ValPA) / SUM(Cant) FROM (" + st.text + ") R", st.params), "-2 11");
  EXPECT_EQ(stockfixture::rows(c, "SELECT IntrariCant, IesiriCant FROM dbo.balantastocuri(4, '%', -1, '%', '%', '%', ?, 2, 1, 0)",
                               {Marfa}),
            "-2 0");
  c->RollbackTrans();
}

// The window's lists on the fixture: the type list keeps to the received kinds; kind 8 is found by its
// label as every other kind; the suppliers' lists.
TEST(GoodsReceivedQuery, TheLookupsListWhatTheWindowOffers) {
  ado::Connection* c = company();
  struct Case {
    QString field;
    QHash<QString, QString> texts;
    int category;  // cmbCategorie entry
    const char* expected;
  };
  const QList<Case> cases = {
      {"txtTipProdus", {}, 0,
       "LOHN Produse in Lohn | MARFURI Materiale Stocate cu NIR | MATERIALE FN Materiale Stocate fara NIR | "
       "MIJLOACE FIXE Mijloace Fixe | PRODUSE FINITE Produse Finite"},
      {"txtTipProdus", {}, 5, "LOHN Produse in Lohn"},
      {"txtGrupaProdus", {}, 5, "ALIM Alimentare"},
      {"txtGrupaProdus", {}, 4, "ECH Echipamente"},
      {"txtCodProdus", {{"txtCodProdus", "/lohn/"}}, 5, "LOHN-PAINE Pâine coaptă în lohn pentru Ţărănuşa SRL"},
      {"txtTipClient", {{"txtTipClient", "PR"}}, 0, "PRODUCATOR Producători de făină şi panificaţie"},
      {"txtCodClient", {{"txtCodClient", "SC Ţes/"}}, 0, "F2 SC Ţesătoria Bârlădeană şi Fiii Distribuţie SRL"},
      {"txtCodClient", {{"txtTipClient", "PRODUCATOR"}}, 0, "F1 Întreprinderea Română de Morărit şi Panificaţie SA"},
  };
  const frame::WindowDescriptor& d = goodsreceived::windowDescriptor();
  const QStringList categories = goodsreceived::categoryEntries();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field.toStdString());
    frame::LookupContext ctx;
    ctx.texts = k.texts;
    ctx.texts.insert("cmbCategorie", categories[k.category]);
    ctx.listIndexes.insert("cmbCategorie", k.category);
    const frame::Statement st = d.lookup(k.field)->statement(ctx);
    EXPECT_EQ(stockfixture::rows(c, st.text, st.params), k.expected) << st.text.toStdString();
  }
}

// One label per kind: the windows' expression, their category lists and the server's name of a kind.
TEST(GoodsReceivedQuery, EveryKindHasOneLabelInTheWindowsAndOnTheServer) {
  ado::Connection* c = company();
  for (int kind = 0; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    const QString n = QString::number(kind);
    const std::string both = stockfixture::rows(
        c, QStringLiteral("SELECT DenumireFelProdus(%1), %2").arg(n, frame::productKindLabelSql(n)));
    const QString label = frame::productKindLabels().value(kind);
    EXPECT_EQ(both, (label + " " + label).toStdString());
  }
  EXPECT_EQ(frame::productKindLabels().value(8), "Produse in Lohn");
  EXPECT_TRUE(goodsreceived::categoryEntries().contains("Produse in Lohn"));
}

TEST(GoodsReceivedEndToEnd, FromTheMenuThroughTheViewerToAPdf) {
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = stockfixture::kCompany;
  session.company.id = stockfixture::companyId();
  session.workingDate = stockfixture::day(3, 31);
  session.connection = company();
  host::Launcher launcher(&session);
  auto* w = host::testkit::openFromMenu<goodsreceived::RptStoc>(launcher, "Note de Receptie");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  frame::testkit::Closing closing{w};
  EXPECT_EQ(w->Caption(), "Raport N.I.R.-uri");

  // March by supplier: the lines with their markup in percent (12,50 on 10,00 is 25,00; the gift 0,00),
  // F2's day with its prices averaged by quantity, 578,00 / 100 = 5,78 and 820,60 / 100 = 8,21 (the plain
  // means of the prices would be 3,38 and 7,23), and their markup 41,97.
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  QString page = frame::testkit::allPages(w);
  for (const QString& shown :
       {QString("RAPORT N.I.R.-URI"), QString("Furnizor:"), QString("Data:"), kF1, kF2, QString("NIR 000046 din A: 46"),
        QString("NIR 12A din F: 48"), QString("Făină albă de grâu tip 000"), QString("45.000,00"), QString("25,00"),
        QString("30,00"), QString("-5,000"), QString("5,78"), QString("8,21"), QString("41,97"), QString("Total general"),
        QString("Pret de vanzare")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  EXPECT_FALSE(page.contains("NIR 000049")) << "a supplier whose type is in no list";
  EXPECT_FALSE(page.contains("Drojdie")) << "kind 1";

  // The totals by day: no note lines, the averaged headings.
  w->controller().click("cmdViz");
  w->as<forms::ComboBox>("cmbTipRaport")->setListIndex(1);
  w->as<forms::CheckBox>("chkTotale")->setValue(1);
  w->as<forms::CommandButton>("Raport")->click();
  ASSERT_TRUE(frame::testkit::waitIdle(w));
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
  page = frame::testkit::allPages(w);
  for (const QString& shown : {QString("mediu"), QString("mediu (de ref.)"), QString("Total ") + kF2, date(3, 10),
                               QString("5,78"), QString("41,97")})
    EXPECT_TRUE(page.contains(shown)) << shown.toStdString() << "\n" << page.toStdString();
  for (const QString& absent : {QString("NIR 000046"), QString("Document N.I.R."), QString("Crt.")})
    EXPECT_FALSE(page.contains(absent)) << absent.toStdString() << "\n" << page.toStdString();
  EXPECT_TRUE(frame::testkit::pdfText(w).contains("RAPORT N.I.R.-URI"));
}

TEST(GoodsReceivedEndToEnd, ScriptRunsTheReportToAPdfWithoutAScreen) {
  company();
  dbtool::Tool tool(testing_db::connectionString());
  tool.addUser("receptie", "Receptie-NIR7");
  tool.setRight("receptie", {}, {}, {}, true);  // every window of the menu
  QTemporaryDir dir;
  const QString pdf = dir.filePath("nir.pdf");
  const frame::testkit::ProgramRun r = frame::testkit::runProgram(
      CATASTIF_EXE,
      {"run", "GoodsReceived.clsGoodsReceived", "--user", "receptie", "--password-stdin", "--company",
       stockfixture::kCompany, "--date", date(3, 31), "--set", "cmbSelectie=Avize", "--click", "Raport", "--export", pdf},
      "Receptie-NIR7\n");
  const QString& out = r.out;
  EXPECT_EQ(r.status, 0) << out.toStdString();
  const QString text = frame::testkit::pdfText(pdf);
  // Delivery notes only: F2's of 10 March, never F1's invoice.
  EXPECT_TRUE(text.contains("NIR 000046 din A: 46")) << text.toStdString() << out.toStdString();
  EXPECT_FALSE(text.contains("NIR 000047")) << text.toStdString();
}
