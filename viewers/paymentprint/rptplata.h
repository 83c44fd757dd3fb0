#pragma once
// RptPlata of PaymentPrint: the print viewer window (caption "Document de plata") and its viewing
// method over the template Plata.rpt.
#include "viewers/common/printwindow.h"

namespace ado { class Recordset; }

namespace paymentprint {

inline const QString kTemplate = QStringLiteral("Plata.rpt");

class RptPlata : public viewers::PrintWindow {
  Q_OBJECT
public:
  explicit RptPlata(QWidget* parent = nullptr);

  void AvizView(bool DePrintat, ado::Recordset* record, const QString& AppPath);
};

}  // namespace paymentprint
