#include "shared/ratepicker/rateread.h"

#include "platform/forms/dates.h"

namespace ratepicker {

Failure failureMessage(const RateRead& read, const QString& currency, const QDate& day) {
  switch (read.outcome) {
    case RateRead::Outcome::NoRate:
      return {QStringLiteral("Nu exista curs valutar %1 la data de %2 !")
                  .arg(currency, forms::dateText(day)),
              48, QStringLiteral("ATENTIE!")};
    case RateRead::Outcome::UnknownCurrency:
      return {QStringLiteral("Valuta %1 nu are curs in tabela cursurilor valutare !").arg(currency), 48,
              QStringLiteral("ATENTIE!")};
    case RateRead::Outcome::Failed:
      return {QString::number(read.number) + read.description, 16, QStringLiteral("EROARE!")};
    case RateRead::Outcome::Rate:
      break;
  }
  return {};
}

QString reasonText(const RateRead& read, const QString& currency, const QDate& day) {
  switch (read.outcome) {
    case RateRead::Outcome::NoRate:
      return QStringLiteral("Nu exista curs %1 la %2").arg(currency, forms::dateText(day));
    case RateRead::Outcome::UnknownCurrency:
      return QStringLiteral("Valuta %1 nu are curs").arg(currency);
    case RateRead::Outcome::Failed:
      return QStringLiteral("Eroare la citirea cursului %1").arg(currency);
    case RateRead::Outcome::Rate:
      break;
  }
  return {};
}

}  // namespace ratepicker
