/*
 * Fills the two currency lists, keeps the rate source in step with the value currency, and refuses
 * a run whose rates are incomplete. fill and valueCurrencyChanged share fillRateSource, so the
 * rate list gets the same two entries in the same order from both, and checkExchangeRates relies
 * on that order when it reads the list index. Problems are reported through the frame's message
 * service.
 */
#include "reports/orderbook/currency.h"

#include "platform/ado/ado.h"
#include "reports/frame/controller.h"
#include "reports/frame/currencies.h"
#include "reports/frame/dates.h"
#include "reports/frame/texts.h"

namespace orderbook::currency {
namespace {

const QString kDayMessage = QStringLiteral("Atentie, nu este introdus cursul valutar pentru ziua: ");
const QString kCurrenciesMessage = QStringLiteral("Atentie, nu este introdus cursul valutar pentru valutele: ");

bool isColumn(const QString& name, const char* column) { return name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0; }

bool missing(const QVariant& rate) { return !rate.isValid() || rate.isNull() || rate.toDouble() == 0; }

void fillRateSource(frame::Controls& c) {
  c.clearList(RateCombo);
  c.addItem(RateCombo, Reference);
  c.addItem(RateCombo, Daily);
  c.setListIndex(RateCombo, 0);
}

// The constant false lets a check show its message and fail in one return statement.
bool refuse(frame::FrameController& fc, const QString& prompt) {
  fc.services().message(prompt, frame::icon::Critical, 0, MissingTitle);
  return false;
}

}  // namespace

void fill(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  c.clearList(Combo);
  c.addItem(Combo, Lei);
  c.addItem(Combo, Document);
  for (const QString& currency : frame::readCurrencies(fc.services())) c.addItem(Combo, currency);
  c.setListIndex(Combo, 0);
  fillRateSource(c);
}

void valueCurrencyChanged(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  c.clearList(RateCombo);
  if (c.text(Combo) == Document) {
    c.setLocked(RateCombo, true);
    return;
  }
  // Undoes the lock that an earlier choice of Document left, before the entries come back.
  c.setLocked(RateCombo, false);
  fillRateSource(c);
}

bool checkExchangeRates(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const QString chosen = c.text(Combo);
  // The Lei entry reads "Echivalent ROL", so it does not equal "ROL" here and goes on to the
  // check.
  if (chosen == Document || chosen == QLatin1String("ROL")) return true;
  try {
    QStringList names;
    // Entry 1 is Daily, added second by fillRateSource; any other index takes the LpVal branch.
    if (c.listIndex(RateCombo) == 1) {
      // The day's row: the latest, when the table holds several for the working date.
      const QDate day = fc.workingDate();
      // The half-open range also finds rows that carry a time: for 5 March it runs from 5 March up
      // to, but not including, 6 March.
      const ado::RecordsetPtr rs = fc.services().openRecordset(
          {QStringLiteral("SELECT TOP 1 * FROM [Curs Valutar] WHERE Data >= ? AND Data < ? ORDER BY Data DESC"),
           {day, day.addDays(1)}});
      if (rs->rowCount() == 0) return refuse(fc, kDayMessage + frame::reportDate(day) + QStringLiteral("!"));
      // Every currency of the row, in the table's order; its validation mark is not looked at.
      const QVector<ado::FieldInfo>& fields = rs->fieldInfo();
      for (int i = 0; i < fields.size(); ++i) {
        if (isColumn(fields[i].Name, "Data") || isColumn(fields[i].Name, "Validat")) continue;
        if (missing(rs->valueAt(0, i))) names << fields[i].Name;
      }
    } else {
      const ado::RecordsetPtr rs =
          fc.services().openRecordset({QStringLiteral("SELECT Valuta FROM LpVal WHERE Curs IS NULL OR Curs = 0"), {}});
      for (long r = 0; r < rs->rowCount(); ++r) names << rs->valueAt(r, 0).toString();
    }
    if (names.isEmpty()) return true;
    return refuse(fc, kCurrenciesMessage + names.join(QStringLiteral(", ")) + QStringLiteral("!"));
  } catch (const ado::Error& e) {
    fc.services().message(QString::number(e.Number) + u' ' + e.Description, frame::icon::Critical, 0,
                          QStringLiteral("Eroare!"));
    return false;
  }
}

}  // namespace orderbook::currency
