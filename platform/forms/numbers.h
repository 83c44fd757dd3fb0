#pragma once
// The one reader of the numbers a user types, and how a number field takes its keys.
//
// A Romanian user types the decimal mark as "," (the numeric keypad's key on a Romanian layout) or
// as "." (the same key on other layouts); both are the decimal mark. Numbers are shown the Romanian
// way: "." between groups of three digits, "," before the decimals ("1.451,00"). A key a number field
// cannot take is refused where the user sees it (a beep and a note under the field), never dropped
// so that "2,5" silently becomes 25.
#include <QString>
#include <QValidator>
#include <optional>

class QWidget;

namespace forms {

class TextBox;

// The number a typed or shown text holds, blanks around and one leading "-" or "+" allowed.
// - "," and "." both mark the decimals: "2,5" and "2.5" read 2.5, ",5" reads 0.5, "5," reads 5.
// - With both in the text, the last one marks the decimals and the others must separate groups of
//   three digits: "1.451,00" and "1,451.00" both read 1451.
// - The same mark several times separates groups of three: "1.234.567" reads 1234567.
// - A lone "." before exactly three digits ("1.250") is ambiguous: it separates groups where the
//   field keeps at most three decimals (`decimals` <= 3, or -1 for a field that does not say: a
//   price, a quantity, "1.250" is 1250 as Romanians write it); in a field of four or more decimals
//   (a rate, "4.975") it marks the decimals.
// An empty text, a sign alone, a text with anything else, or with groups of the wrong size ("1.23,5",
// "1,2,3") is no number: nullopt. `decimals` only settles the ambiguity above; it does not round.
std::optional<double> readNumber(const QString& text, int decimals = -1);

// How many digits stand after the decimal mark of a text readNumber reads (0 when none).
int typedDecimals(const QString& text, int decimals = -1);

// The Romanian display of a number: `decimals` places rounded half away from zero, "." between
// groups, "," before the decimals, a leading "-": romanianNumber(1451, 2) = "1.451,00".
QString romanianNumber(double value, int decimals);

// The text a number field holds while it is typed in: the shown text without its group marks
// ("1.451,00" -> "1451,00"); a text that is no number stays as it is.
QString editableNumber(const QString& text, int decimals = -1);

// Whether `text` may stand in a number field while the user types it: empty, a sign alone (signed
// fields), a number readNumber reads (or one that ends in its decimal mark) with at most `decimals`
// digits after the mark, negative only in a signed field.
bool isNumberInput(const QString& text, int decimals, bool allowSign = false);

// What becomes of a character typed into a number field holding `text` (with the selection from
// `selStart`, `selLength` characters, replaced by it): `code` the character inserted (a "." or ","
// as typed, so that "1.190,50" can be typed whole and readNumber decides what each mark is), or 0
// with `refusal` the Romanian reason shown to the user. Control characters pass as they are.
struct TypedKey {
  int code = 0;
  QString refusal;
};
TypedKey typedNumberKey(int code, const QString& text, int selStart, int selLength, int decimals,
                        bool allowSign = false);

// Refuses an input visibly: a beep and `why` in a note under the field, for a few seconds.
void refuseInput(QWidget* field, const QString& why);

// The number key filter of a text box, for its KeyPress handler: turns `keyAscii` into the
// character the field takes (0 when none) and shows why a key was refused.
void filterNumberKey(TextBox* box, int& keyAscii, int decimals, bool allowSign = false);

// A number field's validator: what isNumberInput takes; a pasted text that is no number is refused.
class NumberValidator : public QValidator {
public:
  explicit NumberValidator(QObject* parent = nullptr, int decimals = 2, bool allowSign = false)
      : QValidator(parent), decimals_(decimals), signed_(allowSign) {}
  State validate(QString& input, int&) const override {
    return isNumberInput(input, decimals_, signed_) ? Acceptable : Invalid;
  }

private:
  int decimals_;
  bool signed_;
};

// Makes a text box a number field: the validator, the key filter with its visible refusal, and the
// text right-aligned. For text boxes whose window has no KeyPress handler of its own.
void makeNumberField(TextBox* box, int decimals, bool allowSign = false);

}  // namespace forms
