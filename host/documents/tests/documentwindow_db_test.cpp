// The document windows on the demo company: a saved document of each kind opened, edited by keys
// in its line editor, saved and read back; unchanged lines saved unchanged; a validated document
// only viewed; the import's customs taxes typed in lei and kept in its lines.
#include "db/tool/dbtool.h"
#include "editors/countlines/multilineinv.h"
#include "editors/customslines/liniidvi.h"
#include "editors/entrylines/multilineconta.h"
#include "editors/invoicelines/multiline.h"
#include "editors/orderlines/multilineco.h"
#include "editors/receiptlines/multilinenir.h"
#include "host/documents/documentwindow.h"
#include "platform/ado/ado.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace documents;

namespace {

const QString kSchema = dbtool::companySchema("Demo", QDate::currentDate().year());
ado::Connection* company() { return testing_db::connection(kSchema); }

lines::LineRecord goods(const QString& code, const QString& name, double q, double p, double vat = 19) {
  lines::LineRecord r;
  r.code = code;
  r.name = name;
  r.quantity = q;
  r.price = p;
  r.vat = vat;
  return r;
}

// A saved document of `kind` with the given lines.
Document saved(const char* kind, QList<lines::LineRecord> ls, const QString& number = {}) {
  static int series = [] {
    company()->Execute(
        "INSERT INTO [SeriiDocumente] ([Descriere], [Tip], [Serie], [FirstDoc], [LastDoc]) "
        "VALUES ('Facturi fereastra', 'F', 'FW', 1, 999)");
    return company()->Execute("SELECT SCOPE_IDENTITY() AS [Id]")->fields()["Id"].toInt();
  }();
  Document d;
  d.number = number;
  d.series = series;
  d.date = QDateTime(QDate::currentDate(), QTime(10, 30));
  d.partner = "CL0007";
  d.partnerName = "SC Construcții Bârlad SRL";
  d.depot = 1;
  d.currency = "EUR";
  d.rate = 5;
  d.lines = ls;
  DocumentStore(company(), *findKind(kind)).save(d);
  return d;
}

void stock(const QString& code, double quantity) {
  company()->Execute("DELETE FROM [StatisticaProduse] WHERE [Cod Produs] = ? AND [IdDepozit] = 1 AND [Luna] = 13",
                     {code});
  company()->Execute(
      "INSERT INTO [StatisticaProduse] ([Cod Produs], [IdDepozit], [Luna], [Stoc Cantitativ]) "
      "VALUES (?, 1, 13, ?)",
      {code, quantity});
}

struct Window {
  outside::FakeMessages messages;
  DocumentWindow w;
  Window(const char* kind, const Document& d)
      : w(*findKind(kind), company(), QDateTime(QDate::currentDate(), QTime(8, 0))) {
    w.resize(1300, 800);
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.open(findKind(kind)->identityKey ? QString::number(d.id) : d.number));
    QApplication::processEvents();
  }
  Document reload() {
    const DocumentKind& k = *findKind(w.windowTitle());
    return DocumentStore(company(), k).load(k.identityKey ? QString::number(w.document().id) : w.document().number);
  }
};

void type(forms::TextBox* field, const char* text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

}  // namespace

