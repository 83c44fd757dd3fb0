#pragma once
// RptStoc: the window of the cash register and of the bank register.
#include "reports/frame/reportwindow.h"

namespace cashbankbook {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // Loads the window for the cash register (Rc) or the bank register of the company IdSoc.
  void Incarca(const QDate& DataProgram, const QString& soc, int IdSoc, bool Rc);
};

}  // namespace cashbankbook
