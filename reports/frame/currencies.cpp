/*
 * Asks the server for an empty result, whose field names then pass through a filter by position
 * and name.
 */
#include "reports/frame/currencies.h"

#include "platform/ado/ado.h"
#include "reports/frame/controller.h"

namespace frame {

QStringList currencyColumns(const QStringList& tableColumns) {
  QStringList currencies;
  // Starting at 2 also makes a table of two columns or fewer give an empty list.
  for (int i = 2; i < tableColumns.size(); ++i)
    if (tableColumns[i].compare(QLatin1String("Validat"), Qt::CaseInsensitive) != 0) currencies << tableColumns[i];
  return currencies;
}

QStringList readCurrencies(Services& services) {
  QStringList columns;
  const ado::RecordsetPtr rs = services.openRecordset({QStringLiteral("SELECT * FROM [Curs Valutar] WHERE 1 = 0"), {}});
  for (const ado::FieldInfo& f : rs->fieldInfo()) columns << f.Name;
  return currencyColumns(columns);
}

}  // namespace frame
