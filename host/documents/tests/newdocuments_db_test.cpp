// New documents typed by keys as the "Documente" menu opens them, on the demo company: two lines typed
// (codes found by lookup), saved, reopened and shown alike; the faults a typist meets, one case each.
// Quantities are typed with a decimal comma ("2,5"), as on a Romanian keyboard.
#include "editors/countlines/multilineinv.h"
#include "platform/testing/testdb.h"
#include "editors/dispatchlines/multilinea.h"
#include "editors/entrylines/multilineconta.h"
#include "editors/invoicelines/multiline.h"
#include "editors/orderlines/multilineco.h"
#include "editors/receiptlines/multilinenir.h"
#include "host/documents/documentwindow.h"
#include "host/documents/tests/democompany.h"
#include "platform/forms/dates.h"
#include "platform/testing/rows.h"
#include "platform/testing/testdb.h"
#include "platform/outside/fakemessages.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace documents;
using demo_company::company;

namespace {

const QDateTime kWorkDate(testing_db::testToday(), QTime(8, 0));

QString scalar(const QString& sql, const QVariantList& params = {}) {
  ado::RecordsetPtr rs = company()->Execute(sql, params);
  return rs->EOF_() ? QString() : rs->fields()[0].toString();
}

// The number after the highest the demo's sales documents hold in `series` ("DMF 76" after "DMF 75").
QString afterHighest(const QString& series) {
  int highest = 0;
  const QRegularExpression number(QStringLiteral("^%1 ([0-9]+)$").arg(series));
  for (ado::RecordsetPtr rs = company()->Execute("SELECT [Document] FROM [Cap_IESIRI]"); !rs->EOF_(); rs->MoveNext())
    if (const QRegularExpressionMatch m = number.match(rs->fields()[0].toString()); m.hasMatch())
      highest = std::max(highest, m.captured(1).toInt());
  return QStringLiteral("%1 %2").arg(series).arg(highest + 1);
}

void type(QWidget* field, const QString& text) {
  field->setFocus();
  QMetaObject::invokeMethod(field, "selectAll");
  QTest::keyClicks(field, text);
}
void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }

// A window as the menu opens it: shown, active, on a new document of the kind's first series.
struct NewWindow {
  outside::FakeMessages messages;
  DocumentWindow w;
  explicit NewWindow(const char* kind, ado::Connection* connection = company()) : w(*findKind(kind), connection, kWorkDate) {
    w.newDocument();
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  QString said() { return messages.last().prompt; }
};

struct OpenWindow {
  outside::FakeMessages messages;
  DocumentWindow w;
  OpenWindow(const char* kind, const QString& number) : w(*findKind(kind), company(), kWorkDate) {
    EXPECT_TRUE(w.open(number)) << messages.last().prompt.toStdString();
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
};

// Stock of a product in depot 1, set for a case.
void stock(const QString& code, double quantity) {
  company()->Execute("UPDATE [StatisticaProduse] SET [Stoc Cantitativ] = ? WHERE [Cod Produs] = ? AND [IdDepozit] = 1 "
                     "AND [Luna] = 13",
                     {quantity, code});
}

// An invoice line typed: the code looked up, then quantity and the fields after it by Enter.
void typeInvoiceLine(multiline* ed, int line, const QString& code, const QString& quantity) {
  Factura* l = ed->LinieDoc(line);
  type(l->txt[0], code);
  enter(l->txt[0]);
  type(l->txt[2], quantity);
  for (int f = 2; f <= 6; ++f) enter(l->txt[f]);
}

// A new invoice to client C00009 whose first line holds product `code`, looked up by Enter.
Factura* firstLineOf(NewWindow& n, const QString& code) {
  type(n.w.txtPartener, "C00009");
  enter(n.w.txtPartener);
  Factura* l = qobject_cast<multiline*>(n.w.editor())->LinieDoc(1);
  type(l->txt[0], code);
  enter(l->txt[0]);
  return l;
}

// A new receipt `number` of supplier F00001 with one line of ALI00013 at 30, through the window's strip.
void typeReceipt(NewWindow& w, const QString& number, const QString& quantity) {
  w.w.txtNumar->setText(number);
  type(w.w.txtPartener, "F00001");
  enter(w.w.txtPartener);
  type(w.w.txtAdaugaCod, "ALI00013");
  enter(w.w.txtAdaugaCod);
  type(w.w.txtAdaugaCantitate, quantity);
  enter(w.w.txtAdaugaCantitate);
  type(w.w.txtAdaugaPret, "30");
  enter(w.w.txtAdaugaPret);
}

}  // namespace

TEST(NewDocuments, InvoiceOnTheDemoSeriesTypedSavedReopened) {
  stock("ALI00013", 83);
  stock("ALI00019", 110);
  const QString expected = afterHighest("DMF");
  NewWindow n("Factura");
  // The demo's series keep no current number: the next is after the highest, written as theirs.
  EXPECT_TRUE(scalar("SELECT [CurrentDoc] FROM [SeriiDocumente] WHERE [Serie] = 'DMF'").isEmpty());
  EXPECT_EQ(n.w.cmbSerie->currentText().left(3), "DMF");
  type(n.w.txtPartener, "C00009");
  enter(n.w.txtPartener);
  EXPECT_EQ(n.w.txtDenumire->text(), "SC DACIA SERV SA");
  auto* ed = qobject_cast<multiline*>(n.w.editor());
  ASSERT_TRUE(ed);
  typeInvoiceLine(ed, 1, "ALI00013", "2,5");
  typeInvoiceLine(ed, 2, "ALI00019", "3");
  EXPECT_EQ(ed->LinieDoc(1)->txt[1]->Text(), "Ceai de tei 250g");
  EXPECT_EQ(ed->LinieDoc(1)->txt[2]->Text(), "2,50");
  // 2.5 x 54.32 + 3 x 77.53 = 135.80 + 232.59 = 368.39; VAT 11 % of it (tea, food: the reduced rate of 2026),
  // rounded once: 40.5229 -> 40.52.
  EXPECT_EQ(n.w.lblTotal->text(), "Valoare netă: 368,39    TVA: 40,52    Total: 408,91");
  ASSERT_TRUE(n.w.save()) << n.said().toStdString();
  const QString number = n.w.document().number;
  EXPECT_EQ(number, expected);
  EXPECT_EQ(scalar("SELECT [CurrentDoc] FROM [SeriiDocumente] WHERE [Serie] = 'DMF'"), expected.section(' ', 1));
  EXPECT_EQ(scalar("SELECT [Valoare TVA] FROM [Cap_IESIRI] WHERE [Document] = ?", {number}).toDouble(), 40.52);

  OpenWindow o("Factura", number);
  auto* back = qobject_cast<multiline*>(o.w.editor());
  for (int line = 1; line <= 2; ++line)
    for (int f = 0; f <= 6; ++f)
      EXPECT_EQ(back->LinieDoc(line)->txt[f]->Text(), ed->LinieDoc(line)->txt[f]->Text()) << line << " " << f;
  EXPECT_EQ(o.w.lblTotal->text(), n.w.lblTotal->text());  // a reopened document shows its total
  EXPECT_EQ(o.w.txtDenumire->text(), "SC DACIA SERV SA");
}

// A VAT payer on VAT on collection (its parameters) invoices from "Factura noua" as EC 74, on the invoices' series,
// and "Deschide factura" opens it under that kind; its storno, its delivery notes' invoice and a company not on
// the system (or not a payer, whatever its tick, or on a day out of its period on the system) keep their kinds.
TEST(NewDocuments, ACompanyOnVatOnCollectionInvoicesAsOne) {
  stock("ALI00013", 83);
  testing_db::DemoVatStatus status(*company());  // the demo's own back after (on the system in its first quarter)
  const QDate day = kWorkDate.date();
  struct Case {
    int payer, onCollection;
    const char* kind;
    int ec;
    QVariant from, to;  // the period on the system, null where open
  } cases[] = {{1, 0, "Factura", 9, {}, {}}, {0, 1, "Factura", 9, {}, {}}, {1, 1, "Factura", 74, {}, {}},
               {1, 1, "Factura storno", 10, {}, {}}, {1, 1, "Factura de avize", 11, {}, {}},
               {1, 1, "Factura", 74, day.startOfDay(), day.startOfDay()},
               {1, 1, "Factura", 9, day.addDays(1).startOfDay(), QVariant()},
               {1, 1, "Factura", 9, QVariant(), day.addDays(-1).startOfDay()}};
  for (const Case& c : cases) {
    status.set(c.payer, c.onCollection, c.from, c.to);
    EXPECT_EQ(kindForCompany(*findKind(c.kind), company(), day).ec, c.ec)
        << c.kind << " " << c.payer << c.onCollection << " " << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
  }
  status.set(1, 1);
  outside::FakeMessages messages;
  DocumentWindow w(kindForCompany(*findKind("Factura"), company()), company(), kWorkDate);
  w.newDocument();
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.cmbSerie->currentText().left(3), "DMF");
  type(w.txtPartener, "C00009");
  enter(w.txtPartener);
  auto* ed = qobject_cast<multiline*>(w.editor());
  ASSERT_TRUE(ed);
  typeInvoiceLine(ed, 1, "ALI00013", "2");
  ASSERT_TRUE(w.save()) << messages.last().prompt.toStdString();
  const QString number = w.document().number;
  EXPECT_EQ(scalar("SELECT [EC] FROM [Cap_IESIRI] WHERE [Document] = ?", {number}), "74");
  OpenWindow o("Factura cu TVA la incasare", number);
  EXPECT_EQ(o.w.document().ec, 74);
}

