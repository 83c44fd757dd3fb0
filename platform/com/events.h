#pragma once
// Events: a component raises an event by emitting a Qt signal with the event's name and arguments;
// delivery is synchronous (direct connections on the one user-interface thread).
//
// By-reference event arguments (`Cancel`, `UseDefault`, a quantity the handler changes) are signal
// parameters declared as non-const references, `Q_SIGNAL void Validare(bool& Cancel)`; a handler
// connected with a typed connect receives the raiser's variable itself:
//   connect(obj, &clsX::Validare, this, [](bool& Cancel) { Cancel = true; });
//
// A caller that knows the event only by name (the host, a late-bound caller) uses connectEvent: its
// handler gets the arguments as a QVariantList, and what it writes into that list goes back into the
// raiser's by-reference arguments once the handler returns. Every such handler runs behind the
// guard (platform/com/guard.h): an error escaping it is shown through MessageService and the raiser
// carries on.
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

namespace com {

using EventHandler = std::function<void(QVariantList& args)>;

// Connects `handler` to the signal named `event` (any case) of `source`. The connection ends when
// `source` or `context` is destroyed, or through QObject::disconnect on the returned connection.
// Error 438 when `source` has no such signal.
QMetaObject::Connection connectEvent(QObject* source, const QString& event, QObject* context,
                                     EventHandler handler);

}  // namespace com
