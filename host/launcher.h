#pragma once
// Starts menu commands: creates the component by ProgID, calls its entry method with the command's
// arguments behind the guard, and keeps the entry object until it says it is done (FaUnload or
// Iesire), when it is released.
#include "host/menu.h"
#include "host/session.h"

#include <QList>
#include <QObject>
#include <QHash>
#include <QPointer>

namespace host {

class Launcher : public QObject {
  Q_OBJECT
public:
  explicit Launcher(const Session* session, QObject* parent = nullptr);
  ~Launcher() override;

  // Whether some plugin (or factory) registers the command's ProgID.
  static bool available(const MenuEntry& e);

  // What the menu does: runs the command when the signed-in user may open its window (mayOpen);
  // false when refused or when it failed (the refusal or the failure was shown through MessageService).
  bool open(const MenuEntry& e);

  // Runs the command, or a ProgID's method as given, without asking for a right (the caller asked);
  // false when it failed (the failure was shown through MessageService).
  bool launch(const MenuEntry& e);
  bool launch(const QString& progId, const QString& method, const QStringList& args);

  // Entry objects still held.
  int held() const;

signals:
  // An entry object said it is done and was released.
  void released(const QString& progId);

private:
  const Session* session_;
  QList<QPointer<QObject>> objects_;
  // By ProgID (lower case): the lines an entry handed back when it closed (@LiniiPastrate).
  QHash<QString, QPointer<QObject>> keptLines_;
};

}  // namespace host
