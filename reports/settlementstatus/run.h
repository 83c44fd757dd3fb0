#pragma once
// The report button of the settlement window: the table function of the side and currency, called
// with the window's filters, the kind of settling document and the advances, and the report object
// with its title, partner label and date.
#include "reports/frame/descriptor.h"

#include <QDate>

namespace frame { class FrameController; }

namespace settlementstatus {

// The report kind of the client side; every other kind is the supplier side.
inline const QString ClientKind = QStringLiteral("Clienti");

// What the run reads of the window.
struct Settlement {
  bool clients = true;
  bool lei = false;         // "Echivalent ROL"
  int kindRow = 0;          // cmbTipPlata: 0 all, 1 receipts or payments, 2 forecasts, 3 returns, 4 corrections
  bool advancesOnly = false;
  QString type, category, partnerCode, agentCode, account;  // empty: every one
  QDate date;
};

// The settling kinds (ecd) a row of cmbTipPlata keeps, by side; empty for row 0 (every kind).
QList<int> settlingKinds(bool clients, int kindRow);
// The table function the side and the currency read.
QString tableFunction(bool clients, bool lei);

frame::Statement settlementStatement(const Settlement& s);
frame::RunPlan runPlan(const Settlement& s, bool exportAllowed);

Settlement readSettlement(frame::FrameController& fc);

}  // namespace settlementstatus
