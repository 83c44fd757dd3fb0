#pragma once
// The demo company of the document tests: the shared connection, and a connection of a test's own
// (for saves at once, or a save the test cuts off).
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <memory>

namespace demo_company {

inline const QString kSchema = dbtool::companySchema("Demo", QDate::currentDate().year());

inline ado::Connection* company() { return testing_db::connection(kSchema); }

inline std::unique_ptr<ado::Connection> ownConnection() {
  auto c = std::make_unique<ado::Connection>();
  c->Open(testing_db::connectionString());
  c->SetCompany(kSchema);
  return c;
}

}  // namespace demo_company
