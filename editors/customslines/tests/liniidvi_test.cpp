// The customs declaration's line area: the declaration's lines shown with their values in currency
// and in lei, taxes typed in lei and written into the host's collection, moving past 18 lines,
// Esc handing the collection back, view only.
#include "editors/customslines/liniidvi.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Declaration {
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  outside::ColDvi* col = new outside::ColDvi(host.get());
  LiniiDvi* ctl = nullptr;
  QList<QObject*> handedBack;

  // `lines` lines, line k: code "8471.30.00.k", quantity k, value 1000 x k, tax 10 x k.
  explicit Declaration(int lines, bool viewOnly = false) {
    for (int k = 1; k <= lines; ++k)
      col->Add(QStringLiteral("8471.30.%1").arg(k, 2, 10, QLatin1Char('0')), k, 1000.0 * k, 10.0 * k);
    ctl = qobject_cast<LiniiDvi*>(com::createObject("CustomsLines.LiniiDvi", host.get()));
    com::connectEvent(ctl, "AmTerminatDvi", host.get(),
                      [this](QVariantList& a) { handedBack << a[0].value<QObject*>(); });
    host->resize(1000, 700);
    host->show();
    QApplication::setActiveWindow(host.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
    com::invoke(ctl, "PrimesteDvi", {QVariant::fromValue(static_cast<QObject*>(col)), "EUR", 4.5});
    if (viewOnly) com::invoke(ctl, "Vizual", {});
    QApplication::processEvents();
  }
  forms::TextBox* tax(int i) { return ctl->line(i)->txt; }
  void key(int i, Qt::Key k) { QTest::keyClick(tax(i), k); }
};

}  // namespace

TEST(CustomsLines, LinesShowCurrencyAndLeiAndTakeTaxesInLei) {
  Declaration d(3);
  EXPECT_TRUE(d.ctl->line(3)->isVisible());
  EXPECT_FALSE(d.ctl->line(4)->isVisible());
  EXPECT_EQ(d.ctl->line(1)->lbl[2]->text(), "1.000,00 EUR");
  EXPECT_EQ(d.ctl->line(1)->lbl[3]->text(), "4.500,00 Lei");
  EXPECT_EQ(d.ctl->line(1)->lbl[1]->text(), "1,00");
  EXPECT_TRUE(d.tax(1)->hasFocus());
  EXPECT_EQ(d.tax(1)->Text(), "10,00");  // held in lei, shown as held

  QTest::keyClicks(d.tax(1), "1234.567a-");  // the "." as typed; a third decimal, a letter and a sign refused
  EXPECT_EQ(d.tax(1)->Text(), "1234.56");
  d.key(1, Qt::Key_Return);
  EXPECT_EQ(d.tax(1)->Text(), "1.234,56");
  EXPECT_TRUE(d.tax(2)->hasFocus());
  EXPECT_EQ(d.col->Item(1)->CuantumTaxe(), 1234.56);
  // Lines passed through keep their tax, however often they are visited.
  for (int i = 0; i < 3; ++i) {
    d.key(2, Qt::Key_Down);
    d.key(3, Qt::Key_Up);
  }
  EXPECT_EQ(d.col->Item(2)->CuantumTaxe(), 20);
  EXPECT_EQ(d.col->Item(3)->CuantumTaxe(), 30);
  // A tax typed and left by the mouse is written with the next key of any line.
  d.tax(3)->setFocus();
  d.tax(3)->selectAll();
  QTest::keyClicks(d.tax(3), "7");
  d.tax(2)->setFocus();
  d.key(2, Qt::Key_Up);
  EXPECT_EQ(d.col->Item(3)->CuantumTaxe(), 7);
  // Up on the first line and Down on the last keep the focus where it is.
  d.key(1, Qt::Key_Up);
  EXPECT_TRUE(d.tax(1)->hasFocus());
  EXPECT_EQ(d.tax(1)->Text(), "1234,56");
  d.ctl->line(3)->Focus();
  d.key(3, Qt::Key_Down);
  EXPECT_TRUE(d.tax(3)->hasFocus());
  // Esc hides the frame and hands the collection back, once.
  d.key(3, Qt::Key_Escape);
  EXPECT_FALSE(d.ctl->frmDiv->isVisible());
  ASSERT_EQ(d.handedBack.size(), 1);
  EXPECT_EQ(d.handedBack[0], d.col);
  EXPECT_EQ(d.ctl->DaInapoiDvi(), d.col);
}

TEST(CustomsLines, LongDeclarationsScrollAndViewOnlyWritesNothing) {
  Declaration d(25);
  EXPECT_TRUE(d.ctl->line(18)->isVisible());
  EXPECT_FALSE(d.ctl->line(19)->isVisible());
  for (int i = 1; i < 18; ++i) d.key(i, Qt::Key_Down);
  EXPECT_TRUE(d.tax(18)->hasFocus());
  d.key(18, Qt::Key_Down);  // the window moves: line 18 shows the 19th customs line
  EXPECT_EQ(d.ctl->line(18)->CodVAmal(), "8471.30.19");
  EXPECT_EQ(d.ctl->line(18)->lbl[3]->text(), "85.500,00 Lei");
  EXPECT_EQ(d.tax(18)->Text(), "190,00");
  d.tax(18)->selectAll();
  QTest::keyClicks(d.tax(18), "5");
  d.key(18, Qt::Key_Up);
  EXPECT_EQ(d.col->Item(19)->CuantumTaxe(), 5);
  EXPECT_EQ(d.col->Item(18)->CuantumTaxe(), 180);
  d.ctl->line(1)->Focus();
  d.key(1, Qt::Key_Up);  // back to the first customs line
  EXPECT_EQ(d.ctl->line(1)->CodVAmal(), "8471.30.01");

  Declaration v(2, true);
  QTest::keyClicks(v.tax(1), "9");
  EXPECT_EQ(v.tax(1)->Text(), "10,00");
  v.key(1, Qt::Key_Down);
  v.key(2, Qt::Key_Escape);
  EXPECT_EQ(v.col->Item(1)->CuantumTaxe(), 10);
  EXPECT_EQ(v.handedBack.size(), 1);

  // An empty declaration shows no line and fails nothing.
  Declaration e(0);
  EXPECT_FALSE(e.ctl->line(1)->isVisible());
}
