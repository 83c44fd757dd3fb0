/*
 * Reads and writes the rows of `AGENDA` with parameterised SQL on a connection the caller
 * supplies. The order in columns() is the backbone: a Person, the captions, the widths and the
 * value lists are all matched to it by index, with the identifying pair at 0 and 1. Both add() and
 * change() run check() first and give expected refusals back as a Result, while other database
 * errors reach the caller as exceptions.
 */
#include "utilities/toolbox/agenda.h"

#include "platform/ado/ado.h"

namespace agenda {

const QStringList& columns() {
  static const QStringList c{"Nume", "Prenume", "AdresaHome", "OrasHome", "JudetHome", "TelefonDomus",
                             "TelefonMobil", "Email", "DescriereFirma", "AdresaFirma", "OrasFirma", "JudetFirma",
                             "Telefon", "Fax", "Departament", "Functie"};
  return c;
}

const QStringList& captions() {
  static const QStringList c{"Nume", "Prenume", "Adresa", "Oras", "Judet", "Tel. domus", "Tel. mobil", "E-mail",
                             "Denumire firma", "Adresa firma", "Oras firma", "Judet firma", "Telefon", "Fax",
                             "Departament", "Functie"};
  return c;
}

int widthOf(int column) { return column < 2 ? 100 : 255; }

// No wildcard is added around the text: "Pop" matches just that name, "Pop/" becomes "Pop%" and
// matches names that begin with it.
QString pattern(const QString& box) {
  if (box.trimmed().isEmpty()) return QStringLiteral("%");
  QString p = box;
  p.replace(QLatin1Char('/'), QLatin1Char('%'));
  return p;
}

QString check(const Person& p) {
  for (int i = 0; i < kColumns; ++i) {
    const QString v = p[i].trimmed();
    if (v.contains(QChar(0)))
      return QStringLiteral("Campul %1 contine un caracter nepermis (NUL) !").arg(captions()[i]);
    if (v.size() > widthOf(i))
      return QStringLiteral("Campul %1 are %2 caractere; se pot pastra cel mult %3 !")
          .arg(captions()[i])
          .arg(v.size())
          .arg(widthOf(i));
  }
  return {};
}

ado::RecordsetPtr search(ado::Connection* conn, const QString& numePattern, const QString& prenumePattern) {
  return conn->Execute(QStringLiteral("SELECT %1 FROM AGENDA WHERE Nume LIKE ? AND Prenume LIKE ? ORDER BY Nume, Prenume")
                           .arg(columns().join(QLatin1String(", "))),
                       QVariantList{numePattern, prenumePattern});
}

namespace {
QString existsMessage(const Person& p) {
  // Both names go into one arg() call, so a "%2" inside the first name is not taken for a
  // placeholder.
  return QStringLiteral("Persoana %1 %2 exista deja in agenda !").arg(p[0].trimmed(), p[1].trimmed());
}
}  // namespace

Result add(ado::Connection* conn, const Person& p) {
  Result r;
  r.message = check(p);
  // The outcome is still Refused here, the default of Result.
  if (!r.message.isEmpty()) return r;
  QVariantList values;
  QStringList marks;
  for (const QString& v : p) {
    values << v.trimmed();
    marks << QStringLiteral("?");
  }
  const long exists = conn->Execute(QStringLiteral("SELECT COUNT(*) FROM AGENDA WHERE Nume = ? AND Prenume = ?"),
                                    QVariantList{values[0], values[1]})
                          ->fields().Item(0).toInt();
  if (exists > 0) return {Write::Exists, existsMessage(p)};
  try {
    conn->Execute(QStringLiteral("INSERT INTO AGENDA (%1) VALUES (%2)")
                      .arg(columns().join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                  values);
  } catch (const ado::Error& e) {
    // Another user can insert the same pair between the count above and this insert. The database
    // then reports a unique violation, which gets the same answer as a pair found by the count.
    if (e.SqlState == QLatin1String("23505")) return {Write::Exists, existsMessage(p)};
    throw;
  }
  return {Write::Done, {}};
}

Result change(ado::Connection* conn, const Person& p) {
  Result r;
  r.message = check(p);
  if (!r.message.isEmpty()) return r;
  QStringList sets;
  QVariantList values;
  // Starts at 2 because columns 0 and 1 are the key of the WHERE clause.
  for (int i = 2; i < kColumns; ++i) {
    sets << columns()[i] + QStringLiteral(" = ?");
    values << p[i].trimmed();
  }
  // The key values go last, since the two WHERE placeholders follow the fourteen of SET.
  values << p[0].trimmed() << p[1].trimmed();
  long changed = 0;
  conn->Execute(QStringLiteral("UPDATE AGENDA SET %1 WHERE Nume = ? AND Prenume = ?").arg(sets.join(QLatin1String(", "))),
                values, &changed);
  // No row touched means that the pair is no longer in the table.
  if (changed == 0)
    return {Write::Missing, QStringLiteral("%1 %2 nu mai exista in agenda: a fost sters intre timp de alt utilizator ! "
                                           "Modificarea nu a fost salvata.")
                                .arg(p[0].trimmed(), p[1].trimmed())};
  return {Write::Done, {}};
}

void remove(ado::Connection* conn, const QString& nume, const QString& prenume) {
  conn->Execute(QStringLiteral("DELETE FROM AGENDA WHERE Nume = ? AND Prenume = ?"),
                QVariantList{nume.trimmed(), prenume.trimmed()});
}

}  // namespace agenda
