/*
 * Tests the message box, its double, the two row collections, the numeric label and the production
 * viewers, largely through ProgIDs and late-bound calls as the windows use them. A real box blocks
 * its caller, so those tests queue a timer beforehand that finds the box and clicks a button from
 * inside its event loop. Other checks read the label's colour from a grabbed picture and the PDF
 * from the disk.
 */
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/customsrows.h"
#include "platform/outside/fakemessages.h"
#include "platform/outside/messageservice.h"
#include "platform/outside/numbercaption.h"
#include "platform/outside/productionprint.h"
#include "platform/ado/ado.h"
#include "platform/outside/splitrows.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QImage>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives the number of the com::Error that `fn` throws, or 0 when it returns normally. An exception
// of another type passes through and fails the test.
long errorNumber(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const com::Error& e) {
    return e.Number;
  }
  return 0;
}

// Presses the button captioned `caption` of the message box once it is open, noting what it shows.
struct BoxPresser {
  // Written without the "&" of the shortcut: "Da" matches the button "&Da". The captions noted in
  // `buttons` keep the mark.
  QString caption;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  // Must be called before the call that opens the box, since that call blocks. The timer holds
  // `this`, so the presser has to live until the box has been answered.
  void arm() {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The box is not open yet, so it looks again at the next turn of the event loop.
      if (!box) return arm();
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      for (QAbstractButton* b : box->buttons()) {
        buttons << b->text();
        // text() returns a copy, so removing the "&" leaves the button as it is. The click only
        // ends the box's loop; the box lives until this function returns, so the captions after
        // the pressed one are still noted.
        if (b->text().remove('&') == caption) b->click();
      }
    });
  }
};

