#pragma once
// RptStoc: the general ledger's window, the account sheet's window with the ledger's run.
#include "reports/frame/ledgerwindow.h"
#include "reports/generalledger/query.h"

namespace generalledger {

frame::ledger::LedgerConfig ledgerConfig();
const frame::WindowDescriptor& windowDescriptor();

class RptStoc : public frame::ledger::LedgerWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace generalledger
