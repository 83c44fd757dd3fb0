#pragma once
// A company with one cash desk and one bank kept in lei, EUR and USD: an opening entry on 891,
// receipts, payments and other operations before and inside March 2026, cash sales and a return,
// revaluation notes (one that does not qualify), a receipt whose client category is missing.
#include "platform/ado/ado.h"

namespace cashbankbook_fixture {

// The company "Cbb" of 2026 (schema cbb_2026), created and filled once per test binary.
ado::Connection* connection();
// Its id in Societati.
int companyId();
// Saves the receipt "CH 99" of 18 March that settles the cash sale BF2 (59,50), in the caller's transaction.
void settleCashSale();

}  // namespace cashbankbook_fixture
