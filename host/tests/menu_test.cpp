/*
 * Checks the host's menu from its table down to the started entry object, without real plugins or
 * dialogs. Table rows name a ProgID, a method and argument tokens; the session turns the tokens
 * into values, the main window turns the rows into actions, and the launcher creates the entry,
 * calls it and holds it until it signals that it has finished. Fake entry classes registered
 * through scoped factories record what they are given, and fake messages answer and keep the
 * prompts. Entries are deleted later, so a test sends the deferred deletions before it counts what
 * is held. The last test covers the Romanian texts of Qt's own dialogs.
 */
#include "host/launcher.h"
#include "host/menu.h"
#include "host/qttexts.h"
#include "host/session.h"
#include "host/windows.h"
#include "platform/ado/ado.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QDateTime>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The menu's commands by their caption as shown, access keys left out.
QHash<QString, QAction*> commands(const host::MainWindow& w) {
  QHash<QString, QAction*> out;
  // Only actions made from table rows have a '|' in their object name, so the exit command
  // "mnuIesire" stays out. Two rows sharing a caption would collapse into one entry here.
  for (QAction* a : w.findChildren<QAction*>())
    if (a->objectName().contains('|')) out.insert(QString(a->text()).remove('&'), a);
  return out;
}

TEST(MenuTable, EveryCommandNamesAProgIdAnEntryMethodAndKnownArguments) {
  // Exactly one dot, with a letter first on both sides: "TradeBook.clsTradeBook" passes, a bare
  // "TradeBook" does not.
  const QRegularExpression progId("^[A-Za-z][A-Za-z0-9]*\\.[A-Za-z][A-Za-z0-9]*$");
  const QSet<QString> methods{"Apel", "Incarca", "SetazaGrid", "DescarcaPUMP", "AvizView", "NrView"};
  QSet<QString> seen;
  ASSERT_FALSE(host::menuTable().isEmpty());
  for (const host::MenuEntry& e : host::menuTable()) {
    // The expectations below don't stop the loop, so each failure carries its row's ProgID and
    // caption.
    const std::string where = (e.progId + " / " + e.caption).toStdString();
    EXPECT_FALSE(e.section.isEmpty()) << where;
    EXPECT_FALSE(e.caption.isEmpty()) << where;
    EXPECT_TRUE(progId.match(e.progId).hasMatch()) << where;
    EXPECT_TRUE(methods.contains(e.method)) << where;
    // Captions have to be unique: they are the key of commands() and the code by which a right is
    // asked.
    EXPECT_FALSE(seen.contains(e.caption)) << "twice: " << where;
    seen.insert(e.caption);
    for (const QString& a : e.args) {
      // One '@' marks a token, which has to be a known one; "@@" starts a literal text that merely
      // begins with '@', so it is not looked up.
      if (a.startsWith('@') && !a.startsWith("@@")) {
        EXPECT_TRUE(host::argumentTokens().contains(a)) << where << " " << a.toStdString();
      }
    }
  }
}

