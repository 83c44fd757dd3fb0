// New documents typed by keys as the "Documente" menu opens them, on the demo company: two lines typed
// (codes found by lookup), saved, reopened and shown alike; the faults a typist meets, one case each.
// Quantities are typed with a decimal point ("2.5").
#include "editors/countlines/multilineinv.h"
#include "editors/dispatchlines/multilinea.h"
#include "editors/entrylines/multilineconta.h"
#include "editors/invoicelines/multiline.h"
#include "editors/orderlines/multilineco.h"
#include "editors/receiptlines/multilinenir.h"
#include "host/documents/documentwindow.h"
#include "host/documents/tests/democompany.h"
#include "platform/outside/fakemessages.h"

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace documents;
using demo_company::company;

namespace {

const QDateTime kWorkDate(QDate::currentDate(), QTime(8, 0));

QString scalar(const QString& sql, const QVariantList& params = {}) {
  ado::RecordsetPtr rs = company()->Execute(sql, params);
  return rs->EOF_() ? QString() : rs->fields()[0].toString();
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
  explicit NewWindow(const char* kind) : w(*findKind(kind), company(), kWorkDate) {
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

}  // namespace

TEST(NewDocuments, InvoiceOnTheDemoSeriesTypedSavedReopened) {
  stock("ALI00013", 83);
  stock("ALI00019", 110);
  NewWindow n("Factura");
  // The demo's series keep no current number: the next is after the highest, written as theirs.
  EXPECT_TRUE(scalar("SELECT [CurrentDoc] FROM [SeriiDocumente] WHERE [Serie] = 'DMF'").isEmpty());
  EXPECT_EQ(n.w.cmbSerie->currentText().left(3), "DMF");
  type(n.w.txtPartener, "C00009");
  enter(n.w.txtPartener);
  EXPECT_EQ(n.w.txtDenumire->text(), "SC DACIA SERV SA");
  auto* ed = qobject_cast<multiline*>(n.w.editor());
  ASSERT_TRUE(ed);
  typeInvoiceLine(ed, 1, "ALI00013", "2.5");
  typeInvoiceLine(ed, 2, "ALI00019", "3");
  EXPECT_EQ(ed->LinieDoc(1)->txt[1]->Text(), "Ceai de tei 250g");
  EXPECT_EQ(ed->LinieDoc(1)->txt[2]->Text(), "2.50");
  // 2.5 x 45.80 + 3 x 65.46 = 310.88; VAT 9 % of it, rounded once: 27.98.
  EXPECT_EQ(n.w.lblTotal->text(), "Valoare netă: 310,88    TVA: 27,98    Total: 338,86");
  ASSERT_TRUE(n.w.save()) << n.said().toStdString();
  const QString number = n.w.document().number;
  EXPECT_EQ(number, "DMF 78");
  EXPECT_EQ(scalar("SELECT [CurrentDoc] FROM [SeriiDocumente] WHERE [Serie] = 'DMF'"), "78");
  EXPECT_EQ(scalar("SELECT [Valoare TVA] FROM [Cap_IESIRI] WHERE [Document] = ?", {number}).toDouble(), 27.98);

  OpenWindow o("Factura", number);
  auto* back = qobject_cast<multiline*>(o.w.editor());
  for (int line = 1; line <= 2; ++line)
    for (int f = 0; f <= 6; ++f)
      EXPECT_EQ(back->LinieDoc(line)->txt[f]->Text(), ed->LinieDoc(line)->txt[f]->Text()) << line << " " << f;
  EXPECT_EQ(o.w.lblTotal->text(), n.w.lblTotal->text());  // a reopened document shows its total
  EXPECT_EQ(o.w.txtDenumire->text(), "SC DACIA SERV SA");
}

TEST(NewDocuments, DeliveryNoteAndImportTypedSavedReopened) {
  stock("ALI00044", 300);
  {  // A delivery note: its lines take the product's VAT rate, which its editor does not show.
    NewWindow n("Aviz de insotire");
    EXPECT_EQ(n.w.cmbSerie->currentText().left(3), "DMA");
    type(n.w.txtPartener, "C00003");
    enter(n.w.txtPartener);
    auto* ed = qobject_cast<multilineA*>(n.w.editor());
    for (const auto& [line, code, quantity] : {std::tuple{1, "ALI00044", "2.5"}, std::tuple{2, "PAP00080", "4"}}) {
      lines::Aviz* l = ed->LinieDoc(line);
      type(l->txt[0], code);
      enter(l->txt[0]);
      type(l->txt[2], quantity);
      for (int f = 2; f < l->txt.size(); ++f) enter(l->txt[f]);
    }
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    EXPECT_EQ(n.w.document().number, "DMA 24");  // after the demo's DMA 23
    const QString number = n.w.document().number;
    EXPECT_EQ(scalar("SELECT [TVA] FROM [Linii_IESIRI] WHERE [Document] = ? AND [Crt] = 2", {number}).toDouble(), 19);
    OpenWindow o("Aviz de insotire", number);
    auto* back = qobject_cast<multilineA*>(o.w.editor());
    for (int line = 1; line <= 2; ++line)
      for (int f = 0; f < 4; ++f)
        EXPECT_EQ(back->LinieDoc(line)->txt[f]->Text(), ed->LinieDoc(line)->txt[f]->Text()) << line << " " << f;
  }
  {  // An import: the number typed, a supplier, one line in lei.
    NewWindow n("Factura import");
    n.w.txtNumar->setText("IMP 2026/7");
    type(n.w.txtPartener, "F00003");
    enter(n.w.txtPartener);
    EXPECT_EQ(n.w.txtDenumire->text(), "INTER SUPPLY GMBH");
    auto* ed = qobject_cast<multiline*>(n.w.editor());
    typeInvoiceLine(ed, 1, "ALI00044", "100");
    ASSERT_TRUE(n.w.save()) << n.said().toStdString();
    OpenWindow o("Factura import", "IMP 2026/7");
    auto* back = qobject_cast<multiline*>(o.w.editor());
    for (int f = 0; f <= 6; ++f) EXPECT_EQ(back->LinieDoc(1)->txt[f]->Text(), ed->LinieDoc(1)->txt[f]->Text()) << f;
  }
}
