#pragma once
// The balance corrections report: what the report button composes from the window's filters, and
// what it writes into the report object.
#include "reports/frame/descriptor.h"
#include "reports/frame/statement.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace frame { class FrameController; }

namespace amendments {

// The entries of cmbValuta before the currencies of the rate table.
namespace currency {
constexpr int Lei = 0;       // "Echivalent ROL": every amount in lei
constexpr int Original = 1;  // "Moneda originala": each line in its own currency
constexpr int Rol = 2;       // "ROL"; from here on: only the lines of the chosen currency
}
QStringList currencyEntries(const QStringList& rateColumns);

// The window's state at the click, as far as the statement reads it.
struct Filters {
  bool clients = true;    // "Corectii Clienti"; else the suppliers' report
  QString criterion;      // cmbTipRaport text
  bool totals = false;    // chkTotale
  QString sort;           // cmbSortare text ("Numar document", "Data document")
  QDate from, to;         // Deladata, Ladata
  QString account;        // txtCodBanca, compared whole
  int currencyIndex = currency::Lei;  // cmbValuta ListIndex
  QString currency;       // cmbValuta text
  QString type;           // cmbSelectie text; empty: every correction type
};

// The criteria of cmbTipRaport for a report kind, in list order.
QStringList criteria(const QString& reportKind);

// The composed statement. Throws ado::Error for a criterion that is none of the list's entries.
frame::Statement composeStatement(const Filters& f);

// Statement, report object, texts and section settings of a run.
frame::RunPlan runPlan(const Filters& f);

Filters readFilters(frame::FrameController& fc);

}  // namespace amendments