// A company that is no VAT payer (its parameters: "Platitor de TVA" unticked) charges no VAT (Fiscal Code art. 310
// (1), 316): "Factura noua" proposes 0 % on every line whatever the product's rate, and so does a delivery note, whose
// editor shows no rate; a rate typed over it is refused by the server naming the setting, and nothing is saved; a
// storno of an invoice of its payer days takes that invoice's rate and is saved. A payer's line takes the product's.
TEST(NewDocuments, ACompanyThatIsNoPayerSellsWithoutVat) {
  stock("ALI00013", 83);
  stock("ALI00044", 300);
  testing_db::DemoVatStatus status(*company());  // the demo's own back after
  const auto typedInvoice = [](NewWindow& n, const char* vat) {
    type(n.w.txtPartener, "C00009");
    enter(n.w.txtPartener);
    Factura* l = qobject_cast<multiline*>(n.w.editor())->LinieDoc(1);
    type(l->txt[0], "ALI00013");
    enter(l->txt[0]);
    type(l->txt[2], "2");
    for (int f = 2; f <= 5; ++f) enter(l->txt[f]);
    const QString proposed = l->txt[6]->Text();
    if (vat) type(l->txt[6], vat);  // typed over the proposed rate
    enter(l->txt[6]);
    return proposed;
  };
  status.set(1, 0);
  NewWindow payer("Factura");
  EXPECT_EQ(typedInvoice(payer, nullptr), "11,00");  // tea: the reduced rate
  ASSERT_TRUE(payer.w.save()) << payer.said().toStdString();
  const QString ofPayerDays = payer.w.document().number;

  status.set(0, 0);
  // as the program's role writes, whose saves the server holds
  ado::Connection* app = testing_db::applicationConnection(demo_company::kSchema);
  {  // 2 x 54,32 = 108,64 at 0 %
    NewWindow n("Factura", app);
    EXPECT_EQ(typedInvoice(n, nullptr), "0,00");
    EXPECT_EQ(n.w.lblTotal->text(), "Valoare netă: 108,64    TVA: 0,00    Total: 108,64");
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    EXPECT_EQ(scalar("SELECT [EC] FROM [Cap_IESIRI] WHERE [Document] = ?", {n.w.document().number}), "9");
    EXPECT_EQ(testing_db::rows(company(), "SELECT H.[Valoare TVA], L.[TVA], L.[TVA Linie] FROM [Cap_IESIRI] H INNER JOIN [Linii_IESIRI] L "
                                          "ON L.[Document] = H.[Document] WHERE H.[Document] = ?",
                               {n.w.document().number}),
              "0.00 0.00 0.00");
  }
  {
    NewWindow n("Factura", app);
    typedInvoice(n, "21");
    const int before = scalar("SELECT COUNT(*) FROM [Cap_IESIRI]").toInt();
    EXPECT_FALSE(n.w.save());
    EXPECT_TRUE(n.said().contains("Societatea nu este plătitoare de TVA (Parametrii societate): documentul ")) << n.said().toStdString();
    EXPECT_TRUE(n.said().contains(", linia 1 (ALI00013 „Ceai de tei 250g”), nu poate purta TVA 21 %.")) << n.said().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Cap_IESIRI]").toInt(), before);
  }
  {  // a delivery note's line, which takes the product's rate unseen
    NewWindow n("Aviz de insotire", app);
    type(n.w.txtPartener, "C00003");
    enter(n.w.txtPartener);
    lines::Aviz* l = qobject_cast<multilineA*>(n.w.editor())->LinieDoc(1);
    type(l->txt[0], "ALI00044");
    enter(l->txt[0]);
    type(l->txt[2], "3");
    for (int f = 2; f < l->txt.size(); ++f) enter(l->txt[f]);
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    EXPECT_EQ(scalar("SELECT [TVA] FROM [Linii_IESIRI] WHERE [Document] = ?", {n.w.document().number}).toDouble(), 0);
  }
  {  // the storno of the invoice of its payer days, at that invoice's 11 %
    NewWindow n("Factura storno", app);
    type(n.w.txtPartener, "C00009");
    enter(n.w.txtPartener);
    n.w.txtStorno->setText(ofPayerDays);
    auto* ed = qobject_cast<multiline*>(n.w.editor());
    typeInvoiceLine(ed, 1, "ALI00013", "1");
    EXPECT_EQ(ed->LinieDoc(1)->txt[6]->Text(), "11,00");
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    EXPECT_EQ(scalar("SELECT [TVA] FROM [Linii_IESIRI] WHERE [Document] = ?", {n.w.document().number}).toDouble(), 11);
  }
}

// An accounting note's two lines typed: `amount` debited to 461 and credited to 4111, each account found by its
// lookup.
void typeNoteLines(multilineConta* ed, const QString& amount) {
  const QList<std::tuple<QString, QString, QString>> lines = {{"461", amount, "0"}, {"4111", "0", amount}};
  for (int i = 0; i < lines.size(); ++i) {
    LinieConta* l = ed->LinieDoc(i + 1);
    type(l->txt[0], std::get<0>(lines[i]));
    enter(l->txt[0]);
    // The side that stays empty is passed with Enter.
    for (int f : {2, 3}) {
      const QString typed = f == 2 ? std::get<1>(lines[i]) : std::get<2>(lines[i]);
      if (typed != "0") type(l->txt[f], typed);
      l->txt[f]->setFocus();
      enter(l->txt[f]);
    }
  }
}

