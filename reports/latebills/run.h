#pragma once
// The report button of the overdue invoices window: the table function of the side and currency mode,
// called with the window's filters and the as-of date, ordered as chosen, and the layout (with or
// without the VAT column) with its texts, the lei mode's columns and the decimals of lei amounts.
#include "reports/frame/descriptor.h"
#include "reports/frame/partnerwindow.h"

#include <QDate>

namespace frame { class FrameController; }

namespace latebills {

// The report kind of the client side; every other kind reads suppliers' captions, yet only "Furnizori"
// reads the suppliers' invoices.
inline const QString ClientKind = QStringLiteral("Clienti");
inline const QString SupplierKind = QStringLiteral("Furnizori");

// What the run reads of the window.
struct Overdue {
  QString kind = ClientKind;
  bool lei = false;      // "Echivalent ROL"
  bool byCode = false;   // cmbOrdonareRaport's second entry
  bool withVat = false;  // CkkTVA
  frame::partner::PartnerFilters filters;
  QDate date;
};

QString tableFunction(const QString& kind, bool lei);
frame::Statement overdueStatement(const Overdue& o);
frame::RunPlan runPlan(const Overdue& o, bool exportAllowed);
Overdue readOverdue(frame::FrameController& fc);

}  // namespace latebills
