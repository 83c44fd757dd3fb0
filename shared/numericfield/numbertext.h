#pragma once
// The numeric field's texts, apart from any window: how a value is written, how a text is read
// back, which typed characters are taken and which keys go to the window. The lookup grid's
// allocation shows its amounts with displayText and reads its editor with readValue.
#include <QString>

namespace numericfield {

// A value as the field shows it: `decimals` places, "." before the decimals and "," between groups
// of three digits whatever the locale, a leading zero and a leading "-". The value is rounded half
// to even at max(decimals, 2) places, then, for fewer than two places, half away from zero; so a
// rate kept with 4 decimals shows its 4 decimals, and two-decimal amounts round as they always did.
// Every finite value is written in full (10^15 and more too); only a value that is not a number
// gives "0".
QString FormatValue(double value, int decimals);

// A plain decimal text ("1234.5", "-0.125") written with `decimals` places rounded half away from
// zero, grouped by ","; an empty text reads as 0. Returns "0" for a text that is not a plain decimal.
QString formatDecimalText(const QString& plain, int decimals);

// A double as a plain decimal text: "." as the decimal point, no grouping, no exponent, the shortest
// digits that read back as the same double ("0.1", "1234.5", "-3").
QString plainText(double value);

// A value as the numeric field shows it to the user: FormatValue's digits in the form the reports
// print, "." between groups of three digits and "," before the decimals (1.234,50).
QString displayText(double value, int decimals);

// The number a field's text holds, read by the forms kit's one reader (forms::readNumber) once the
// unit `forma` (a blank and the unit, letter case ignored) is taken out: "," or "." before the
// decimals, "." or "," between groups ("1.234,50 lei", "1,234.50", "12,5", "12.5" all read); a lone
// "." before three digits separates groups unless the field keeps three or more `decimals`. A text
// that is no number fails with the run time's type mismatch (error 13). The caller turns an empty
// text into "0" first.
double readValue(const QString& text, const QString& forma, int decimals = -1);

// The text the field holds while it has the focus: "0" for an empty text, the bare number with ","
// before its decimals, without group separators and without the unit ("1.234,50 lei" -> "1234,50").
QString editText(const QString& text, const QString& forma);

// The keys typed into the field are those of any number field of the forms kit
// (forms::typedNumberKey): "," and "." both give the decimal ",", a refused key is shown why.

// Whether a key goes to the window as the field's KeyDown: Left with the caret at 0, Right with the
// caret after the last character, Up, Down, Enter, Tab, Esc always, V with Alt alone held.
bool passesKey(int keyCode, int shift, int selStart, int textLength);

// An amount of lei in words, as a receipt writes it beside the figures: "o sută treizeci și cinci de lei și opt
// bani". The lei and the bani are each counted as Romanian counts them ("un leu", "doi lei", "douăzeci de lei",
// "douăzeci și una de mii"); a negative amount is written as its size. At most 999.999.999,99.
QString amountInWords(double amount);
// The same of an amount in a currency (its code, "ROL" the lei): "o mie de euro și cinci cenți", "doi dolari"; a
// currency without words of its own by its code, its hundredths as "sutimi" ("trei CHF și o sutime").
QString amountInWords(double amount, const QString& currency);

}  // namespace numericfield
