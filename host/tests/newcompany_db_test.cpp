// A company of one's own, from `catastif-db company` to its first month, as its accountant makes it with the
// README's first steps: the company and its user, then the settings windows of the host's menu driven by keys
// (the types, categories, units, groups and the product type the catalogues name; the client, the supplier, the
// product and the employee). Every figure is read back by SQL only to assert it.
#include "db/tool/dbtool.h"
#include "db/tool/pg.h"
#include "editors/entrylines/multilineconta.h"
#include "editors/invoicelines/multiline.h"
#include "entry/periodclose/windows.h"
#include "host/documents/documentwindow.h"
#include "host/documents/settlementwindow.h"
#include "host/launcher.h"
#include "host/session.h"
#include "host/testkit/menu.h"
#include "platform/ado/ado.h"
#include "platform/com/singlewindow.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/rows.h"
#include "platform/testing/testdb.h"
#include "reports/cashbankbook/query.h"
#include "reports/frame/testkit/e2e.h"
#include "reports/payroll/window.h"
#include "settings/setupdesk/alegegrupaprod.h"
#include "settings/setupdesk/confdocout.h"
#include "settings/setupdesk/paramsocietate.h"
#include "settings/setupdesk/gridcomun.h"
#include "settings/setupdesk/griddetail.h"
#include "settings/setupdesk/griddetailmare.h"
#include "settings/setupdesk/setupdesk.h"
#include "settings/setupdesk/tipuriprodus.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace setupdesk;
using documents::DocumentWindow;
using documents::SettlementWindow;

namespace {

const int kYear = testing_db::testYear();

void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// `text` typed key by key into a field, as a Romanian keyboard types it.
void type(QWidget* box, const QString& text) {
  ASSERT_NE(box, nullptr);
  box->setFocus();
  QWidget* field = box->focusProxy() ? box->focusProxy() : box;
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
  }
}

// A field emptied and typed as the user types it, then left with Return.
void typeEnter(QWidget* field, const QString& text) {
  field->setFocus();
  QMetaObject::invokeMethod(field, "selectAll");
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

// Alt+S, "Salvează", from the field that has the keyboard.
void saveKeys(QWidget* w) {
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_S, Qt::AltModifier);
  settle();
}

// A button pressed from the keyboard: the focus on it, then Space.
void press(QAbstractButton* b) {
  ASSERT_NE(b, nullptr);
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
  settle();
}

using Fields = QList<std::pair<const char*, QString>>;

// The company made as the README says (`catastif-db company`, `adduser`, `grant`), from nothing: the schema of a
// run before is dropped first. The session is the one the host opens for the user on the application's role.
struct OwnCompany {
  QString societate;
  dbtool::Tool tool{testing_db::connectionString()};
  QString schema = dbtool::companySchema(societate, kYear);
  host::Session session;
  outside::FakeMessages messages;
  host::Launcher launcher{&session};

  explicit OwnCompany(const QString& name) : societate(name) {
    tool.pg().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    tool.createCompany(societate, kYear, QStringLiteral("SC PROPRIE COMERȚ SRL"), true);
    ado::Connection* admin = testing_db::connection(schema);
    ado::RecordsetPtr user = admin->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'contabila'");
    session.userId = user->RecordCount() ? user->fields()[0].toInt()
                                         : tool.addUser(QStringLiteral("contabila"), QStringLiteral("Parola-Lunii-1"));
    tool.setRight(QStringLiteral("contabila"), societate, {}, {}, true);
    session.userName = QStringLiteral("contabila");
    session.workingDate = testing_db::testToday();
    session.connection = testing_db::applicationConnection(schema);
    for (const host::Company& made : host::companies(session.connection))  // as the company picker lists it
      if (made.societate == societate) session.company = made;
    session.appFolder = QStringLiteral("/opt/catastif");
  }
  ~OwnCompany() {
    InchideTot();
    settle();
  }
  ado::Connection* db() { return testing_db::connection(schema); }
  QString rows(const QString& sql, const QVariantList& args = {}, const testing_db::RowsFormat& f = {}) {
    return testing_db::rows(db(), sql, args, f);
  }