TEST(NewDocuments, NoteOrderReceiptAndInventoryTypedSavedReopened) {
  {  // An accounting note: two accounts found by lookup, debit and credit typed; number from the counter.
    NewWindow n("Nota contabila");
    auto* ed = qobject_cast<multilineConta*>(n.w.editor());
    ASSERT_TRUE(ed);
    ASSERT_EQ(ed->LiniiF()->Count(), 1);  // a new note opens on a line to type into
    typeNoteLines(ed, "250.5");
    EXPECT_EQ(ed->LinieDoc(1)->txt[1]->Text(), "Debitori diversi");
    n.w.txtExplicatie->setText("Creanță cedată — „debitor”");
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    OpenWindow o("Nota contabila", n.w.document().number);  // opened by its number
    auto* back = qobject_cast<multilineConta*>(o.w.editor());
    for (int line = 1; line <= 2; ++line)
      for (int f = 0; f <= 3; ++f) EXPECT_EQ(back->LinieDoc(line)->txt[f]->Text(), ed->LinieDoc(line)->txt[f]->Text());
    EXPECT_EQ(o.w.txtExplicatie->text(), "Creanță cedată — „debitor”");
  }
  {  // A customer order.
    NewWindow n("Comanda client");
    auto* ed = qobject_cast<multilineCo*>(n.w.editor());
    ASSERT_TRUE(ed);
    type(n.w.txtPartener, "C00001");
    enter(n.w.txtPartener);
    for (const auto& [line, code, quantity] : {std::tuple{1, "ALI00044", "2,5"}, std::tuple{2, "ALI00050", "12"}}) {
      LinieCo* l = ed->LinieDoc(line);
      type(l->txt[0], code);
      enter(l->txt[0]);
      type(l->txt[2], quantity);
      for (int f = 2; f <= 4; ++f) enter(l->txt[f]);
      enter(l->chk);
    }
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    OpenWindow o("Comanda client", n.w.document().number);
    auto* back = qobject_cast<multilineCo*>(o.w.editor());
    ASSERT_EQ(back->LiniiF()->Count(), 2);
    EXPECT_EQ(back->LinieDoc(1)->txt[0]->Text(), "ALI00044");
    EXPECT_EQ(back->LinieDoc(1)->txt[2]->Text(), ed->LinieDoc(1)->txt[2]->Text());
    EXPECT_EQ(back->LinieDoc(2)->txt[2]->Text(), ed->LinieDoc(2)->txt[2]->Text());
    EXPECT_EQ(o.w.txtDenumire->text(), "SC ALFA IMPEX SRL");
  }
  {  // A receipt note: its products through the window's strip (the editor only moves through them).
    NewWindow n("Nota de receptie");
    n.w.txtNumar->setText("NIR T-1");
    type(n.w.txtPartener, "F00001");
    enter(n.w.txtPartener);
    for (const auto& [code, quantity, price] : {std::tuple{"ALI00013", "2,5", "30"}, std::tuple{"ALI00019", "10", "41,2"}}) {
      type(n.w.txtAdaugaCod, code);
      enter(n.w.txtAdaugaCod);
      type(n.w.txtAdaugaCantitate, quantity);
      enter(n.w.txtAdaugaCantitate);
      type(n.w.txtAdaugaPret, price);
      enter(n.w.txtAdaugaPret);
    }
    auto* ed = qobject_cast<multilineNir*>(n.w.editor());
    ASSERT_EQ(ed->LiniiF()->Count(), 2);
    // A quantity that is no number is refused naming its field, never taken as 0 or 25.
    type(n.w.txtAdaugaCod, "ALI00021");
    enter(n.w.txtAdaugaCod);
    type(n.w.txtAdaugaCantitate, "2,5 kg");
    enter(n.w.txtAdaugaCantitate);
    enter(n.w.txtAdaugaPret);
    EXPECT_EQ(n.said(), "Câmpul „Cantitate” nu este un număr: „2,5 kg”.");
    EXPECT_EQ(ed->LiniiF()->Count(), 2);
    n.w.txtAdaugaCod->clear();
    n.w.txtAdaugaCantitate->clear();
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    OpenWindow o("Nota de receptie", "NIR T-1");  // by the number on the note, not its key
    const Document back = o.w.document();
    ASSERT_EQ(back.lines.size(), 2);
    EXPECT_EQ(back.lines[0].quantity, 2.5);
    EXPECT_EQ(back.lines[1].price, 41.2);
    EXPECT_EQ(back.lines[0].name, "Ceai de tei 250g");
    EXPECT_EQ(back.partnerName, "SC BANAT DISTRIBUTIE SA");  // the supplier's name, filled by the lookup
    EXPECT_EQ(scalar("SELECT [TVA] FROM [Linii Intrari] WHERE [IdDocument] = ? AND [Crt] = 1", {back.id}).toDouble(), 11);
  }
  {  // An inventory lists the depot's book stock, each line's shortage not justified until the user ticks it (the
     // law presumes goods missing taxable); the counted quantity typed on a line.
    const int held = scalar("SELECT COUNT(*) FROM [StatisticaProduse] WHERE [IdDepozit] = 2 AND [Luna] = 13 "
                            "AND [Stoc Cantitativ] <> 0")
                         .toInt();
    ASSERT_GT(held, 1);
    NewWindow n("Inventar");
    n.w.txtDepozit->setText("2");
    emit n.w.txtDepozit->editingFinished();
    auto* ed = qobject_cast<multilineINV*>(n.w.editor());
    ASSERT_TRUE(ed);
    ASSERT_EQ(ed->LiniiF()->Count(), held);
    const double book = ed->LiniiF()->Item(1)->Cantitate();
    type(ed->LinieDoc(1)->txt[0], QString::number(book - 1.5, 'f', 2).replace('.', ','));  // "527,50"
    QTest::keyClick(ed->LinieDoc(1)->txt[0], Qt::Key_Down);
    EXPECT_FALSE(ed->LinieDoc(1)->chk->isChecked());
    QTest::keyClick(ed->LinieDoc(2)->txt[0], Qt::Key_Return);  // to the price, then to the mark, which the user ticks
    QTest::keyClick(ed->LinieDoc(2)->txt[1], Qt::Key_Right);
    QTest::keyClick(ed->LinieDoc(2)->chk, Qt::Key_Space);
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    EXPECT_EQ(testing_db::rows(company(), "SELECT Crt, Justificat FROM LiniiInv WHERE Document = ? AND Crt <= 3 ORDER BY Crt",
                               {n.w.document().id}),
              "1 0 | 2 1 | 3 0");
    const Document back = DocumentStore(company(), *findKind("Inventar")).load(QString::number(n.w.document().id));
    ASSERT_EQ(back.lines.size(), held);
    EXPECT_EQ(back.lines[0].quantity, book);
    EXPECT_NEAR(back.lines[0].price, book - 1.5, 1e-9);  // counted
    EXPECT_EQ(back.depot, 2);
  }
}

