#pragma once
// The account sheet: its statement over dbo.FisaContLei or dbo.FisaContVAL and what the run gives the
// layout CRCarteMare.
#include "reports/frame/descriptor.h"
#include "reports/frame/ledgerargs.h"

namespace accountsheet {

// The pickers: the start from 31 December of the year before, the end from 1 January, both to
// 31 January of the next year; the start opens on 1 January.
frame::ledger::DateBounds fromBounds(int year);
frame::ledger::DateBounds toBounds(int year);

using Filters = frame::ledger::LedgerFilters;

// The object sets of the layout hidden by the currency row.
enum class Hidden { DocumentCurrencySet, LeiSet, None };

struct Plan {
  frame::RunPlan run;
  Hidden hidden = Hidden::None;
};

// The objects and sections of CRCarteMare hidden for a currency row's set: in lei the currency, rate and
// lei value columns; in each document's own currency the account and grand totals that would add currencies.
QStringList hiddenObjects(Hidden h);

// Throws nothing; the journal value is the caller's to check against its limit. The plan's run carries
// the hidden objects and, in lei, the layout without its currency group.
frame::Statement composeStatement(const Filters& f);
Plan composePlan(const Filters& f, int year, const QString& company);

}  // namespace accountsheet
