#pragma once
// Reading the rate of one currency on one day from the daily rate table `[Curs Valutar]`, which has
// one row per day (`Data`), `Validat`, and one rate column per currency; the national currency
// "ROL" has none. The currency code names a column only when it is one of the table's rate columns.
#include <QDate>
#include <QString>

namespace ado { class Connection; }

namespace ratepicker {

struct RateRead {
  enum class Outcome {
    Rate,             // `rate` holds the rate of the day
    NoRate,           // no row for the day, or the row holds no rate for the currency
    UnknownCurrency,  // the code names no rate column ("ROL" among them)
    Failed,           // the database failed: `number` and `description`
  };
  Outcome outcome = Outcome::Failed;
  double rate = 0;
  long number = 0;
  QString description;
  bool ok() const { return outcome == Outcome::Rate; }
};

// A missing connection is a failed read, error 424 "Object required".
RateRead readRate(ado::Connection* conn, const QString& currency, const QDate& day);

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
