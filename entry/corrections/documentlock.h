#pragma once
// The document lock of a balance correction window: the window's token, drawn when it opens; the lock of a
// document and partner asked of the server (AlteDoc), the refusal naming who holds them; the station's
// heartbeat every 30 seconds while the lock is held; the release (DeblocheazaDocument), also when the
// window closes holding it.
#include "platform/forms/misc.h"

#include <QObject>
#include <QString>

namespace ado { class Connection; }

namespace corrections {

class DocumentLock : public QObject {
  Q_OBJECT
public:
  static constexpr int kHeartbeatMs = 30000;

  DocumentLock(ado::Connection* connection, const QString& computer, QObject* parent = nullptr);
  ~DocumentLock() override;  // a lock still held is released

  int token() const { return token_; }
  bool held() const { return held_; }
  const forms::TimerControl& heartbeat() const { return timer_; }

  // Asks for the lock of `document` and `partner`: true granted (the heartbeat runs); false refused, with
  // the refusal's text (the holder named) in `refusal`. A failed call throws and holds nothing.
  bool request(const QString& document, const QString& partner, QString* refusal);
  // The station's heartbeat row refreshed (the timer calls it).
  void signalPresence();
  // The window's rows deleted, the token freed, the heartbeat stopped; nothing when nothing is held.
  void release();

private:
  ado::Connection* conn_;
  QString computer_;
  int token_ = 0;
  bool held_ = false;
  forms::TimerControl timer_;
};

// What a correction's save does, by the kind of partner (`tipGrid` 2 clients, 1 suppliers), the option
// chosen (0 "Valoare Creditoare", 1 "Valoare Debitoare", -1 none) and the currency.
struct SaveRoute {
  int kind = 0;          // 200 to 203
  bool allocated = false;
  QString list;          // the allocation list, when allocated
  QString function;      // the open documents' function, when allocated
};
SaveRoute routeFor(int tipGrid, int option, const QString& currency);

}  // namespace corrections
