// From the host's menu: a payment entered with its split made in the real allocation window, and the
// account editor opened from its own menu row; each entry object is released when its window closes.
#include "db/tool/dbtool.h"
#include "entry/accountchart/cont.h"
#include "entry/chargesplit/frmcost.h"
#include "entry/chargesplit/linie.h"
#include "host/testkit/menu.h"
#include "platform/forms/decor.h"
#include "reports/frame/testkit/e2e.h"
#include "viewers/common/testkit/testkit.h"
#include "viewers/documentprint/clsdocumentprint.h"

#include "common.h"

namespace {

template <class W>
W* opened(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<W*>(w); t && t->objectName() == name && t->isVisible()) return t;
  return nullptr;
}

host::Session demoSession() {
  host::Session s;
  s.company.societate = "Demo";
  s.company.id = aptest::idDemo();
  s.userId = 1;
  s.workingDate = QDate(aptest::year(), 12, 15);
  s.connection = aptest::app();
  return s;
}

// The host's menu on the demo, with the messages and child lists of a test: the window of its row `caption`.
struct FromMenu {
  outside::FakeMessages messages;
  entry::testkit::Children children{false};
  host::Session session = demoSession();
  host::Launcher launcher{&session};
  Api* open(const char* caption) {
    aptest::setValidation({}, {});
    return host::testkit::openFromMenu<Api>(launcher, caption);
  }
};

// Return on the field opens its list; the row `cells` is taken from it.
void chooseIn(entry::testkit::Children& children, forms::TextBox* t, const QString& cells) {
  t->setFocus();
  entry::testkit::press(t, Qt::Key_Return);
  ASSERT_TRUE(children.grid);
  emit children.grid->ApasaGrid(children.grid->list, cells);
  aptest::settle();
}

}  // namespace

TEST(SundryPaymentsEndToEnd, APaymentWithItsSplitFromTheMenu) {
  using namespace aptest;
  FromMenu m;
  Api* w = m.open("Plati Diverse");
  ASSERT_NE(w, nullptr) << m.messages.prompts().join("|").toStdString();
  QPointer<Api> alive(w);
  EXPECT_EQ(w->Caption(), "Plati Diverse");
  EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});
  QApplication::setActiveWindow(w);
  settle();

  auto choose = [&](forms::TextBox* t, const QString& cells) { chooseIn(m.children, t, cells); };
  choose(w->txtAPi[0], ";2;Casa magazin");
  w->txtAPi[2]->setText("Cooperativa „Înfrăţirea” Ţăndărei");
  w->txtAPi[4]->setText("Energie/");
  const QString op = scalar("SELECT IdOp FROM TipuriAPi WHERE DenumireOp = 'Energie electrica'").toString();
  choose(w->txtAPi[4], ";Energie electrica;605;4426;" + op);
  w->txtXApi[1]->setValoare(121);
  w->txtXApi[2]->setValoare(21);

  // Alt+C: the allocation window on 100, two lines typed and chosen there, then " Salveaza".
  entry::testkit::press(w->txtAPi[1], Qt::Key_C, Qt::AltModifier);
  frmCost* cost = opened<frmCost>("frmCost");
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(frame::testkit::clippedCaptions(cost), QStringList{});
  QApplication::setActiveWindow(cost);
  settle();
  auto centre = [&](int line, int field, const QString& code) {
    forms::TextBox* t = cost->LinieDoc(line)->txt[field];
    t->setFocus();
    t->setText(code.left(3) + "/");
    entry::testkit::press(t, Qt::Key_Return);
    ASSERT_TRUE(m.children.grid);
    emit m.children.grid->ApasaGrid(m.children.grid->list, ";" + code + ";Centru;G");
    settle();
  };
  auto amount = [&](int line, const char* value) {
    forms::TextBox* t = cost->LinieDoc(line)->txt[2];
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, value);
    entry::testkit::press(t, Qt::Key_Return);
  };
  centre(1, 0, "ADM-SED");
  centre(1, 1, "VMAG-UNI");
  amount(1, "60");
  centre(2, 0, "DESF-LOG");
  centre(2, 1, "VANG-BUC");
  amount(2, "40");
  entry::testkit::press(cost->LinieDoc(3)->txt[0], Qt::Key_Escape);
  ASSERT_TRUE(cost->frmTip->isVisible()) << m.messages.prompts().join("|").toStdString();
  QTest::mouseClick(cost->cmd[0], Qt::LeftButton);
  settle();
  ASSERT_EQ(w->LiniiCentre()->Count(), 2);

  m.messages.answer(outside::mb::No);
  const long before = count("SELECT COUNT(*) FROM CapApi");
  w->cmdApi_Click(0);
  settle();
  EXPECT_FALSE(alive);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi"), before + 1);
  const QString number = scalar("SELECT max(Document) FROM CapApi WHERE Document LIKE 'AP %'").toString();
  EXPECT_EQ(scalar("SELECT Tert FROM CapApi WHERE Document = ?", {number}).toString(), "Cooperativa „Înfrăţirea” Ţăndărei");
  EXPECT_EQ(scalar("SELECT Banca FROM CapApi WHERE Document = ?", {number}).toString(), "2");
  EXPECT_EQ(count("SELECT COUNT(*) FROM yCR WHERE Document = ?", {number}), 4);
  EXPECT_EQ(scalar("SELECT SUM(Valoare) FROM yCR WHERE Document = ? AND Tip = 0", {number}).toDouble(), 100);
  EXPECT_EQ(m.launcher.held(), 0);
}

