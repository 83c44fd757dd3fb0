// RptStoc of the orders report through its real controls and keys, with its reads answered in memory.
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/decor.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/outside/fakemessages.h"
#include "reports/frame/testkit/harness.h"
#include "reports/orderbook/rptstoc.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real window with only its reads replaced, so the handlers, controls and key handling under
// test are the ones users get.
class TestWindow : public orderbook::RptStoc {
public:
  TestWindow() { Priza = &connection; }
  ado::Connection connection;  // never opened: the window's reads are answered below
  int readYear() override { return 2026; }
  QStringList readDepots() override { return {"1 - Central", "7 - Magazin"}; }
  // Every statement gets the same answer, a header with no rows. That is enough for the currency
  // list, whose row 3 becomes USD.
  ado::RecordsetPtr openRecordset(const frame::Statement&) override {
    return frame::testkit::rows({{"Data", "Validat", "EUR", "USD"}});
  }
};

struct Opened {
  explicit Opened(const QString& kind) {
    w = new TestWindow;
    w->Incarca(kind, QDate(2026, 3, 15), QString());
    // Qt gives keyboard focus only within the active window, so without this and the wait below
    // the focus checks could fail at random.
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
  }
  // The QPointer turns null if the window has already been deleted, and deleting null does
  // nothing.
  ~Opened() { delete w.data(); }
  template <class T>
  T* at(const QString& name) {
    return w->as<T>(name);
  }
  QString focus() { return w->controls().focused(); }
  // Built before the constructor body opens the window and destroyed after the destructor body
  // deletes it, so it is there for the window's whole life.
  outside::FakeMessages messages;
  QPointer<TestWindow> w;
};

}  // namespace

TEST(OrderBookRptStoc, OpensAtTheDesignGeometryWithTheKindsCaptions) {
  Opened o("Achizitii");
  EXPECT_EQ(o.w->Caption(), "Raport Comenzi Furnizori");
  EXPECT_TRUE(o.w->isMaximized());
  EXPECT_EQ(o.at<forms::Frame>("frmClient")->Caption(), "Filtrare Furnizori");
  EXPECT_EQ(o.at<forms::Label>("lblCatClient")->Caption(), "Categorie Furnizor");
  auto* partner = o.at<forms::TextBox>("txtCodClient");
  EXPECT_EQ(partner->Left(), 1755);
  EXPECT_EQ(partner->Top(), 2535);
  EXPECT_EQ(partner->Width(), 3345);
  EXPECT_EQ(partner->MaxLength(), 30);
  EXPECT_EQ(partner->parentWidget()->objectName(), "frmClient");
  auto* rate = o.at<forms::ComboBox>("cmbCurs");
  EXPECT_EQ(rate->parentWidget()->objectName(), "Frame1");
  EXPECT_EQ(rate->Top(), 2760);
  EXPECT_EQ(o.at<forms::DatePicker>("LaDataL")->Value(), QDate(2026, 3, 15));
  EXPECT_EQ(o.at<forms::DatePicker>("DeLaDataL")->Value(), QDate(2026, 3, 1));
  EXPECT_EQ(o.at<forms::ComboBox>("CmbValuta")->List(3), "USD");
  EXPECT_EQ(o.at<forms::ComboBox>("cmbTipRaport")->List(11), "Zi Livrare");
  EXPECT_FALSE(o.at<forms::Frame>("fraGrid")->isVisible());
  EXPECT_EQ(o.focus(), "cmbTipRaport");
}

TEST(OrderBookRptStoc, KeysAndCombosThroughTheRealControls) {
  Opened o("Vanzari");
  // The key goes straight to the named control, whether or not it has the focus, so the pickers
  // can be tried without walking the chain to them.
  QTest::keyClick(o.at<forms::DatePicker>("Ladata"), Qt::Key_Tab);
  EXPECT_EQ(o.focus(), "DeLaDataL");
  QTest::keyClick(o.at<forms::DatePicker>("LaDataL"), Qt::Key_Return);
  EXPECT_EQ(o.focus(), "txtProducator");
  EXPECT_EQ(o.at<forms::TextBox>("txtProducator")->BackColor(), 0x00404040u);

  auto* depots = o.at<forms::ListBox>("cmbDepozit");
  depots->SetFocus();
  // Down only moves the current row, from 0 to 1. The tick is separate and comes from Space.
  QTest::keyClick(depots, Qt::Key_Down);
  EXPECT_EQ(depots->ListIndex(), 1);
  QTest::keyClick(depots, Qt::Key_Space);  // the list's own tick
  EXPECT_TRUE(depots->Selected(1));

  auto* currency = o.at<forms::ComboBox>("CmbValuta");
  auto* rate = o.at<forms::ComboBox>("cmbCurs");
  currency->setListIndex(1);  // "Moneda Document"
  EXPECT_EQ(rate->ListCount(), 0);
  EXPECT_TRUE(o.w->controls().locked("cmbCurs"));
  // The currency is still on row 1 here, so Delete has both a row to reset and a locked, empty
  // rate list to restore.
  currency->SetFocus();
  QTest::keyClick(currency, Qt::Key_Delete);
  EXPECT_EQ(currency->ListIndex(), 0);
  EXPECT_EQ(rate->ListCount(), 2);
  EXPECT_FALSE(o.w->controls().locked("cmbCurs"));
  QTest::keyClick(currency, Qt::Key_Tab);
  EXPECT_EQ(o.focus(), "cmbCurs");
  QTest::keyClick(rate, Qt::Key_Return);
  EXPECT_EQ(o.focus(), "Raport");
  QTest::keyClick(o.at<forms::CommandButton>("Raport"), Qt::Key_Up);
  EXPECT_EQ(o.focus(), "cmbCurs");
}
