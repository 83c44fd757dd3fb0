#pragma once
// A company with advance invoices on both sides, made in the test binary's own database.
#include "platform/ado/ado.h"

namespace prepayments_fixture {

// The longest client name the records allow (50 characters), with every Romanian diacritic.
extern const char* const kLongName;

// The company "Avans" of 2026 (schema avans_2026), created and filled once per test binary.
ado::Connection* connection();

}  // namespace prepayments_fixture