TEST(SundryPaymentsEndToEnd, TheAccountEditorFromItsMenuRow) {
  outside::FakeMessages messages;
  host::Session session = demoSession();
  host::Launcher launcher(&session);
  Cont* w = host::testkit::openFromMenu<Cont>(launcher, "Cont Nou");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  EXPECT_EQ(w->Caption(), "Conturi");
  EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});
  EXPECT_EQ(launcher.held(), 1);
  messages.answer(outside::mb::Yes);
  w->cmdAbandon_Click();
  aptest::settle();
  EXPECT_EQ(launcher.held(), 0);
}

// An other cash receipt from the menu, "Tipareste chitanta": it is saved, and its "Chitanta" shown by the shared
// paper of the cash receipts; one by the bank has none, and nothing of it is saved.
TEST(SundryPaymentsEndToEnd, ACashReceiptIsSavedAndPrintsItsChitanta) {
  using namespace aptest;
  FromMenu m;
  Api* w = m.open("Incasari Diverse");
  ASSERT_NE(w, nullptr) << m.messages.prompts().join("|").toStdString();
  QPointer<Api> alive(w);
  ASSERT_TRUE(w->cmdTipareste->isVisible());
  w->appFolder = viewers::testkit::appDir();
  QApplication::setActiveWindow(w);
  settle();
  auto choose = [&](forms::TextBox* t, const QString& cells) { chooseIn(m.children, t, cells); };
  w->txtAPi[2]->setText("Ştefănescu Ioana");
  w->txtAPi[4]->setText("Venituri/");
  const QString op = scalar("SELECT IdOp FROM TipuriAPi WHERE DenumireOp = 'Venituri din chirii'").toString();
  choose(w->txtAPi[4], ";Venituri din chirii;708;4427;" + op);
  w->txtXApi[1]->setValoare(121);
  w->txtXApi[2]->setValoare(21);

  // by the bank: no receipt, nothing saved
  const long before = count("SELECT COUNT(*) FROM CapApi");
  w->cmbApi[0]->setListIndex(1);
  settle();
  w->cmdApi_Click(2);
  EXPECT_EQ(m.messages.last().prompt, QStringLiteral("Chitanța se tipărește numai pentru o încasare în numerar."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi"), before);

  // in cash, at the shop's desk: saved, then printed
  w->cmbApi[0]->setListIndex(0);
  settle();
  choose(w->txtAPi[0], ";2;Casa magazin");
  viewers::testkit::PdfPrinter printer;
  m.messages.answer(outside::mb::No);
  w->cmdApi_Click(2);
  settle();
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi"), before + 1) << m.messages.prompts().join("|").toStdString();
  ASSERT_NE(documentprint::clsDocumentPrint::window(), nullptr) << m.messages.prompts().join("|").toStdString();
  EXPECT_TRUE(viewers::testkit::waitLoaded(documentprint::clsDocumentPrint::window()->viewer()));
  documentprint::clsDocumentPrint::window()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
  EXPECT_EQ(m.launcher.held(), 0);
}