TEST(MessageService, IsARealModalBoxCreatedByProgIdAnsweringWithTheButtonPressed) {
  // One row holds the codes passed, the button to press, and the answer, icon and captions
  // expected. In the last row 48 selects the warning icon, 4 gives Da and Nu, and pressing Nu
  // returns 7.
  struct Case {
    int icon, buttons;
    const char* press;
    int answer;
    QMessageBox::Icon shown;
    QStringList captions;
  } cases[] = {
      {16, 0, "OK", 1, QMessageBox::Critical, {"OK"}},
      {64, 0, "OK", 1, QMessageBox::Information, {"OK"}},
      {32, 4, "Da", 6, QMessageBox::Question, {"&Da", "&Nu"}},
      {48, 4, "Nu", 7, QMessageBox::Warning, {"&Da", "&Nu"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QObject> ms(com::createObject(com::kMessageServiceProgId));
    // The cast proves that the ProgID gives the service class itself and not just some QObject.
    ASSERT_TRUE(qobject_cast<outside::MessageService*>(ms.get()));
    BoxPresser p;
    p.caption = c.press;
    p.arm();
    // Blocks until the presser has clicked. The prompt goes in with "\r\n", and the box is
    // expected to hold a plain "\n".
    const int answer = com::invoke(ms.get(), "Mesaj", {"Prima linie\r\nA doua", c.icon, c.buttons, "ATENTIE!", 0, 0}).toInt();
    EXPECT_EQ(answer, c.answer) << c.press;
    EXPECT_EQ(p.title, "ATENTIE!");
    EXPECT_EQ(p.text, "Prima linie\nA doua");
    EXPECT_EQ(p.icon, c.shown);
    EXPECT_EQ(p.buttons, c.captions);
  }
}

// The box shows above a window that stays on top of the others (it would be hidden under it), and the
// keyboard goes back to the window and the field the user was in when it closes.
TEST(MessageService, TheBoxShowsAboveAWindowOnTopAndGivesTheKeyboardBack) {
  // A second, ordinary window is open as well, so the focus could also end up in the wrong one.
  QWidget main;
  main.show();
  QWidget pad(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  auto* field = new QLineEdit(&pad);
  auto* other = new QLineEdit(&pad);
  pad.show();
  QApplication::setActiveWindow(&pad);
  // Activation arrives as an event. Without the wait, Mesaj might find no active window to note
  // and would have nothing to give the focus back to.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pad));
  field->setFocus();
  bool onTop = false;
  QTimer::singleShot(0, [&] {
    std::function<void()> press = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return QTimer::singleShot(10, press);
      // Read while the box is open, because it is a local object of Mesaj and gone once that
      // returns.
      onTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
      // Moves the focus inside the pad away from `field`. The last check can then pass only if
      // Mesaj itself restores the field it noted, not if the pad merely kept its own focus.
      other->setFocus();  // the box itself takes the keyboard meanwhile
      box->buttons().first()->click();
    };
    press();
  });
  outside::MessageService ms;
  // X and Y are left at 0, so the box is not moved. The answer is ignored, which is why it does
  // not matter which button was clicked.
  ms.Mesaj("Salvati modificarile?", 32, 3, "Bloc Notes");
  EXPECT_TRUE(onTop);
  // The pad active again once the box has gone, waited for (bounded: the check names what is active).
  static_cast<void>(QTest::qWaitFor([&] { return QApplication::activeWindow() == &pad; }, 5000));
  EXPECT_EQ(QApplication::activeWindow(), &pad);
  EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST(MessageService, TheDoubleRecordsEveryCallAndAnswersFromItsQueue) {
  // Has to exist before the service is created: the ProgID decides at creation whether the caller
  // gets the double or the real box.
  outside::FakeMessages messages;
  messages.answer(outside::mb::No);
  auto ms = std::unique_ptr<outside::MessageService>(
      com::createObject<outside::MessageService>(com::kMessageServiceProgId));
  // Uses up the one queued answer, 7 for No.
  EXPECT_EQ(ms->Mesaj("Doriti anularea operatie curente ?", 32, 4, "Atentie!"), 7);
  EXPECT_EQ(ms->Mesaj("Stergeti?", 32, 4, "Atentie!"), 6);  // empty queue: the default button
  // Late-bound and in lower case: the method is found whatever the case of its name. Button code 0
  // with an empty queue answers 1.
  EXPECT_EQ(com::invoke(ms.get(), "mesaj", {"Nu s-au gasit Inregistrari !!", 16, 0, "Raport Vanzari", 1500, 300}).toInt(), 1);
  ASSERT_EQ(messages.calls().size(), 3);
  const outside::RecordedMessage m = messages.calls()[2];
  EXPECT_EQ(m.prompt, "Nu s-au gasit Inregistrari !!");
  EXPECT_EQ(m.icon, 16);
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.title, "Raport Vanzari");
  // The position is recorded in twips as it was passed, without the conversion to pixels that the
  // real box makes.
  EXPECT_EQ(m.x, 1500);
  EXPECT_EQ(m.y, 300);
  EXPECT_EQ(messages.prompts().first(), "Doriti anularea operatie curente ?");
}

TEST(SplitRows, KeepsItemsInOrderCountedFromOneWithTheirTotal) {
  std::unique_ptr<QObject> o(com::createObject("SplitRows.Repartitii"));
  auto* rp = qobject_cast<outside::Repartitii*>(o.get());
  ASSERT_TRUE(rp);
  EXPECT_EQ(rp->Count(), 0);
  EXPECT_DOUBLE_EQ(rp->Total(), 0);
  const QDateTime d(QDate(2026, 2, 10), QTime());
  // An early-bound call, followed by a late-bound one that must fill the same fields in the same
  // order.
  rp->Add(1, "F100", 300, 1, 300, d, 10, "");
  // late-bound, in the callers' order: Nr, Document, Suma, Curs, ValIni, Data, Ec, Text
  com::invoke(rp, "Add", {2, "F101", 200.25, 4.97, 500, d, 11, ""});
  rp->Add(3, "NEREPARTIZAT", 99.75, 4.97, 600, d, 111, "");
  ASSERT_EQ(rp->Count(), 3);
  EXPECT_EQ(rp->Item(1)->Document(), "F100");
  EXPECT_EQ(rp->Item(2)->Document(), "F101");
  EXPECT_DOUBLE_EQ(rp->Item(2)->Curs(), 4.97);
  EXPECT_DOUBLE_EQ(rp->Item(2)->ValIni(), 500);
  EXPECT_EQ(rp->Item(2)->Ec(), 11);
  EXPECT_EQ(rp->Item(2)->Data(), d);
  // 300 + 200.25 + 99.75 = 600.
  EXPECT_DOUBLE_EQ(rp->Total(), 600);
  // Changes an item already in the collection. The total below must drop by its 99.75 to 500.25,
  // which shows that Item returns the stored object and that the sum is not cached.
  rp->Item(3)->setSuma(0);
  rp->Item(1)->setDocument("");
  EXPECT_DOUBLE_EQ(rp->Total(), 500.25);
  // Late-bound callers receive the item as a plain QObject and read its properties by name, again
  // in any case.
  QObject* item = com::invoke(rp, "Item", {2}).value<QObject*>();
  EXPECT_DOUBLE_EQ(com::getProperty(item, "suma").toDouble(), 200.25);
  // Positions run from 1 to 3 here, so these are the value just below, the one just above and a
  // negative one.
  for (int bad : {0, 4, -1}) EXPECT_EQ(errorNumber([&] { rp->Item(bad); }), 9) << bad;
}

TEST(CustomsRows, GivesLinesByPositionAndKeepsTheTaxesWrittenIntoThem) {
  std::unique_ptr<QObject> o(com::createObject("CustomsRows.ColDvi"));
  auto* col = qobject_cast<outside::ColDvi*>(o.get());
  ASSERT_TRUE(col);
  col->Add("8471", 2, 1000, 10);
  // Leaves out the last argument, so its default is used.
  col->Add("8528", 1, 250.5);
  EXPECT_EQ(col->Count(), 2);
  EXPECT_EQ(col->Item(1)->CodVamal(), "8471");
  // The position comes as a variant: int, short and, further down, the double 2.0 must all find
  // their line.
  EXPECT_DOUBLE_EQ(col->Item(QVariant(2))->ValoareValuta(), 250.5);
  EXPECT_DOUBLE_EQ(col->Item(QVariant(short(1)))->Cantitate(), 2);
  // Written through one pointer and read back below through a second, late-bound lookup, so both
  // must reach the same stored line.
  col->Item(2)->setCuantumTaxe(45);
  QObject* line = com::invoke(col, "Item", {QVariant(2.0)}).value<QObject*>();
  EXPECT_DOUBLE_EQ(com::getProperty(line, "CuantumTaxe").toDouble(), 45);
  EXPECT_EQ(errorNumber([&] { col->Item(QVariant(3)); }), 9);
  EXPECT_EQ(errorNumber([&] { col->Item(QVariant(0)); }), 9);
  // A position that is not a whole number or not a number at all is error 13, unlike a whole
  // number outside the range, which is error 9.
  EXPECT_EQ(errorNumber([&] { col->Item(QVariant(1.5)); }), 13);
  EXPECT_EQ(errorNumber([&] { col->Item(QVariant("unu")); }), 13);
}

TEST(NumberCaption, GivesBackTheDoubleLastWrittenAndShowsItWithItsDecimalsAndUnit) {
  QWidget window;
  // The parent given to createObject owns the label, so no smart pointer holds it here.
  auto* l = com::createObject<outside::LabelNumar>("NumberCaption.LabelNumar", &window);
  EXPECT_EQ(l->parentWidget(), &window);
  const double v = 0.1 + 0.2;  // not 0.3: the label must not round what it keeps
  com::setProperty(l, "valoare", v);
  // Compared exactly and not within a tolerance, because the label must return the very double it
  // was given.
  EXPECT_EQ(com::getProperty(l, "Valoare").toDouble(), v);
  EXPECT_EQ(l->text(), "0,30");
  com::setProperty(l, "ZECIMALE", 4);
  // The blank after EUR is trimmed and a single one is placed before the unit.
  l->setMoneda("EUR ");
  EXPECT_EQ(l->text(), "0,3000 EUR");

  // The edge cases of the format: -0.001 rounds to "-0.00", which has no digit from 1 to 9 and so
  // loses its minus; 2.6 without decimals rounds to 3 and shows no comma; 1e15 is grouped in full
  // instead of turning into an exponent.
  struct Case {
    double value;
    int decimals;
    QString unit, text;
  } cases[] = {
      {1234.5, 2, "", "1.234,50"},       {-1234567.891, 2, "Lei", "-1.234.567,89"  " Lei"},
      {0.5, 2, "", "0,50"},              {-0.001, 2, "", "0,00"},
      {2.6, 0, "", "3"},                 {1e15, 2, "", "1.000.000.000.000.000,00"},
  };
  for (const Case& c : cases) EXPECT_EQ(outside::LabelNumar::format(c.value, c.decimals, c.unit), c.text) << c.value;
}

}  // namespace

namespace {

// The brightest green and the brightest red the label paints, read from a picture of its window.
std::pair<int, int> inkOf(QWidget& window, QWidget* label) {
  // Grabs from the window and not from the label, so the picture includes the background that the
  // label does not paint itself.
  const QImage picture = window.grab(label->geometry()).toImage();
  int green = 0, red = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      // The edges of the letters are blended with the background, so the brightest value comes
      // closest to the true ink.
      green = std::max(green, qGreen(picture.pixel(x, y)));
      red = std::max(red, qRed(picture.pixel(x, y)));
    }
  return {green, red};
}

}  // namespace

