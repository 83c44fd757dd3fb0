#pragma once
// A company of a few client and supplier orders in lei, EUR, USD and GBP, made in the test binary's
// own database: each row placed to show one rule of the orders statement, its lookups or its rate
// check.
#include "platform/ado/ado.h"

namespace orderbook_fixture {

// The company "Ord" of 2026 (schema ord_2026), created and filled once per test binary. The working
// date of its rates is 31 March 2026.
ado::Connection* connection();

}  // namespace orderbook_fixture
