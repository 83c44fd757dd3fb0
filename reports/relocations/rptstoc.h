#pragma once
// RptStoc: the window of the transfers register.
#include "reports/frame/stockdocuments.h"

namespace relocations {

// The window's configuration, descriptor and layout.
const frame::docs::DocumentWindowTables& windowTables();

class RptStoc : public frame::docs::DocumentWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // Opens the window for the company qualifier, the working date, the company id and the application
  // folder (the reprint's).
  void Incarca(const QString& Soc, const QDate& DataProgram, int IdSoc, const QString& AplPath);

protected:
  int reprintKind() override { return 4; }
  QString detailedReport() const override { return QStringLiteral("CRRaportTransferDet"); }
};

}  // namespace relocations