// A receipt names the purchase document that invoices its goods, once it has come: one of the receipt's own supplier,
// else refused naming why; emptied, the receipt waits for its invoice again (its goods are owed on 408 meanwhile).
TEST(NewDocuments, AReceiptNamesTheInvoiceOfItsGoods) {
  const QString own = scalar("SELECT MIN([Document]) FROM [CapDocInt] WHERE [Furnizor] = 'F00001' AND [EC] = 59");
  const QString other = scalar("SELECT MIN([Document]) FROM [CapDocInt] WHERE [Furnizor] <> 'F00001' AND [EC] = 59");
  const QString otherSupplier = scalar("SELECT [Furnizor] FROM [CapDocInt] WHERE [Document] = ?", {other});
  ASSERT_FALSE(own.isEmpty());
  ASSERT_FALSE(other.isEmpty());
  NewWindow n("Nota de receptie");
  typeReceipt(n, "NIR T-F", "4");
  const struct {
    QString typed;
    QString said;
  } refused[] = {
      {"FF 9 „Ț”", "Câmpul „Factură”: documentul de achiziție „FF 9 „Ț”” nu există. Lăsați câmpul gol până sosește factura."},
      {other, QStringLiteral("Câmpul „Factură”: documentul „%1” este al furnizorului %2, nu al furnizorului F00001.")
                  .arg(other, otherSupplier)},
  };
  for (const auto& r : refused) {
    n.w.txtFactura->setText(r.typed);  // pasted: the typing of tests knows no diacritics
    EXPECT_FALSE(n.w.save()) << r.typed.toStdString();
    EXPECT_EQ(n.said(), r.said);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Cap INTRARI] WHERE [Document] = 'NIR T-F'"), "0");
  }
  type(n.w.txtFactura, own);
  ASSERT_TRUE(n.w.save()) << n.said().toStdString();
  {
    OpenWindow o("Nota de receptie", "NIR T-F");
    EXPECT_EQ(o.w.txtFactura->text(), own);
    o.w.txtFactura->clear();
    ASSERT_TRUE(o.w.save());
  }
  EXPECT_EQ(scalar("SELECT COALESCE([Factura], 'NULL') FROM [Cap INTRARI] WHERE [Document] = 'NIR T-F'"), "NULL");
}

TEST(NewDocuments, WhatATypistMeets) {
  {  // A document with no line is not saved and spends no number.
    NewWindow n("Factura");
    type(n.w.txtPartener, "C00001");
    enter(n.w.txtPartener);
    const QString current = scalar("SELECT [CurrentDoc] FROM [SeriiDocumente] WHERE [Serie] = 'DMF'");
    EXPECT_FALSE(n.w.save());
    EXPECT_EQ(n.said(), "Documentul nu are nicio linie: scrieți cel puțin un produs.");
    EXPECT_EQ(scalar("SELECT [CurrentDoc] FROM [SeriiDocumente] WHERE [Serie] = 'DMF'"), current);
  }
  {  // An unknown partner is refused naming the field; nothing is written.
    NewWindow n("Factura");
    auto* ed = qobject_cast<multiline*>(n.w.editor());
    typeInvoiceLine(ed, 1, "ALI00044", "1");
    n.w.txtPartener->setText("NUEXISTA");
    EXPECT_FALSE(n.w.save());
    EXPECT_EQ(n.said(), "Câmpul „Partener”: clientul „NUEXISTA” nu există. Se adaugă din „Setari” → „Parteneri” → „Clienti”.");
    n.w.txtPartener->setText("C00001");
    n.w.txtDepozit->setText("77");
    EXPECT_FALSE(n.w.save());
    EXPECT_EQ(n.said(), "Câmpul „Depozit”: depozitul 77 nu există.");
  }
  {  // Two lines of one product may not take more than the depot holds between them.
    stock("ALI00015", 36);
    NewWindow n("Factura");
    auto* ed = qobject_cast<multiline*>(n.w.editor());
    typeInvoiceLine(ed, 1, "ALI00015", "30");
    typeInvoiceLine(ed, 2, "ALI00015", "30");
    EXPECT_EQ(n.said(), "Stoc insuficient pentru ALI00015: se pot da cel mult 6.");
    EXPECT_EQ(ed->LiniiF()->Item(2)->Cantitate(), 6);
  }
  {  // Esc ends the editing without locking the lines: the focus on "Salvează", a click goes back on.
    NewWindow n("Aviz de insotire");
    auto* ed = qobject_cast<multilineA*>(n.w.editor());
    ASSERT_TRUE(ed);
    lines::Aviz* first = ed->LinieDoc(1);
    type(first->txt[0], "ALI00044");
    enter(first->txt[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::focusWidget()->property("text").toString(), "Salvează");
    EXPECT_TRUE(first->txt[2]->isEnabled());
    type(first->txt[2], "4");
    EXPECT_EQ(first->txt[2]->Text(), "4");
  }
  {  // Alt+S saves from a field of the lines (no "s" typed there).
    NewWindow n("Factura");
    auto* ed = qobject_cast<multiline*>(n.w.editor());
    typeInvoiceLine(ed, 1, "ALI00044", "1");
    Factura* l = ed->LinieDoc(1);
    l->txt[3]->setFocus();
    QTest::keyClick(l->txt[3], Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(n.said(), "Câmpul „Partener” este gol: alegeți clientul din listă.");  // the save ran
    EXPECT_FALSE(l->txt[3]->Text().contains('s'));
  }
  {  // A click from a field of the lines onto a header field takes the focus there: the keys typed next
     // go into the header field and the line keeps what it holds. A click on "Salvează" saves.
    NewWindow n("Factura");
    auto* ed = qobject_cast<multiline*>(n.w.editor());
    typeInvoiceLine(ed, 1, "ALI00044", "1");
    Factura* l = ed->LinieDoc(1);
    l->txt[2]->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return l->txt[2]->hasFocus(); }, 10000));
    const QString quantity = l->txt[2]->Text();
    QTest::mouseClick(n.w.txtPartener, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return n.w.txtPartener->hasFocus(); }, 10000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    QTest::keyClicks(QApplication::focusWidget(), "C00009");
    EXPECT_EQ(n.w.txtPartener->text(), "C00009");
    EXPECT_EQ(l->txt[2]->Text(), quantity);
    EXPECT_EQ(l->txt[0]->Text(), "ALI00044");
    // From the lines again, a click on "Salvează" runs the save (the partner's name is not filled yet:
    // the partner typed without Enter is checked as it stands).
    l->txt[2]->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return l->txt[2]->hasFocus(); }, 10000));
    QPushButton* save = nullptr;
    for (QPushButton* b : n.w.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Salvează")) save = b;
    ASSERT_TRUE(save);
    n.messages.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !n.w.document().number.isEmpty(); }, 20000)) << n.messages.prompts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT [Client] FROM [Cap_IESIRI] WHERE [Document] = ?", {n.w.document().number}), "C00009");
  }
  {  // A quantity typed without Enter and a click on "Salvează": the line takes it as Enter would and
     // the document is saved with it. A value the line refuses or cuts stops the save: its message is
     // shown, the focus stays in the line and nothing is written.
    const auto saveButton = [](DocumentWindow& w) {
      for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Salvează")) return b;
      return static_cast<QPushButton*>(nullptr);
    };
    struct Case {
      const char* typed;
      int answer;  // to a question, if one comes
      const char* said;  // empty: saved
      const char* shown;  // the quantity the line shows after the click
    };
    const Case cases[] = {
        {"3,5", outside::mb::Yes, "", "3,50"},
        {"0", outside::mb::No, "Valoare Cantiate <= 0 ! Doriti stergerea liniei?", "0"},
        {"-2", outside::mb::No, "Valoare Cantiate <= 0 ! Doriti stergerea liniei?", "-2"},
        {"500", outside::mb::Yes, "Stoc insuficient pentru ALI00015: se pot da cel mult 36.", "36,00"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      stock("ALI00015", 36);
      const QString documents = scalar("SELECT COUNT(*) FROM [Cap_IESIRI]");
      NewWindow n("Factura");
      Factura* l = firstLineOf(n, "ALI00015");
      type(l->txt[2], c.typed);  // no Enter
      n.messages.clear();
      n.messages.answer(c.answer);
      QTest::mouseClick(saveButton(n.w), Qt::LeftButton);
      if (!*c.said) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !n.w.document().number.isEmpty(); }, 20000))
            << n.messages.prompts().join("|").toStdString();
        EXPECT_EQ(scalar("SELECT [Cantitatea] FROM [Linii_IESIRI] WHERE [Document] = ? AND [Crt] = 1",
                         {n.w.document().number})
                      .toDouble(),
                  3.5);
      } else {
        QTest::qWait(100);
        EXPECT_EQ(n.messages.prompts().join("|"), QString::fromUtf8(c.said));
        EXPECT_TRUE(n.w.document().number.isEmpty());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Cap_IESIRI]"), documents);
        EXPECT_TRUE(n.w.editor()->isAncestorOf(QApplication::focusWidget()));
      }
      EXPECT_EQ(l->txt[2]->Text(), QString::fromUtf8(c.shown));
    }
  }
  {  // Closing with changes asks; Anulare keeps the window, Nu closes without saving.
    NewWindow n("Factura");
    auto* ed = qobject_cast<multiline*>(n.w.editor());
    EXPECT_TRUE(n.w.close());  // nothing typed: closes without a question
    NewWindow m("Factura");
    ed = qobject_cast<multiline*>(m.w.editor());
    typeInvoiceLine(ed, 1, "ALI00044", "1");
    m.messages.answer(outside::mb::Cancel);
    EXPECT_FALSE(m.w.close());
    EXPECT_EQ(m.said(), "Salvati modificarile?");
    m.messages.answer(outside::mb::No);
    EXPECT_TRUE(m.w.close());
  }
  {  // The window opens showing its header, the captions and at least ten lines.
    QSettings().remove(QStringLiteral("Documente"));
    for (const DocumentKind& k : documentKinds()) {
      SCOPED_TRACE(k.name.toStdString());
      outside::FakeMessages messages;
      DocumentWindow w(k, company(), kWorkDate);
      w.newDocument();
      w.show();
      QApplication::processEvents();
      EXPECT_GE(w.editor()->height(), w.editor()->minimumHeight());
      EXPECT_GE(w.editor()->minimumHeight(), 10 * w.fontMetrics().height());
      EXPECT_GE(w.height(), w.editor()->minimumHeight() + w.txtNumar->height());
    }
  }
}

