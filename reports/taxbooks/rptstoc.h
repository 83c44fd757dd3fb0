#pragma once
// RptStoc: the window of the VAT journals.
#include "reports/frame/reportwindow.h"

namespace taxbooks {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // Opens the window for the journal kind on Priza at the working date; IdSoc names the company in
  // AdmVarnel (its name heads the report), Soc is the company's own qualifier or nothing.
  void Incarca(const QDate& DataProgram, const QString& Soc, const QString& argTipRaport, qint32 IdSoc);
};

}  // namespace taxbooks
