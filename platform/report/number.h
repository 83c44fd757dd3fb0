#pragma once
// Numbers as the reports show them: one Romanian form everywhere (1.234,56), rounded to the
// decimals shown, and a zero that rounding leaves has no sign. Layout, charts, cross-tabs and the
// exports all go through here, so that a number reads the same in every place it appears.
#include <QString>
#include <QVariant>

namespace report {

// `v` rounded to `decimals` places, halves away from zero as a reader rounds the written number
// (2.675 gives 2.68 although the double is a hair below it); -0 becomes 0. Negative `decimals`:
// the value as it is (only -0 becomes 0).
double roundTo(double v, int decimals);

// The Romanian form of a number: `decimals` places (-1: as many as the value needs), thousands
// separated when `grouped`.
QString numberText(double v, int decimals, bool grouped = true);

// A number for a machine reader (CSV): no thousands separators, a decimal point, `decimals` places.
QString plainNumberText(double v, int decimals);

// Whether the value is a number (of any width).
bool isNumberValue(const QVariant& v);

// Whether the value is a date (with or without a time).
bool isDateValue(const QVariant& v);

}  // namespace report
