#pragma once
// The application object of the programs that host components (the host, the out-of-process
// server): its event dispatch carries the last-resort guard, so an error that escapes an event
// handler is shown through MessageService and the program goes on.
#include <QApplication>

namespace com {

class GuardedApplication : public QApplication {
public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace com
