#pragma once
// The article list's statement: the articles of CoduriProdus with their type, group, subgroup, accounts,
// bar codes and producer, narrowed by the window's filters and ordered by the chosen grouping criterion.
#include "reports/frame/descriptor.h"

#include <QString>
#include <QStringList>

namespace itemcatalog {

// cmbTipRaport: the grouping criteria, in the window's order.
const QStringList& criteria();
// The value of `Criteriu` and of the ordering for a criterion, and the caption the report prints before
// each group; empty for a text that is no criterion.
QString criterionSql(const QString& criterion);
QString criterionCaption(const QString& criterion);

// cmbStare and cmbCategorie: the empty entry first (every article, every kind).
const QStringList& stateEntries();
const QStringList& categoryEntries();

// The filters as the window holds them at the click.
struct Filters {
  QString criterion;     // cmbTipRaport
  int state = 0;         // cmbStare entry: 0 every article, 1 the active ones, 2 the inactive ones
  int category = 0;      // cmbCategorie entry: 0 every kind, n the kind Fel = n - 1
  QString producerCode;  // the chosen producer (empty: none)
  QString type, group, subgroup;
  QString productText, productCode;
  QString stockAccount, expenseAccount, revenueAccount;
};
Filters readFilters(frame::FrameController& fc);

// The statement; every value a parameter.
frame::Statement composeStatement(const Filters& f);
// The run: the statement, the report object CRListaArticole and its criterion caption.
frame::RunPlan runPlan(const Filters& f);

}  // namespace itemcatalog
