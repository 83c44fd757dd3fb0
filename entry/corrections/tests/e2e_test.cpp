// From the host's menu: a client credit entered with the real lists, allocated in the real allocation list,
// agreeing afterwards with the partner's open documents; the entry object is released when the window closes.
#include "entry/corrections/tests/fixture.h"
#include "host/testkit/menu.h"
#include "platform/forms/flexgrid.h"
#include "reports/frame/testkit/e2e.h"
#include "shared/lookuppanel/dbgrids.h"
#include "shared/lookuppanel/frmgrid.h"

using namespace cortest;

namespace {

// The open list window, active, after `typed` and Enter in a lookup field.
frmGRid* listFor(forms::TextBox* field, const QString& typed) {
  field->setFocus();
  field->selectAll();
  field->insert(typed);
  entry::testkit::press(field, Qt::Key_Return);
  settle();
  frmGRid* g = dbGRidS::window();
  if (g) QApplication::setActiveWindow(g);
  settle();
  return g;
}

}  // namespace

TEST(CorEndToEnd, AClientCreditAllocatedFromTheMenu) {
  fixture();
  outside::FakeMessages messages;
  host::Session session;
  session.company.societate = "Demo";
  session.company.id = idDemo();
  session.userId = 1;
  session.workingDate = QDate(year(), 12, 15);
  session.connection = app();
  host::Launcher launcher(&session);
  Cor* w = host::testkit::openFromMenu<Cor>(launcher, "Corectii Solduri Clienti");
  ASSERT_NE(w, nullptr) << messages.prompts().join("|").toStdString();
  QPointer<Cor> alive(w);
  EXPECT_EQ(w->Caption(), "Corectii Clienti");
  QApplication::setActiveWindow(w);
  settle();
  // Every caption whole and clear of the fields beside it, the rate shown too.
  w->cmbC->setText("EUR");
  settle();
  EXPECT_EQ(frame::testkit::clippedCaptions(w), QStringList{});
  EXPECT_EQ(frame::testkit::labelsCut(w), "");
  for (forms::OptionButton* o : w->optC) EXPECT_GE(o->width(), o->sizeHint().width()) << o->text().toStdString();
  w->cmbC->setText("RON");
  settle();

  frmGRid* list = listFor(w->txtC[0], "Discount/");
  ASSERT_NE(list, nullptr);
  list->ChooseRow();
  settle();
  EXPECT_EQ(w->txtC[0]->Text(), "Discount ulterior");
  list = listFor(w->txtC[1], "/Țesătoria/");
  ASSERT_NE(list, nullptr);
  list->ChooseRow();
  settle();
  EXPECT_EQ(w->txtC[1]->Text(), kClientName);
  w->txtXC[1]->setValoare(100);
  w->optC[0]->setValue(true);

  // "Salveaza": the allocation list gives the 100.00 to the oldest open invoice; its own "Salveaza" stores it.
  w->cmdC_Click(0);
  settle();
  frmGRid* alloc = dbGRidS::window();
  ASSERT_NE(alloc, nullptr) << messages.prompts().join("|").toStdString();
  QApplication::setActiveWindow(alloc);
  settle();
  EXPECT_EQ(alloc->Grid->TextMatrix(1, 2), "F 119");
  EXPECT_EQ(alloc->Grid->TextMatrix(1, 7), "100,00");
  EXPECT_EQ(alloc->Grid->TextMatrix(2, 2), "F 300");
  EXPECT_EQ(alloc->Grid->TextMatrix(2, 6), "250,00");
  EXPECT_EQ(alloc->Grid->TextMatrix(2, 7), "0,00");
  messages.answer(outside::mb::No);
  alloc->cmdNou->click();
  settle();

  const QString number = newest();
  EXPECT_EQ(rows("SELECT [Cod Tert], Valoare, EC FROM LiniiCorectii WHERE Document = ?", {number}), kClient + " 100.00 201");
  EXPECT_EQ(rows("SELECT NrDocumentIncasat, Suma FROM IncasariDefalcate WHERE NrDocumentIncasare = ?", {number}), "F 119 100.00");
  // The partner's open documents as the partner reports read them.
  EXPECT_EQ(rows("SELECT Document, Rest FROM SolduriTerti('C', ?, NULL, ?) WHERE Rest <> 0 ORDER BY Document",
                 {at(12, 31), kClient}),
            "EXP 7 1000.00 | F 119 19.00 | F 300 250.00");
  EXPECT_EQ(rows("SELECT Rest FROM SolduriTerti('C', ?, NULL, ?) WHERE Document = ?", {at(12, 31), kClient, number}), "0.00")
      << "the correction itself is settled whole";
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Lockup").toInt(), 0);
  EXPECT_FALSE(alive) << "No to another document closes the window";
  EXPECT_EQ(launcher.held(), 0);
}
