/*
 * Builds the query for one company's row, runs it through the window's services and copies the
 * first row into a plain Company, which no longer depends on the recordset once that is closed.
 */
#include "reports/frame/company.h"

#include "platform/ado/ado.h"
#include "reports/frame/controller.h"

namespace frame {

Statement companyStatement(int companyId, const QString& shortName) {
  Statement st;
  st.text = QStringLiteral("SELECT ISNULL(DenumireS, Societate), CodFiscal, Judetul, Orasul, Adresa, Tel1 "
                           "FROM AdmVarnel.dbo.Societati WHERE ");
  st.text += companyId != 0 ? QStringLiteral("ID = ") + st.bind(companyId) : QStringLiteral("Societate = ") + st.bind(shortName);
  return st;
}

Company readCompany(Services& services, int companyId) {
  QString shortName;
  if (companyId == 0) {
    const QString schema = services.companySchema();
    // The cut is at the last underscore, so a name such as "a_b_2026" keeps "a_b"; a schema
    // without an underscore is used whole, because left(-1) returns the entire string.
    shortName = schema.left(schema.lastIndexOf(QLatin1Char('_')));
  }
  const ado::RecordsetPtr rs = services.openRecordset(companyStatement(companyId, shortName));
  if (!rs || rs->EOF_())
    throw ado::Error(ado::err::BofOrEof, QStringLiteral("Societatea cu codul %1 nu exista in lista societatilor.")
                                                  .arg(companyId != 0 ? QString::number(companyId) : shortName));
  auto text = [&](int i) {
    // A column absent from the result reads like a NULL one: both give a null QString.
    if (i >= rs->fields().Count()) return QString();
    const QVariant v = rs->fields().Item(i).Value();
    return v.isValid() && !v.isNull() ? v.toString() : QString();
  };
  Company c{text(0), text(1), text(2), text(3), text(4), text(5)};
  rs->Close();
  return c;
}

}  // namespace frame
