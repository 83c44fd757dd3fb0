#pragma once
// regJurnalS: the synthetic journal register's window, the frame's ledger window with the side list.
#include "reports/daybooksummary/query.h"
#include "reports/frame/ledgerwindow.h"

namespace daybooksummary {

frame::ledger::LedgerConfig ledgerConfig();
const frame::WindowDescriptor& windowDescriptor();

// The register's filters as the window holds them.
Filters readFilters(frame::FrameController& fc);

class RptStoc : public frame::ledger::LedgerWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace daybooksummary
