#pragma once
// The demo company of the document tests: the shared connection, and a connection of a test's own
// (for saves at once, or a save the test cuts off), and the refusal a save meets.
#include "db/tool/dbtool.h"
#include "host/documents/documentstore.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <memory>

namespace demo_company {

inline const QString kSchema = dbtool::companySchema("Demo", QDate::currentDate().year());

// The demo's months before the current one are validated; the tests write documents into them, so the
// company's periods are opened once for the binary.
inline ado::Connection* company() {
  static ado::Connection* c = [] {
    ado::Connection* made = testing_db::connection(kSchema);
    testing_db::reopenValidatedPeriods(*made);
    return made;
  }();
  return c;
}

inline std::unique_ptr<ado::Connection> ownConnection() {
  auto c = std::make_unique<ado::Connection>();
  c->Open(testing_db::connectionString());
  c->SetCompany(kSchema);
  return c;
}

// The refusal a save of `d` meets, as the user reads it; "saved <number>" when it is saved.
inline QString refusal(documents::DocumentStore& store, documents::Document d) {
  try {
    store.save(d);
  } catch (const documents::DocumentError& e) {
    return e.text;
  } catch (const ado::Error& e) {
    return "ado: " + e.Description;
  }
  return "saved " + d.number;
}

}  // namespace demo_company