// The refusal a sale of one line at a negative price meets, saved straight through the store.
QString negativePriceRefusal(const char* kind, const QString& partner, int series, const QString& code,
                             double price) {
  Document d;
  d.date = kWorkDate;
  d.partner = partner;
  d.depot = 1;
  d.series = series;
  lines::LineRecord r;
  r.code = code;
  r.quantity = 1;
  r.price = price;
  d.lines = {r};
  DocumentStore store(company(), *findKind(kind));
  return demo_company::refusal(store, d);
}

TEST(NewDocuments, AStornoTakesGoodsBackAndASaleRefusesNegativeFigures) {
  const auto held = [] {
    return scalar("SELECT [Stoc Cantitativ] FROM [StatisticaProduse] WHERE [Cod Produs] = 'ALI00021' AND [IdDepozit] = 1 "
                  "AND [Luna] = 13")
        .toDouble();
  };
  const double before = held();
  NewWindow n("Factura storno");
  EXPECT_EQ(n.w.cmbSerie->currentText().left(3), "DMF");  // the invoices' series
  type(n.w.txtPartener, "C00002");
  enter(n.w.txtPartener);
  auto* ed = qobject_cast<multiline*>(n.w.editor());
  typeInvoiceLine(ed, 1, "ALI00021", "4");
  ASSERT_TRUE(n.w.save()) << n.said().toStdString();
  EXPECT_EQ(scalar("SELECT [EC] FROM [Cap_IESIRI] WHERE [Document] = ?", {n.w.document().number}), "10");
  EXPECT_EQ(held(), before + 4);  // the goods are back in the depot
  // The storno is not an invoice: opened as one it is refused, naming what it is.
  outside::FakeMessages messages;
  DocumentWindow w(*findKind("Factura"), company(), kWorkDate);
  EXPECT_FALSE(w.open(n.w.document().number));
  EXPECT_EQ(messages.last().prompt, QStringLiteral("Documentul %1 este factură storno (retur) (EC 10), nu Factura: "
                                                   "deschideți-l din meniul lui.")
                                        .arg(n.w.document().number));

  // An ordinary invoice with a negative price is refused; the storno is the way back.
  EXPECT_EQ(negativePriceRefusal("Factura", "C00002", n.w.document().series, "ALI00021", -26.41),
            "Linia 1 (ALI00021) are prețul negativ: o marfă primită înapoi se trece pe o „Factura storno”.");
}

