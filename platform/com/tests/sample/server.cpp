// A sample out-of-process server: one class whose entry takes a connection string.
#include "platform/com/error.h"
#include "platform/com/remote.h"

#include <QApplication>
#include <QDateTime>
#include <unistd.h>

namespace {

// Keeps what Incarca received, so that later calls on the same object can show what arrived in
// this process.
class clsProgram : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE void Incarca(const QString& bconn, const QDateTime& DataP, const QString& soc, int IdSoc = 0,
                           const QString& AppCale = QString()) {
    bconn_ = bconn;
    date_ = DataP;
    Q_UNUSED(soc);
    Q_UNUSED(IdSoc);
    Q_UNUSED(AppCale);
  }
  Q_INVOKABLE QString Conexiune() const { return bconn_; }
  // Empty until Incarca has stored a valid date.
  Q_INVOKABLE QString Data() const { return date_.toString("dd/MM/yyyy"); }
  // Lets the caller compare the process that answers with the one it started.
  Q_INVOKABLE int Pid() const { return int(::getpid()); }
  Q_INVOKABLE void Dubleaza(double& Valoare) { Valoare *= 2; }
  Q_INVOKABLE void Esueaza(int numar) { throw com::Error(numar, "Eroare in program"); }

private:
  QString bconn_;
  QDateTime date_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A null result means the class is not served here; the caller then gets error 429. The class
  // name matches in any letter case.
  com::ProgramServer server([](const QString& cls) -> QObject* {
    return cls.compare("clsProgram", Qt::CaseInsensitive) == 0 ? new clsProgram : nullptr;
  });
  return app.exec();
}

#include "server.moc"
