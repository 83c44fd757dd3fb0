#include "reports/goodsworth/months.h"

#include "reports/frame/controller.h"

namespace goodsworth {

frame::Statement closingDateStatement(const QString& column, const QString& soc) {
  frame::Statement st;
  st.text = QStringLiteral(
                "SELECT CASE WHEN COUNT(Depozite.[%1]) = COUNT(*) THEN MAX(Depozite.[%1]) "
                "ELSE CONVERT(datetime, '2050-01-01', 120) END FROM %2Depozite")
                .arg(column, soc);
  return st;
}

frame::MonthCount countValidatedMonths(const QDate& suppliers, const QDate& clients, const QDate& others, int year) {
  // A company without depots has nothing validated.
  if (!suppliers.isValid() || !clients.isValid() || !others.isValid())
    return {-1, QStringLiteral("Nu exista niciun depozit: nu sunt documente validate !")};
  if (suppliers == kMissingClosing) return {-1, QStringLiteral("Nu ati validat documentele de furnizori !")};
  if (clients == kMissingClosing) return {-1, QStringLiteral("Nu ati validat documentele clienti !")};
  if (others == kMissingClosing) return {-1, QStringLiteral("Nu ati validat inventarele si/sau bonurile de consum !")};

  // The earliest date; on a tie the supplier date, then the client date.
  enum Family { Suppliers, Clients, Others } family = Others;
  QDate earliest = others;
  if (suppliers <= clients && suppliers <= others) family = Suppliers, earliest = suppliers;
  else if (clients <= suppliers && clients <= others) family = Clients, earliest = clients;

  // A month counts once its last day is validated. A date past the financial year validates all of it;
  // one before the year validates none of it.
  int months = earliest.addDays(1).month() != earliest.month() ? earliest.month() : earliest.month() - 1;
  if (earliest.year() > year) months = 12;
  else if (earliest.year() < year) months = 0;
  if (months > 0) return {months};
  static const QString families[] = {QStringLiteral("documentele de furnizori"), QStringLiteral("documentele de clienti"),
                                     QStringLiteral("inventarele si/sau bonurile de consum")};
  return {0, QStringLiteral("Pentru luna Ianuarie nu ati validat complet %1!").arg(families[family])};
}

frame::MonthCount CountValidatedMonths(frame::FrameController& fc) {
  QDate dates[3];
  const QString columns[] = {QStringLiteral("Furnizori"), QStringLiteral("Clienti"), QStringLiteral("Altele")};
  for (int i = 0; i < 3; ++i) {
    const ado::RecordsetPtr rs = fc.services().openRecordset(closingDateStatement(columns[i], fc.soc()));
    if (rs && rs->RecordCount() > 0) {
      rs->MoveFirst();
      dates[i] = rs->fields().Item(0).Value().toDate();
    }
  }
  return countValidatedMonths(dates[0], dates[1], dates[2], fc.year());
}

}  // namespace goodsworth
