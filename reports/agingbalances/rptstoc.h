#pragma once
// RptStoc: the window of the ageing report, the frame's partner report window with its grouping and day
// limits; a click on a partner of the shown report opens that partner's due balances.
#include "reports/frame/reportwindow.h"

namespace agingbalances {

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // The partner of the clicked line (its `client` field, in either layout, whatever the grouping list
  // shows now) opens in the due balances report with the window's kind, connection, working date and
  // company; a click elsewhere shows the value as any report does. A due balances report that cannot be
  // opened is told.
  void ShowFieldValue(const report::ClickInfo& info) override;
};

}  // namespace agingbalances