TEST(NumberCaption, TheNumberIsReadableOnABlackWindowInTheColourOfItsCaptions) {
  // With a caption the number must take its green; without one it must fall back to white on the
  // black window.
  for (const bool withCaption : {true, false}) {
    QWidget window;
    window.resize(300, 60);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
    if (withCaption) {
      auto* caption = new QLabel("Rata Curs:", &window);
      QPalette green = caption->palette();
      // This green has a lightness of about 127 against 0 for black, above the difference of 96
      // that counts as readable.
      green.setColor(QPalette::WindowText, QColor(0, 255, 0));
      caption->setPalette(green);
      caption->setGeometry(0, 0, 100, 20);
    }
    auto* l = new outside::LabelNumar(&window);
    l->setGeometry(100, 0, 150, 20);
    l->setValoare(14271.13);
    // Showing the window is what makes the label choose its colour, so the palettes and the
    // caption have to be in place before this.
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(l->text(), "14.271,13");
    const auto [green, red] = inkOf(window, l);
    EXPECT_GT(green, 200) << "caption: " << withCaption;
    if (withCaption) {
      EXPECT_LT(red, 100);  // green as the caption, not white
    } else {
      // White is bright in both channels, which tells it apart from the green of the other round.
      EXPECT_GT(red, 200);
    }
  }
}