TEST(MenuTable, TokensBecomeTheSessionsValues) {
  ado::Connection conn;
  host::Session s;
  s.userId = 3;
  s.company = {7, "Demo", "Demo Comert SRL", 2026, "FIFO"};
  s.workingDate = QDate(2026, 3, 31);
  s.connection = &conn;
  s.appFolder = "/opt/catastif";
  const QVariantList v = host::entryArguments(
      {"Vanzari", "@Priza", "@DataProgram", "@SocPrefix", "@SocNume", "@IdSoc", "@IdUser", "@Exercitiu",
       "@CaleAplicatie", "@@Priza", "False", "@ModalitateCalcul", "@Nimic"},
      s);
  // One value per argument, in the same order; the indexes below depend on this count, so a
  // mismatch stops the test.
  ASSERT_EQ(v.size(), 13);
  EXPECT_EQ(v[0].toString(), "Vanzari");
  EXPECT_EQ(v[1].value<QObject*>(), &conn);
  // The working day goes over as a date with time, at midnight.
  EXPECT_EQ(v[2].toDateTime(), QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
  // Built from the company's short name and year, "Demo" and 2026, and not from its full name,
  // which is what "@SocNume" gives.
  EXPECT_EQ(v[3].toString(), "Demo_2026.dbo.");
  EXPECT_EQ(v[4].toString(), "Demo Comert SRL");
  EXPECT_EQ(v[5].toInt(), 7);
  EXPECT_EQ(v[6].toInt(), 3);
  EXPECT_EQ(v[7].toInt(), 2026);
  EXPECT_EQ(v[8].toString(), "/opt/catastif");
  // The doubled '@' loses one sign and the rest is passed on as text, so "@@Priza" does not become
  // the connection.
  EXPECT_EQ(v[9].toString(), "@Priza");
  EXPECT_EQ(v[10].toString(), "False");
  EXPECT_EQ(v[11].toString(), "FIFO");
  // "@Nimic" is a typed null object pointer, not an invalid QVariant, so it can still fill a
  // QObject* parameter.
  EXPECT_TRUE(v[12].isValid());
  EXPECT_EQ(v[12].value<QObject*>(), nullptr);
  // The schema has the same name and year as the prefix above, but in lower case.
  EXPECT_EQ(s.schema(), "demo_2026");
  // A misspelt token raises an error instead of reaching the entry as plain text.
  EXPECT_THROW(host::entryArguments({"@Necunoscut"}, s), com::Error);
}

// An entry class standing in for a report module.
class FakeEntry : public QObject {
  Q_OBJECT
public:
  explicit FakeEntry(QObject* parent = nullptr) : QObject(parent) {}
  // Q_INVOKABLE enters the method in the meta-object, so it can be called by the name in the menu
  // row. The parameters have to follow the order of that row's arguments.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, QObject* bConn, const QDateTime& DataProgram,
                           const QString& Soc) {
    // Thrown before the call is recorded, so a failed opening adds nothing to `calls`.
    if (argTipRaport == "Esec") throw com::Error(3704, "Operation is not allowed when the object is closed.");
    calls << QVariantList{argTipRaport, QVariant::fromValue(bConn), DataProgram, Soc};
  }
  void close() { emit FaUnload(); }
  // Static, so the calls can be read after the entry is deleted; they also outlive a test, which
  // is why a test clears them before counting.
  static inline QList<QVariantList> calls;
signals:
  void FaUnload();
};

TEST(MainWindow, ListsTheMenuAndOffersOnlyWhatIsInstalled) {
  // A QPointer turns null when its object is destroyed, which is how the deletion is seen at the
  // end.
  QPointer<FakeEntry> created;
  // Written in capitals on purpose: the rows say "TradeBook.", and their commands must still be
  // found as installed.
  com::ScopedFactory fake("TRADEBOOK.clsTradeBook", [&](QObject* p) {
    created = new FakeEntry(p);
    return created.data();
  });
  QTemporaryDir noPlugins;  // only the factory above registers anything
  com::Registry::instance().scan(noPlugins.path());
  ado::Connection conn;
  host::Session s;
  s.company = {1, "Demo", "Demo SRL", 2026, "CUMP"};
  s.workingDate = QDate(2026, 3, 31);
  s.connection = &conn;
  // Every right is granted, so being enabled depends here on installation alone.
  s.rights = [](const QString&) { return true; };
  host::MainWindow w(&s);

  QHash<QString, QAction*> actions = commands(w);
  // Equal counts, with each caption found below, mean one action for each row and none besides.
  EXPECT_EQ(actions.size(), host::menuTable().size());
  for (const host::MenuEntry& e : host::menuTable()) {
    ASSERT_TRUE(actions.contains(e.caption)) << e.caption.toStdString();
    EXPECT_EQ(actions[e.caption]->isEnabled(), e.progId.startsWith("TradeBook.")) << e.caption.toStdString();
  }
  bool quit = false;
  for (QAction* a : w.findChildren<QAction*>()) quit = quit || a->objectName() == "mnuIesire";
  EXPECT_TRUE(quit);

  FakeEntry::calls.clear();
  actions["Raport Achizitii"]->trigger();
  ASSERT_EQ(FakeEntry::calls.size(), 1);
  const QVariantList c = FakeEntry::calls.first();
  EXPECT_EQ(c[0].toString(), "Achizitii");
  EXPECT_EQ(c[1].value<QObject*>(), &conn);
  EXPECT_EQ(c[2].toDateTime().date(), QDate(2026, 3, 31));
  EXPECT_EQ(c[3].toString(), "Demo_2026.dbo.");

  // The entry object is kept until it says it is done.
  ASSERT_TRUE(created);
  EXPECT_EQ(w.launcher()->held(), 1);
  created->close();
  // deleteLater() takes effect only when its event is delivered, and no event loop runs here, so
  // the deletion is sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(created.isNull());
  EXPECT_EQ(w.launcher()->held(), 0);
}

