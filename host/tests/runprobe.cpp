// `catastif run` with a menu of the tests' sample component in place of the system's: the same
// runner, the same sign-in, rights and steps, on a component whose windows the tests know.
#include "host/headless.h"
#include "host/qttexts.h"
#include "platform/com/application.h"

#include <QTextStream>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  com::GuardedApplication app(argc, argv);
  host::installRomanianQtTexts(app);
  const QList<host::MenuEntry> menu{
      {"Proba", "Proba vanzari", "Sample.clsSample", "Incarca", {"Vanzari", "@SocPrefix"}},
      {"Proba", "Proba achizitii", "Sample.clsSample", "Incarca", {"Achizitii", "@SocPrefix"}},
      {"Proba", "Proba esec", "Sample.clsSample", "Esueaza", {"3021"}},
  };
  QTextStream in(stdin), out(stdout), err(stderr);
  return host::runHeadless(QApplication::arguments().mid(2), in, out, err, menu);
}