// The production viewers by ProgID: the handover note with its lines, totals and the month's overhead
// (or its absence) in a window of its own, exported to PDF; the production order without client order.
TEST(ProductionPrint, ShowsTheRecordAsItsDocumentAndExportsIt) {
  auto rs = std::make_shared<ado::Recordset>();
  // The first eight fields are the heading, the nine from "Tip" on belong to the line, and regie
  // and Luna at the end are never given a value, so the note has to say that there is no overhead.
  const QStringList names = {"NrDoc", "Data", "Comanda", "CodP", "DenP", "Intocmit", "Depozit", "Cantitate", "Tip", "Cod",
                             "Denumire", "TimpFT", "PretFT", "ValoareFT", "TimpNP", "PretNP", "ValoareNP", "regie", "Luna"};
  // Apart from the date, every field is text, so the amounts must also survive being read back
  // from strings.
  for (const QString& n : names) rs->fields().Append(n, n == "Data" ? ado::adDBTimeStamp : ado::adVarWChar, n == "Data" ? 0 : 60);
  rs->Open();
  const QDateTime when(QDate(2026, 4, 2), QTime(7, 0));
  // The ValoareNP values 3.0 and 5.25 add up to the 8,25 looked for below, and the second name
  // holds angle brackets to test the escaping.
  for (const QVariantList& line : {QVariantList{"P", "MAT-FN-02", "Drojdie proaspătă", 1, 2.5, 2.5, 1.2, 2.5, 3.0},
                                   QVariantList{"R", "MARFA-01", "Făină albă <tip 000>", 0, 10.5, 0, 0.5, 10.5, 5.25}}) {
    rs->AddNew();
    const QVariantList head{2, when, "CP 1", "PF-PAINE-03", "Pâine albă feliată 500 g", "Stan Gheorghe", 2, 4};
    for (int i = 0; i < head.size(); ++i) rs->fields().Item(i).setValue(head[i]);
    // The line fields start at index 8, right after the eight of the heading.
    for (int i = 0; i < line.size(); ++i) rs->fields().Item(8 + i).setValue(line[i]);
    rs->Update();
  }
  // AvizView returns nothing, so the new window is found by comparing the open windows before and
  // after the call.
  const auto before = QApplication::topLevelWidgets();
  std::unique_ptr<QObject> viewer(com::createObject("HandoverPrint.dllNotaPSQL"));
  com::invoke(viewer.get(), "AvizView", {false, QVariant::fromValue(rs.get()), QString("/opt/catastif")});
  outside::ProductionPrintWindow* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<outside::ProductionPrintWindow*>(w); p && !before.contains(w)) shown = p;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->windowTitle(), "Nota de predare 2");
  const QString html = shown->html();
  for (const QString& seen : {QString("NOTA DE PREDARE DIN PRODUCTIE"), QString("02/04/2026"), QString("Făină albă &lt;tip 000&gt;"),
                              QString("8,25"), QString("fara regie in luna notei")})
    EXPECT_TRUE(html.contains(seen)) << seen.toStdString();
  const QString pdf = QDir::temp().filePath("nota_predare_test.pdf");
  // Removes what an earlier run may have left, so the size check below can only be met by this
  // export.
  QFile::remove(pdf);
  EXPECT_TRUE(shown->exportPdf(pdf));
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  // Whole or not at all: an older file of the name is replaced by a whole document; a name that cannot
  // be written says so and leaves what was there.
  QTemporaryDir dir;
  const QString older = dir.filePath("nota.pdf");
  {
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nota veche");
  }
  QString error;
  EXPECT_TRUE(shown->exportPdf(older, &error));
  {
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // The marks at the start and the end of a PDF show that the file was written from beginning to
    // end and that none of the old text remains.
    EXPECT_TRUE(written.startsWith("%PDF-"));
    EXPECT_TRUE(written.trimmed().endsWith("%%EOF"));
  }
  // A folder holding the wanted name and a path inside a folder that does not exist are two
  // different ways for a save to fail.
  ASSERT_TRUE(QDir(dir.path()).mkdir("dosar.pdf"));
  for (const QString& unwritable : {dir.filePath("dosar.pdf"), dir.filePath("lipsa/nota.pdf")}) {
    SCOPED_TRACE(unwritable.toStdString());
    // Cleared for each path, so a message from the round before cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(shown->exportPdf(unwritable, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_TRUE(QFileInfo(dir.filePath("dosar.pdf")).isDir());
  // A failed export must not create the folder it lacked.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("lipsa")));
  // and no half-written file left behind
  EXPECT_EQ((QStringList{"dosar.pdf", "nota.pdf"}), QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name));
  // The window deletes itself on closing, so `shown` must not be used from here on.
  shown->close();
  // Printed straight away on a machine without a printer: said so, under the document's title.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // Put in place before the call, because the viewer creates its message service only at the
    // moment it has something to report.
    outside::FakeMessages messages;
    // Reuses the recordset of the first call, which works because copying starts from the first
    // record each time.
    com::invoke(viewer.get(), "AvizView", {true, QVariant::fromValue(rs.get()), QString("/opt/catastif")});
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_EQ(messages.last().prompt, "Nu este instalata nicio imprimanta: documentul nu poate fi tiparit.");
    EXPECT_EQ(messages.last().title, "Nota de predare 2");
  }

  // The order without client order.
  const QString order = outside::productionDocumentHtml(
      outside::ProductionDocument::WorkOrder,
      {QVariantMap{{"comanda", "CP 1"}, {"codp", "PF-PAINE-03"}, {"denp", "Pâine"}, {"cantitate", 4}, {"comsup", QVariant()},
                   {"produsfinit", "productie"}}});
  EXPECT_TRUE(order.contains("COMANDA DE PRODUCTIE"));
  // The client order is null in the row, so a dash takes its place.
  EXPECT_TRUE(order.contains("<td>-</td>"));
  // The quantity 4 is shown with three decimals and a comma.
  EXPECT_TRUE(order.contains("4,000"));
}
