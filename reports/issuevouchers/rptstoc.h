#pragma once
// RptStoc: the window of the other receipts or other issues register.
#include "reports/frame/stockdocuments.h"

namespace issuevouchers {

// The window's configuration, descriptor and layout.
const frame::docs::DocumentWindowTables& windowTables();

class RptStoc : public frame::docs::DocumentWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // Opens the window for the report kind ("Intrari" or "Iesiri"), the working date, the company
  // qualifier, the company id and the application folder (the reprint's).
  void Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& AplPath);

protected:
  int reprintKind() override;
  QString detailedReport() const override { return QStringLiteral("CRRaportAlteleDet"); }
};

}  // namespace issuevouchers
