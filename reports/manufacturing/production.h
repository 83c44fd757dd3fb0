#pragma once
// The production realised in a period: finished products' notes totalled by one criterion (product type,
// group, subgroup, product, depot, day or production order), narrowed by type, group, subgroup, product
// and a set of depots, as the server's ProductieS gives them.
#include "reports/frame/descriptor.h"

#include <QDate>
#include <QString>

namespace manufacturing {

struct Filters {
  QDate from, to;
  QString type, group, subgroup;  // as typed or chosen; empty: any
  QString productCode;            // the product chosen in the grid; empty: any
  QString depots;                 // ",1,5," or empty: every depot
  int criterion = 0;              // the entry of "Raport detaliat pe :"
};

// The seven criteria, in the list's order.
QStringList criteria();

// The depot argument from the depot list's ticked entries ("<number> - <name>"): ",1,5," or "%".
QString depotArgument(const QStringList& ticked);

// The report's one statement: every column of ProductieS, its eight arguments as parameters, in the
// criterion's order.
frame::Statement reportStatement(const Filters& f);

// The heading of the report's first column for a criterion ("" for a text outside the list).
QString criterionHeading(const QString& criterion);

// The lookups of the four product fields.
frame::Statement typeLookup(const frame::LookupContext& ctx);
frame::Statement groupLookup(const frame::LookupContext& ctx);
frame::Statement subgroupLookup(const frame::LookupContext& ctx);
frame::Statement productLookup(const frame::LookupContext& ctx);

const frame::WindowDescriptor& windowDescriptor();

}  // namespace manufacturing
