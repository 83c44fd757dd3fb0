#pragma once
// A company whose clients and suppliers settle their invoices every way the settlement report lists:
// receipts in part, in full and in advance, a return, credit corrections, forecasts, a receipt left
// partly unallocated, an export in EUR settled at another rate, several documents on one day at
// different hours, a cash-register client, an inactive supplier.
#include "platform/ado/ado.h"

namespace settlement_fixture {

// The company "Sit" of 2026 (schema sit_2026), created and filled once per test binary.
ado::Connection* connection();
int companyId();

// Partner codes and names as the fixture writes them.
inline const char* kClient = "CL-ȚĂRANU";
// The names as long as their records allow (50 characters), with wide letters.
inline const char* kClientName = "Întreprinderea Individuală Ştefan Ţăranu–Mărășești";
inline const char* kSupplier = "FZ-MOARA";
inline const char* kSupplierName = "Moara de Grâu și Făină Câmpina SRL – depozit Mizil";

}  // namespace settlement_fixture
