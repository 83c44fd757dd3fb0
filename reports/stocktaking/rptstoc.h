#pragma once
// RptStoc: the window of the inventory counts register.
#include "reports/frame/stockdocuments.h"

namespace stocktaking {

// The window's configuration, descriptor and layout.
const frame::docs::DocumentWindowTables& windowTables();

class RptStoc : public frame::docs::DocumentWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // Opens the window at the working date; the company qualifier names the connection's own company.
  void Incarca(const QDate& DataProgram, const QString& nSoc);
};

}  // namespace stocktaking
