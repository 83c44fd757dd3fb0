#pragma once
// A company of March 2026 that imports and exports: invoices of every partner side, several on one day
// at different hours and one on the last evening, temporary ones, an import not entered ('N'), invoices
// whose lines are only partly of a kind and one of a kind no list reads, lines of every product kind 0 to
// 8, three currencies, the longest names the records allow.
#include <QString>

namespace ado { class Connection; }

namespace foreign_fixture {

constexpr const char* kCompany = "Extern";
constexpr int kYear = 2026;

// The company "Extern" of 2026 (schema extern_2026), created and filled once per test binary.
ado::Connection* connection();
int companyId();

// The longest supplier and client names (50 characters), with every Romanian diacritic.
inline const QString kLongSupplier = QStringLiteral("Țesătoria Bâlșeană Import-Export, S.R.L., Ștei ăîâ");
inline const QString kLongClient = QStringLiteral("Ţărănuşa Export şi Distribuţie S.R.L. Iaşi - ăîâșț");

}  // namespace foreign_fixture
