#pragma once
// The report button of the invoice balance window: the table function of the side and currency mode,
// called with the window's filters and the as-of date, the advance lines alone when the box is ticked,
// ordered by currency, partner, invoice date, invoice and settlement date; the layout's texts and the
// fields of each currency mode; every amount with its bani.
#include "reports/frame/descriptor.h"
#include "reports/frame/partnerwindow.h"

#include <QDate>

namespace frame { class FrameController; }

namespace billregister {

// The report kind of the client side; every other kind reads the suppliers' invoices and captions.
inline const QString ClientKind = QStringLiteral("Clienti");

// What the run reads of the window.
struct Balance {
  QString kind = ClientKind;
  bool lei = false;          // "Echivalent ROL"
  bool advancesOnly = false; // CBoxAvans
  frame::partner::PartnerFilters filters;
  QDate date;
};

// The fields the currency mode switches in CRBalantaClientiCompleta: the rates and rate differences of
// the lei mode, the advance column of the document's currency, and the advance totals of the partner
// and of the currency that the lei mode hides as well.
const QStringList& leiFields();
const QStringList& currencyFields();
const QStringList& furtherFields();

QString tableFunction(const QString& kind, bool lei);
frame::Statement balanceStatement(const Balance& b);
frame::RunPlan runPlan(const Balance& b, bool exportAllowed);
Balance readBalance(frame::FrameController& fc);

}  // namespace billregister
