#pragma once
// The out-of-process server: a class served by a program of its own.
//
// Creating such a class (a "program" entry of the registry) starts the program and returns a
// RemoteObject standing for the instance inside it. Late-bound calls on the RemoteObject
// (com::invoke) travel to the program over its standard input, one JSON line each, and the answer
// comes back over its standard output; so everything the caller hands over (a connection string
// included) goes through the pipe, never on the command line or in the environment.
//
// The program side:
//   int main(int argc, char** argv) {
//     QApplication app(argc, argv);
//     com::ProgramServer server([](const QString& cls) -> QObject* {
//       return cls.compare("clsOptExe", Qt::CaseInsensitive) == 0 ? new clsOptExe : nullptr;
//     });
//     return app.exec();
//   }
// The server answers the calls on the program's user-interface thread. When the caller releases
// the object (its end of the pipe closes) the program ends once no window of it is open; while the
// caller holds the object, the program lives on even with no window open.
#include "platform/com/error.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class QProcess;
class QSocketNotifier;

namespace com {

class RemoteObject : public QObject {
  Q_OBJECT
public:
  // Starts `program` and asks it for an instance of `className`. Error 429 when the program does not
  // start or does not know the class.
  RemoteObject(const QString& program, const QString& className, QObject* parent = nullptr);
  ~RemoteObject() override;  // releases the instance; the program lives on while its windows are open

  // A late-bound call inside the program: arguments and result travel as JSON (texts, numbers,
  // flags, dates, null); values the callee changes by reference come back into `args`. The callee's
  // error comes back as com::Error; a program that ended is error -2147023170 ("The remote procedure
  // call failed.").
  QVariant call(const QString& member, QVariantList& args);

  qint64 processId() const;
  bool running() const;

signals:
  // The program ended (on its own, or killed) while this object stood for the instance in it.
  void ended(int exitCode);

private:
  QByteArray exchange(const QByteArray& request);
  void release();
  QProcess* process_;
  QByteArray pending_;
};

class ProgramServer : public QObject {
  Q_OBJECT
public:
  using Maker = std::function<QObject*(const QString& className)>;
  // Starts answering the requests arriving on standard input.
  explicit ProgramServer(Maker maker, QObject* parent = nullptr);
  ~ProgramServer() override;

  QObject* object() const { return object_; }

signals:
  // The caller released the object (standard input closed).
  void released();

private:
  void readAvailable();
  void handle(const QByteArray& line);
  void reply(const QByteArray& json);
  void endIfIdle();

  Maker maker_;
  QObject* object_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
  QByteArray buffer_;
  bool released_ = false;
};

// The prefix that marks the server's answers on its standard output (other output is ignored).
inline constexpr const char* kRemoteReplyMark = "\x1e" "catastif-reply ";

}  // namespace com