TEST(NewDocuments, DeliveryNoteAndImportTypedSavedReopened) {
  stock("ALI00044", 300);
  {  // A delivery note: its lines take the product's VAT rate, which its editor does not show.
    const QString expected = afterHighest("DMA");
    NewWindow n("Aviz de insotire");
    EXPECT_EQ(n.w.cmbSerie->currentText().left(3), "DMA");
    type(n.w.txtPartener, "C00003");
    enter(n.w.txtPartener);
    auto* ed = qobject_cast<multilineA*>(n.w.editor());
    for (const auto& [line, code, quantity] : {std::tuple{1, "ALI00044", "2,5"}, std::tuple{2, "PAP00080", "4"}}) {
      lines::Aviz* l = ed->LinieDoc(line);
      type(l->txt[0], code);
      enter(l->txt[0]);
      type(l->txt[2], quantity);
      for (int f = 2; f < l->txt.size(); ++f) enter(l->txt[f]);
    }
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    const QString number = n.w.document().number;
    EXPECT_EQ(number, expected);  // after the demo's highest
    EXPECT_EQ(scalar("SELECT [TVA] FROM [Linii_IESIRI] WHERE [Document] = ? AND [Crt] = 2", {number}).toDouble(), 21);
    OpenWindow o("Aviz de insotire", number);
    auto* back = qobject_cast<multilineA*>(o.w.editor());
    for (int line = 1; line <= 2; ++line)
      for (int f = 0; f < 4; ++f)
        EXPECT_EQ(back->LinieDoc(line)->txt[f]->Text(), ed->LinieDoc(line)->txt[f]->Text()) << line << " " << f;
  }
  {  // An import: the number typed, a supplier, one line in lei; the currency's rate of the day from the
     // rate table, a rate typed over it kept.
    const auto tableRate = [](const char* currency, const QDate& day) {
      return QString::number(scalar(QStringLiteral("SELECT [%1] FROM [Curs Valutar] WHERE [Data] = ?").arg(currency),
                                    {QDateTime(day, QTime(0, 0))})
                                 .toDouble(),
                             'f', 4);
    };
    const QDate today = kWorkDate.date();
    NewWindow n("Factura import");
    EXPECT_EQ(n.w.txtValuta->text(), "EUR");  // the rate table's first currency
    EXPECT_EQ(n.w.txtCurs->text(), tableRate("EUR", today));
    EXPECT_NE(n.w.txtCurs->text(), "1.0000");
    type(n.w.txtValuta, "USD");
    enter(n.w.txtValuta);
    EXPECT_EQ(n.w.txtCurs->text(), tableRate("USD", today));
    const QDate june(today.year(), 6, 15), noRate(today.year(), 6, 16);  // days of the demo's rate table
    n.w.dtData->setDate(june);
    EXPECT_EQ(n.w.txtCurs->text(), tableRate("USD", june));
    // A day the table holds no rate for: said, the field left for the user.
    company()->Execute("UPDATE [Curs Valutar] SET [USD] = NULL WHERE [Data] = ?", {QDateTime(noRate, QTime(0, 0))});
    n.w.dtData->setDate(noRate);
    EXPECT_EQ(n.said(), QStringLiteral("Tabelul de cursuri nu are cursul USD din %1: scrieți cursul în câmpul „Curs”.")
                            .arg(noRate.toString("dd/MM/yyyy")));
    n.w.dtData->setDate(today);
    type(n.w.txtCurs, "4,6512");  // typed over the table's, with a decimal comma
    emit n.w.txtValuta->editingFinished();  // the currency unchanged: the typed rate stays
    EXPECT_EQ(n.w.txtCurs->text(), "4,6512");
    n.w.txtNumar->setText("IMP 2026/7");
    type(n.w.txtPartener, "F00003");
    enter(n.w.txtPartener);
    EXPECT_EQ(n.w.txtDenumire->text(), "INTER SUPPLY GMBH");
    auto* ed = qobject_cast<multiline*>(n.w.editor());
    typeInvoiceLine(ed, 1, "ALI00044", "100");
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    EXPECT_EQ(scalar("SELECT [Tip Valuta] FROM [CapDocIntE] WHERE [Document] = 'IMP 2026/7'"), "USD");
    EXPECT_EQ(scalar("SELECT [Curs Valutar] FROM [CapDocIntE] WHERE [Document] = 'IMP 2026/7'").toDouble(), 4.6512);
    OpenWindow o("Factura import", "IMP 2026/7");
    auto* back = qobject_cast<multiline*>(o.w.editor());
    for (int f = 0; f <= 6; ++f) EXPECT_EQ(back->LinieDoc(1)->txt[f]->Text(), ed->LinieDoc(1)->txt[f]->Text()) << f;
    EXPECT_EQ(o.w.txtCurs->text(), "4.6512");  // a saved document keeps its rate
  }
}

TEST(NewDocuments, ATypedLineValueReopensAsTyped) {
  stock("ALI00013", 83);
  NewWindow n("Factura");
  Factura* l = firstLineOf(n, "ALI00013");
  type(l->txt[2], "12");
  enter(l->txt[2]);
  enter(l->txt[3]);
  enter(l->txt[4]);
  type(l->txt[5], "1000");  // the value typed: the price rounds up, the discount takes the difference
  enter(l->txt[5]);
  enter(l->txt[6]);
  EXPECT_EQ(l->txt[5]->Text(), "1.000,00");
  ASSERT_TRUE(n.w.save()) << n.said().toStdString();
  const QString number = n.w.document().number;
  const auto header = [&] {
    return scalar("SELECT [Valoare Neta] FROM [Cap_IESIRI] WHERE [Document] = ?", {number}) + " / " +
           scalar("SELECT [Valoare TVA] FROM [Cap_IESIRI] WHERE [Document] = ?", {number});
  };
  EXPECT_EQ(header(), "1000 / 110");
  OpenWindow o("Factura", number);
  auto* back = qobject_cast<multiline*>(o.w.editor());
  EXPECT_EQ(back->LinieDoc(1)->txt[5]->Text(), "1.000,00");
  ASSERT_TRUE(o.w.save());  // unchanged: the header stays as it was
  EXPECT_EQ(header(), "1000 / 110");
}

// Texts a user may paste: quotes of both kinds, a text far too long, a NUL. Each is either refused
// naming its field, or stored as typed and shown back alike; never cut, never a server's own text.
TEST(NewDocuments, HostileTextsAreRefusedNamingTheFieldOrKeptAsTyped) {
  const QString longText(10000, QChar(u'ș'));
  const auto withNul = [](const char* a, const char* b) { return QString::fromUtf8(a) + QChar(0) + QString::fromUtf8(b); };
  struct Case {
    const char* kind;
    QLineEdit* DocumentWindow::*field;
    QString value;
    QString refusal;  // empty: saved as typed
  };
  const QList<Case> cases = {
      {"Nota de receptie", &DocumentWindow::txtNumar, "NIR 'H' \"1\"", ""},
      {"Nota de receptie", &DocumentWindow::txtNumar, longText, "Câmpul „Număr” are 10000 caractere; încap cel mult 20."},
      {"Nota de receptie", &DocumentWindow::txtNumar, withNul("NIR", "H2"),
       "Câmpul „Număr” conține caracterul NUL; scrieți textul fără el."},
      {"Nota de receptie", &DocumentWindow::txtPartener, "F0'0\"1", "Câmpul „Partener”: furnizorul „F0'0\"1” nu există. Se adaugă din „Setari” → „Parteneri” → „Furnizori”."},
      {"Nota de receptie", &DocumentWindow::txtPartener, longText, "Câmpul „Partener” are 10000 caractere; încap cel mult 12."},
      {"Nota de receptie", &DocumentWindow::txtPartener, withNul("F0000", "1"),
       "Câmpul „Partener” conține caracterul NUL; scrieți textul fără el."},
      {"Nota contabila", &DocumentWindow::txtExplicatie, "Plata 'avans' \"martie\" — ș", ""},
      {"Nota contabila", &DocumentWindow::txtExplicatie, longText,
       "Câmpul „Explicație” are 10000 caractere; încap cel mult 100."},
      {"Nota contabila", &DocumentWindow::txtExplicatie, withNul("Plata", "avans"),
       "Câmpul „Explicație” conține caracterul NUL; scrieți textul fără el."},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1: %2").arg(c.kind, c.value.left(30)).toStdString());
    NewWindow w(c.kind);
    if (QString(c.kind) == "Nota de receptie") {
      typeReceipt(w, QStringLiteral("NIR H-%1").arg(++n), "2");
    } else {
      typeNoteLines(qobject_cast<multilineConta*>(w.w.editor()), "100");
    }
    QLineEdit* field = w.w.*c.field;
    field->setText(c.value);
    EXPECT_EQ(field->text(), c.value);  // the field holds the whole text: nothing cut on the way in
    if (!c.refusal.isEmpty()) {
      EXPECT_FALSE(w.w.save());
      EXPECT_EQ(w.said(), c.refusal);
      continue;
    }
    ASSERT_TRUE(w.w.save()) << w.said().toStdString();
    OpenWindow o(c.kind, w.w.document().number);
    EXPECT_EQ((o.w.*c.field)->text(), c.value);
  }
}

