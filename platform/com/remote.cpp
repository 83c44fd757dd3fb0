#include "platform/com/remote.h"

#include "platform/com/invoke.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <unistd.h>

namespace com {

namespace {

constexpr long kRpcFailed = -2147023170;  // 0x800706BE

Error rpcFailed(const QString& member) {
  return Error(kRpcFailed, QStringLiteral("The remote procedure call failed."), member);
}

// Values cross the pipe as JSON; objects cannot cross it.
QJsonValue toJson(const QVariant& v, const QString& member) {
  if (v.metaType().flags() & QMetaType::PointerToQObject) throw Error::typeMismatch(member);
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
  return QJsonValue::fromVariant(v);
}

QByteArray line(const QJsonObject& o) {
  return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

Error errorOf(const QJsonObject& reply, const QString& member) {
  const QJsonObject e = reply.value("error").toObject();
  return Error(static_cast<long>(e.value("number").toDouble()), e.value("description").toString(), member);
}

}  // namespace

// ------------------------------------------------------------------ caller side

RemoteObject::RemoteObject(const QString& program, const QString& className, QObject* parent)
    : QObject(parent), process_(new QProcess) {
  // The QProcess has no parent: the program may outlive this object (it ends on its own).
  process_->setProgram(program);
  // Every channel of the program is a pipe of this process, none the caller's own: a program that stays up with its
  // windows holds no output of whoever started the host (a script reading a headless run's output would wait for it).
  // What it writes to its error output is passed on to this process's while this one lives.
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  QProcess* p = process_;
  connect(p, &QProcess::readyReadStandardError, p, [p] {
    const QByteArray text = p->readAllStandardError();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
  });
  process_->start(QIODevice::ReadWrite);
  connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    emit ended(status == QProcess::NormalExit ? code : -1);
  });
  if (!process_->waitForStarted(30000)) {
    delete process_;
    process_ = nullptr;
    throw Error::cantCreate(className);
  }
  QJsonObject reply;
  try {
    reply = QJsonDocument::fromJson(exchange(line(QJsonObject{{"create", className}}))).object();
  } catch (const Error&) {
    release();
    throw Error::cantCreate(className);
  }
  if (reply.contains("error")) {
    release();
    throw Error::cantCreate(className);
  }
}

RemoteObject::~RemoteObject() { release(); }

void RemoteObject::release() {
  if (!process_) return;
  QProcess* p = process_;
  process_ = nullptr;
  disconnect(p, nullptr, this, nullptr);
  // Releasing the object: the program learns it when its standard input closes, and ends once its
  // windows are closed. The QProcess goes when the program has ended.
  if (p->state() == QProcess::NotRunning) {
    delete p;
    return;
  }
  p->closeWriteChannel();
  QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
}

qint64 RemoteObject::processId() const { return process_ ? process_->processId() : 0; }

bool RemoteObject::running() const { return process_ && process_->state() == QProcess::Running; }

QByteArray RemoteObject::exchange(const QByteArray& request) {
  if (!running()) throw rpcFailed({});
  process_->write(request);
  process_->waitForBytesWritten(-1);
  const QByteArray mark(kRemoteReplyMark);
  for (;;) {
    int nl;
    while ((nl = pending_.indexOf('\n')) >= 0) {
      QByteArray l = pending_.left(nl);
      pending_.remove(0, nl + 1);
      if (l.startsWith(mark)) return l.mid(mark.size());
      // anything else the program wrote on its standard output is not for us
    }
    if (!process_->waitForReadyRead(-1)) {
      pending_ += process_->readAllStandardOutput();
      if (pending_.indexOf('\n') >= 0) continue;
      throw rpcFailed({});
    }
    pending_ += process_->readAllStandardOutput();
  }
}

QVariant RemoteObject::call(const QString& member, QVariantList& args) {
  QJsonArray list;
  for (const QVariant& a : args) list.append(toJson(a, member));
  QJsonObject reply;
  try {
    reply = QJsonDocument::fromJson(exchange(line(QJsonObject{{"call", member}, {"args", list}}))).object();
  } catch (const Error&) {
    throw rpcFailed(member);
  }
  if (reply.contains("error")) throw errorOf(reply, member);
  const QJsonObject refs = reply.value("refs").toObject();
  for (auto it = refs.begin(); it != refs.end(); ++it) {
    const int i = it.key().toInt();
    if (i >= 0 && i < args.size()) args[i] = it.value().toVariant();
  }
  return reply.value("result").toVariant();
}

// ------------------------------------------------------------------ program side

ProgramServer::ProgramServer(Maker maker, QObject* parent) : QObject(parent), maker_(std::move(maker)) {
  // While the caller holds the object the program lives on without windows.
  QApplication::setQuitOnLastWindowClosed(false);
  // Its channels are the host's pipes: a write after the host has ended fails, it does not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  connect(qApp, &QGuiApplication::lastWindowClosed, this, &ProgramServer::endIfIdle);
  notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &ProgramServer::readAvailable);
}

ProgramServer::~ProgramServer() { delete object_; }

void ProgramServer::readAvailable() {
  char buf[8192];
  const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    notifier_->setEnabled(false);
    released_ = true;
    emit released();
    endIfIdle();
    return;
  }
  buffer_.append(buf, n);
  int nl;
  while ((nl = buffer_.indexOf('\n')) >= 0) {
    const QByteArray l = buffer_.left(nl);
    buffer_.remove(0, nl + 1);
    // A call may open a modal loop; no request is read until it answers.
    notifier_->setEnabled(false);
    handle(l);
    if (!released_) notifier_->setEnabled(true);
  }
}

void ProgramServer::handle(const QByteArray& l) {
  const QJsonObject req = QJsonDocument::fromJson(l).object();
  if (req.contains("create")) {
    const QString cls = req.value("create").toString();
    QObject* o = nullptr;
    try {
      o = maker_(cls);
    } catch (...) {
      o = nullptr;
    }
    if (!o) {
      const Error e = Error::cantCreate(cls);
      reply(line(QJsonObject{{"error", QJsonObject{{"number", double(e.Number)}, {"description", e.Description}}}}));
      return;
    }
    delete object_;
    object_ = o;
    reply(line(QJsonObject{{"ok", true}}));
    return;
  }
  const QString member = req.value("call").toString();
  QVariantList args = req.value("args").toArray().toVariantList();
  const QVariantList before = args;
  try {
    if (!object_) throw Error(err::ObjectRequired, QStringLiteral("Object required"), member);
    const QVariant result = invoke(object_, member, args);
    QJsonObject refs;
    for (int i = 0; i < args.size(); ++i) {
      if (args[i] != before.value(i)) refs.insert(QString::number(i), toJson(args[i], member));
    }
    QJsonObject r{{"ok", true}, {"refs", refs}};
    if (result.isValid()) r.insert("result", toJson(result, member));
    reply(line(r));
  } catch (...) {
    const Error e = toError(std::current_exception());
    reply(line(QJsonObject{{"error", QJsonObject{{"number", double(e.Number)}, {"description", e.Description}}}}));
  }
}

void ProgramServer::reply(const QByteArray& json) {
  const QByteArray out = QByteArray(kRemoteReplyMark) + json;
  const char* p = out.constData();
  qsizetype left = out.size();
  while (left > 0) {
    const ssize_t w = ::write(STDOUT_FILENO, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;  // the caller is gone
    }
    p += w;
    left -= w;
  }
}

void ProgramServer::endIfIdle() {
  if (!released_) return;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) return;
  }
  QCoreApplication::quit();
}

}  // namespace com
