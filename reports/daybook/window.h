#pragma once
// RptStoc: the journal register's window on the frame: two date pickers, one check box and the
// buttons; no lookups, no changed-filter check, and a run that shows only the hourglass.
#include "reports/daybook/query.h"
#include "reports/frame/reportwindow.h"

namespace daybook {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

}  // namespace daybook