TEST(NewDocuments, AStornoDeliveryNoteTakesGoodsBack) {
  const auto held = [] {
    return scalar("SELECT [Stoc Cantitativ] FROM [StatisticaProduse] WHERE [Cod Produs] = 'ALI00044' AND [IdDepozit] = 1 "
                  "AND [Luna] = 13")
        .toDouble();
  };
  const double before = held();
  NewWindow n("Aviz storno");
  EXPECT_EQ(n.w.cmbSerie->currentText().left(3), "DMA");  // the delivery notes' series
  type(n.w.txtPartener, "C00003");
  enter(n.w.txtPartener);
  auto* ed = qobject_cast<multilineA*>(n.w.editor());
  lines::Aviz* l = ed->LinieDoc(1);
  type(l->txt[0], "ALI00044");
  enter(l->txt[0]);
  type(l->txt[2], "3,5");
  for (int f = 2; f < l->txt.size(); ++f) enter(l->txt[f]);
  ASSERT_TRUE(n.w.save()) << n.said().toStdString();
  const QString number = n.w.document().number;
  EXPECT_EQ(scalar("SELECT [EC] FROM [Cap_IESIRI] WHERE [Document] = ?", {number}), "6");
  EXPECT_EQ(held(), before + 3.5);  // the goods are back in the depot
  {  // Reopened from its own menu entry it shows its line; as a delivery note it is refused, named.
    OpenWindow o("Aviz storno", number);
    ASSERT_EQ(o.w.document().lines.size(), 1);
    EXPECT_EQ(o.w.document().lines[0].quantity, 3.5);
    outside::FakeMessages messages;
    DocumentWindow w(*findKind("Aviz de insotire"), company(), kWorkDate);
    EXPECT_FALSE(w.open(number));
    EXPECT_EQ(messages.last().prompt,
              QStringLiteral("Documentul %1 este retur aviz (EC 6), nu Aviz de insotire: deschideți-l din meniul lui.")
                  .arg(number));
  }
  // A delivery note with a negative price is refused; its storno is the way back.
  EXPECT_EQ(negativePriceRefusal("Aviz de insotire", "C00003", n.w.document().series, "ALI00044", -10),
            "Linia 1 (ALI00044) are prețul negativ: o marfă primită înapoi se trece pe un „Aviz storno”.");
}

