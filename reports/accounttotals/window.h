#pragma once
// RptStoc: the trial balance window, the frame's ledger window in its trial balance form, with the
// balance's run and the drill-down to the account sheet.
#include "reports/accounttotals/query.h"
#include "reports/frame/ledgerwindow.h"

#include <optional>

namespace accounttotals {

frame::ledger::LedgerConfig ledgerConfig();
const frame::WindowDescriptor& windowDescriptor();

// The balance's filters as the window holds them.
Filters readFilters(frame::FrameController& fc);

class RptStoc : public frame::ledger::LedgerWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // The filters of the report on screen (none before the first report).
  const std::optional<Filters>& shownFilters() const { return shown_; }

  void showReport(const frame::RunPlan& plan) override;

protected:
  void fieldClicked(const report::ClickInfo& info) override;

private:
  std::optional<Filters> shown_;
};

}  // namespace accounttotals
