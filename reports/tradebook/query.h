#pragma once
// The sales and purchases statement: what the report button composes from the window's filters.
#include "reports/frame/productfilters.h"
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tradebook {

enum class Kind { Sales, Purchases };

// The entries of the window's choice lists, as the statement reads them.
namespace selection {
constexpr int NotesAndInvoices = 0;  // "Avize si Facturi"
constexpr int Notes = 1;             // "Avize"
constexpr int Invoices = 2;          // "Facturi"
}
namespace costOfGoods {
constexpr int Any = 0;
constexpr int Included = 1;     // "Incluse in costul marfii"
constexpr int NotIncluded = 2;  // "Neincluse in costul marfii"
}
namespace currency {
constexpr int Lei = 0;       // "Echivalent ROL"
constexpr int Document = 1;  // "Moneda Document"
}

// The window's state at the moment of the click, as far as the statement reads it. Texts are taken
// as the fields hold them; each filter applies only when its field (or chosen code) says so.
struct Filters : frame::ProductPartnerFilters {
  Kind kind = Kind::Sales;
  QDate from, to;                 // Deladata, Ladata
  int selection = selection::NotesAndInvoices;  // cmbSelectie
  bool temporary = false;         // chkLohn: temporary exports or imports
  int costOfGoods = costOfGoods::Any;  // cmbCostMarfa (purchases only)
  QList<int> depots;              // the depot numbers of the ticked rows of cmbDepozit
  QString agentCode;              // ChosenAgentCode (an agent number)
  QString partnerAccount;         // txtContC
  QString stockAccount;           // txtContPStoc
  QString expenseAccount;         // txtContPCh
  QString revenueAccount;         // txtContPVenit
  QString criterion;              // cmbTipRaport text
  bool totals = false;            // chkTotale
  int currency = currency::Lei;   // cmbValuta
  QString sort;                   // cmbSortare text ("Data", "Numar Document")
};

// The criteria of cmbTipRaport for a report kind, in list order.
QStringList criteria(const QString& reportKind);

// The composed statement. Throws ado::Error for a criterion that is none of the list's entries and
// for an agent code that is not a number.
frame::Statement composeStatement(const Filters& f);

}  // namespace tradebook
