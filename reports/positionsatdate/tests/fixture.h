#pragma once
// The company "Pozitii" of 2026: clients and suppliers with invoices (two of one day at different hours),
// a cash-desk sale with its receipt, a return, partial and advance receipts and payments in lei, EUR and
// USD, exports and imports with a return, corrections of both signs, forecasts before and after the
// report's date, a client of a cash-register category (account 5311), a partner without documents, one
// whose category is missing, and two clients whose balances are 0.40 and 0.50 lei. Every document is
// saved through the ordinary inserts, so the partner statistics come from the database's own upkeep.
#include "platform/ado/ado.h"

#include <QString>

namespace positions_fixture {

ado::Connection* connection();

inline const QString kClient = QStringLiteral("CL-ȚĂRANU");
inline const QString kClientName = QStringLiteral("Întreprinderea Individuală Ştefan Ţăranu – Brașov");
inline const QString kExporter = QStringLiteral("CL-EXPORT");
inline const QString kCashClient = QStringLiteral("CL-CASA");
inline const QString kSupplier = QStringLiteral("FZ-MOARA");
inline const QString kSupplierName = QStringLiteral("Moara de Grâu și Făină Câmpina SRL – depozit nord");
inline const QString kImporter = QStringLiteral("FZ-IMPORT");

}  // namespace positions_fixture
