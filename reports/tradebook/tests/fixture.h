#pragma once
// A company of a few documents per family, made in the test binary's own database: what the
// statement tests read, each row placed to show one rule.
#include "platform/ado/ado.h"

namespace tradebook_fixture {

// The company "Fix" of 2026 (schema fix_2026), created and filled once per test binary.
ado::Connection* connection();

}  // namespace tradebook_fixture
