#pragma once
// RptStoc: the account sheet's window, the frame's ledger window with the sheet's run.
#include "reports/accountsheet/query.h"
#include "reports/frame/ledgerwindow.h"

namespace accountsheet {

frame::ledger::LedgerConfig ledgerConfig();
const frame::WindowDescriptor& windowDescriptor();

// The objects of CRCarteMare hidden for a currency row's set: in lei the currency, rate and lei value
// columns; in each document's own currency the account and grand totals that would add currencies.
QStringList hiddenObjects(Hidden h);

class RptStoc : public frame::ledger::LedgerWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace accountsheet
