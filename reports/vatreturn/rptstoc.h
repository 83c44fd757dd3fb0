#pragma once
// RptStoc: the window of the VAT return.
#include "reports/frame/reportwindow.h"

namespace vatreturn {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // Opens the window on Priza for the company IdSoc of AdmVarnel: the months every journal has validated,
  // the lists of the first month. The company's name and the working date are accepted and not used.
  void Incarca(const QString& soc, const QDate& DataProgram, qint32 IdSoc);
};

}  // namespace vatreturn
