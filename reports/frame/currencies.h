#pragma once
// The currencies of the rate table [Curs Valutar]: its columns from the third on, in table order,
// leaving out "Validat". The order, ledger and statement windows list them after their fixed entries.
#include <QString>
#include <QStringList>

namespace frame {

class Services;

// The currencies from the names of the table's columns in table order.
QStringList currencyColumns(const QStringList& tableColumns);

// Reads the table's column names (no rows) on the window's connection; throws ado::Error when the
// table cannot be read.
QStringList readCurrencies(Services& services);

}  // namespace frame
