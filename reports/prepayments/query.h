#pragma once
// The advance invoices report: what the report button composes from the window's filters, and what it
// writes into the report object.
#include "reports/frame/descriptor.h"
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace frame { class FrameController; }

namespace prepayments {

enum class Side { Sales, Purchases };

// The side of a report kind ("Vanzari", "Achizitii"); nullopt for any other kind.
std::optional<Side> sideOf(const QString& reportKind);

// The window's state at the click, as far as the statement reads it.
struct Filters {
  Side side = Side::Sales;
  QString criterion;         // cmbTipRaport text
  bool totals = false;       // chkTotale
  QString sort;              // cmbSortare text ("Data", "Numar Document")
  QDate from, to;            // Deladata, Ladata
  QList<int> depots;         // the depot numbers of the ticked rows of cmbDepozit
  QString agentCode;         // ChosenAgentCode
  QString partnerType;       // txtTipClient
  QString partnerCategory;   // txtCatClient
  QString partnerCode;       // ChosenPartnerCode
  QString partnerAccount;    // txtContC
};

// The criteria of cmbTipRaport for a report kind, in list order.
QStringList criteria(const QString& reportKind);

// The composed statement. Throws ado::Error for a criterion that is none of the list's entries and
// for an agent code that is not a number.
frame::Statement composeStatement(const Filters& f);

// The caption of the criterion column (Text2, "\r\n" between its lines); empty for an unknown entry.
QString criterionHeading(Side side, bool totals, const QString& criterion);

// Statement, report object and texts of a run.
frame::RunPlan runPlan(const Filters& f);

// The filters as the window holds them at the click; empties txtCodClient when no partner is chosen.
Filters readFilters(frame::FrameController& fc, Side side);

}  // namespace prepayments
