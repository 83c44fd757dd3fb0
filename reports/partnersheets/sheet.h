#pragma once
// The partner sheets: every client's or supplier's master data with one line per month of its
// monthly statistics ([Statistica Terti], [Statistica Furnizori]; month 13 the current balance).
#include "reports/frame/descriptor.h"

#include <QString>

namespace partnersheets {

struct SheetFilter {
  QString type;         // partner type code, compared whole
  QString category;     // partner category code, compared whole
  QString agentCode;    // the chosen agent's code (a whole number)
  QString partnerCode;  // the chosen partner's code
};

// "Fisa Client" or "Fisa Furnizor" (exactly); an empty statement for another kind. Every value is a
// parameter; an agent code that is not a whole number is refused (error 3001). A partner whose agent
// is not among the agents is listed with an empty agent name.
frame::Statement sheetStatement(const QString& reportKind, const SheetFilter& filter);

// The window: the card's four lookups, no dates and no currency, the sheet's run.
const frame::WindowDescriptor& windowDescriptor();

// The line shown for a click on a field of the sheet: the value's type number, the field's name and
// its value, separated by commas.
QString fieldDetails(const QString& name, const QVariant& value);

}  // namespace partnersheets
