/*
 * Replaces the message box with a recorder for as long as a FakeMessages lives. Its constructor
 * puts a factory over the service's ProgID, and the doubles made by that factory share one State
 * with it, so queued answers and the hook also reach doubles created earlier. A call settles its
 * answer, is recorded, and then runs the hook.
 */
#include "platform/outside/fakemessages.h"

#include "platform/com/guard.h"

#include <QQueue>

namespace outside {

struct FakeMessages::State {
  QList<RecordedMessage> calls;
  QQueue<int> answers;
  std::function<void(const RecordedMessage&)> hook;
};

namespace {

class MessageServiceDouble : public MessageService {
public:
  MessageServiceDouble(std::shared_ptr<FakeMessages::State> state, QObject* parent)
      : MessageService(parent), state_(std::move(state)) {}

  int Mesaj(const QString& Prompt, int Stil, int Butoane, const QString& Titlu, int X, int Y) override {
    RecordedMessage m{Prompt, Stil, Butoane, Titlu, X, Y, 0};
    // A queued answer is returned without checking that the box has such a button. With an empty
    // queue the low four bits decide: 4 or 3 gives 6 (Yes), 0 gives 1 (OK).
    if (!state_->answers.isEmpty()) m.answered = state_->answers.dequeue();
    else m.answered = (Butoane & 0x0f) == mb::YesNo || (Butoane & 0x0f) == mb::YesNoCancel ? mb::Yes : mb::Ok;
    state_->calls.append(m);
    if (state_->hook) state_->hook(m);
    return m.answered;
  }

private:
  std::shared_ptr<FakeMessages::State> state_;
};

}  // namespace

FakeMessages::FakeMessages() : state_(std::make_shared<State>()) {
  // The factory captures the shared pointer and not `this`, so a double that outlives the
  // FakeMessages still has a State to write to.
  auto state = state_;
  factory_ = std::make_unique<com::ScopedFactory>(
      QString::fromLatin1(com::kMessageServiceProgId),
      [state](QObject* parent) -> QObject* { return new MessageServiceDouble(state, parent); });
}

FakeMessages::~FakeMessages() = default;

void FakeMessages::answer(int button) { state_->answers.enqueue(button); }

void FakeMessages::onMessage(std::function<void(const RecordedMessage&)> hook) { state_->hook = std::move(hook); }

const QList<RecordedMessage>& FakeMessages::calls() const { return state_->calls; }

RecordedMessage FakeMessages::last() const { return state_->calls.isEmpty() ? RecordedMessage{} : state_->calls.last(); }

QStringList FakeMessages::prompts() const {
  QStringList out;
  for (const RecordedMessage& m : state_->calls) out << m.prompt;
  return out;
}

void FakeMessages::clear() {
  // The hook stays set; only the records and the unused answers go.
  state_->calls.clear();
  state_->answers.clear();
}

}  // namespace outside