TEST(MainWindow, SectionsHaveAccessKeysTheSessionStaysInTheStatusBarAndDisabledEntriesSayWhy) {
  QTemporaryDir noPlugins;
  // An empty folder and no factory leave the commands without a component, which gives the test
  // its disabled entry.
  com::Registry::instance().scan(noPlugins.path());
  ado::Connection conn;
  host::Session s;
  s.userName = "contabil";
  s.company = {1, "Demo", "SC DEMO COMERT SRL", 2026, "CUMP"};
  s.workingDate = QDate(2026, 3, 31);
  s.connection = &conn;
  host::MainWindow w(&s);
  w.show();

  QSet<QString> keys;
  for (QAction* section : w.menuBar()->actions()) {
    // For "&Documente" this is "alt+d"; a text without an '&' gives an empty key and fails the
    // next check.
    const QString key = QKeySequence::mnemonic(section->text()).toString().toLower();
    EXPECT_FALSE(key.isEmpty()) << section->text().toStdString();
    EXPECT_FALSE(keys.contains(key)) << section->text().toStdString();
    keys.insert(key);
  }
  // Every entry of every menu and submenu has an access key, no letter twice in one menu; the long menus are parted
  // into submenus ("Documente" -> "Vanzari" -> "Factura noua").
  std::function<void(QMenu*)> everyKey = [&](QMenu* menu) {
    // A new set for each call, so a letter may come back in a submenu but not twice within one
    // menu.
    QSet<QString> taken;
    for (QAction* entry : menu->actions()) {
      if (entry->isSeparator()) continue;
      SCOPED_TRACE((menu->title() + " / " + entry->text()).toStdString());
      const QString key = QKeySequence::mnemonic(entry->text()).toString().toLower();
      EXPECT_FALSE(key.isEmpty());
      EXPECT_FALSE(taken.contains(key));
      taken.insert(key);
      if (entry->menu()) everyKey(entry->menu());
    }
  };
  for (QAction* section : w.menuBar()->actions()) everyKey(section->menu());
  const QList<host::MenuPlace> layout = host::menuLayout();
  // Addresses are compared, not contents: a place points into the menu table itself, so the table
  // has to outlive the layout.
  ASSERT_EQ(layout.first().entry, &host::menuTable().first());
  for (const host::MenuPlace& p : layout)
    if (p.entry->caption == "Factura noua")
      EXPECT_EQ(QStringList({p.section, p.group, p.caption}).join(" / "), "&Documente / &Vanzari / &Factura noua");

  auto* session = w.findChild<QLabel*>("lblSesiune");
  ASSERT_NE(session, nullptr);
  const QString shown = "Utilizator: contabil    Societate: SC DEMO COMERT SRL    Data de lucru: 31/03/2026";
  EXPECT_EQ(session->text(), shown);
  QAction* disabled = nullptr;
  for (QAction* a : w.findChildren<QAction*>())
    if (!disabled && a->objectName().contains('|') && !a->isEnabled()) disabled = a;
  ASSERT_NE(disabled, nullptr);
  // A status bar hides its ordinary widgets while it shows a temporary message. A status tip from
  // this entry would therefore cover the session label, which the next checks rule out.
  disabled->showStatusText(&w);  // hovering a menu entry
  QApplication::processEvents();
  EXPECT_TRUE(session->isVisible());
  EXPECT_EQ(session->text(), shown);

  // The tooltip of the disabled entry shows over the open menu.
  QMenu* menu = nullptr;
  for (QMenu* m : w.findChildren<QMenu*>())
    if (m->actions().contains(disabled)) menu = m;
  ASSERT_NE(menu, nullptr);
  // popup() returns at once, where exec() would block the test until the menu closed.
  menu->popup(w.mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  // Taken after the menu is shown, in the menu's own coordinates; the help event needs the same
  // point in global ones too.
  const QPoint at = menu->actionGeometry(disabled).center();
  QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
  QApplication::sendEvent(menu, &help);
  EXPECT_EQ(QToolTip::text(), "Componenta nu este instalata.");
  menu->close();
}

// A command whose window the user may not open is shown disabled, saying why; started all the same it is
// refused with the rights check's own message, and nothing is created. The right is asked at every
// opening: one taken away since the menu was built counts.
TEST(MainWindow, ACommandWithoutTheRightIsDisabledAndRefused) {
  outside::FakeMessages messages;
  int created = 0;
  // The component is registered, so a disabled command can only come from the missing right, and
  // the counter would show an entry created despite the refusal.
  com::ScopedFactory fake("TradeBook.clsTradeBook", [&](QObject* p) {
    ++created;
    return new FakeEntry(p);
  });
  QTemporaryDir noPlugins;
  com::Registry::instance().scan(noPlugins.path());
  host::Session s;
  s.company = {1, "Demo", "Demo SRL", 2026, "CUMP"};
  s.workingDate = QDate(2026, 3, 31);
  QStringList asked;
  QStringList allowed{"Raport Vanzari"};
  // `allowed` is captured by reference, so emptying it later changes the answer for a menu that is
  // already built.
  s.rights = [&](const QString& code) {
    asked << code;
    return allowed.contains(code);
  };
  host::MainWindow w(&s);
  QHash<QString, QAction*> actions = commands(w);
  EXPECT_TRUE(actions["Raport Vanzari"]->isEnabled());
  EXPECT_FALSE(actions["Raport Achizitii"]->isEnabled());
  EXPECT_EQ(actions["Raport Achizitii"]->toolTip(), "Nu aveti drept la aceasta fereastra.");
  EXPECT_TRUE(asked.contains("Raport Achizitii"));  // the code of a command is its caption

  const host::MenuEntry* purchases = nullptr;
  for (const host::MenuEntry& e : host::menuTable())
    if (e.caption == u"Raport Achizitii") purchases = &e;
  ASSERT_NE(purchases, nullptr);
  // A disabled QAction does not emit triggered(), so the refusal is tested by opening the row
  // directly through the launcher.
  EXPECT_FALSE(w.launcher()->open(*purchases));
  EXPECT_EQ(messages.last().prompt, "Pentru aceasta operatiune nu aveti acces!\r\nContactati administratorul de retea !");
  EXPECT_EQ(messages.last().title, "Cerere respinsa!");
  allowed.clear();  // taken away after the menu was built
  // This action was enabled when the menu was built, so the trigger goes through and only the
  // check at opening can stop it.
  actions["Raport Vanzari"]->trigger();
  EXPECT_EQ(created, 0);
  EXPECT_EQ(w.launcher()->held(), 0);
}

TEST(Launcher, AFailingEntryIsShownAndNothingIsKept) {
  outside::FakeMessages messages;
  com::ScopedFactory fake("TradeBook.clsTradeBook", [](QObject* p) { return new FakeEntry(p); });
  host::Session s;
  s.company = {1, "Demo", "Demo SRL", 2026, "CUMP"};
  s.workingDate = QDate(2026, 3, 31);
  host::Launcher l(&s);
  // "Esec" makes Incarca throw after the entry has been created; the error is shown as its number,
  // " - " and its description, and launch() returns false.
  EXPECT_FALSE(l.launch("TradeBook.clsTradeBook", "Incarca", {"Esec", "@Priza", "@DataProgram", "@SocPrefix"}));
  EXPECT_EQ(messages.last().prompt, "3704 - Operation is not allowed when the object is closed.");
  EXPECT_EQ(messages.last().title, "EROARE!");
  // No factory is registered under this name, so it fails at creation, before any method is
  // called.
  EXPECT_FALSE(l.launch("Nimic.clsNimic", "Apel", {}));
  EXPECT_EQ(messages.last().prompt, "429 - ActiveX component can't create object");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(l.held(), 0);
}

// An entry that hands back a line collection when it closes, as the phase editor does.
class FakePhases : public QObject {
  Q_OBJECT
public:
  explicit FakePhases(QObject* parent) : QObject(parent) {}
  Q_INVOKABLE void SetazaGrid(QObject* aPriza, QObject* LiniiDeLuat, int IdUser, int IdSoc) {
    Q_UNUSED(aPriza);
    Q_UNUSED(IdUser);
    Q_UNUSED(IdSoc);
    given = LiniiDeLuat;
  }
  // Static because each opening creates a new entry. It does not own the list and turns null if
  // the list is deleted, so the comparisons below also prove that the list is still alive.
  static inline QPointer<QObject> given;
signals:
  void FaUnload(QObject* LiniiCV);
};

TEST(Launcher, ThePhasesHandedBackAreThereAtTheNextOpening) {
  outside::FakeMessages messages;
  QPointer<FakePhases> entry;
  // Each launch points `entry` at the newest object, so the signals below come from the entry that
  // is open at that moment.
  com::ScopedFactory fake("faze.clsFaze", [&](QObject* p) { return entry = new FakePhases(p); });
  host::Session s;
  s.company = {1, "Demo", "Demo SRL", 2026, "CUMP"};
  s.workingDate = QDate(2026, 3, 31);
  host::Launcher l(&s);
  // The arguments come from the table row, so the list handed to SetazaGrid is supplied by the
  // launcher and not by the test.
  const host::MenuEntry* e = host::findEntry("faze.clsFaze");
  ASSERT_TRUE(e);
  ASSERT_TRUE(l.launch(*e));
  EXPECT_EQ(FakePhases::given, nullptr);  // nothing kept yet
  auto* lines = new QObject();  // the editor's new list, owned by whoever receives it
  emit entry->FaUnload(lines);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(l.held(), 0);
  ASSERT_TRUE(l.launch(*e));
  EXPECT_EQ(FakePhases::given, lines);
  emit entry->FaUnload(nullptr);  // Nothing handed back: what was kept stays
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A third opening tells "nothing handed back" apart from "handed back empty": a null in FaUnload
  // must not replace the kept list.
  ASSERT_TRUE(l.launch(*e));
  EXPECT_EQ(FakePhases::given, lines);
}

}  // namespace

