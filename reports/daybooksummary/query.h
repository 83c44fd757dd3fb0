#pragma once
// The synthetic journal register: its statement over dbo.CrMareLei1 or dbo.CrMareVal1, one side at a
// time, and what the run gives the layout CRRegJurnalS.
#include "reports/frame/descriptor.h"
#include "reports/frame/ledgerargs.h"

namespace daybooksummary {

// CmbOperatii
constexpr int kDebit = 0;   // "De Debit"
constexpr int kCredit = 1;  // "De Credit"
QStringList sides();

// The start picker holds only 1 January; the end picker 1 January to 31 January of the next year.
frame::ledger::DateBounds fromBounds(int year);
frame::ledger::DateBounds toBounds(int year);

struct Filters : frame::ledger::LedgerFilters {
  int side = kDebit;
};

struct Plan {
  frame::RunPlan run;
  QStringList suppressedSections;
};

frame::Statement composeStatement(const Filters& f);
Plan composePlan(const Filters& f, int year, const QString& company);

}  // namespace daybooksummary
