#include "host/launcher.h"

#include "platform/com/events.h"
#include "platform/com/guard.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/com/remote.h"
#include "platform/outside/messageservice.h"

#include <QMetaMethod>
#include <memory>

namespace host {

namespace {
// The events by which an entry object says its windows have closed.
bool isEndEvent(const QMetaMethod& m) {
  const QString n = QString::fromLatin1(m.name());
  return m.methodType() == QMetaMethod::Signal &&
         (n.compare("FaUnload", Qt::CaseInsensitive) == 0 || n.compare("Iesire", Qt::CaseInsensitive) == 0);
}
}  // namespace

Launcher::Launcher(const Session* session, QObject* parent) : QObject(parent), session_(session) {}

Launcher::~Launcher() {
  for (const QPointer<QObject>& o : std::as_const(objects_)) delete o.data();
}

bool Launcher::available(const MenuEntry& e) { return com::Registry::instance().isRegistered(e.progId); }

bool Launcher::launch(const MenuEntry& e) { return launch(e.progId, e.method, e.args); }

bool Launcher::open(const MenuEntry& e) {
  // Asked again at every opening: a right taken away since the menu was built counts.
  if (!mayOpen(*session_, rightsCode(e))) {
    com::guard([] {
      std::unique_ptr<outside::MessageService> messages(
          com::createObject<outside::MessageService>(QString::fromLatin1(com::kMessageServiceProgId), nullptr));
      messages->Mesaj(refusalText(), outside::mb::Information, outside::mb::OkOnly, QStringLiteral("Cerere respinsa!"));
    });
    return false;
  }
  return launch(e.progId, e.method, e.args);
}

bool Launcher::launch(const QString& progId, const QString& method, const QStringList& args) {
  QObject* obj = nullptr;
  const bool ok = com::guard([&] {
    QVariantList values = entryArguments(args, *session_);
    for (int i = 0; i < args.size(); ++i)
      if (args[i] == QLatin1String("@LiniiPastrate"))
        values[i] = QVariant::fromValue<QObject*>(keptLines_.value(progId.toLower()).data());
    obj = com::createObject(progId);
    objects_.append(obj);
    const QPointer<QObject> guardPtr(obj);
    // The entry is let go of: no longer held, deleted once the event that ended it is over.
    auto drop = [this, guardPtr, progId] {
      objects_.removeAll(guardPtr);
      guardPtr->deleteLater();
      emit released(progId);
    };
    const QMetaObject* mo = obj->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
      const QMetaMethod m = mo->method(i);
      if (!isEndEvent(m)) continue;
      com::connectEvent(obj, QString::fromLatin1(m.name()), this, [this, guardPtr, progId, drop](QVariantList& a) {
        if (!guardPtr) return;
        // Lines handed back are kept for the entry's next opening; Nothing keeps what was kept.
        if (QObject* lines = a.value(0).value<QObject*>()) {
          if (!lines->parent() || lines->parent() == guardPtr) lines->setParent(this);
          keptLines_[progId.toLower()] = lines;
        }
        drop();
      });
    }
    // An entry served by a program of its own is dropped when the program ends (a later call on it
    // fails as the program's end says).
    if (auto* remote = qobject_cast<com::RemoteObject*>(obj)) {
      connect(remote, &com::RemoteObject::ended, this, [this, guardPtr, drop] {
        if (guardPtr && objects_.contains(guardPtr)) drop();
      });
    }
    com::invoke(obj, method, values);
  });
  if (!ok && obj) {
    objects_.removeAll(QPointer<QObject>(obj));
    obj->deleteLater();
  }
  return ok;
}

int Launcher::held() const {
  int n = 0;
  for (const QPointer<QObject>& o : objects_)
    if (o) ++n;
  return n;
}

}  // namespace host
