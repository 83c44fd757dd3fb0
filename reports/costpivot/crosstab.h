#pragma once
// The report of the centre crosstab: the signed values of the allocation pairs summed by the pair of
// centres and by day, month or year, in lei or divided by the day's rate of a currency, optionally by item,
// partner name or account.
#include "reports/frame/centrewindow.h"

namespace costpivot {

// cmbGrDAta's entries, in order.
enum class Grouping { Day, Month, Year };
// cmbTipRaport's entries, in order: the centres alone, or grouped by item, partner name or account.
enum class Kind { Total, ByItem, ByPartner, ByAccount };

const QStringList& kindEntries();
const QStringList& groupingEntries();

// The statement: columns [Den,] Data (the period's label), Tip1, Tip2, Valoare and Ordine (the period's
// order: by date, by year and month, by year). `rate` is the rate column as rateColumn() wrote it; empty:
// lei. The partner kind narrows the documents only while the goods panel is shown.
frame::Statement crosstabStatement(const frame::centres::Selection& s, Kind kind, Grouping grouping, const QString& rate);

// The report object of a kind, its title and currency line.
QString reportObject(Kind kind);
QString title(const QString& grouping);
QString currencyLine(const QString& currency);

}  // namespace costpivot
