#pragma once
// What the picker says of a rate read from the daily rate table (shared/ratetable reads it).
#include "shared/ratetable/ratetable.h"

#include <QDate>
#include <QString>

namespace ratepicker {

using ratetable::RateRead;
using ratetable::readRate;

// What the picker tells the user when a read brings no rate: the text and the title.
struct Failure {
  QString prompt;
  int icon = 48;
  QString title;
};
Failure failureMessage(const RateRead& read, const QString& currency, const QDate& day);

// The short reason the picker shows in place of the rate when a read brings none.
QString reasonText(const RateRead& read, const QString& currency, const QDate& day);

}  // namespace ratepicker
