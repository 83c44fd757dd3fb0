// The MDI frame and menus: children shown inside the frame, the active child's menu bar in place of
// the frame's, entries' states, and closing the frame.
#include "platform/forms/mdi.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// The captions the frame's menu bar shows, separators as "-", a drop-down's entries in brackets.
QString shown(const QMenuBar* bar) {
  QStringList out;
  for (QAction* a : bar->actions()) {
    if (!a->isVisible()) continue;
    QString text = a->isSeparator() ? QStringLiteral("-") : a->text();
    if (QMenu* m = a->menu()) {
      QStringList inner;
      for (QAction* e : m->actions()) {
        if (!e->isVisible()) continue;
        QString t = e->isSeparator() ? QStringLiteral("-") : e->text();
        if (!e->isEnabled()) t += QStringLiteral(" (inactiv)");
        if (e->isChecked()) t += QStringLiteral(" (bifat)");
        inner << t;
      }
      text += QStringLiteral(" [") + inner.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    out << text;
  }
  return out.join(QStringLiteral(" | "));
}

QAction* entry(const QMenuBar* bar, const QString& caption) {
  for (QAction* a : bar->actions()) {
    if (a->text() == caption) return a;
    if (a->menu())
      for (QAction* e : a->menu()->actions())
        if (e->text() == caption) return e;
  }
  return nullptr;
}

struct Child : Form {
  MenuBar* menus = new MenuBar(this);
  int queryUnloads = 0;
  bool refuse = false;
  explicit Child(const QString& caption) {
    setCaption(caption);
    setBorderStyle(vbBSNone);
    setClientSize(6000, 3000);
    connect(this, &Form::QueryUnload, this, [this](int& cancel, int) {
      ++queryUnloads;
      if (refuse) cancel = 1;
    });
  }
};

}  // namespace

TEST(MdiFrame, ChildrenLiveInsideTheFrameAndTheActiveOneLendsItsMenus) {
  auto* frame = new MdiForm;
  frame->setCaption("OrderNetwork");
  menuBarOf(frame)->add("mnuFisier", "&Fisier");
  QPointer<Child> filter = new Child("Filtreaza Date");
  filter->menus->add("menal", "&Reteaua");
  filter->menus->add("meis", "&Iesire");
  QPointer<Child> analysis = new Child("Structura Productiei");
  Menu* analyse = analysis->menus->add("mnuAnalyse", "&Analize");
  Menu* first = analyse->add("menA0", "Materiale &necesare");
  analyse->add("menSep", "-");
  Menu* second = analyse->add("menA1", "&Timpi");
  analysis->menus->add("menfd", "Filtreaza &Date");
  frame->adopt(filter);
  frame->adopt(analysis);

  // Nothing shown yet: the frame is hidden and its own menus are there.
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(shown(frame->shownMenuBar()), "&Fisier");

  // Showing a child brings the frame up and puts the child inside it, with its menus.
  filter->Show();
  QApplication::processEvents();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(filter->window(), frame);
  EXPECT_TRUE(filter->isVisible());
  EXPECT_EQ(frame->ActiveForm(), filter.data());
  EXPECT_EQ(shown(frame->shownMenuBar()), "&Reteaua | &Iesire");

  // States of entries follow the window's settings, also while shown.
  second->setEnabled(false);
  first->setChecked(true);
  filter->Hide();
  analysis->Show();
  QApplication::processEvents();
  EXPECT_FALSE(filter->isVisible());
  EXPECT_EQ(frame->ActiveForm(), analysis.data());
  EXPECT_EQ(shown(frame->shownMenuBar()),
            "&Analize [Materiale &necesare (bifat), -, &Timpi (inactiv)] | Filtreaza &Date");

  // Choosing an entry raises its Click once; opening the drop-down raises the drop-down's.
  int clicks = 0, opened = 0;
  QObject::connect(analysis->menus->find("menfd"), &Menu::Click, [&] { ++clicks; });
  QObject::connect(analyse, &Menu::Click, [&] { ++opened; });
  entry(frame->shownMenuBar(), "Filtreaza &Date")->trigger();
  emit entry(frame->shownMenuBar(), "&Analize")->menu()->aboutToShow();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(opened, 1);

  // A caption changed or an entry added shows at once.
  analysis->menus->add("menies", "&Iesire");
  second->setCaption("&Timpi de executie");
  EXPECT_EQ(shown(frame->shownMenuBar()),
            "&Analize [Materiale &necesare (bifat), -, &Timpi de executie (inactiv)] | Filtreaza &Date | &Iesire");

  // The other child shown again: its menus; the last child hidden: the frame's own.
  analysis->Hide();
  filter->Show();
  QApplication::processEvents();
  EXPECT_EQ(shown(frame->shownMenuBar()), "&Reteaua | &Iesire");
  filter->Hide();
  QApplication::processEvents();
  EXPECT_EQ(shown(frame->shownMenuBar()), "&Fisier");

  // Unloading a child removes it from the frame.
  analysis->Show();
  EXPECT_TRUE(analysis->UnloadForm());
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // its place in the frame goes after it
  EXPECT_TRUE(analysis.isNull());
  EXPECT_EQ(frame->area()->subWindowList().size(), 1);
  filter->Show();  // the frame goes with a child shown, its menus in the frame's bar
  QApplication::processEvents();
  delete frame;
  EXPECT_TRUE(filter.isNull());
}

TEST(MdiFrame, ClosingTheFrameUnloadsItsChildrenUnlessOneRefuses) {
  QPointer<MdiForm> frame = new MdiForm;
  QPointer<Child> a = new Child("A");
  QPointer<Child> b = new Child("B");
  frame->adopt(a);
  frame->adopt(b);
  a->Show();
  b->Show();
  QApplication::processEvents();

  b->refuse = true;
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(b->queryUnloads, 1);

  b->refuse = false;
  EXPECT_TRUE(frame->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(a.isNull());
  EXPECT_TRUE(b.isNull());
  EXPECT_TRUE(frame.isNull());
}
