#pragma once
// The due balances window: the unpaid invoices of the clients or suppliers one by one, oldest first,
// with the days left to each payment date counted from the working date; opened for one partner by the
// ageing report (run at once) or from the menu (filters first).
#include "reports/frame/descriptor.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/reportwindow.h"

#include <QDate>

namespace frame { class FrameController; }

namespace duebalances {

inline const QString ClientKind = QStringLiteral("Clienti");
inline const QString SupplierKind = QStringLiteral("Furnizori");
// The window's value holding the partner code the entry received.
inline const QString GivenPartner = QStringLiteral("myfield");

struct Due {
  QString kind = ClientKind;
  frame::partner::PartnerFilters filters;
  QDate workingDate;
};

// The statement over the ageing functions; none for a kind other than "Clienti" and "Furnizori".
std::optional<frame::Statement> dueStatement(const Due& d);
std::optional<frame::RunPlan> runPlan(const Due& d, bool exportAllowed);
Due readDue(frame::FrameController& fc);

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

}  // namespace duebalances
