#pragma once
// A second session's work run while the first holds its transaction open: for the runs that must wait for one
// another (the company's lock of note runs).
#include "platform/ado/ado.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

namespace testing_db {

struct SecondRun {
  bool waited = false;  // still running `waitMs` after it started, while the first held its transaction
  QString failure;      // the error it ended with, empty when none
};

// Starts `work` on a thread of its own, checks after `waitMs` that it is still waiting, commits `holder`'s open
// transaction and waits for `work` to end.
inline SecondRun runWhileHeld(ado::Connection* holder, const std::function<void()>& work, int waitMs = 400) {
  std::atomic<bool> done{false};
  SecondRun r;
  std::thread other([&] {
    try {
      work();
    } catch (const ado::Error& e) {
      r.failure = e.Description;
    }
    done = true;
  });
  QThread::msleep(waitMs);
  r.waited = !done.load();
  holder->CommitTrans();
  other.join();
  return r;
}

}  // namespace testing_db