  // The list of the menu row `caption` (Setari), its "Nou" pressed: the editor it opens.
  GridComun* list(const QString& caption) {
    const host::MenuEntry* row = host::testkit::menuRow(caption);
    if (!row || !launcher.launch(*row)) return nullptr;
    return GridComun::current();
  }
  // A new row of the catalogue `caption`, its fields typed in the editor the list opens and saved with the keys;
  // what the window said (empty when it said nothing).
  QString add(const QString& caption, const Fields& fields) {
    messages.clear();
    GridComun* w = list(caption);
    if (!w) return "no list: " + messages.prompts().join('|');
    press(w->cmdAction(0));
    if (GridDetailMare* e = GridDetailMare::current()) {
      for (const auto& [box, text] : fields) type(e->camp(box), text);
      press(e->cmdAction(0));
    } else if (GridDetail* e = GridDetail::current()) {
      for (const auto& [box, text] : fields) type(e->control(box), text);
      press(e->cmdAction(0));
    } else {
      return "no editor: " + messages.prompts().join('|');
    }
    const QString said = messages.prompts().join('|');
    InchideTot();
    settle();
    return said;
  }
  bool launch(const char* caption) {
    messages.clear();
    const host::MenuEntry* row = host::testkit::menuRow(QString::fromLatin1(caption));
    return row && launcher.launch(*row);
  }
  // The document window of the menu row `caption`, active.
  template <class Window>
  Window* document(const QString& caption) {
    messages.clear();
    auto* w = host::testkit::openFromMenu<Window>(launcher, caption);
    if (!w) return nullptr;
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
  }
  // A series of invoices from "Documente de iesire": its description, series and numbers typed, "OK" pressed.
  QString addSeries(const QString& description, const QString& series, const QString& first, const QString& last) {
    messages.clear();
    const host::MenuEntry* row = host::testkit::menuRow(QStringLiteral("Documente de iesire"));
    if (!row || !launcher.launch(*row) || !ConfDocOut::current()) return "no window: " + messages.prompts().join('|');
    ConfDocOut* w = ConfDocOut::current();
    press(w->cmdAction(0));
    type(w->txtDescriere, description);
    type(w->txtSerie, series);
    type(w->txtPD, first);
    type(w->txtUD, last);
    type(w->txtNrLinFac, QStringLiteral("20"));
    press(w->cmdOK);
    const QString said = messages.prompts().join('|');
    InchideTot();
    settle();
    return said;
  }
  // A product type of goods bought with a receipt note (its kind the first of the list): its stock, expense and
  // revenue accounts taken from the account picker, as typed accounts are not taken.
  QString addGoodsType(const QString& code, const QString& stock, const QString& expense, const QString& revenue) {
    messages.clear();
    GridComun* w = list(QStringLiteral("Tipuri de produse"));
    if (!w) return "no list: " + messages.prompts().join('|');
    press(w->cmdAction(0));
    TipuriProdus* e = TipuriProdus::current();
    if (!e) return "no editor";
    type(e->txtTipProdus, code);
    type(e->txtDescriere, QStringLiteral("Mărfuri"));
    for (auto [box, account] : {std::pair{e->txtStoc, stock}, std::pair{e->txtCh, expense}, std::pair{e->txtV, revenue}}) {
      if (!box->isVisibleTo(e)) return "not shown: " + box->objectName();  // a field the user cannot reach
      type(box, account + "/");
      QTimer::singleShot(0, [] {
        if (AlegeGrupaProd* p = AlegeGrupaProd::current()) press(p->cmdAction(0));
      });
      QTest::keyClick(box, Qt::Key_Return);
      settle();
    }
    press(e->cmdAction(0));
    const QString said = messages.prompts().join('|');
    InchideTot();
    settle();
    return said;
  }
};

// A company's VAT status and what it changes in the month: on VAT on collection the sale is an invoice with VAT on
// collection (kind 74), its VAT held on 4428 until collected and then made due on 4427 by the month's end
// (Fiscal Code art. 282 (3)-(8)); the return states it on rd. 16 (docs/rules/vat.md, the VAT return).
struct Journey {
  const char* company;
  bool onCollection;
  const char* saleKind;
  const char* closingNotes;  // what "Note Contabile de Inchidere" says
  const char* held;          // 4428's turnover, empty when none
  const char* turnover;      // the trial balance's turnover, either side
  const char* supplies;      // the return's row of the sale at 21 %
  const char* purchases;     // the return's rows of the purchase
};

