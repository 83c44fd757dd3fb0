// catastif: the host program. Signs the user in, opens a company at a working date and offers the
// menu of the system's components; `catastif run ...` runs one entry without a screen (headless.h).
#include "host/headless.h"
#include "host/session.h"
#include "host/windows.h"
#include "platform/ado/ado.h"
#include "platform/ado/localdb.h"
#include "platform/com/application.h"
#include "platform/com/error.h"

#include <QMessageBox>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
  const bool headless = argc > 1 && qstrcmp(argv[1], "run") == 0;
  if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without TZ the C library reads the zone file again for every local date it builds.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  com::GuardedApplication app(argc, argv);
  QApplication::setApplicationName("catastif");
  if (headless) {
    QTextStream in(stdin), out(stdout), err(stderr);
    return host::runHeadless(QApplication::arguments().mid(2), in, out, err);
  }
  if (argc > 1) {
    QTextStream err(stderr);
    err << "Folosire: catastif            (programul, cu ferestre)\n"
           "          catastif run ...    (o componenta fara ecran; catastif run --help)"
        << Qt::endl;
    return 2;
  }

  ado::Connection conn;
  try {
    conn.Open(ado::defaultConnectionString());
    host::requireApplicationRole(&conn);
  } catch (...) {
    const com::Error e = com::toError(std::current_exception());
    QMessageBox::critical(nullptr, "EROARE!",
                          QString("Baza de date nu poate fi deschisa.\n%1 - %2").arg(e.Number).arg(e.Description));
    return 1;
  }

  host::SignInDialog signIn(&conn);
  if (signIn.exec() != QDialog::Accepted) return 0;

  QList<host::Company> list;
  try {
    list = host::companies(&conn);
  } catch (...) {
    const com::Error e = com::toError(std::current_exception());
    QMessageBox::critical(nullptr, "EROARE!", QString("%1 - %2").arg(e.Number).arg(e.Description));
    return 1;
  }
  host::CompanyDialog choose(&conn, list);
  if (choose.exec() != QDialog::Accepted) return 0;

  host::Session session;
  session.userId = signIn.userId();
  session.userName = signIn.userName();
  session.company = choose.company();
  session.workingDate = choose.workingDate();
  session.connection = &conn;
  session.appFolder = QCoreApplication::applicationDirPath();

  host::MainWindow window(&session);
  window.showMaximized();
  return app.exec();
}
