#pragma once
// Every benchmark that opens windows or lays out reports draws offscreen by itself where there is no
// display (a terminal over ssh, CI), as the program's own jobs without a screen do. Called first in
// main(), before the application object is made; a platform named in QT_QPA_PLATFORM is kept.
#include <QtGlobal>

namespace benchkit {

inline void offscreenWithoutDisplay() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace benchkit
