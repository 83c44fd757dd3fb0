#include "shared/ratepicker/rateread.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/forms/convert.h"

namespace ratepicker {

RateRead readRate(ado::Connection* conn, const QString& currency, const QDate& day) {
  RateRead read;
  if (!conn) {
    read.number = com::err::ObjectRequired;
    read.description = QStringLiteral("Object required");
    return read;
  }
  try {
    // The code becomes a column name only as one of the table's own rate columns.
    ado::RecordsetPtr shape = conn->Execute(QStringLiteral("SELECT * FROM [Curs Valutar] WHERE 1 = 0"));
    QString column;
    for (const ado::FieldInfo& f : shape->fieldInfo()) {
      if (f.Name.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0 ||
          f.Name.compare(QLatin1String("Validat"), Qt::CaseInsensitive) == 0)
        continue;
      if (f.Name.compare(currency.trimmed(), Qt::CaseInsensitive) == 0) column = f.Name;
    }
    if (column.isEmpty() || column.contains(QLatin1Char(']'))) {
      read.outcome = RateRead::Outcome::UnknownCurrency;
      return read;
    }
    const QDateTime from = day.startOfDay();
    ado::RecordsetPtr rs = conn->Execute(
        QStringLiteral("SELECT [%1] FROM [Curs Valutar] WHERE Data >= ? AND Data < ?").arg(column),
        QVariantList{from, from.addDays(1)});
    if (rs->EOF_() || rs->fields().Item(0).isNull()) {
      read.outcome = RateRead::Outcome::NoRate;
      return read;
    }
    read.rate = rs->fields().Item(0).toDouble();
    read.outcome = RateRead::Outcome::Rate;
  } catch (const ado::Error& e) {
    read.outcome = RateRead::Outcome::Failed;
    read.number = e.Number;
    read.description = e.Description;
  }
  return read;
}

Failure failureMessage(const RateRead& read, const QString& currency, const QDate& day) {
  switch (read.outcome) {
    case RateRead::Outcome::NoRate:
      return {QStringLiteral("Nu exista curs valutar %1 la data de %2 !")
                  .arg(currency, forms::formatDate(day, QStringLiteral("dd/mm/yyyy"))),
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
      return QStringLiteral("Nu exista curs %1 la %2").arg(currency, forms::formatDate(day, QStringLiteral("dd/mm/yyyy")));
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
