#pragma once
// The ageing window: the unpaid rest of every open invoice of the clients or suppliers spread over three
// bands of days (the days from the invoice's date to its payment date), per currency and partner, in
// the invoice's currency and in lei; a click on a partner opens its due balances.
#include "reports/frame/descriptor.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/reportwindow.h"

namespace frame { class FrameController; }

namespace agingbalances {

inline const QString ClientKind = QStringLiteral("Clienti");
inline const QString SupplierKind = QStringLiteral("Furnizori");
inline const QString Grouping = QStringLiteral("cmbGrupareraport");
inline const QString Limit1 = QStringLiteral("txtPerioada1");   // N1
inline const QString Limit2 = QStringLiteral("txtPerioada22");  // N2
inline const QString Band2Label = QStringLiteral("txtPerioada21");
inline const QString Band3Label = QStringLiteral("txtPerioada3");
inline const char* const DueBalancesProgId = "DueBalances.clsExpirareSoldurisql";

// The day limits and what their labels show. The bands are D < N1, N1 <= D <= N2 and D > N2; the labels
// show N1 ("intre N1 si N2") and N2 ("mai mare decat N2"), the limits that belong to the bands.
struct Limits {
  double n1 = 10, n2 = 20;
  double band2Label() const { return n1; }
  double band3Label() const { return n2; }
};
// After the first limit is left: N2 is kept above N1 (N1 + 1 is accepted, anything lower becomes N1 + 2).
Limits afterFirstLimit(Limits l);
// After the second limit is left: the same rule.
Limits afterSecondLimit(Limits l);

struct Ageing {
  QString kind = ClientKind;
  bool byPartner = true;  // cmbGrupareraport's first entry
  Limits limits;
  frame::partner::PartnerFilters filters;
  QDate workingDate;  // the day the documents are open on: the host's working date
};

std::optional<frame::Statement> ageingStatement(const Ageing& a);
std::optional<frame::RunPlan> runPlan(const Ageing& a, bool exportAllowed);
Ageing readAgeing(frame::FrameController& fc);
// The partner code of a clicked line: the value of its `client` field; empty when it has none.
QString clickedPartner(const QVector<QPair<QString, QVariant>>& fields);

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

}  // namespace agingbalances
