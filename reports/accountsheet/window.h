#pragma once
// RptStoc: the account sheet's window, the frame's ledger window with the sheet's run.
#include "reports/accountsheet/query.h"
#include "reports/frame/ledgerwindow.h"

namespace accountsheet {

frame::ledger::LedgerConfig ledgerConfig();
const frame::WindowDescriptor& windowDescriptor();

class RptStoc : public frame::ledger::LedgerWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace accountsheet
