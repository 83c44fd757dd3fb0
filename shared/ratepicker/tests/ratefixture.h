#pragma once
// The rate table of the test's company: one day with a EUR rate and no USD rate.
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>

namespace ratefixture {

inline const QDate kDay(2026, 3, 2);

inline ado::Connection* company() {
  static ado::Connection* conn = [] {
    ado::Connection* c = testing_db::connection(QStringLiteral("demo_%1").arg(QDate::currentDate().year()));
    c->Execute(QStringLiteral("DELETE FROM [Curs Valutar]"));
    c->Execute(QStringLiteral("INSERT INTO [Curs Valutar] (Data, Validat, EUR, USD) VALUES (?, 1, ?, NULL)"),
               QVariantList{kDay.startOfDay(), 4.9712});
    return c;
  }();
  return conn;
}

}  // namespace ratefixture
