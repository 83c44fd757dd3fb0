#pragma once
// The stock balance of a month: the ten arguments of dbo.balantastocuri as the window holds them, the
// run handed to the report engine, and the check of every printed row (opening + receipts - issues =
// closing, in quantity and, over every depot, in value).
#include "reports/frame/descriptor.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace frame { class Controls; class FrameController; }
namespace report { class Report; }

namespace goodsturnover {

// cmbCategorie: the blank entry (every stocked kind), then the kinds Fel 0, 1, 3 and 4.
const QStringList& kindEntries();
// cmbTipRaport: the blank entry (no grouping), then "Cont stoc" to "Subgrupa produs" (grouping 1 to 5).
const QStringList& groupingEntries();

// The arguments in their order: month, producer, kind, type, group, subgroup, product, depot,
// transfers, grouping ("%" and -1 select everything).
struct BalanceArgs {
  int month = 1;
  QString producer = QStringLiteral("%");
  int kind = -1;
  QString type = QStringLiteral("%"), group = QStringLiteral("%"), subgroup = QStringLiteral("%"),
          product = QStringLiteral("%");
  int depot = -1;
  int transfers = 0;
  int grouping = 0;
  QVariantList values() const;
};
BalanceArgs readBalance(frame::FrameController& fc);
frame::Statement balanceStatement(const BalanceArgs& a);
// What the print says it covers: "Toate depozitele" or "Depozitul " and the chosen depot's entry, the
// filters set, and whether the transfers between depots count.
QString balanceSelection(frame::Controls& c, const BalanceArgs& a);

// What a row breaks: its quantities differ by more than 0.001, its values (read only over every
// depot) by more than 10. Opening, receipts, issues, closing.
struct Broken {
  bool quantities = false;
  bool values = false;
};
Broken checkRow(const double quantities[4], const double values[4], bool allDepots);

// The detail section's format rule: the product and the broken figures of a row in red, each row on its
// own; `broken` is told of every row that breaks.
void markBrokenRows(report::Report& r, bool allDepots, std::function<void()> broken);

// The run over the window at the click.
std::optional<frame::RunPlan> balancePlan(frame::FrameController& fc);
// At the end of the viewer's work: one warning when a row formatted since the last one broke.
void warnBrokenRows(frame::FrameController& fc);

}  // namespace goodsturnover
