#include "reports/dependants/window.h"

namespace dependants {
namespace {

frame::MonthWindowConfig config() {
  return frame::payrollMonthConfig(
      QStringLiteral("Lista Asigurati si Coasigurati"), QStringLiteral(":/dependants/reports/"),
      [](int, const QString& name) { return insuredStatement(name); }, title);
}

}  // namespace

frame::Statement insuredStatement(const QString& monthName) {
  frame::Statement st;
  // A missing part of a name counts as empty; the lines come by employee, then in the order entered.
  st.text = QStringLiteral(
                "SELECT sal_pers.cnp AS CNPS, ISNULL(sal_pers.nume, '') + ', ' + ISNULL(sal_pers.prenume, '') AS NumeS, "
                "sal_intrluna.cnp AS CNPCo, ISNULL(sal_intrluna.nume, '') + ', ' + ISNULL(sal_intrluna.prenume, '') AS NumeCo, "
                "sal_intrluna.invaliditate AS Inval "
                "FROM sal_intrluna WITH (NOLOCK) INNER JOIN sal_pers WITH (NOLOCK) ON sal_intrluna.cod = sal_pers.cod "
                "WHERE sal_intrluna.luna = %1 ORDER BY sal_pers.nume, sal_pers.prenume, sal_pers.cod, sal_intrluna.Id")
                .arg(st.bind(monthName));
  return st;
}

QString title(const QString& monthName, int year) {
  return QStringLiteral(
             "Lista Nominala Persoane Asigurate si Coasigurate (cf. "
             "O UG 150/2002) pe Luna - %1, %2")
      .arg(monthName)
      .arg(year);
}

const frame::MonthWindowTables& tables() {
  static const frame::MonthWindowTables t(config());
  return t;
}

}  // namespace dependants
