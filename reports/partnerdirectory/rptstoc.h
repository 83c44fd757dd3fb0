#pragma once
// RptStoc: the client and supplier lists' window, the card's window with a locality field where the
// card has its currency list.
#include "reports/frame/reportwindow.h"

namespace partnerdirectory {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
  // Fills and shows the window; with a partner code the list of that partner runs at once, up to
  // LaData. Soc is not used.
  void Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& Soc, const QString& CodTert = {},
               const QDate& LaData = {});
  // A click on a field of the list shows its value, except on a line's fourth field.
  void ShowFieldValue(const report::ClickInfo& info) override;
};

}  // namespace partnerdirectory
