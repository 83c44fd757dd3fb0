// catastif: the host program. Signs the user in, opens a company at a working date and offers the
// menu of the system's components; `catastif run ...` runs one entry without a screen (headless.h).
#include "host/headless.h"
#include "host/qttexts.h"
#include "host/session.h"
#include "host/windows.h"
#include "platform/ado/ado.h"
#include "platform/ado/localdb.h"
#include "platform/com/application.h"
#include "platform/com/error.h"
#include "platform/forms/form.h"

#include <QMessageBox>
#include <QTextStream>
#include <cstdio>

namespace {

const char usage[] =
    "Folosire: catastif [--user NUME --password-stdin] [--company SOCIETATE] [--date zz/ll/aaaa]\n"
    "                                (programul, cu ferestre)\n"
    "          catastif run ...      (o componenta fara ecran; catastif run --help)\n";

// The window program's options. Read before any platform is opened, so that the usage is printed on a
// machine without a screen.
struct Options {
  QString user, company;
  QDate date;
  bool passwordStdin = false;
  bool help = false;
  bool wrong = false;
};

Options readOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    const bool hasValue = i + 1 < argc;
    if (a == "--user" && hasValue) o.user = QString::fromLocal8Bit(argv[++i]);
    else if (a == "--company" && hasValue) o.company = QString::fromLocal8Bit(argv[++i]);
    else if (a == "--date" && hasValue) o.date = QDate::fromString(QString::fromLocal8Bit(argv[++i]), "dd/MM/yyyy");
    else if (a == "--password-stdin") o.passwordStdin = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else o.wrong = true;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const bool headless = argc > 1 && qstrcmp(argv[1], "run") == 0;
  Options options;
  if (!headless) {
    options = readOptions(argc, argv);
    if (options.help || options.wrong) {
      std::fputs(usage, options.help ? stdout : stderr);
      return options.help ? 0 : 2;
    }
  }
  // `run` opens no window: it needs no screen unless one is asked for.
  if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without TZ the C library reads the zone file again for every local date it builds.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  com::GuardedApplication app(argc, argv);
  QApplication::setApplicationName("catastif");
  host::installRomanianQtTexts(app);
  forms::watchForScreenshot();
  if (headless) {
    QTextStream in(stdin), out(stdout), err(stderr);
    return host::runHeadless(QApplication::arguments().mid(2), in, out, err);
  }
  // The sign-in and the company may be given up front (scripts, pictures of the windows): the
  // dialogs are then filled in and confirmed by themselves, and stay open only when that fails.
  const QString &user = options.user, &company = options.company;
  const QDate date = options.date;
  const bool passwordStdin = options.passwordStdin;
  QString password;
  if (passwordStdin) password = QTextStream(stdin).readLine();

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
  if (!(passwordStdin && signIn.submit(user, password)) && signIn.exec() != QDialog::Accepted) return 0;

  QList<host::Company> list;
  try {
    list = host::companies(&conn);
  } catch (...) {
    const com::Error e = com::toError(std::current_exception());
    QMessageBox::critical(nullptr, "EROARE!", QString("%1 - %2").arg(e.Number).arg(e.Description));
    return 1;
  }
  host::CompanyDialog choose(&conn, list);
  if (!(!company.isEmpty() && choose.submit(company, date)) && choose.exec() != QDialog::Accepted) return 0;

  host::Session session;
  session.userId = signIn.userId();
  session.userName = signIn.userName();
  session.company = choose.company();
  session.workingDate = choose.workingDate();
  session.connection = &conn;
  session.appFolder = QCoreApplication::applicationDirPath();

  host::MainWindow window(&session);
  window.showMaximized();
  const int status = app.exec();
  host::signOut(&conn);
  return status;
}
