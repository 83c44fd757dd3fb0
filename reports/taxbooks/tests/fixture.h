#pragma once
// A small company with every kind of document of both VAT journals in March of the current year, its invoices with
// VAT on collection in April, the month it applies the system, and four foreign-trade documents around the
// deferred-VAT cut-off of 2003.
#include "platform/ado/ado.h"

namespace taxbooks::fixture {

struct Company {
  ado::Connection* connection = nullptr;
  int id = 0;  // its Id in AdmVarnel
  QString schema;
};
const Company& company();

}  // namespace taxbooks::fixture
