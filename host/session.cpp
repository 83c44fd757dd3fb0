#include "host/session.h"

#include "platform/ado/ado.h"
#include "platform/ado/localdb.h"

namespace host {

QString Session::database() const { return QString("%1_%2").arg(company.societate).arg(year()); }

int signIn(ado::Connection* conn, const QString& user, const QString& password) {
  if (user.trimmed().isEmpty() || password.isEmpty()) return 0;
  ado::RecordsetPtr rs = conn->Execute(
      "SELECT Id, Parola FROM AdmVarnel.dbo.Utilizatori WHERE Nume = ? AND Parola = crypt(?, Parola) AND Activ = 1",
      QVariantList{user.trimmed(), password});
  if (!rs || rs->State() != ado::adStateOpen || rs->EOF_()) return 0;
  const int id = (*rs)["Id"].toInt();
  // "$2a$06$...": a hash made with fewer rounds than are kept now is made again while the password is at hand.
  const QString hash = (*rs)["Parola"].toString();
  if (hash.startsWith(u'$') && hash.section(u'$', 2, 2).toInt() < ado::kPasswordHashCost) {
    conn->Execute("UPDATE AdmVarnel.dbo.Utilizatori SET Parola = crypt(?, gen_salt('bf', ?)) WHERE Id = ? AND Parola = ?",
                  QVariantList{password, ado::kPasswordHashCost, id, hash});
  }
  return id;
}

void requireApplicationRole(ado::Connection* conn) {
  ado::RecordsetPtr rs = conn->Execute("SELECT current_user AS rol, rolsuper FROM pg_roles WHERE rolname = current_user");
  if (rs->EOF_() || !(*rs)["rolsuper"].Value().toBool()) return;
  throw ado::Error(ado::err::ProviderError,
                   QString("Programul nu lucreaza ca superutilizator al serverului de baze de date (rolul %1). "
                           "Conectati-va cu rolul %2, pe care il creeaza \"catastif-db init\".")
                       .arg((*rs)["rol"].toString(), QString::fromLatin1(ado::kApplicationRole)));
}

QList<Company> companies(ado::Connection* conn) {
  QList<Company> out;
  ado::RecordsetPtr rs =
      conn->Execute("SELECT Id, Societate, DenumireS, Exercitiu, ModalitateCalcul FROM AdmVarnel.dbo.Societati "
                    "ORDER BY Societate");
  for (; !rs->EOF_(); rs->MoveNext()) {
    Company c;
    c.id = (*rs)["Id"].toInt();
    c.societate = (*rs)["Societate"].toString();
    c.denumire = (*rs)["DenumireS"].toString();
    if (c.denumire.isEmpty()) c.denumire = c.societate;
    c.exercitiu = (*rs)["Exercitiu"].toInt();
    c.modalitateCalcul = (*rs)["ModalitateCalcul"].toString();
    out << c;
  }
  return out;
}

QDate defaultWorkingDate(const Company& c, const QDate& today) {
  if (c.exercitiu <= 0 || c.exercitiu == today.year()) return today;
  return c.exercitiu < today.year() ? QDate(c.exercitiu, 12, 31) : QDate(c.exercitiu, 1, 1);
}

bool companyYearExists(ado::Connection* conn, const QString& schema) {
  ado::RecordsetPtr rs =
      conn->Execute("SELECT COUNT(*) AS n FROM information_schema.schemata WHERE schema_name = ?", QVariantList{schema});
  return rs && !rs->EOF_() && (*rs)["n"].toInt() > 0;
}

void openCompany(ado::Connection* conn, const Company& c, const QDate& date) {
  Session s;
  s.company = c;
  s.workingDate = date;
  conn->SetCompany(s.schema());
}

}  // namespace host
