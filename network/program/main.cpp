// The order network program: started by the host's registry as the server of OrderNetwork.clsOptExe.
#include "network/program/clsoptexe.h"
#include "network/program/program.h"
#include "platform/com/remote.h"
#include "platform/forms/form.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::watchForScreenshot();
  com::ProgramServer server([](const QString& cls) -> QObject* {
    return cls.compare(QLatin1String("clsOptExe"), Qt::CaseInsensitive) == 0 ? new network::clsOptExe : nullptr;
  });
  // The windows' end ends the process: leave the event loop; the server and the connection go with it.
  network::Program::instance().ender = [](int code) { QCoreApplication::exit(code); };
  return app.exec();
}