// Closing the main window other than by Fisier -> Iesire (Alt+F4, the title bar) asks before the program ends:
// "Nu" keeps it open; Fisier -> Iesire asks nothing.
TEST(MainWindow, AltF4AsksBeforeTheProgramEnds) {
  ado::Connection conn;
  host::Session s;
  s.company = {1, "Demo", "Demo SRL", 2026, "CUMP"};
  s.workingDate = QDate(2026, 3, 31);
  s.connection = &conn;
  s.rights = [](const QString&) { return true; };
  outside::FakeMessages messages;
  host::MainWindow w(&s);
  w.show();
  // The answer has to be set first, because close() asks its question before it returns.
  messages.answer(outside::mb::No);
  // close() returns false when the window refuses the close event.
  EXPECT_FALSE(w.close());
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_EQ(messages.last().prompt, "Inchideti programul?");
  EXPECT_TRUE(w.isVisible());
  // Clears the first question, so the empty list checked below speaks for the exit command alone.
  messages.clear();
  QAction* quit = nullptr;
  for (QAction* a : w.findChildren<QAction*>())
    if (a->objectName() == "mnuIesire") quit = a;
  ASSERT_NE(quit, nullptr);
  quit->trigger();
  EXPECT_TRUE(messages.calls().isEmpty());
  EXPECT_FALSE(w.isVisible());
}

#include "menu_test.moc"

TEST(QtTexts, TheDialogsButtonsAreInRomanian) {
  // Installed before the box is built, as the standard buttons take their captions when they are
  // created.
  host::installRomanianQtTexts(*QCoreApplication::instance());
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString("Renunta"));
  EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QString("&Da"));
  EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), QString("&Nu"));
  EXPECT_EQ(host::romanianQtText("QFileDialog", "Look in:"), QString("Cauta in:"));
  // An unknown text gives an empty string, not the English source.
  EXPECT_EQ(host::romanianQtText("QFileDialog", "no such text"), QString());
}