TEST(DocumentWindow, InvoiceEditedByKeysIsSavedWhole) {
  const Document d = saved("Factura", {goods("GLET-20", "Glet de finisare 20 kg", 3, 42.5),
                                       goods("DIBL-8", "Diblu plastic 8 mm (cutie 100 buc.)", 2, 15)});
  // After the save: the database recounts a product's statistics as its documents are saved.
  stock("GLET-20", 40);
  Window win("Factura", d);
  auto* ed = qobject_cast<multiline*>(win.w.editor());
  ASSERT_TRUE(ed);
  EXPECT_EQ(ed->LinieDoc(1)->txt[0]->Text(), "GLET-20");
  // Asking more than the depot holds grants what it holds plus what the line held.
  type(ed->LinieDoc(1)->txt[2], "50");
  QTest::keyClick(ed->LinieDoc(1)->txt[2], Qt::Key_Return);
  EXPECT_EQ(ed->LinieDoc(1)->txt[2]->Text(), "43.00");
  EXPECT_EQ(win.messages.last().prompt, "Stoc insuficient pentru GLET-20: se pot da cel mult 43.");
  type(ed->LinieDoc(1)->txt[4], "10");
  QTest::keyClick(ed->LinieDoc(1)->txt[4], Qt::Key_Return);
  QTest::keyClick(ed->LinieDoc(1)->txt[5], Qt::Key_Return);
  QTest::keyClick(ed->LinieDoc(1)->txt[6], Qt::Key_Return);  // the last field: the line is written back
  ASSERT_TRUE(win.w.save());
  const Document back = win.reload();
  ASSERT_EQ(back.lines.size(), 2);
  EXPECT_EQ(back.lines[0].quantity, 43);
  EXPECT_EQ(back.lines[0].discount, 10);
  EXPECT_EQ(back.lines[1].name, "Diblu plastic 8 mm (cutie 100 buc.)");
  EXPECT_NEAR(back.net, 43 * 42.5 * 0.9 + 30, 1e-6);

  // Alt+D: the excise of the line and its customs code in the window's own dialog.
  ed->LinieDoc(1)->FocusOn(1);
  QTest::keyClick(ed->LinieDoc(1)->txt[1], Qt::Key_D, Qt::AltModifier);
  QTimer::singleShot(50, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_TRUE(dlg);
    const QList<QLineEdit*> fields = dlg->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    fields[0]->setText("86");
    fields[1]->setText("3208.10");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  QTest::qWait(300);  // the dialog opens once the editor's event returned
  EXPECT_EQ(ed->LiniiF()->at(1)->Accize(), 2);  // 86 lei over 43 pieces
  EXPECT_EQ(ed->LiniiF()->at(1)->CodVamal(), "3208.10");
  EXPECT_TRUE(ed->LinieDoc(1)->isEnabled());  // the lines go on after the dialog

  // A code typed in a line looks the product up, the pattern as a parameter.
  company()->Execute("DELETE FROM [CoduriProdus] WHERE [Cod Produs] LIKE 'SPAC%'");
  company()->Execute("INSERT INTO [CoduriProdus] ([Cod Produs], [Denumire Produs], [Tip Produs], [TVA], "
                     "[Pret Vanzare]) VALUES ('SPAC''1', 'Spaclu inox 10 cm', 'MARFURI', 19, 12.4)");
  ed->LinieDoc(2)->FocusOn(0);
  type(ed->LinieDoc(2)->txt[0], "SPAC'");
  EXPECT_EQ(ed->LinieDoc(2)->txt[0]->Text(), "SPAC");  // the line takes no quote
  type(ed->LinieDoc(2)->txt[0], "SPAC");
  QTest::keyClick(ed->LinieDoc(2)->txt[0], Qt::Key_Return);
  EXPECT_EQ(ed->LinieDoc(2)->CodProdus(), "SPAC'1");
  EXPECT_EQ(ed->LinieDoc(2)->txt[3]->Text(), "12.40");
}

TEST(DocumentWindow, UnchangedLinesAreSavedUnchangedAndValidatedDocumentsOnlyViewed) {
  for (const char* kind : {"Aviz de insotire", "Factura", "Nota de receptie", "Inventar", "Factura import"}) {
    SCOPED_TRACE(kind);
    QList<lines::LineRecord> ls = {goods("CIM-40", "Ciment Portland 40 kg", 12, 31.25), goods("NIS-0", "Nisip", 2, 80)};
    ls[0].excise = std::string_view(kind) == "Nota de receptie" ? 37.5 : 0;
    ls[1].excise = std::string_view(kind) == "Nota de receptie" ? 100 : 0;
    const Document d = saved(kind, ls, QStringLiteral("W-%1").arg(qHash(QString(kind)) % 100000));
    Window win(kind, d);
    ASSERT_TRUE(win.w.save());
    const Document back = win.reload();
    ASSERT_EQ(back.lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(back.lines[i].code, ls[i].code);
      EXPECT_EQ(back.lines[i].quantity, ls[i].quantity);
      EXPECT_EQ(back.lines[i].price, ls[i].price);
    }
  }
  const Document v = saved("Factura", {goods("CIM-40", "Ciment Portland 40 kg", 1, 31.25)});
  company()->Execute("UPDATE [Cap_IESIRI] SET [Validat] = 1 WHERE [Document] = ?", {v.number});
  Window win("Factura", v);
  EXPECT_TRUE(win.w.viewOnly());
  auto* ed = qobject_cast<multiline*>(win.w.editor());
  EXPECT_TRUE(ed->LinieDoc(1)->txt[2]->Locked());
  EXPECT_FALSE(win.w.save());
  EXPECT_EQ(win.messages.last().prompt, "Documentul este validat: se poate doar vizualiza.");
}

TEST(DocumentWindow, ReceiptPricedByMarkupAndImportTaxesInLei) {
  Document nir = saved("Nota de receptie", {goods("CARAM-PL", "", 1000, 0.8)}, "NIR-77");
  {
    Window win("Nota de receptie", nir);
    auto* ed = qobject_cast<multilineNir*>(win.w.editor());
    ASSERT_TRUE(ed);
    type(ed->LinieDoc(1)->txt[1], "25");
    QTest::keyClick(ed->LinieDoc(1)->txt[1], Qt::Key_Down);
    EXPECT_EQ(win.w.txtNumar->text(), "NIR-77");
    win.w.txtNumar->setText("NIR-77/A");
    ASSERT_TRUE(win.w.save());
    const Document back = win.reload();
    EXPECT_EQ(back.number, "NIR-77/A");
    EXPECT_EQ(back.lines[0].excise, 1);             // sale price
    EXPECT_NEAR(back.lines[0].discount, 25, 1e-9);  // markup
  }
  Document imp = saved("Factura import", {goods("PRESA-H20", "Presă hidraulică 20 t", 2, 5000)}, "IMP-77");
  Window win("Factura import", imp);
  win.w.openCustoms();
  auto* dvi = qobject_cast<LiniiDvi*>(win.w.customsEditor());
  ASSERT_TRUE(dvi);
  EXPECT_EQ(dvi->line(1)->lbl[3]->text(), "10,000.00 Lei");
  type(dvi->line(1)->txt, "1234.5");
  QTest::keyClick(dvi->line(1)->txt, Qt::Key_Escape);
  EXPECT_FALSE(dvi->isVisible());
  ASSERT_TRUE(win.w.save());
  EXPECT_EQ(win.reload().lines[0].customs, 1234.5);
}

TEST(DocumentWindow, AccountingNoteEditedByKeysSavedOnlyBalanced) {
  for (const auto& [account, title] : {std::pair{"4111.07", "Clienți interni – Întreprinderea Științifică Țesătoria"},
                                       std::pair{"5121.07", "Conturi la bănci în lei – Banca Transilvania Brașov"},
                                       std::pair{"5121.08", "Cont bancar închis"}})
    if (company()->Execute("SELECT COUNT(*) FROM [zConta_Plan] WHERE [Cont] = ?", {account})->fields()[0].toInt() == 0)
      company()->Execute("INSERT INTO [zConta_Plan] ([Cont], [Titlu Cont], [Inactiv]) VALUES (?, ?, ?)",
                         {account, title, QString(account) == "5121.08" ? 1 : 0});
  Document d;
  d.date = QDateTime(QDate::currentDate(), QTime(11, 20));
  d.remarks = "Încasare factura FV 1044 prin bancă";
  lines::LineRecord debit, credit;
  debit.code = "5121.07";
  debit.price = 1190;
  credit.code = "4111.07";
  credit.quantity = 1190;
  d.lines = {debit, credit};
  DocumentStore(company(), *findKind("Nota contabila")).save(d);

  Window win("Nota contabila", d);
  auto* ed = qobject_cast<multilineConta*>(win.w.editor());
  ASSERT_TRUE(ed);
  EXPECT_EQ(ed->LinieDoc(1)->txt[1]->Text(), "Conturi la bănci în lei – Banca Transilvania Brașov");
  EXPECT_EQ(win.w.txtExplicatie->text(), d.remarks);
  // The debit of the first line alone changed: the note no longer balances and is not saved.
  ed->LinieDoc(1)->FocusOn(2);
  type(ed->LinieDoc(1)->txt[2], "1000");
  QTest::keyClick(ed->LinieDoc(1)->txt[2], Qt::Key_Return);
  QTest::keyClick(ed->LinieDoc(1)->txt[3], Qt::Key_Return);
  EXPECT_FALSE(win.w.save());
  EXPECT_EQ(win.messages.last().prompt, "Inregistrare Neechilibrata !");
  EXPECT_EQ(win.reload().lines[0].price, 1190);
  // The credit changed to match, and the explanation: saved.
  ed->LinieDoc(2)->FocusOn(3);
  type(ed->LinieDoc(2)->txt[3], "1000");
  QTest::keyClick(ed->LinieDoc(2)->txt[3], Qt::Key_Return);
  win.w.txtExplicatie->setText("Încasare parțială FV 1044");
  ASSERT_TRUE(win.w.save());
  const Document back = win.reload();
  ASSERT_EQ(back.lines.size(), 2);
  EXPECT_EQ(back.lines[0].price, 1000);
  EXPECT_EQ(back.lines[1].quantity, 1000);
  EXPECT_EQ(back.remarks, "Încasare parțială FV 1044");
  EXPECT_EQ(back.number, d.number);

  // An account typed in a line is looked up among the active accounts, the pattern as a parameter.
  ed->LinieDoc(3)->FocusOn(0);
  type(ed->LinieDoc(3)->txt[0], "5121.0");
  QTest::keyClick(ed->LinieDoc(3)->txt[0], Qt::Key_Return);
  EXPECT_EQ(ed->LinieDoc(3)->txt[0]->Text(), "5121.07");
  EXPECT_EQ(ed->LinieDoc(3)->txt[1]->Text(), "Conturi la bănci în lei – Banca Transilvania Brașov");
}

TEST(DocumentWindow, CustomerOrderEditedByKeysKeepsItsMark) {
  Document d;
  d.date = QDateTime(QDate::currentDate(), QTime(9, 40));
  d.partner = "CL0007";
  d.partnerName = "SC Construcții Bârlad SRL";
  d.depot = 1;
  d.currency = "ROL";
  lines::LineRecord reserved = goods("CIM-40", "Ciment Portland 40 kg", 10, 31.25);
  reserved.vat = 1;
  d.lines = {reserved, goods("NIS-0", "Nisip spălat 0-4 mm", 2, 80, 0)};
  DocumentStore(company(), *findKind("Comanda client")).save(d);

  Window win("Comanda client", d);
  auto* ed = qobject_cast<multilineCo*>(win.w.editor());
  ASSERT_TRUE(ed);
  EXPECT_TRUE(ed->LinieDoc(1)->C());
  EXPECT_EQ(win.w.txtValuta->text(), "ROL");
  ed->LinieDoc(1)->FocusOn(2);
  type(ed->LinieDoc(1)->txt[2], "12");
  QTest::keyClick(ed->LinieDoc(1)->txt[2], Qt::Key_Return);
  QTest::keyClick(ed->LinieDoc(1)->txt[3], Qt::Key_Return);
  QTest::keyClick(ed->LinieDoc(1)->txt[4], Qt::Key_Return);  // to the mark
  QTest::keyClick(ed->LinieDoc(1)->chk, Qt::Key_Return);     // the line is written back
  EXPECT_EQ(win.w.lblTotal->text(), "Total: 535.00");  // 12 x 31.25 + 2 x 80
  win.w.txtValuta->setText("EUR");
  ASSERT_TRUE(win.w.save()) << win.messages.last().prompt.toStdString();
  const Document back = win.reload();
  ASSERT_EQ(back.lines.size(), 2);
  EXPECT_EQ(back.lines[0].quantity, 12);
  EXPECT_EQ(back.lines[0].vat, 1);
  EXPECT_EQ(back.lines[1].vat, 0);
  EXPECT_EQ(back.currency, "EUR");
  EXPECT_EQ(back.number, d.number);
}