// An invoice typed in the window falls due after its partner's payment term unless the user types another day,
// and counts to the partner's agent; the open items, the overdue list's source, then see it due on that day, as
// they see the demo's invoices. A supplier's invoice the same, through the store as any writer saves it.
TEST(NewDocuments, AnInvoiceFallsDueAfterItsPartnersTermAndCountsToItsAgent) {
  stock("ALI00013", 500);
  const QDate today = kWorkDate.date();
  const QString agent = scalar("SELECT MIN([Agent]) FROM [Agenti]");
  const QString agentName = scalar("SELECT [Denumire Agent] FROM [Agenti] WHERE [Agent] = ?", {agent.toInt()});
  const struct {
    const char* what;
    int term;      // the client's payment term, days
    bool withAgent;
    const char* typed;  // a due day typed over the one proposed ("" : the one proposed)
    QDate due;
  } cases[] = {{"45 days", 45, true, "", today.addDays(45)},
               {"paid on the day", 0, false, "", today},
               {"typed by the user", 45, true, "+10", today.addDays(10)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    company()->Execute("UPDATE [Magazine] SET [Termen De Plata] = ?, [Agent] = ? WHERE [Magazin] = 'C00009'",
                       {c.term, c.withAgent ? QVariant(agent.toInt()) : QVariant(QMetaType(QMetaType::Int))});
    NewWindow n("Factura");
    type(n.w.txtPartener, "C00009");
    enter(n.w.txtPartener);
    EXPECT_EQ(n.w.txtScadenta->text(), forms::dateText(today.addDays(c.term)));
    if (QByteArray(c.typed) == "+10") type(n.w.txtScadenta, forms::dateText(c.due));
    typeInvoiceLine(qobject_cast<multiline*>(n.w.editor()), 1, "ALI00013", "1");
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    const QString number = n.w.document().number;
    EXPECT_EQ(scalar("SELECT [Data Platii] FROM [Cap_IESIRI] WHERE [Document] = ?", {number}).left(10), c.due.toString(Qt::ISODate));
    EXPECT_EQ(scalar("SELECT COALESCE(CONVERT(nvarchar(10), [Agent]), '') + '/' + COALESCE([Denumire Agent], '') FROM [Cap_IESIRI] "
                     "WHERE [Document] = ?",
                     {number}),
              c.withAgent ? agent + "/" + agentName : QStringLiteral("/"));
    EXPECT_EQ(scalar("SELECT datascadenta FROM dbo.SolduriTerti('C', ?, NULL, 'C00009') WHERE document = ?",
                     {QDateTime(today, QTime()), number})
                  .left(10),
              c.due.toString(Qt::ISODate));
  }
  // A due day before the invoice's own is refused, naming the field.
  NewWindow early("Factura");
  type(early.w.txtPartener, "C00009");
  enter(early.w.txtPartener);
  typeInvoiceLine(qobject_cast<multiline*>(early.w.editor()), 1, "ALI00013", "1");
  type(early.w.txtScadenta, forms::dateText(today.addDays(-1)));
  EXPECT_FALSE(early.w.save());
  EXPECT_TRUE(early.said().startsWith(QStringLiteral("Câmpul „Scadența” nu poate fi înainte de data documentului"))) << early.said().toStdString();

  // The supplier's invoice: 90 days, the supplier's agent.
  company()->Execute("UPDATE [Furnizori] SET [Termen De Plata] = 90, [Agent] = ? WHERE [Furnizor] = 'F00004'", {agent.toInt()});
  Document bought;
  bought.number = "FZ " + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
  bought.date = QDateTime(today, QTime());
  bought.partner = "F00004";
  bought.depot = 1;
  bought.lines << demo_company::line("", "ALI00013", "Ceai de tei 250g", 2, 30);
  DocumentStore(company(), *findKind("Factura furnizor")).save(bought);
  EXPECT_EQ(scalar("SELECT [Data Platii] FROM [CapDocInt] WHERE [Document] = ?", {bought.number}).left(10),
            today.addDays(90).toString(Qt::ISODate));
  EXPECT_EQ(scalar("SELECT [Agent] FROM [CapDocInt] WHERE [Document] = ?", {bought.number}), agent);
  EXPECT_EQ(scalar("SELECT datascadenta FROM dbo.SolduriTerti('F', ?, NULL, 'F00004') WHERE document = ?",
                   {QDateTime(today, QTime()), bought.number})
                .left(10),
            today.addDays(90).toString(Qt::ISODate));
}

// The client's delivery notes invoiced from their window. Two notes of the month before (or of January's first days)
// and a return on the second, at prices of their own (not the catalogue's), VAT 11 %:
//   AV1  2 x ALI00013 at 50,00 = 100,00, VAT 11,00
//   AV2  3 x ALI00019 at 10,00 =  30,00, VAT  3,30
//   RV2 -1 x ALI00019 at 10,00 = -10,00, VAT -1,10
// The window offers the three (and no other client's), the invoice takes their lines and prices: 120,00 + VAT 13,20
// (11 % of 120,00 rounded once, equal to the notes' 11,00 + 3,30 - 1,10). The notes are invoiced: offered no more,
// refused to a second invoice. The invoice moves no goods, and its note books 4111 = 418 133,20 and 4427 on both
// sides by the same 13,20 (its own VAT against the notes'): the VAT stays in the notes' month, where they booked it.
TEST(NewDocuments, TheClientsDeliveryNotesAreInvoicedFromTheirWindow) {
  const QString client = "CAVZ01", name = QStringLiteral("SC Avize Nefacturate Ţăndărei SRL");
  demo_company::clientAndStock(client, name);
  company()->Execute("DELETE FROM [RelatedF] WHERE [DocP] IN (SELECT [Document] FROM [Cap_IESIRI] WHERE [Client] = ?) "
                     "OR [DocT] IN (SELECT [Document] FROM [Cap_IESIRI] WHERE [Client] = ?)",
                     {client, client});
  company()->Execute("DELETE FROM [Linii_IESIRI] WHERE [Document] IN (SELECT [Document] FROM [Cap_IESIRI] WHERE [Client] = ?)", {client});
  company()->Execute("DELETE FROM [Cap_IESIRI] WHERE [Client] = ?", {client});
  stock("ALI00013", 500);
  stock("ALI00019", 500);
  const QDate today = kWorkDate.date();
  const QDate noteDay = today.month() > 1 ? QDate(today.year(), today.month() - 1, 10) : QDate(today.year(), 1, 1);
  // The invoice in the next month where there is one, on a day no other test of these writes documents on.
  const QDate invoiceDay = today.month() > 1 && today.day() > 2 ? QDate(today.year(), today.month(), 2) : noteDay.addDays(5);
  // Series of the test's own, so that its back-dated documents keep each series in date order.
  const auto ownSeries = [](const char* type, const char* series) {
    company()->Execute("DELETE FROM [SeriiDocumente] WHERE [Serie] = ?", {series});
    company()->Execute("INSERT INTO [SeriiDocumente] ([Descriere], [Tip], [Serie], [FirstDoc], [LastDoc]) VALUES ('Proba avize', ?, ?, 1, 999)",
                       {type, series});
    return scalar("SELECT [IdSerie] FROM [SeriiDocumente] WHERE [Serie] = ?", {series}).toInt();
  };
  const int series = ownSeries("A", "ZAVZ");
  const int invoices = ownSeries("F", "ZFAV");
  auto note = [&](const char* kind, const QDate& day, const char* code, double q, double price, const QString& corrects = {}) {
    Document d;
    d.date = QDateTime(day, QTime(9, 0));
    d.partner = client;
    d.partnerName = name;
    d.depot = 1;
    d.series = series;
    d.corrected = corrects;
    lines::LineRecord r = demo_company::line("", code, "", q, price);
    r.vat = 11;
    d.lines = {r};
    DocumentStore(company(), *findKind(kind)).save(d);
    return d.number;
  };
  const QString av1 = note("Aviz de insotire", noteDay, "ALI00013", 2, 50);
  const QString av2 = note("Aviz de insotire", noteDay, "ALI00019", 3, 10);
  const QString rv2 = note("Aviz storno", noteDay.addDays(1), "ALI00019", 1, 10, av2);
  const QString stockBefore = scalar("SELECT SUM([Stoc Cantitativ]) FROM [StatisticaProduse] WHERE [IdDepozit] = 1 AND [Luna] = 13 "
                                     "AND [Cod Produs] IN ('ALI00013', 'ALI00019')");

  NewWindow n("Factura de avize");
  n.w.cmbSerie->setCurrentIndex(n.w.cmbSerie->findData(invoices));
  n.w.dtData->setDate(invoiceDay);
  type(n.w.txtPartener, client);
  enter(n.w.txtPartener);
  EXPECT_EQ(n.w.txtAvize->text(), QStringList({av1, av2, rv2}).join(", "));
  EXPECT_EQ(QApplication::focusWidget(), n.w.txtAvize);
  EXPECT_EQ(n.w.lblTotal->text(), "Valoare netă: 120,00    TVA: 13,20    Total: 133,20");
  ASSERT_TRUE(n.w.save()) << n.said().toStdString();
  const QString invoice = n.w.document().number;
  EXPECT_EQ(scalar("SELECT CONVERT(nvarchar(10), [EC]) + ' ' + CONVERT(nvarchar(20), [Valoare Neta]) + ' ' + "
                   "CONVERT(nvarchar(20), [Valoare TVA]) FROM [Cap_IESIRI] WHERE [Document] = ?",
                   {invoice}),
            "11 120.0000 13.2000");
  EXPECT_EQ(testing_db::rows(company(), "SELECT [Cod Produs], [Cantitatea], [Pret] FROM [Linii_IESIRI] WHERE [Document] = ? ORDER BY [Crt]",
                             {invoice}, {.rowSeparator = QStringLiteral("\n")}),
            "ALI00013 2.00 50.00\nALI00019 3.00 10.00\nALI00019 -1.00 10.00");
  EXPECT_EQ(testing_db::rows(company(), "SELECT [DocP] FROM [RelatedF] WHERE [DocT] = ? ORDER BY [IdRelatie]", {invoice},
                             {.rowSeparator = QStringLiteral(" ")}),
            QStringList({av1, av2, rv2}).join(" "));
  EXPECT_EQ(scalar("SELECT SUM([Stoc Cantitativ]) FROM [StatisticaProduse] WHERE [IdDepozit] = 1 AND [Luna] = 13 "
                   "AND [Cod Produs] IN ('ALI00013', 'ALI00019')"),
            stockBefore);

  // Invoiced: offered no more, and refused to another invoice by name.
  NewWindow again("Factura de avize");
  again.w.cmbSerie->setCurrentIndex(again.w.cmbSerie->findData(invoices));
  again.w.dtData->setDate(invoiceDay);
  type(again.w.txtPartener, client);
  enter(again.w.txtPartener);
  EXPECT_EQ(again.w.txtAvize->text(), "");
  again.w.txtAvize->setText(av1);
  EXPECT_FALSE(again.w.save());
  EXPECT_EQ(again.said(), QStringLiteral("Câmpul „Avize”: avizul „%1” este facturat de documentul %2.").arg(av1, invoice));

  // The invoice's note: the client against the notes' 418, nothing on 4427.
  const QDateTime day(invoiceDay, QTime());
  company()->Execute("SELECT dbo.Vanzari(?, ?, 1, ?)", {day, day, day});
  EXPECT_EQ(testing_db::rows(company(),
                             "SELECT L.Cont, round(sum(L.Debit), 2), round(sum(L.Credit), 2) FROM zConta_CapInregistrari H "
                             "JOIN zContaLinii_I L ON L.Document = H.IdDocument WHERE H.Sursa = ? AND (L.Debit <> 0 OR L.Credit <> 0) "
                             "GROUP BY L.Cont ORDER BY L.Cont",
                             {invoice}, {.rowSeparator = QStringLiteral("\n")}),
            "4111.1 133.20 0.00\n418 0.00 133.20\n4427 13.20 13.20");
}
