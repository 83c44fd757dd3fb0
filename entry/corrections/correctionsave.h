#pragma once
// The writing of a balance correction as the window's save does it: the stored allocation of a changed
// correction as the allocation list's starting collection, and the save itself (direct, or with the
// allocation written into #CorectiiDefalcate and the procedure called in one transaction).
#include <QDateTime>
#include <QString>

namespace ado { class Connection; }
namespace outside { class Repartitii; }

namespace corrections {

struct Correction {
  QString document;   // the stored number of a changed correction; empty for a new one
  int kind = 200;     // 200 to 203
  double amount = 0;  // in the document's currency
  QString partner, partnerName, remarks, currency = QStringLiteral("ROL");
  QDateTime date;
  double rate = 1;
  int type = 0;       // TipCorectie
  double vatRate = -1; // the rate of VAT of a later discount's part no invoice takes (CotaTVA), 0 among them; below 0: none
};

// The stored settlements of a changed correction (`clients` true: IncasariDefalcate), read by column
// names, in a new collection owned by `parent`; one "NEREPARTIZAT" item of the whole amount when it has none.
outside::Repartitii* storedAllocation(ado::Connection* c, bool clients, const Correction& k, QObject* parent);

// Saves the correction: Corectii (new) or CorectiiUP (changed). With `allocation` the items with an
// amount other than 0 become the rows of #CorectiiDefalcate (a "NEREPARTIZAT" row of the whole amount
// when none has), all in one transaction. A failure rolls everything back (the table goes with it) and
// is thrown again. Returns the correction's number.
QString save(ado::Connection* c, const Correction& k, const outside::Repartitii* allocation);

}  // namespace corrections
