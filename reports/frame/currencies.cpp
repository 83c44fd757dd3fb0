#include "reports/frame/currencies.h"

#include "platform/ado/ado.h"
#include "reports/frame/controller.h"
#include "shared/ratetable/ratetable.h"

namespace frame {

QStringList currencyColumns(const QStringList& tableColumns) { return ratetable::currenciesOf(tableColumns); }

QStringList readCurrencies(Services& services) {
  QStringList columns;
  const ado::RecordsetPtr rs = services.openRecordset({QStringLiteral("SELECT * FROM [Curs Valutar] WHERE 1 = 0"), {}});
  for (const ado::FieldInfo& f : rs->fieldInfo()) columns << f.Name;
  return currencyColumns(columns);
}

}  // namespace frame
