#pragma once
// The general ledger: its statement over dbo.CrMareLei or dbo.CrMareVal and what the run gives the
// layout CRCarteaMare.
#include "reports/frame/descriptor.h"
#include "reports/frame/ledgerargs.h"

namespace generalledger {

// The start picker holds only 1 January; the end picker 1 January to 31 January of the next year.
frame::ledger::DateBounds fromBounds(int year);
frame::ledger::DateBounds toBounds(int year);

using Filters = frame::ledger::LedgerFilters;

struct Plan {
  frame::RunPlan run;
  QStringList suppressedSections;  // the section of the other mode
};

frame::Statement composeStatement(const Filters& f);
Plan composePlan(const Filters& f, int year, const QString& company);

}  // namespace generalledger
