/*
 * Turns the state of the corrections window into one SQL statement and the texts and settings of
 * its report. Control values are first copied into a Filters, and everything after that works from
 * this value alone, so a statement can be composed without a window. The partner side and the
 * chosen criterion select fixed SQL fragments, while account, dates, currency and type enter as
 * bound values. No state is kept between calls.
 */
#include "reports/amendments/query.h"

#include "platform/ado/error.h"
#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/dates.h"

namespace amendments {
namespace {

// SQL names of one partner side. key, name and category already carry their table prefix;
// categoryTable is bracketed and also serves as the name of that table's key column.
struct Partners {
  QString table, key, name, category, categoryTable;
};

Partners partners(bool clients) {
  if (clients)
    return {QStringLiteral("Magazine"), QStringLiteral("Magazine.Magazin"), QStringLiteral("Magazine.[Denumire Magazin]"),
            QStringLiteral("Magazine.[Categorie Client]"), QStringLiteral("[Categorie Client]")};
  return {QStringLiteral("Furnizori"), QStringLiteral("Furnizori.Furnizor"), QStringLiteral("Furnizori.[Denumire Furnizor]"),
          QStringLiteral("Furnizori.[Categorie Furnizor]"), QStringLiteral("[Categorie Furnizor]")};
}

// The calendar day of a correction: the day criterion groups and orders by it, whatever the hour.
const QString kDay = QStringLiteral("CAST(LiniiCorectii.[Data] AS date)");

struct Criterion {
  QString text;     // Criteriu
  QString heading;  // Text2
};

// The text goes unchanged into both the select list and GROUP BY, so it must stay one plain
// expression without an alias. A criterion of the other side, such as "Furnizor" on the clients'
// report, throws like an unknown one.
Criterion criterion(const Filters& f, const Partners& p) {
  const QString& c = f.criterion;
  if (c == QLatin1String("Zi")) return {QStringLiteral("CONVERT(varchar(10), LiniiCorectii.[Data], 103)"), QStringLiteral("Ziua:")};
  if (c == QLatin1String(f.clients ? "Client" : "Furnizor"))
    return {p.key + QStringLiteral(" + ', ' + ") + p.name, f.clients ? QStringLiteral("Client:") : QStringLiteral("Furnizor:")};
  if (c == QLatin1String("Tip Document")) return {QStringLiteral("TipCorectie.Descriere"), QStringLiteral("Tip Document:")};
  if (c == QLatin1String("Cont Tert")) return {p.categoryTable + QStringLiteral(".Cont"), QStringLiteral("Cont Tert:")};
  throw ado::Error(ado::err::InvalidArgument, QStringLiteral("Criteriul de raportare \"%1\" nu este cunoscut.").arg(c));
}

}  // namespace

// The order is a contract with the currency constants: the fixed entries take 0, 1 and 2, so with
// rate columns EUR and USD, EUR has index 3 and USD 4.
QStringList currencyEntries(const QStringList& rateColumns) {
  return QStringList{QStringLiteral("Echivalent ROL"), QStringLiteral("Moneda originala"), QStringLiteral("ROL")} +
         rateColumns;
}

// criterion() compares these texts literally, so an entry changed or added here needs its match
// there.
QStringList criteria(const QString& reportKind) {
  return {QStringLiteral("Zi"),
          reportKind == QLatin1String("Corectii Clienti") ? QStringLiteral("Client") : QStringLiteral("Furnizor"),
          QStringLiteral("Tip Document"), QStringLiteral("Cont Tert")};
}

frame::Statement composeStatement(const Filters& f) {
  const Partners p = partners(f.clients);
  const Criterion crit = criterion(f, p);
  const bool day = f.criterion == QLatin1String("Zi");
  frame::Statement st;

  // The amount of a line: in lei, or in the line's own currency at the line's own rate.
  const QString amount = f.currencyIndex == currency::Lei
                             ? QStringLiteral("LiniiCorectii.Valoare")
                             : QStringLiteral("LiniiCorectii.Valoare / LiniiCorectii.[Curs Valutar]");
  // EC holds both side and direction: 200 is a client's debit, 201 a client's credit, 202 a
  // supplier's debit, 203 a supplier's credit. A line of 497.70 with code 200 and rate 4.977 gives
  // a debit of 497.70 in lei or 100.00 in its currency, and a credit of 0.
  const QString debit = QStringLiteral("CASE WHEN LiniiCorectii.EC IN (200, 202) THEN %1 ELSE 0 END").arg(amount);
  const QString credit = QStringLiteral("CASE WHEN LiniiCorectii.EC IN (201, 203) THEN %1 ELSE 0 END").arg(amount);

  QStringList cols, groups, order;
  if (f.totals) {
    cols << QStringLiteral("LiniiCorectii.[Tip Valuta] AS Valuta") << crit.text + QStringLiteral(" AS Criteriu")
         << QStringLiteral("SUM(%1) AS Debit").arg(debit) << QStringLiteral("SUM(%1) AS Credit").arg(credit);
    // Days are grouped and ordered as dates because the dd/mm/yyyy text would sort 05/03 before
    // 27/02.
    groups << QStringLiteral("LiniiCorectii.[Tip Valuta]") << (day ? kDay : crit.text);
    // The day's text is selected too, so SQL Server wants it in GROUP BY; one day has one text, so
    // this splits no group.
    if (day) groups << crit.text;
    order << QStringLiteral("LiniiCorectii.[Tip Valuta]") << (day ? kDay : crit.text);
  } else {
    // The balance grows by a client's debit and a supplier's credit.
    const QString sold = QStringLiteral("CASE WHEN LiniiCorectii.EC IN (200, 203) THEN %1 ELSE -(%1) END").arg(amount);
    cols << QStringLiteral("LiniiCorectii.[Tip Valuta] AS Valuta")
         << p.key + QStringLiteral(" + ', ' + ") + p.name + QStringLiteral(" AS Tert") << QStringLiteral("LiniiCorectii.[Data]")
         << crit.text + QStringLiteral(" AS Criteriu") << QStringLiteral("LiniiCorectii.Document AS NumarDoc")
         << QStringLiteral("CONVERT(varchar(10), LiniiCorectii.[Data], 103) AS DataDoc") << debit + QStringLiteral(" AS Debit")
         << credit + QStringLiteral(" AS Credit") << sold + QStringLiteral(" AS Sold");
    // Document numbers sort as text, which puts CR 10 before CR 2; dates sort with their hour.
    if (f.sort == QLatin1String("Data document")) order << QStringLiteral("LiniiCorectii.[Data]");
    else order << QStringLiteral("CAST(LiniiCorectii.Document AS varchar(50))");
  }

  QStringList from;
  // Inner joins throughout: a correction whose type, partner or partner category has no row drops
  // out of the report. In the last join %1.%1 reads as table and column of the same name.
  from << QStringLiteral("TipCorectie WITH (nolock)")
       << QStringLiteral("INNER JOIN LiniiCorectii WITH (nolock) ON TipCorectie.IdTipCorectie = LiniiCorectii.TipCorectie")
       << QStringLiteral("INNER JOIN %1 WITH (nolock) ON LiniiCorectii.[Cod Tert] = %2").arg(p.table, p.key)
       << QStringLiteral("INNER JOIN %1 WITH (nolock) ON %1.%1 = %2").arg(p.categoryTable, p.category);

  QStringList where;
  where << (f.clients ? QStringLiteral("LiniiCorectii.EC IN (200, 201)") : QStringLiteral("LiniiCorectii.EC IN (202, 203)"));
  // An empty account adds no condition. A filled one must be equal, so 41 does not find 419.
  if (!f.account.isEmpty()) where << p.categoryTable + QStringLiteral(".Cont = ") + st.bind(f.account);
  // Both days included, whatever the hour of a correction.
  where << QStringLiteral("LiniiCorectii.[Data] >= ") + st.bind(f.from);
  where << QStringLiteral("LiniiCorectii.[Data] < ") + st.bind(f.to.addDays(1));
  // The first two entries keep lines of every currency. With EUR at index 3 only EUR lines remain,
  // and their amounts are divided by their rates.
  if (f.currencyIndex >= currency::Rol) where << QStringLiteral("LiniiCorectii.[Tip Valuta] = ") + st.bind(f.currency);
  if (!f.type.isEmpty()) where << QStringLiteral("TipCorectie.Descriere = ") + st.bind(f.type);

  // One arg call fills all three parts in a single pass, so a percent sign inside a part is never
  // taken for a marker.
  st.text = QStringLiteral("SELECT %1\nFROM %2\nWHERE %3").arg(cols.join(QStringLiteral(", ")), from.join(u'\n'), frame::allOf(where));
  if (!groups.isEmpty()) st.text += QStringLiteral("\nGROUP BY ") + groups.join(QStringLiteral(", "));
  st.text += QStringLiteral("\nORDER BY ") + order.join(QStringLiteral(", "));
  return st;
}

// An unknown criterion throws from composeStatement, before any text is set. The totals and the
// detailed report are two different report objects, which is why some object names below depend on
// f.totals.
frame::RunPlan runPlan(const Filters& f) {
  frame::RunPlan plan;
  plan.statement = composeStatement(f);
  plan.reportObject = f.totals ? QStringLiteral("CRRaportCorectii") : QStringLiteral("CRRaportCorectiiDet");
  plan.texts << qMakePair(QStringLiteral("Text1"),
                          f.clients ? QStringLiteral("RAPORT CORECTII CLIENTI") : QStringLiteral("RAPORT CORECTII FURNIZORI"));
  plan.texts << qMakePair(QStringLiteral("Text2"), criterion(f, partners(f.clients)).heading);
  plan.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= ") + frame::reportDate(f.from) +
                                                          QStringLiteral(" - ") + frame::reportDate(f.to) +
                                                          QStringLiteral(" ="));
  // Set for the clients' totals alone; the other three combinations leave the list empty.
  if (f.totals && f.clients) plan.unbound << qMakePair(QStringLiteral("UnboundBoolean1"), QVariant(false));
  if (f.currencyIndex == currency::Lei) {
    // Amounts in lei, still under the currency each correction was made in.
    plan.texts << qMakePair(f.totals ? QStringLiteral("Text4") : QStringLiteral("Text9"), QStringLiteral("Moneda Originala:"));
    // The lambda captures nothing, so it stays valid after the filters are gone. For any other
    // currency choice prepare remains empty.
    plan.prepare = [](report::Report& r) { r.setSuppress(QStringLiteral("Section9"), false); };
  }
  return plan;
}

Filters readFilters(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  Filters f;
  f.clients = fc.reportKind() == QLatin1String("Corectii Clienti");
  f.criterion = c.text(frame::ctl::Criterion);
  // Only the value 1 counts as checked; anything else gives the detailed report.
  f.totals = c.value(QStringLiteral("chkTotale")) == 1;
  f.sort = c.text(QStringLiteral("cmbSortare"));
  f.from = c.date(QStringLiteral("Deladata"));
  f.to = c.date(QStringLiteral("Ladata"));
  f.account = c.text(QStringLiteral("txtCodBanca"));
  // A list with no selection reports a negative index, which becomes 0 and so means amounts in
  // lei.
  f.currencyIndex = qMax(0, c.listIndex(QStringLiteral("cmbValuta")));
  f.currency = c.text(QStringLiteral("cmbValuta"));
  f.type = c.text(QStringLiteral("cmbSelectie"));
  return f;
}

}  // namespace amendments
