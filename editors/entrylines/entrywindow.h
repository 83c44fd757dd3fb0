#pragma once
// The accounting entry's line window: 21 lines, account in the code, title in the name, credit in
// the quantity and debit in the price; two totals, the balancing key, the refusal of compound
// entries, cost-centre requests and the checks before an entry may be closed. Its own events go
// out through `LineHost::notify`: "TotalDocument" (credit, debit), "Mesajul" (text), "Centre"
// (amount or -1 / -2, line number).
#include "editors/template/linewindowsetup.h"

namespace entry {

lines::LineWindowSpec windowSetup();

// The entry's two sides: a line counts on the credit side when its credit is not 0, else on the
// debit side.
struct Sides {
  double credit = 0;
  double debit = 0;
  int creditLines = 0;
  int debitLines = 0;
};
Sides sides(const lines::LineStore& store);

namespace texts {
inline const char* const kCompound = "Exista deja o inregistrare cu suma  ";
inline const char* const kUnbalanced = "Inregistrare Neechilibrata";
inline const char* const kUnbalancedAfterDrop = "Inregistrare Neechilibrata !";
inline const char* const kNoAmount = "Introduceti o valoare valida !";
inline const char* const kCancelEntry = "Doriti anularea operatiei?";
}  // namespace texts

}  // namespace entry
