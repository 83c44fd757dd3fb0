#pragma once
// RptStoc: the window of the current partner balances, with the drill-down from a partner code to the
// partner's account card up to 31 January of the year after the working date.
#include "reports/frame/reportwindow.h"

namespace simplepositions {

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // Loads the window for suppliers (Tip1) or clients.
  void Incarca(bool Tip1, const QDate& DataProgram, const QString& Soc);

protected:
  void fieldClicked(const report::ClickInfo& info) override;
};

}  // namespace simplepositions
