#include "platform/com/events.h"

#include "platform/com/error.h"
#include "platform/com/guard.h"
#include "platform/com/invoke.h"

#include <QMetaMethod>
#include <QVariant>

namespace com {

namespace {

// A receiver with one slot that takes any signature: it turns the raiser's arguments into a
// QVariantList, runs the handler behind the guard, and writes what the handler left in by-reference
// arguments back into the raiser's variables.
class EventSink : public QObject {
public:
  EventSink(QObject* owner, const QMetaMethod& signal, EventHandler handler)
      : QObject(owner), signal_(signal), handler_(std::move(handler)) {}

  static int slotIndex() { return QObject::staticMetaObject.methodCount(); }

  int qt_metacall(QMetaObject::Call call, int id, void** a) override {
    id = QObject::qt_metacall(call, id, a);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod) return id;
    if (id == 0) deliver(a);
    return id - 1;
  }

private:
  struct Param {
    QByteArray name;
    bool byRef = false;
    QMetaType meta;
    bool isObject = false;
  };

  Param param(int i) const {
    Param p;
    p.name = signal_.parameterTypeName(i);
    if (p.name.endsWith('&')) {
      p.byRef = true;
      p.name.chop(1);
    }
    p.meta = QMetaType::fromName(p.name);
    p.isObject = p.name.endsWith('*') && (!p.meta.isValid() || (p.meta.flags() & QMetaType::PointerToQObject));
    return p;
  }

  void deliver(void** a) {
    const int n = signal_.parameterCount();
    QVariantList args;
    args.reserve(n);
    for (int i = 0; i < n; ++i) {
      const Param p = param(i);
      if (p.isObject) args << QVariant::fromValue(*static_cast<QObject**>(a[i + 1]));
      else if (p.name == "QVariant") args << *static_cast<QVariant*>(a[i + 1]);
      else if (p.meta.isValid()) args << outgoing(QVariant(p.meta, a[i + 1]));
      else args << QVariant();
    }
    const bool ok = guard([&] { handler_(args); });
    if (!ok) return;
    for (int i = 0; i < n && i < args.size(); ++i) {
      const Param p = param(i);
      if (!p.byRef || p.isObject) continue;
      if (p.name == "QVariant") {
        *static_cast<QVariant*>(a[i + 1]) = args[i];
        continue;
      }
      if (!p.meta.isValid()) continue;
      QVariant v = args[i];
      if (!v.isValid()) v = QVariant(p.meta);
      try {
        checkRange(v, p.meta, QString::fromLatin1(signal_.name()));
      } catch (const Error& e) {
        showError(e);
        continue;
      }
      if (v.metaType() != p.meta && !v.convert(p.meta)) {
        showError(Error::typeMismatch(QString::fromLatin1(signal_.name())));
        continue;
      }
      p.meta.destruct(a[i + 1]);
      p.meta.construct(a[i + 1], v.constData());
    }
  }

  QMetaMethod signal_;
  EventHandler handler_;
};

}  // namespace

QMetaObject::Connection connectEvent(QObject* source, const QString& event, QObject* context,
                                     EventHandler handler) {
  if (!source) throw Error(err::ObjectRequired, QStringLiteral("Object required"), event);
  const QMetaObject* mo = source->metaObject();
  for (int i = 0; i < mo->methodCount(); ++i) {
    const QMetaMethod m = mo->method(i);
    if (m.methodType() != QMetaMethod::Signal) continue;
    if (QString::fromLatin1(m.name()).compare(event, Qt::CaseInsensitive) != 0) continue;
    auto* sink = new EventSink(context ? context : source, m, std::move(handler));
    const QMetaObject::Connection c =
        QMetaObject::connect(source, i, sink, EventSink::slotIndex(), Qt::DirectConnection);
    if (!c) {
      delete sink;
      throw Error::noSuchMember(event);
    }
    // The sink goes with the source too, so a dead connection leaves nothing behind.
    if (context && context != source) QObject::connect(source, &QObject::destroyed, sink, &QObject::deleteLater);
    return c;
  }
  throw Error::noSuchMember(event);
}

}  // namespace com
