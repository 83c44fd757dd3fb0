#pragma once
// Errors the controls raise where windows rely on them: an entry index outside a list, a text that a
// drop-down list does not hold, a date outside a picker's bounds, a cancelled common dialog.
// The component layer turns them into the message the window shows ("number description").
#include <QString>
#include <stdexcept>

namespace forms {

namespace err {
constexpr long InvalidProcedureCall = 5;    // SetFocus on a control that is hidden or disabled
constexpr long TypeMismatch = 13;           // a text that is not a number where one is needed
constexpr long InvalidPropertyValue = 380;  // ListIndex outside the list, a colour that is none
constexpr long InvalidArrayIndex = 381;     // List(i), ItemData(i), Selected(i) outside the list
constexpr long TextReadOnly = 383;          // Text of a drop-down list set to an entry it lacks
constexpr long CancelSelected = 32755;      // the common dialog was cancelled while CancelError
constexpr long DateOutOfRange = 35775;      // a date picker value outside MinDate..MaxDate
constexpr long NoControlArrayElement = 340; // a control array has no element of that index
}  // namespace err

class Error : public std::runtime_error {
public:
  Error(long number, const QString& description)
      : std::runtime_error(description.toStdString()), Number(number), Description(description) {}
  long Number;
  QString Description;
};

// The description the kit gives each of its error numbers (Romanian).
QString errorDescription(long number);

// Throws forms::Error with the number and its description.
[[noreturn]] void fail(long number);

}  // namespace forms
