#pragma once
// The report button of the receipts and payments window: the window read into the statement's
// choices, and what the report object receives (title, period, captions, the totals layout, the
// decimals of the amounts in a currency).
#include "reports/cashmovements/query.h"
#include "reports/frame/descriptor.h"

namespace frame { class FrameController; }

namespace cashmovements {

inline const QString ReceiptsKind = QStringLiteral("Incasari");
inline const QString PaymentsKind = QStringLiteral("Plati");
inline const QString BankSlot = QStringLiteral("CodBancaAles");

Movements readMovements(frame::FrameController& fc);
frame::RunPlan runPlan(const Movements& m, bool exportAllowed);

}  // namespace cashmovements
