#pragma once
// The balance window, beside the partner report window (partnerwindow.h): the partner balances at a
// date (PositionsAtDate) and the current partner balances (SimplePositions) share its
// filters (partner type, category, partner, agent, partner account), their lookups and pick grid, the
// keyboard chain, the refusal of a run after an edited filter, the viewer's handling and the drill-down
// from a partner code to the partner's account card. The window serves clients or suppliers for its
// whole life; the side travels as the report kind, "Clienti" or "Furnizori".
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

#include <QDate>
#include <QDateTime>

namespace frame {
class FrameController;
class Services;
}
namespace report {
struct ClickInfo;
class FormatContext;
}
namespace ado {
class Connection;
}

namespace frame::balance {

inline const QString ClientKind = QStringLiteral("Clienti");
inline const QString SupplierKind = QStringLiteral("Furnizori");
inline const QString PartnerSlot = QStringLiteral("CodClientAles");
inline const QString AgentSlot = QStringLiteral("CodAgentAles");

// The side's report kind (Tip True: suppliers).
QString kindOf(bool tip);
bool suppliers(const QString& kind);

// The balance window's controls, with or without the date and the sort list; `reports` the module's
// resource folder of report objects.
frame::WindowLayout balanceLayout(bool atDate, const QString& reports);

// The two windows differ only in these.
struct BalanceVariant {
  bool atDate = true;                 // the date field Ladata and the sort combo cmbOrdonareRaport
  QString clientCaption;              // "Balanta Clienti la Data", "Balanta Curenta Clienti"
  QString criterion;                  // the one entry of cmbTipRaport
  QStringList currencies;             // CmbValuta's fixed entries; empty: filled by the window's load
  bool clientsAllPartners = false;    // the client lookup reads Magazine alone (active clients, no 5311 rule)
  bool clientAccountsWith5311 = false;  // the client account lookup keeps accounts beginning with 5311
};

// The lookup statements of the five fields (the window's company prefix in front of each table).
frame::Statement partnerTypeLookup(const frame::LookupContext& ctx);
frame::Statement partnerCategoryLookup(const frame::LookupContext& ctx);
frame::Statement partnerLookup(const frame::LookupContext& ctx, bool allClients);
frame::Statement agentLookup(const frame::LookupContext& ctx);
frame::Statement accountLookup(const frame::LookupContext& ctx, bool clientsWith5311);

// The window's tables for the frame: lookups, lists, keys, edited-after-choice labels, captions and
// options. The module adds its load, its run and, for the current balances, its rate check.
frame::WindowDescriptor balanceDescriptor(const BalanceVariant& v);

// The filters the report reads at the click, after the frame forgot the codes of emptied fields.
struct PartnerFilter {
  QString type, category, partner, agent, account;
};
PartnerFilter readFilter(frame::FrameController& fc);

// The partner conditions of a statement over the side's partner table `p` and category table `k`
// (their names as the statement writes them): type, category, partner code, the category's account (or the
// expression `accountColumn`, when given: the account each document is owed on), and, when `agentColumn` is
// given, the agent compared as a number. Every value a parameter.
QStringList partnerConditions(frame::Statement& st, const PartnerFilter& f, bool supplier, const QString& p,
                              const QString& k, const QString& agentColumn, const QString& accountColumn = {});

// The title and column headings of both balance reports for suppliers; none for clients (the design's).
QList<QPair<QString, QString>> supplierTexts(bool supplier);

// Every field object of the section instance that a format hook sees gets `decimals`, but the one
// named `except`; the next instance starts again from the report's own.
void setFieldDecimals(report::FormatContext& f, int decimals, const QString& except = {});

// OpenPartnerCard: a click on the report. Position 0 does nothing; a field in another position than 5
// shows its value (icon 64, titled `caption`); the partner code in position 5 asks "Doriti vizualizarea
// cartelei clientului <code>?" ("furnizorului " for suppliers) and on Yes opens the partner card late
// bound with its six arguments. A card that cannot be created or fails is told through the same
// service (icon 16), and the balance window stays as it was.
struct CardCaller {
  ado::Connection* connection = nullptr;
  QDate workingDate;
  QString soc;
  QDate upTo;  // the card's end date
};
void openPartnerCard(frame::Services& services, const QString& caption, bool supplier, const CardCaller& caller,
                     const report::ClickInfo& info);

}  // namespace frame::balance
