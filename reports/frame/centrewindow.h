#pragma once
// The window of the cost and revenue centre reports: the allocation check (AllocationCheck) and the
// crosstab of the centres (CostPivot) share its filter panel (centre groups and centres of both sides,
// document kinds, accounts, the expense or revenue item, the currency, and the goods panel with the product
// and partner filters), its pick grid, keys and viewer handling. The two windows differ only in the
// `CentreVariant`; each module adds its report statement and plan.
//
// The allocation pairs themselves are those kept in the view PerechiCentre (db/company/objects/centres.sql).
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace frame::centres {

// The controls the modules read.
namespace name {
inline const QString CostGroups = QStringLiteral("lstGrupeT1");
inline const QString CostCentres = QStringLiteral("lstSubgrupeT1");
inline const QString RevenueGroups = QStringLiteral("lstGrupeT2");
inline const QString RevenueCentres = QStringLiteral("lstSubgrupeT2");
inline const QString Kinds = QStringLiteral("lstTipuriDoc");
inline const QString Accounts = QStringLiteral("lstCont");
inline const QString Item = QStringLiteral("txtCh");
inline const QString Currency = QStringLiteral("CmbValuta");
inline const QString Scope = QStringLiteral("cmbSel");
inline const QString Grouping = QStringLiteral("cmbGrDAta");
inline const QString Category = QStringLiteral("cmbCategorie");
inline const QString PartnerKind = QStringLiteral("cmbTipTert");
inline const QString GoodsPanel = QStringLiteral("frmGestiune");
inline const QString From = QStringLiteral("Deladata");
inline const QString To = QStringLiteral("Ladata");
inline const QString ProductType = QStringLiteral("txtTipProdus");
inline const QString ProductGroup = QStringLiteral("txtGrupaProdus");
inline const QString ProductSubgroup = QStringLiteral("txtSubGrupaProdus");
inline const QString Product = QStringLiteral("txtCodProdus");
inline const QString PartnerType = QStringLiteral("txtTipClient");
inline const QString PartnerCategory = QStringLiteral("txtCatClient");
inline const QString Partner = QStringLiteral("txtCodClient");
inline const QString PartnerAccount = QStringLiteral("txtContC");
inline const QString ProductSlot = QStringLiteral("ChosenProductCode");
inline const QString PartnerSlot = QStringLiteral("ChosenPartnerCode");
inline const QString Export = QStringLiteral("ckkExport");
}  // namespace name

// Texts the window shows.
inline const QString AllDocuments = QStringLiteral("Toate documentele");
inline const QString AllocatedOnly = QStringLiteral("Numai documentele repartizate");
inline const QString Clients = QStringLiteral("Clienti");
inline const QString Suppliers = QStringLiteral("Furnizori");
inline const QString BothSides = QStringLiteral("Clienti si Furnizori");
inline const QString SalesSide = QStringLiteral("Vanzari");
inline const QString PurchasesSide = QStringLiteral("Achizitii");
inline const QString NoKindMessage = QStringLiteral("Nu ati selectat nici un tip de document!");
inline const QString ZeroRateMessage = QStringLiteral("Valoarea cursului valutar = 0 Lei. Modificati cursul valutar!");

// The six document kinds of lstTipuriDoc, in list order, and the yC3.Ec codes each one stands for.
struct DocumentKind {
  QString caption;
  QList<int> codes;
};
const QList<DocumentKind>& documentKinds();
// Entry numbers of the kinds the reports name.
namespace kind {
constexpr int SupplierInvoices = 0, ExpenseNotes = 1, OtherPayments = 2, ClientInvoices = 3, IncomeNotes = 4,
              OtherReceipts = 5;
}

// The kinds counted positive by the crosstab (every other code counts negative).
const QList<int>& positiveCodes();
// "9, 11, 13": a list of codes as the statement text writes them.
QString codeList(const QList<int>& codes);

// What the ticked kinds allow of the partner filters.
enum class KindClass { SupplierInvoices, ClientInvoices, BothInvoices, Other };
KindClass classify(const QList<int>& tickedKinds, bool allDocuments);
// The entries of cmbTipTert for an invoice class (empty for Other: the combo keeps its entries).
QStringList partnerKindEntries(KindClass k);
// The side the partner filters read for a partner kind; any other kind keeps `current`.
QString partnerSideOf(const QString& partnerKind, const QString& current);

// The yC3.Ec condition of the ticked kinds: one IN list per kind, joined by OR; empty when none is ticked.
QString kindCondition(const QList<int>& tickedKinds, const QString& ecColumn);

// Everything the reports read of the window at the click.
struct Selection {
  QDate from, to;
  QList<int> kinds;                      // ticked entries of lstTipuriDoc
  QStringList costGroups, costCentres;   // ticked codes
  QStringList revenueGroups, revenueCentres;
  QStringList accounts;                  // the ticked accounts' codes (text before the first comma)
  QString item;                          // txtCh
  QString currency;                      // the chosen rate column; empty: lei
  bool allDocuments = false;             // cmbSel on "Toate documentele" (AllocationCheck)
  bool goodsPanel = false;               // frmGestiune shown
  QString partnerKind;                   // cmbTipTert's text
  QString partnerSide;                   // "Vanzari" reads clients, anything else suppliers
  int category = 0;                      // cmbCategorie's entry: n stands for Fel n - 1
  QString productType, productGroup, productSubgroup, productCode;
  QString partnerType, partnerCategory, partnerCode, partnerAccount;
  bool productFilter() const;
  bool partnerFilter() const;
  bool clients() const { return partnerSide == SalesSide; }
};

// A rate column of [Curs Valutar] as the statement names it: only one of `known` (the columns the window
// read from the table), written as a bracketed identifier; an unknown name is refused (nullopt).
std::optional<QString> rateColumn(const QString& currency, const QStringList& known);

// The conditions a pair (`p`, a row of PerechiCentre) meets: the ticked cost and revenue groups, the centres
// when `centresCount`, the accounts and the item (equal to its text). Every value a parameter.
QStringList pairConditions(Statement& st, const Selection& s, const QString& p, bool centresCount);
// The product conditions over CoduriProdus `cp`, TipuriProduse `tp`, SubgrupeProdus `sp`.
QStringList productConditions(Statement& st, const Selection& s, const QString& cp, const QString& tp,
                              const QString& sp);
// The joins of the product tables to an item code column (inner joins).
QString productJoins(const QString& codeColumn, const QString& cp, const QString& tp, const QString& sp);
// "<codeColumn> IN (partners of the side that meet the partner filters)": the client master for "Clienti",
// the supplier master else; the partners whose category and category account exist.
QString partnerCondition(Statement& st, const Selection& s, const QString& codeColumn, bool clients);

// The accounts of lstCont: each account that the allocations of the ticked kinds use in the period, as
// "code, title" (an account without a title as its code), with the item equal to `item` when given.
Statement accountListStatement(const QList<int>& kinds, const QDate& from, const QDate& to, const QString& item);

// The days of the period that have a document allocated to centres and no usable rate of `column` (no
// rate row, a rate of 0 or none at all), earliest first.
Statement missingRateStatement(const QDate& from, const QDate& to, const QString& column);
// "Atentie  nu este introdus cursul valutar pentru N zile,\nincepand cu data de dd-MMM-yyyy".
QString missingRateMessage(int days, const QDate& first);

// ------------------------------------------------------------------------------------------ the window

// What the two windows differ in.
struct CentreVariant {
  bool allocationCheck = true;   // cmbSel and its locks; else cmbGrDAta (the crosstab)
  QString caption;               // "Verificare Repartizari Centre Venit/Cost", "Raport Centre Cost/Venit"
  QStringList reportKinds;       // cmbTipRaport's entries
  QStringList fixedCurrencies;   // CmbValuta's entries before the rate columns
  QString reports;               // the module's resource folder of report objects
  std::function<std::optional<RunPlan>(FrameController&)> plan;
};

// The window's tables: lookups, lists and their handlers, keys, the refusal of edited filters, dates,
// the rate check before a run in a currency and the options of the variant.
WindowDescriptor centreDescriptor(const CentreVariant& v);
// The window's controls at the design's geometry.
WindowLayout centreLayout(const CentreVariant& v);

// The selection as the run reads it; the chosen codes of emptied fields are forgotten first.
Selection readSelection(FrameController& fc);
// The rate columns read from [Curs Valutar] when the window loaded.
QStringList rateColumns(FrameController& fc);
// Rebuilds the account list for the ticked kinds and the period (the message when no kind is ticked).
void buildDocumentKindFilter(FrameController& fc);
// The refusal of a run without a ticked kind, and the rate check before a run in a currency: false stops
// the run (the user has been told, the focus placed).
bool kindsTicked(FrameController& fc);
bool findDatesWithoutRate(FrameController& fc);

}  // namespace frame::centres
