#pragma once
// RptStoc: the window of the partner balances at a date, with the drill-down from a partner code to
// the partner's account card.
#include "reports/frame/reportwindow.h"

namespace positionsatdate {

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // Loads the window for suppliers (Tip) or clients.
  void Incarca(bool Tip, const QDate& DataProgram, const QString& Soc);

protected:
  void fieldClicked(const report::ClickInfo& info) override;
};

}  // namespace positionsatdate
