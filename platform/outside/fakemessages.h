#pragma once
// A test double for MessageService: while a FakeMessages lives, every MessageService created by
// ProgID records its calls here instead of showing a box, and answers from a queue.
//
//   outside::FakeMessages messages;
//   messages.answer(outside::mb::No);
//   ... run the window ...
//   ASSERT_EQ(messages.calls().size(), 1);
//   EXPECT_EQ(messages.last().prompt, "Nu s-au gasit Inregistrari !!");
#include "platform/com/registry.h"
#include "platform/outside/messageservice.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace outside {

struct RecordedMessage {
  QString prompt;
  int icon = 0;
  int buttons = 0;
  QString title;
  int x = 0, y = 0;
  int answered = 0;  // the button the double answered
};

class FakeMessages {
public:
  FakeMessages();   // puts the double over com::kMessageServiceProgId
  ~FakeMessages();  // restores the real service
  FakeMessages(const FakeMessages&) = delete;
  FakeMessages& operator=(const FakeMessages&) = delete;

  // Queues the answer of the next unanswered call (1 OK, 6 Yes, 7 No). An empty queue answers the
  // box's default button: OK, or Yes for Yes/No.
  void answer(int button);
  // Called on each message after it is recorded (e.g. to act while the "box" is open).
  void onMessage(std::function<void(const RecordedMessage&)> hook);

  const QList<RecordedMessage>& calls() const;
  RecordedMessage last() const;  // a default RecordedMessage when there was none
  QStringList prompts() const;
  void clear();

  struct State;
private:
  std::shared_ptr<State> state_;
  std::unique_ptr<com::ScopedFactory> factory_;
};

}  // namespace outside
