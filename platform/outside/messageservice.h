#pragma once
// MessageService: the message box of the suite. Windows create one instance by ProgID when they load
// (com::createObject<outside::MessageService>(com::kMessageServiceProgId, this)) and show every message
// through it; tests put outside::FakeMessages over the ProgID to record the messages and answer them.
#include "platform/com/guard.h"  // com::kMessageServiceProgId

#include <QObject>
#include <QString>

namespace outside {

// Icon styles and buttons as the callers pass them, and the buttons pressed.
namespace mb {
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int OkOnly = 0, YesNoCancel = 3, YesNo = 4;
constexpr int Ok = 1, Cancel = 2, Yes = 6, No = 7;
}  // namespace mb

class MessageService : public QObject {
  Q_OBJECT
public:
  explicit MessageService(QObject* parent = nullptr);

  // Shows `Prompt` (line breaks as "\r\n" or "\n") with the icon style `Stil` (16 error, 32 question,
  // 48 warning, 64 information), the buttons `Butoane` (0 OK, 3 Yes/No/Cancel: "Da"/"Nu"/"Anulare", 4 Yes/No: "Da"/"Nu") and the title
  // `Titlu`, modal, over the active window, and returns the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No).
  // `X` and `Y`, when not both 0, place the box's top left corner (twips, on the screen).
  Q_INVOKABLE virtual int Mesaj(const QString& Prompt, int Stil, int Butoane, const QString& Titlu,
                                int X = 0, int Y = 0);
};

}  // namespace outside
