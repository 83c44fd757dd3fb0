#pragma once
// Numbers as the line fields show them: "." before the decimals and "," between groups of three,
// whatever the locale.
#include <QString>
#include <QValidator>

namespace lines {

// The number a field's text holds; an empty text reads 0, "," are ignored. A text that is no
// number fails with the run time's type mismatch (com::Error 13).
double ParseNumber(const QString& text);
// The value rounded half to even at `decimals` places and written grouped: 1000.5 -> "1,000.50".
QString FormatNumberText(double value, int decimals = 2);
// Whether `text` may stand in a number field: digits, at most one "." with at most `decimals`
// digits after it, "," only as a group separator left over from the shown form.
// A signed field also takes one leading "-".
bool isNumberFieldText(const QString& text, int decimals = 2, bool signedField = false);

// Whether a typed character (its code) goes into a number field holding `text` of which
// `selLength` characters are selected: control characters pass, one ".", digits unless `decimals`
// decimals stand already and the whole text is not selected.
// A signed field takes "-" while the text holds none (or is wholly selected); where it may stand is
// the field validator's to say.
bool acceptsNumberCharacter(int code, const QString& text, int selLength, int decimals = 2, bool signedField = false);

// A number field's validator: a paste that is no number is refused whole.
class NumberFieldValidator : public QValidator {
public:
  explicit NumberFieldValidator(QObject* parent = nullptr, int decimals = 2, bool signedField = false)
      : QValidator(parent), decimals_(decimals), signed_(signedField) {}
  State validate(QString& input, int&) const override {
    return isNumberFieldText(input, decimals_, signed_) ? Acceptable : Invalid;
  }

private:
  int decimals_;
  bool signed_;
};

}  // namespace lines
