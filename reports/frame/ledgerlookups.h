#pragma once
// The lookups of the ledger windows: classes, subclasses, accounts and the corresponding accounts of
// the chosen accounts' movements (dbo.ContaDL). Every typed text becomes a LIKE pattern (matching.h)
// and travels as a parameter.
#include "reports/frame/ledgerargs.h"
#include "reports/frame/statement.h"

namespace frame::ledger {

// The fields a lookup reads at the moment of Enter.
struct LookupFields {
  QString grupa, subgrupa;  // txtGrupa, txtSubgrupa
  QString account;          // txtCont(0)
  int operatie = kEqual;
  QString counterAccount;   // txtCont(1)
  QDate to;                 // LaData
  int year = 0;             // the financial year
  int currencyRow = 0;      // cmbDeviza in the windows whose list starts with "Moneda Document"
  QString currencyText;
  QStringList tickedJournals;
  bool class8 = false;
};

Statement classLookup(const LookupFields& f);     // "Clase Conturi"
Statement subclassLookup(const LookupFields& f);  // "Subclase Conturi"
Statement accountLookup(const LookupFields& f);   // "Conturi"
// "Conturi Corespondente"; nullopt when the journal value is past its limit (the window then shows
// kTooManyJournals and puts the focus on the journal list).
std::optional<Statement> counterAccountLookup(const LookupFields& f);

}  // namespace frame::ledger