// The first month of a company made from empty. Step 1: `catastif-db company` gives it the standard chart, the
// VAT rates and a payroll group. Step 2: the settings the catalogues name, each from its window under Setari.
// Step 3: a client, a supplier, a product and an employee, each from its window, saved as the documents and the
// payroll read them. Step 4: a series of invoices, the cash desk's opening note, a receipt note and its supplier's
// invoice, a sale, the sale's
// receipt in cash and the invoice's payment, each from its document window. Step 5: the month's payroll from its
// window. Step 6: the month's end, each run from its window, and the trial balance and VAT return read back.
void firstMonth(const Journey& j) {
  OwnCompany c(QString::fromLatin1(j.company));
  ASSERT_EQ(c.rows("SELECT count(*) FROM zConta_Plan WHERE Cont IN ('371', '401', '4111', '4426', '4427', '607', "
                   "'707', '5311')"),
            "8");
  const QString group = c.rows("SELECT min(Grupe) FROM sal_grupe");
  ASSERT_FALSE(group.isEmpty());

  // Its parameters: its fiscal code and bank, a VAT payer, on VAT on collection or not.
  ASSERT_TRUE(c.launch("Parametrii societate"));
  {
    ParamSocietate* p = ParamSocietate::current();
    ASSERT_NE(p, nullptr);
    type(p->camp("txtCodFiscal"), "RO12345674");
    type(p->camp("txtBanca"), "Banca Transilvania");
    type(p->camp("txtContBanca"), "RO49BTRL1234567890123456");
    p->chkPlatitorTva->setFocus();
    if (p->chkPlatitorTva->Value() != 1) QTest::keyClick(p->chkPlatitorTva, Qt::Key_Space);
    p->chkTvaLaIncasare->setFocus();
    if (j.onCollection) QTest::keyClick(p->chkTvaLaIncasare, Qt::Key_Space);
    press(p->cmdAction(0));
    EXPECT_EQ(c.messages.prompts().join('|'), "");
    InchideTot();
    settle();
  }
  EXPECT_EQ(c.rows("SELECT PlatitorTva, TvaLaIncasare FROM AdmVarnel.dbo.Societati WHERE Societate = ?", {c.societate}),
            j.onCollection ? "1 1" : "1 0");

  // Step 2: what the partners and the product name. Each row: the window, the fields typed in order.
  const struct {
    const char* window;
    Fields fields;
  } settings[] = {
      {"Tipuri de clienti", {{"txtCheie", "PJ"}, {"txtDescriere", "Persoane juridice"}}},
      {"Categorii de clienti", {{"txtCheie", "INTERNI"}, {"txtDescriere", "Clienți interni"}, {"txtRezerva", "4111"}}},
      {"Tipuri de furnizori", {{"txtCheie", "PJ"}, {"txtDescriere", "Persoane juridice"}}},
      {"Categorii de furnizori", {{"txtCheie", "INTERNI"}, {"txtDescriere", "Furnizori interni"}, {"txtRezerva", "401"}}},
      {"Unitati de vinzare", {{"txtCheie", "buc"}, {"txtDescriere", "Bucăți"}}},
      {"Grupe de produse", {{"txtCheie", "MARFURI"}, {"txtDescriere", "Mărfuri"}}},
      {"Subgrupe de produse", {{"txtRezerva", "MARFURI"}, {"txtCheie", "ALIM"}, {"txtDescriere", "Alimentare"}}},
      {"Depozite", {{"txtDenumireDepozit", "Magazie"}}},
      {"Casierii", {{"txtCodCasierie", "1"}, {"txtDenumireDepozit", "Casa centrală"}, {"txtContAnalitic", "5311"}}},
  };
  for (const auto& s : settings) EXPECT_EQ(c.add(s.window, s.fields), "") << s.window;
  EXPECT_EQ(c.addGoodsType("MARFA", "371", "607", "707"), "");
  EXPECT_EQ(c.rows("SELECT Cont FROM [Categorie Client] WHERE [Categorie Client] = 'INTERNI'"), "4111");
  EXPECT_EQ(c.rows("SELECT Cont FROM [Categorie Furnizor] WHERE [Categorie Furnizor] = 'INTERNI'"), "401");
  EXPECT_EQ(c.rows("SELECT Fel, Cont, [Cont Cheltuiala], [Cont Venit] FROM TipuriProduse WHERE [Tip Produs] = 'MARFA'"), "0 371 607 707");
  EXPECT_EQ(c.rows("SELECT Depozit, [Denumire Depozit] FROM Depozite"), "1 Magazie");
  EXPECT_EQ(c.rows("SELECT [Cod Casierie], Analitic FROM Casierii"), "1 5311");

  // Step 3: the catalogues only the host writes.
  const struct {
    const char* window;
    Fields fields;
    const char* stored;
    const char* expected;
  } catalogues[] = {
      {"Clienti",
       {{"txtCodCasierie", "C001"}, {"txtDenumireDepozit", "SC ȘTEFĂNESCU & FIII SRL"}, {"txtDescriereDepozit", "ro 1234 5678"},
        {"txtAdresaDepozit", "PJ"}, {"txtContAnalitic", "INTERNI"}, {"txtNumeGestionar", "30"}},
       "SELECT [Denumire Magazin], [Cod Fiscal], [Tip Client], [Categorie Client], [Termen De Plata], Tara FROM Magazine",
       "SC ȘTEFĂNESCU & FIII SRL RO12345678 PJ INTERNI 30 Romania"},
      {"Furnizori",
       {{"txtCodCasierie", "F001"}, {"txtDenumireDepozit", "Țesătoria „Ardeleana” SRL"}, {"txtDescriereDepozit", "ro 1234 5678"},
        {"txtAdresaDepozit", "PJ"}, {"txtContAnalitic", "INTERNI"}},
       "SELECT [Denumire Furnizor], [Cod Fiscal], [Tip Furnizor], [Categorie Furnizor], Tara FROM Furnizori",
       "Țesătoria „Ardeleana” SRL RO12345678 PJ INTERNI Romania"},
      {"Produse",
       {{"txtCodCasierie", "P001"}, {"txtDenumireDepozit", "Zahăr 1kg"}, {"txtDescriereDepozit", "MARFA"},
        {"txtAdresaDepozit", "ALIM"}, {"txtContAnalitic", "buc"}, {"txtNumeGestionar", "21"}, {"txtTelefonAcasa", "25,00"},
        {"txtTelefonMobil", "1"}},
       "SELECT [Cod Produs], [Tip Produs], [Subgrupa Produs], TVA, [Pret Vanzare] FROM CoduriProdus",
       "P001 MARFA ALIM 21.00 25.00"},
      {"Salariati",
       {{"txtCodCasierie", "0001"}, {"txtDenumireDepozit", "Popescu"}, {"txtDescriereDepozit", "Ion"},
        {"txtAdresaDepozit", "1900101000014"}, {"txtContAnalitic", QStringLiteral("01/12/%1").arg(kYear)},
        {"txtNumeGestionar", group}, {"txtTelefonAcasa", "Permanent"}, {"txtTelefonMobil", "8"}, {"txtCale", "6.000,00"},
        {"txtNumeProgram", "Vânzări"}},
       "SELECT Cod, Tip, Timp, Salariu FROM Sal_Pers", "0001 Permanent 8 6000.00"},
  };
  for (const auto& k : catalogues) {
    EXPECT_EQ(c.add(k.window, k.fields), "") << k.window;
    EXPECT_EQ(c.rows(k.stored), k.expected) << k.window;
  }
  // Hired on 1 December, he has December's pay row, the month worked whole.
  EXPECT_EQ(c.rows("SELECT T, SALARIUREALIZAT FROM sal_sal WHERE Cod = '0001'"), "12 6000.00");

  // Step 4: the month's documents, each typed in the window of its menu row and saved with Alt+S.
  EXPECT_EQ(c.addSeries(QStringLiteral("Facturi ALF"), QStringLiteral("ALF"), "1", "9999"), "");
  EXPECT_EQ(c.rows("SELECT Tip, Serie, FirstDoc, LastDoc FROM SeriiDocumente"), "F ALF 1 9999");

  // The opening balance: the capital the partners paid into the cash desk, 5311 = 456 2.000,00, typed in "Nota
  // contabila noua" as the README's first steps say (each account found by Enter, the side left empty passed with
  // Enter), dated the working day as the window opens it.
  {
    auto* w = c.document<DocumentWindow>(QStringLiteral("Nota contabila noua"));
    ASSERT_NE(w, nullptr) << c.messages.prompts().join('|').toStdString();
    auto* ed = qobject_cast<multilineConta*>(w->editor());
    ASSERT_NE(ed, nullptr);
    for (const auto& [line, account, debit, credit] : {std::tuple{1, "5311", "2000", ""}, std::tuple{2, "456", "", "2000"}}) {
      LinieConta* l = ed->LinieDoc(line);
      typeEnter(l->txt[0], account);
      for (const auto& [f, typed] : {std::pair{2, debit}, std::pair{3, credit}}) {
        if (*typed) typeEnter(l->txt[f], typed);
        else QTest::keyClick(l->txt[f], Qt::Key_Return);
      }
    }
    // the explanation typed last, saved from it with Alt+S (on a line, Alt+S balances the note on that line)
    type(w->txtExplicatie, QStringLiteral("Capital vărsat de asociați în casă"));
    saveKeys(w);
    EXPECT_TRUE(w->document().saved) << c.messages.prompts().join('|').toStdString();
    w->close();
    settle();
  }

  // The receipt note NIR 1 of the supplier's FF 101: 100 x P001 at 10,00 into the depot.
  {
    auto* w = c.document<DocumentWindow>(QStringLiteral("Nota de receptie noua"));
    ASSERT_NE(w, nullptr) << c.messages.prompts().join('|').toStdString();
    typeEnter(w->txtNumar, "NIR 1");
    typeEnter(w->txtPartener, "F001");
    typeEnter(w->txtDocFurnizor, "FF 101");
    typeEnter(w->txtAdaugaCod, "P001");
    typeEnter(w->txtAdaugaCantitate, "100");
    typeEnter(w->txtAdaugaPret, "10,00");
    saveKeys(w);
    EXPECT_TRUE(w->document().saved) << c.messages.prompts().join('|').toStdString();
    w->close();
    settle();
  }
  // Its invoice FF 101, naming the receipt: 1.000,00 + 21 % = 1.210,00, the supplier's name kept.
  {
    auto* w = c.document<DocumentWindow>(QStringLiteral("Factura furnizor noua"));
    ASSERT_NE(w, nullptr) << c.messages.prompts().join('|').toStdString();
    typeEnter(w->txtNumar, "FF 101");
    typeEnter(w->txtPartener, "F001");
    typeEnter(w->txtReceptii, "NIR 1");
    saveKeys(w);
    EXPECT_TRUE(w->document().saved) << c.messages.prompts().join('|').toStdString();
    w->close();
    settle();
  }
  EXPECT_EQ(c.rows("SELECT [Valoare Neta], [Valoare TVA], [Denumire Furnizor] FROM CapDocInt WHERE Document = 'FF 101'"),
            "1000.00 210.00 Țesătoria „Ardeleana” SRL");
  EXPECT_EQ(c.rows("SELECT Factura FROM [Cap INTRARI]"), "FF 101");

  // The sale ALF 1 to C001: 60 x P001 at the catalogue's 25,00 = 1.500,00 + 21 % = 1.815,00.
  QString sale;
  {
    auto* w = c.document<DocumentWindow>(QStringLiteral("Factura noua"));
    ASSERT_NE(w, nullptr) << c.messages.prompts().join('|').toStdString();
    typeEnter(w->txtPartener, "C001");
    auto* ed = qobject_cast<multiline*>(w->editor());
    ASSERT_NE(ed, nullptr);
    Factura* l = ed->LinieDoc(1);
    typeEnter(l->txt[0], "P001");
    l->txt[2]->setFocus();
    QMetaObject::invokeMethod(l->txt[2], "selectAll");
    QTest::keyClicks(l->txt[2], "60");
    for (int f = 2; f <= 6; ++f) QTest::keyClick(l->txt[f], Qt::Key_Return);
    saveKeys(w);
    EXPECT_TRUE(w->document().saved) << c.messages.prompts().join('|').toStdString();
    sale = w->document().number;
    w->close();
    settle();
  }
  EXPECT_EQ(sale, "ALF 1");
  EXPECT_EQ(c.rows("SELECT Client, EC, [Valoare Neta], [Valoare TVA] FROM Cap_IESIRI"),
            QStringLiteral("C001 %1 1500.00 315.00").arg(j.saleKind));

  // The client pays the sale in cash, the company pays its supplier: each settles its invoice whole.
  const struct {
    const char* window;
    const char* partner;
    QString invoice;
    const char* amount;
  } settlements[] = {{"Incasare client noua", "C001", sale, "1.815,00"}, {"Plata furnizor noua", "F001", "FF 101", "1.210,00"}};
  for (const auto& k : settlements) {
    auto* w = c.document<SettlementWindow>(QString::fromLatin1(k.window));
    ASSERT_NE(w, nullptr) << k.window << c.messages.prompts().join('|').toStdString();
    typeEnter(w->txtPartener, k.partner);
    w->txtFactura->setFocus();
    QTest::keyClicks(w->txtFactura, k.invoice);
    w->txtSuma->setFocus();
    QTest::keyClicks(w->txtSuma, k.amount);
    QTest::keyClick(w->txtSuma, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->settlement().saved || !c.messages.calls().isEmpty(); }));
    EXPECT_TRUE(w->settlement().saved) << k.window << c.messages.prompts().join('|').toStdString()
                                       << w->lblSalvat->text().toStdString();
    w->close();
    settle();
  }
  EXPECT_EQ(c.rows("SELECT Magazin, NrDocumentIncasat, Suma FROM IncasariDefalcate"), "C001 ALF 1 1815.00");
  EXPECT_EQ(c.rows("SELECT Furnizor, NrDocumentPlatit, Suma FROM PlatiDefalcate"), "F001 FF 101 1210.00");

  // Step 5: December's payroll from "Stat de Plata", the settlement of the month run from the keyboard: the pay of
  // 0001 as the trial balance below works it, gross 6.000,00, CAS 1.500,00, CASS 600,00, tax 377,00, net 3.523,00.
  {
    ASSERT_TRUE(c.launch("Stat de Plata"));
    auto* w = frame::testkit::openedWindow<payroll::RptPayroll>();
    ASSERT_NE(w, nullptr) << c.messages.prompts().join('|').toStdString();
    frame::testkit::Closing closing{w};
    w->as<forms::ComboBox>("cmbLuna")->setListIndex(11);
    w->as<forms::ComboBox>("cmbFelRaport")->setListIndex(1);
    press(w->as<forms::CommandButton>(frame::ctl::Run));
    ASSERT_TRUE(frame::testkit::waitIdle(w));
    const QString page = frame::testkit::allPages(w);
    for (const char* figure : {"Popescu", "6.000,00", "1.500,00", "600,00", "377,00", "3.523,00", "135,00"})
      EXPECT_TRUE(page.contains(QString::fromUtf8(figure))) << figure << '\n' << page.toStdString();
    EXPECT_EQ(c.messages.prompts().join('|'), "");
  }

  // Step 6: the month's end from its windows, each run by its first button from the keyboard: the stock prices of
  // December, the closing notes, the VAT note of the month, the year's closing to 121, the validation of the month.
  {
    ASSERT_TRUE(c.launch("Calcul Pret Stoc"));
    auto* w = com::SingleWindow<periodclose::CalculPump>::current();
    ASSERT_NE(w, nullptr);
    w->cmbLuna->setText(QStringLiteral("Decembrie"));
    press(w->cmdAction(0));
    EXPECT_EQ(c.messages.prompts().join('|'), "Operatiune realizata cu succes!!");
    w->UnloadForm();
    settle();
  }
  {
    ASSERT_TRUE(c.launch("Note Contabile de Inchidere"));
    auto* w = com::SingleWindow<periodclose::NC>::current();
    ASSERT_NE(w, nullptr);
    w->cmbLuna->setText(QStringLiteral("Decembrie"));
    for (int k = 0; k < 5; ++k) w->chk1(k)->setValue(1);
    press(w->cmdAction(0));
    EXPECT_EQ(c.messages.prompts().join('|').simplified(), QStringLiteral("Operatiune realizata cu succes!! Au fost generate %1 note contabile").arg(j.closingNotes));
    w->UnloadForm();
    settle();
  }
  {
    ASSERT_TRUE(c.launch("Nota Contabila TVA"));
    auto* w = com::SingleWindow<periodclose::NC1>::current();
    ASSERT_NE(w, nullptr);
    press(w->cmdAction(0));
    EXPECT_EQ(c.messages.prompts().join('|').simplified(), "Operatiune realizata cu succes!! A fost generata 1 nota contabila");
    w->UnloadForm();
    settle();
  }
  // the year's closing to 121, which the validation of its last day asks for (OMFP 1802/2014, account 121): the
  // expenses in one note, the revenue in another
  {
    ASSERT_TRUE(c.launch("Nota Contabila Profit-Pierdere"));
    auto* w = com::SingleWindow<periodclose::NC1>::current();
    ASSERT_NE(w, nullptr);
    press(w->cmdAction(0));
    EXPECT_EQ(c.messages.prompts().join('|').simplified(), "Operatiune realizata cu succes!! Au fost generate 2 note contabile");
    w->UnloadForm();
    settle();
  }
  {
    ASSERT_TRUE(c.launch("Validare Perioada"));
    auto* w = com::SingleWindow<periodclose::ValidareDate>::current();
    ASSERT_NE(w, nullptr);
    w->trGlobal->setValue(1);
    press(w->cmdAction(0));
    // asked first, answered Yes
    EXPECT_EQ(c.messages.prompts().value(1), "Operatiune incheiata cu succes ! ") << c.messages.prompts().join('|').toStdString();
    w->UnloadForm();
    settle();
  }
  // The trial balance of December, worked by hand, each account's debit and credit turnover:
  //   371   1.000,00 received (NIR 1)            600,00 out at cost (60 x 10,00, the stock discharged)
  //   401   1.210,00 paid (PL)                 1.210,00 invoiced (FF 101: 1.000,00 + 21 %)
  //   4111  1.815,00 invoiced (ALF 1)          1.815,00 collected in cash
  //   4426    210,00 FF 101's VAT                210,00 closed by the VAT note
  //   4427    315,00 closed by the VAT note      315,00 ALF 1's VAT (1.500,00 x 21 %)
  //   4423                                       105,00 VAT payable: 315,00 - 210,00
  //   456                                      2.000,00 the capital the partners paid in (the opening note)
  //   5311  3.815,00 in: the capital 2.000,00    1.210,00 out
  //         and the sale's 1.815,00
  //   607     600,00 cost of the goods sold;  707 1.500,00 the sale's revenue
  //   the pay of 0001, gross 6.000,00 on 641: CAS 25 % 1.500,00 on 4315, CASS 10 % 600,00 on 4316; his personal
  //   deduction, gross 6.000 over the minimum of 4.325 by 1.675, 34 steps of 50 lei under 20 %: 3 % x 4.325 =
  //   129,75; tax 10 % x (6.000 - 1.500 - 600 - 129,75) = 377,03, 377,00 on 444; net 6.000 - 1.500 - 600 - 377 =
  //   3.523,00 on 421; CAM 2,25 % x 6.000 = 135,00 on 646 / 436.
  //   the year closed to 121: 121 6.735,00 = 607 600,00 + 641 6.000,00 + 646 135,00 and 707 1.500,00 = 121 1.500,00,
  //   the year's loss 5.235,00 on 121.
  // Turnover 23.335,00 on either side (15.100,00 and the closing's 6.735,00 + 1.500,00; 23.860,00 on VAT on
  // collection, with 4428's 315,00 + 210,00); balances 8.240,00 = 8.240,00 (121 5.235, 371 400, 5311 2.605 against 421
  // 3.523, 4315 1.500, 4316 600, 436 135, 4423 105, 444 377, 456 2.000).
  const testing_db::RowsFormat lines{.rowSeparator = "\n"};
  EXPECT_EQ(c.rows("SELECT Cont, sum(Debit), sum(Credit) FROM zContaLinii_I GROUP BY Cont ORDER BY Cont", {}, lines),
            "121 6735.00 1500.00\n371 1000.00 600.00\n401 1210.00 1210.00\n4111 1815.00 1815.00\n421 0.00 3523.00\n4315 0.00 1500.00\n"
            "4316 0.00 600.00\n436 0.00 135.00\n4423 0.00 105.00\n4426 210.00 210.00\n4427 315.00 315.00\n" +
                QString::fromLatin1(j.held) +
                "444 0.00 377.00\n456 0.00 2000.00\n5311 3815.00 1210.00\n607 600.00 600.00\n641 6000.00 6000.00\n646 135.00 135.00\n707 1500.00 1500.00");
  EXPECT_EQ(c.rows("SELECT sum(Debit), sum(Credit), sum(CASE WHEN Debit > Credit THEN Debit - Credit ELSE 0 END), "
                   "sum(CASE WHEN Credit > Debit THEN Credit - Debit ELSE 0 END) "
                   "FROM (SELECT Cont, sum(Debit) AS Debit, sum(Credit) AS Credit FROM zContaLinii_I GROUP BY Cont) t"),
            QStringLiteral("%1 %1 8240.00 8240.00").arg(j.turnover));
  // The cash register of December ends where 5311 ends: the capital of the opening note as its first row, the sale's
  // cash, the supplier's payment, 2.000,00 + 1.815,00 - 1.210,00 = 2.605,00.
  {
    const cashbankbook::Register r{true, "1", "5311", cashbankbook::Lei, cashbankbook::Layout::Detailed, QDate(kYear, 12, 1),
                                   QDate(kYear, 12, 31)};
    const frame::Statement st = cashbankbook::registerStatement(r);
    QStringList rows;
    double end = 0;
    for (ado::RecordsetPtr rs = c.session.connection->Execute(st.text, st.params); !rs->EOF_(); rs->MoveNext()) {
      rows << QStringLiteral("%1 %2 %3").arg(rs->fields()["Cont"].toString()).arg(rs->fields()["INC"].toDouble(), 0, 'f', 2)
                  .arg(rs->fields()["PLATI"].toDouble(), 0, 'f', 2);
      end = rs->fields()["SOLD"].toDouble();
    }
    EXPECT_EQ(rows.join(u'|'), "456 2000.00 0.00|4111 1815.00 0.00|401 0.00 1210.00");
    EXPECT_NEAR(end, 2605, 0.005);
  }
  // December's VAT return, by hand: rd. 9 the supplies at 21 % (rd. 16 made due on collection), ALF 1's 1.500 / 315,
  // and rd. 19 their total; rd. 24
  // the purchases at 21 %, FF 101's 1.000 / 210, rd. 30 their total (on VAT on collection FF 101's VAT deducted at
  // its payment, among the regularisations of rd. 33) and rd. 35 the VAT deducted; rd. 37 the VAT payable, 315 - 210
  // = 105, as 4423 holds it.
  EXPECT_EQ(c.rows(QStringLiteral("SELECT Rand, Baza, TVA FROM DecontTVARanduri(%1, 12) WHERE Baza <> 0 OR TVA <> 0 "
                                  "ORDER BY length(Rand), Rand").arg(kYear), {}, lines),
            QString::fromLatin1(j.supplies) + "\n19 1500 315\n" + j.purchases + "\n35  210\n37  105");
}

}  // namespace

TEST(NewCompany, ItsFirstMonthFromTheSettingsWindows) {
  const Journey journeys[] = {
      {"Proprie", false, "9", "7", "", "23335.00", "9 1500 315", "24 1000 210\n30 1000 210"},
      // 4428 holds ALF 1's 315,00 until its receipt, then gives it to 4427, and FF 101's 210,00 (saved as an invoice
      // with VAT on collection, 84, the receipt's VAT left on 4428) until its payment, then gives it to 4426 (Fiscal
      // Code art. 297 (2)): two notes more, 315,00 + 210,00 more each side
      {"ProprieInc", true, "74", "9", "4428 525.00 525.00\n", "23860.00", "16 1500 315", "33 1000 210"},
  };
  for (const Journey& j : journeys) {
    SCOPED_TRACE(j.onCollection ? "TVA la incasare" : "TVA la facturare");
    firstMonth(j);
  }
}
