#pragma once
// What a test does through the host's menu, as a user does it: open the window of a menu row. Header
// only: the tests that include it link the host (catastif_host).
#include "host/launcher.h"
#include "host/menu.h"
#include "host/session.h"

#include <QApplication>
#include <QWidget>

namespace host::testkit {

// The first row of the menu with this caption; null when the menu has none.
inline const MenuEntry* menuRow(const QString& caption) {
  for (const MenuEntry& e : menuTable())
    if (e.caption == caption) return &e;
  return nullptr;
}

// The visible top-level window of class Window; null when none is open.
template <class Window>
Window* shownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<Window*>(w); r && r->isVisible()) return r;
  return nullptr;
}

// Runs the menu row `caption` through `launcher` (the command itself, the right taken as given) and
// returns the window of class Window it left open; null when the row is missing, the launch failed (its
// message was shown through MessageService) or no such window is open.
template <class Window>
Window* openFromMenu(Launcher& launcher, const QString& caption) {
  const MenuEntry* row = menuRow(caption);
  return row && launcher.launch(*row) ? shownWindow<Window>() : nullptr;
}

// The same through a launcher of its own on the session.
template <class Window>
Window* openFromMenu(const Session& session, const QString& caption) {
  Launcher launcher(&session);
  return openFromMenu<Window>(launcher, caption);
}

}  // namespace host::testkit
