#pragma once
// The orders statement: what the report button composes over the order headers CC and their lines
// CL from the window's filters.
#include "reports/frame/productfilters.h"
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orderbook {

enum class Kind {
  ClientOrders,    // "Vanzari": CC.Ec 161, partners in Magazine
  SupplierOrders,  // "Achizitii": CC.Ec 160, partners in Furnizori
};

// The report kind of a window, compared exactly; nullopt for any other kind.
std::optional<Kind> kindOf(const QString& reportKind);

// Entries of CmbValuta: from entry 2 on, the currency columns of [Curs Valutar].
namespace valueCurrency {
constexpr int Lei = 0;       // "Echivalent ROL"
constexpr int Document = 1;  // "Moneda Document"
}
// Entries of cmbCurs (-1 while "Moneda Document" leaves it empty).
namespace rateSource {
constexpr int Reference = 0;  // "Curs referinta liste preturi": LpVal.Curs
constexpr int Daily = 1;      // "Ultimul curs B.N.R.": the [Curs Valutar] row of the working date
}

// The window's state at the click, as far as the statement reads it. Texts are taken as the fields
// hold them; each filter applies only when its field (or chosen code) says so.
struct Filters : frame::ProductPartnerFilters {
  Kind kind = Kind::ClientOrders;
  QDate issueFrom, issueTo;        // Deladata, Ladata: CC.Data
  QDate deliveryFrom, deliveryTo;  // DeLaDataL, LaDataL: CC.Data2
  QList<int> depots;               // the depot numbers of the ticked rows of cmbDepozit
  std::optional<int> stockDepot;   // the depot whose stock is read; none when the depot list is empty
  QString agentCode;               // ChosenAgentCode (an agent number)
  QString criterion;               // cmbTipRaport text
  bool totals = false;             // chkTotale
  int currency = valueCurrency::Lei;  // CmbValuta ListIndex
  QString currencyCode;            // CmbValuta text (the currency of entries 2 on)
  QStringList currencyColumns;     // CmbValuta entries 2 on: the known currency columns
  int rate = rateSource::Reference;   // cmbCurs ListIndex
  QDate workingDate;               // the day whose [Curs Valutar] row gives the daily rates
};

// The criteria of cmbTipRaport for a report kind, in list order.
QStringList criteria(const QString& reportKind);

// The stock depot: the first ticked row of the depot list, or its first row when none is ticked;
// none for an empty list. Rows read "number - name".
std::optional<int> stockDepot(const QStringList& rows, const QList<bool>& ticked);

// The composed statement, every value a parameter. Throws ado::Error for a criterion that is none of
// the list's entries and for an agent code that is not a number.
frame::Statement composeStatement(const Filters& f);

}  // namespace orderbook
