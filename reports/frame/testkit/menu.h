#pragma once
// What a module's end-to-end test does through the host: open the module's window from its menu row and
// run its report. Header only: the tests that include it link the host.
#include "host/launcher.h"
#include "host/menu.h"
#include "host/session.h"
#include "platform/forms/buttons.h"
#include "reports/frame/testkit/e2e.h"

namespace frame::testkit {

// The window the menu row `caption` opens for the session; null when the row is missing or the launch
// failed (its message was shown).
template <class Window>
Window* openFromMenu(host::Session& session, const QString& caption) {
  host::Launcher launcher(&session);
  for (const host::MenuEntry& e : host::menuTable())
    if (e.caption == caption) return launcher.launch(e) ? openedWindow<Window>() : nullptr;
  return nullptr;
}

// The report run with the totals box as given; true once the viewer is idle again.
inline bool runWithTotals(ReportWindow* w, bool totals) {
  w->controls().setValue(QStringLiteral("chkTotale"), totals ? 1 : 0);
  w->as<forms::CommandButton>(ctl::Run)->click();
  return waitIdle(w);
}

}  // namespace frame::testkit
