#pragma once
// RptStoc: the partner sheets' window, the card's window without dates and currency.
#include "reports/frame/reportwindow.h"

namespace partnersheets {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  void Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& Soc);
  // A click on a field of the sheet shows its type number, name and value.
  void ShowFieldValue(const report::ClickInfo& info) override;
};

}  // namespace partnersheets
