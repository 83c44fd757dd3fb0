#pragma once
// A company with partner balance corrections in lei and in currencies, made in the test binary's own
// database.
#include "platform/ado/ado.h"

namespace amendments_fixture {

// The longest client name the records allow (50 characters), with every Romanian diacritic.
extern const char* const kLongName;

// The company "Corectii" of 2026 (schema corectii_2026), created and filled once per test binary.
ado::Connection* connection();

}  // namespace amendments_fixture
