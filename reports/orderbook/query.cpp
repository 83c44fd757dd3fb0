/*
 * Turns a filled Filters into one grouped SQL statement with its bound values. composeStatement
 * makes a Composer, which first settles the partner table and the criterion, then builds the
 * columns, the tables and the conditions in that order. These steps share st_, groups_ and order_:
 * values are bound as the text that holds their markers is made, and the column step also decides
 * grouping and sorting. The choice of currency and rate made for the value column returns in the
 * table step, which must join the rate source that the expression names.
 */
#include "reports/orderbook/query.h"

#include "platform/ado/error.h"
#include "reports/frame/productlookups.h"

#include <QRegularExpression>

namespace orderbook {
namespace {

// The partner table of a kind and the columns the statement reads of it.
struct Partners {
  QString table, key, name, type, category;
};

// Both kinds fill the same five fields, so the rest of the statement names partners through p_ and
// needs no second test of the kind for them.
Partners partners(Kind kind) {
  if (kind == Kind::ClientOrders)
    return {QStringLiteral("Magazine"), QStringLiteral("Magazine.Magazin"), QStringLiteral("Magazine.[Denumire Magazin]"),
            QStringLiteral("Magazine.[Tip Client]"), QStringLiteral("Magazine.[Categorie Client]")};
  return {QStringLiteral("Furnizori"), QStringLiteral("Furnizori.Furnizor"), QStringLiteral("Furnizori.[Denumire Furnizor]"),
          QStringLiteral("Furnizori.[Tip Furnizor]"), QStringLiteral("Furnizori.[Categorie Furnizor]")};
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// Style 103 writes dd/mm/yyyy. Such text is for display: sorted as text, 01/04/2026 would come
// before 31/03/2026, which is why the day criteria also carry a real date to sort by.
QString dateText(const QString& column) { return QStringLiteral("CONVERT(varchar(10), %1, 103)").arg(column); }

// A currency becomes a column name only as one of the known currency columns of [Curs Valutar], and
// only when it reads as a plain name.
bool usableColumn(const QString& currency, const QStringList& known) {
  // A column name cannot be a bound parameter, so it goes into the text between square brackets.
  // The pattern turns down a name such as "EUR]", which would close the bracket early.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  return name.match(currency).hasMatch() && known.contains(currency, Qt::CaseInsensitive);
}

// The criterion: its columns, the expressions grouped by and the order.
struct Criterion {
  QString dateColumn;  // the calendar day of CC.Data or CC.Data2 for the day criteria, else empty
  QString expr;        // Criteriu
};

// A day criterion groups the orders of one calendar day together, whatever their hours.
QString calendarDay(const QString& column) { return QStringLiteral("CAST(%1 AS date)").arg(column); }

// Maps the chosen entry to SQL by comparing its text, so the words here must stay equal to those
// in criteria(). Product entries read the same for both kinds. The partner entries differ in
// wording, so they are looked up by position in the list of the kind.
Criterion criterionOf(const Filters& f, const Partners& p) {
  const QString& c = f.criterion;
  const QStringList list = criteria(f.kind == Kind::ClientOrders ? QStringLiteral("Vanzari") : QStringLiteral("Achizitii"));
  if (c == QLatin1String("Categorii de produse")) return {{}, frame::productKindLabelSql(QStringLiteral("TipuriProduse.Fel"))};
  if (c == QLatin1String("Tipuri de produse")) return {{}, QStringLiteral("TipuriProduse.[Tip Produs]")};
  if (c == QLatin1String("Grupe de produse")) return {{}, QStringLiteral("GrupeProdus.[Grupa Produs]")};
  if (c == QLatin1String("Subgrupe de produse")) return {{}, QStringLiteral("Subgrupeprodus.[Subgrupa Produs]")};
  if (c == QLatin1String("Produse"))
    return {{}, QStringLiteral("CoduriProdus.[Cod Produs] + ' ' + CoduriProdus.[Denumire Produs]")};
  // Positions 5, 6 and 7 follow the five product entries of criteria(). An entry inserted before
  // them there would shift these three comparisons.
  if (c == list.value(5)) return {{}, p.type};      // "Tipuri de clienti" / "Tipuri de furnizori"
  if (c == list.value(6)) return {{}, p.category};  // "Categorii de ..."
  if (c == list.value(7)) return {{}, p.key + QStringLiteral(" + ' ' + ") + p.name};  // "Clienti" / "Furnizori"
  // STR pads on the left to ten characters unless it is given a length. With len() as the length,
  // depot 12 becomes '12' and not eight blanks and '12'.
  if (c == QLatin1String("Depozite")) return {{}, QStringLiteral("str(CC.Depozit, len(CC.Depozit), 0)")};
  if (c == QLatin1String("Agenti"))
    return {{}, QStringLiteral("str(CC.Agent, len(CC.Agent), 0) + ' ' + CC.[Denumire Agent]")};
  // The two fields hold the same day twice: a date for grouping and sorting, and its text for the
  // Criteriu column.
  if (c == QLatin1String("Zi Emitere"))
    return {calendarDay(QStringLiteral("CC.Data")), dateText(calendarDay(QStringLiteral("CC.Data")))};
  if (c == QLatin1String("Zi Livrare"))
    return {calendarDay(QStringLiteral("CC.Data2")), dateText(calendarDay(QStringLiteral("CC.Data2")))};
  throw ado::Error(ado::err::InvalidArgument, QStringLiteral("Criteriul de raportare \"%1\" nu este cunoscut.").arg(c));
}

// The statement under construction: the parts are written in the order the text reads, so that the
// markers and their values stay in step.
class Composer {
public:
  // f_ keeps a reference, so the filters must outlive the Composer. An unknown criterion already
  // throws here, before a value is bound.
  explicit Composer(const Filters& f) : f_(f), p_(partners(f.kind)), crit_(criterionOf(f, p_)) {}

  // Call once per Composer, since the steps append to the shared lists. The three parts go into
  // locals first because C++ leaves the order of evaluating function arguments open, and the
  // values must be bound in the order SELECT, FROM, WHERE. groups_ and order_ are complete once
  // columns() has run, and they hold no markers.
  frame::Statement compose() {
    const QString select = columns();
    const QString from = tables();
    const QString where = conditions();
    st_.text = QStringLiteral("SELECT %1\nFROM %2\nWHERE %3\nGROUP BY %4\nORDER BY %5")
                   .arg(select, from, where, groups_.join(QStringLiteral(", ")), order_.join(QStringLiteral(", ")));
    return st_;
  }

private:
  // A rate index of -1 counts as the reference rate here, as does each value other than Daily.
  // With the document currency both tests are false and no rate table is joined.
  bool reference() const { return f_.currency != valueCurrency::Document && f_.rate != rateSource::Daily; }
  bool daily() const { return f_.currency != valueCurrency::Document && f_.rate == rateSource::Daily; }

  // The daily rate of the currency named by `currencyColumn` (an order's CC.Valuta): one branch per
  // known currency column; a currency without a column has no rate.
  QString dailyRateOf(const QString& currencyColumn) {
    // Each branch binds its currency as it is added, so call this just where its text is placed
    // next in the statement. For EUR and USD the result is CASE CC.Valuta WHEN marker THEN
    // CursZi.[EUR] WHEN marker THEN CursZi.[USD] END. A currency that matches no branch gives
    // NULL, and SUM leaves that line out.
    QStringList branches;
    for (const QString& c : f_.currencyColumns)
      if (usableColumn(c, f_.currencyColumns))
        branches << QStringLiteral("WHEN %1 THEN CursZi.[%2]").arg(st_.bind(c), c);
    // A bare NULL has no type, and SQL Server refuses to sum it. The cast keeps the value
    // expression valid when there is no usable column.
    if (branches.isEmpty()) return QStringLiteral("CAST(NULL AS float)");
    return QStringLiteral("CASE %1 %2 END").arg(currencyColumn, branches.join(u' '));
  }
  // The daily rate of the chosen currency X.
  QString dailyRateOfChosen() const {
    // An unusable code gives a NULL rate, so amounts divided by it come out as NULL and the
    // statement still runs.
    if (!usableColumn(f_.currencyCode, f_.currencyColumns)) return QStringLiteral("CAST(NULL AS float)");
    return QStringLiteral("CursZi.[%1]").arg(f_.currencyCode);
  }

  // Builds the SELECT list and, along with it, the matching GROUP BY and ORDER BY entries. A
  // selected expression outside an aggregate must be covered by the grouping, so a new plain
  // column needs its entry in groups_ too.
  QString columns() {
    QStringList cols;
    const QString& c = crit_.expr;
    if (f_.totals) {
      // A day criterion selects and groups by the date as well as its text, so the totals run in
      // calendar order. Other criteria sort by the text they show.
      if (!crit_.dateColumn.isEmpty()) {
        cols << crit_.dateColumn + QStringLiteral(" AS Data");
        groups_ << crit_.dateColumn;
        order_ << QStringLiteral("Data");
      } else {
        order_ << QStringLiteral("Criteriu");
      }
      cols << c + QStringLiteral(" AS Criteriu");
      groups_ << c;
    } else {
      const QString issued = dateText(QStringLiteral("CC.Data"));
      if (!crit_.dateColumn.isEmpty()) {
        // The orders of one day (of issue or of delivery) follow each other, by their issue.
        cols << QStringLiteral("CC.Data AS DataD") << c + QStringLiteral(" AS Criteriu");
        // The day expression is grouped although it is not selected, because ORDER BY on a grouped
        // query accepts only grouped or aggregated expressions.
        groups_ << QStringLiteral("CC.Data") << issued << crit_.dateColumn << c << QStringLiteral("CC.Document");
        order_ << crit_.dateColumn << QStringLiteral("DataD") << QStringLiteral("Criteriu");
      } else {
        cols << c + QStringLiteral(" AS Criteriu") << QStringLiteral("CC.Data AS DataD");
        // CC.Document in the grouping keeps two orders apart even when criterion and issue time
        // are equal.
        groups_ << c << QStringLiteral("CC.Data") << issued << QStringLiteral("CC.Document");
        order_ << QStringLiteral("Criteriu") << QStringLiteral("DataD");
      }
      cols << issued + QStringLiteral(" AS DataDoc") << QStringLiteral("CC.Document AS Document");
      order_ << QStringLiteral("compat.document_key(CC.Document)");  // "DMA 2" before "DMA 10"
    }

    // Boxes: a product with 0 pieces a box counts 0 boxes.
    const QString box = QStringLiteral("CoduriProdus.[Bucati La Bax]");
    // The factor 1.0 keeps fractions if both columns are integers: 30 pieces at 12 a box count 2.5
    // boxes, not 2. The CASE tests the divisor first, so a zero does not stop the statement.
    // Rezervat repeats the sum for the lines with CL.C = 1.
    cols << QStringLiteral("SUM(CASE WHEN %1 = 0 THEN 0 ELSE CL.Cantitate * 1.0 / %1 END) AS NrBaxuri").arg(box)
         << QStringLiteral("SUM(CASE WHEN CL.C = 1 AND %1 <> 0 THEN CL.Cantitate * 1.0 / %1 ELSE 0 END) AS Rezervat").arg(box);

    const QString line = QStringLiteral("CL.Pret * CL.Cantitate");
    QString valuta, value;
    // Amounts stay as written, so the currency joins the grouping: a client with orders in EUR and
    // USD gets two rows, and no sum mixes currencies. The other two cases convert, and their label
    // is the same on each row.
    if (f_.currency == valueCurrency::Document) {
      valuta = QStringLiteral("'Preturi in ' + CC.Valuta");
      value = QStringLiteral("SUM(%1)").arg(line);
      groups_ << QStringLiteral("CC.Valuta");
      order_ << QStringLiteral("Valuta");
    } else if (f_.currency == valueCurrency::Lei) {
      valuta = QStringLiteral("'Preturi in ROL'");
      // ROL amounts are taken as they are; the rest are multiplied by the rate of the order's own
      // currency. The reference form has no such exception and reads the rate from LpVal for ROL
      // too.
      if (daily())
        value = QStringLiteral("SUM(CASE WHEN CC.Valuta = 'ROL' THEN %1 ELSE %1 * %2 END)").arg(line, dailyRateOf("CC.Valuta"));
      else
        value = QStringLiteral("SUM(%1 * LpVal.Curs)").arg(line);
    } else {
      // The label is bound before the value expression is built, because it stands first in the
      // text. "Preturi in " takes 11 of the 30 characters, which leaves 19 for the code.
      valuta = QStringLiteral("CAST(%1 AS varchar(30))").arg(st_.bind(QStringLiteral("Preturi in ") + f_.currencyCode));
      // ROL may itself be among the listed currencies. It is then the target of the conversion, so
      // the formula for lei applies and nothing is divided.
      if (daily() && f_.currencyCode == QLatin1String("ROL")) {
        value = QStringLiteral("SUM(CASE WHEN CC.Valuta = 'ROL' THEN %1 ELSE %1 * %2 END)").arg(line, dailyRateOf("CC.Valuta"));
      } else if (daily()) {
        // The conversion goes through lei. With 4.5 lei for the order's currency and 5 for the
        // chosen one, 100 becomes 100 * 4.5 / 5 = 90, and an order of 450 ROL also becomes 90.
        // NULLIF turns a zero rate into NULL, so the division gives NULL where it would otherwise
        // fail.
        const QString rateOfX = QStringLiteral("NULLIF(%1, 0)").arg(dailyRateOfChosen());
        value = QStringLiteral("SUM(CASE WHEN CC.Valuta = 'ROL' THEN %1 / %2 ELSE %1 * %3 / %2 END)")
                    .arg(line, rateOfX, dailyRateOf("CC.Valuta"));
      } else {
        // The sum is made in lei and divided once by the reference rate of the chosen currency:
        // 425 lei at a rate of 5 give 85. The subquery needs its own alias LpX because LpVal is
        // already joined for the currency of the order.
        value = QStringLiteral("SUM(%1 * LpVal.Curs) / NULLIF((SELECT LpX.Curs FROM LpVal AS LpX WHERE LpX.Valuta = %2), 0)")
                    .arg(line, st_.bind(f_.currencyCode));
      }
    }
    cols << valuta + QStringLiteral(" AS Valuta") << value + QStringLiteral(" AS Valoarea");
    if (f_.totals) {
      // The stock row of a product is joined to each of its order lines. For a single product with
      // stock 40 and three lines the average gives 40, where a sum would give 120. Without a stock
      // depot the column stays in the result as a typed NULL, so the report still finds the field.
      cols << (f_.stockDepot ? QStringLiteral("AVG(StatisticaProduse.[Stoc Cantitativ])") : QStringLiteral("CAST(NULL AS float)")) +
                  QStringLiteral(" AS ValoareaBruta");
      // The ordered pieces, in the stock's own unit, for the stock after the orders.
      cols << QStringLiteral("SUM(CL.Cantitate) AS Bucati");
    }
    // CC.Data2 itself is not grouped, so the delivery date needs an aggregate: the earliest here,
    // and for totals also the latest.
    cols << dateText(QStringLiteral("MIN(CC.Data2)")) + QStringLiteral(" AS DataP");
    if (f_.totals) cols << dateText(QStringLiteral("MAX(CC.Data2)")) + QStringLiteral(" AS DataU");
    return cols.join(QStringLiteral(", "));
  }

  // The stock depot is bound before the working date, in the order of the joins. The stock
  // conditions belong to the ON part: in WHERE they would reject the empty stock rows and undo the
  // LEFT JOIN.
  QString tables() {
    QStringList from;
    // These are inner joins, so a line shows up only if its product, type, subgroup, group and
    // partner all have their rows.
    from << QStringLiteral("CC WITH (nolock)")
         << QStringLiteral("INNER JOIN CL WITH (nolock) ON CC.Document = CL.Document")
         << QStringLiteral("INNER JOIN CoduriProdus WITH (nolock) ON CL.Cod = CoduriProdus.[Cod Produs]")
         << QStringLiteral("INNER JOIN TipuriProduse WITH (nolock) ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]")
         << QStringLiteral("INNER JOIN Subgrupeprodus WITH (nolock) ON CoduriProdus.[Subgrupa Produs] = Subgrupeprodus.[Subgrupa Produs]")
         << QStringLiteral("INNER JOIN GrupeProdus WITH (nolock) ON Subgrupeprodus.[Grupa Produs] = GrupeProdus.[Grupa Produs]")
         << QStringLiteral("INNER JOIN %1 WITH (nolock) ON CC.Tert = %2").arg(p_.table, p_.key);
    // Lines without a stock row (services, transport, a product never stocked there) keep their place;
    // their stock is empty.
    if (f_.stockDepot)
      from << QStringLiteral("LEFT JOIN StatisticaProduse ON StatisticaProduse.[Cod Produs] = CoduriProdus.[Cod Produs] "
                             "AND StatisticaProduse.Luna = 13 AND StatisticaProduse.IdDepozit = %1")
                  .arg(st_.bind(*f_.stockDepot));
    // An order whose currency has no row in LpVal drops out of the result. With daily rates it
    // stays, with a NULL amount.
    if (reference()) from << QStringLiteral("INNER JOIN LpVal ON CC.Valuta = LpVal.Valuta");
    // If the table has no row for the working date, the cross join leaves no rows at all.
    if (daily()) {
      // One row of the working date, however many the table holds for that day (the latest).
      const QString dayStart = st_.bind(f_.workingDate);
      // Bound in a statement of its own, after the start, so that the two values keep the order of
      // their markers. The end is the next midnight and is excluded.
      const QString dayEnd = st_.bind(f_.workingDate.addDays(1));
      from << QStringLiteral("CROSS JOIN (SELECT TOP 1 * FROM [Curs Valutar] WHERE [Curs Valutar].Data >= %1 AND "
                             "[Curs Valutar].Data < %2 ORDER BY [Curs Valutar].Data DESC) AS CursZi")
                  .arg(dayStart, dayEnd);
    }
    return from.join(u'\n');
  }

  // The upper date limits are the following day, excluded: with an end of 31 March, an order of
  // that day at 17:30 still counts, since it lies before 1 April 00:00.
  QString conditions() {
    QStringList where;
    where << QStringLiteral("CC.Ec = %1").arg(f_.kind == Kind::ClientOrders ? 161 : 160);
    // Both ends of both ranges included, whatever the time of day the orders carry.
    where << QStringLiteral("CC.Data >= %1").arg(st_.bind(f_.issueFrom))
          << QStringLiteral("CC.Data < %1").arg(st_.bind(f_.issueTo.addDays(1)))
          << QStringLiteral("CC.Data2 >= %1").arg(st_.bind(f_.deliveryFrom))
          << QStringLiteral("CC.Data2 < %1").arg(st_.bind(f_.deliveryTo.addDays(1)));
    // No ticked depot means no condition, hence orders of all depots.
    if (!f_.depots.isEmpty()) {
      QVariantList ids;
      for (int d : f_.depots) ids << d;
      where << QStringLiteral("CC.Depozit IN (%1)").arg(st_.bindList(ids));
    }
    if (!blank(f_.agentCode)) {
      // A code such as "12a" stops the run with an error; leaving the condition out would report
      // the orders of every agent.
      bool ok = false;
      const int agent = f_.agentCode.trimmed().toInt(&ok);
      if (!ok) throw ado::Error(ado::err::TypeMismatch, QStringLiteral("Type mismatch"));
      where << QStringLiteral("CC.Agent = %1").arg(st_.bind(agent));
    }
    // The type, category and key columns are those of the current kind, so the shared partner
    // filters test Magazine or Furnizori as needed. They come last and bind after the values
    // above.
    f_.addProductPartnerConditions(where, st_, {p_.type, p_.category, p_.key});
    return frame::allOf(where);
  }

  const Filters& f_;
  // Members are initialised in the order of declaration. p_ must stay above crit_, which is built
  // from it.
  const Partners p_;
  const Criterion crit_;
  frame::Statement st_;
  QStringList groups_, order_;
};

}  // namespace

std::optional<Kind> kindOf(const QString& reportKind) {
  if (reportKind == QLatin1String("Vanzari")) return Kind::ClientOrders;
  if (reportKind == QLatin1String("Achizitii")) return Kind::SupplierOrders;
  return std::nullopt;
}

// The texts are keys as well as labels: criterionOf and criterionHeading compare against them. A
// kind other than "Achizitii" gets the wording for clients.
QStringList criteria(const QString& reportKind) {
  QStringList list = {QStringLiteral("Categorii de produse"), QStringLiteral("Tipuri de produse"),
                      QStringLiteral("Grupe de produse"), QStringLiteral("Subgrupe de produse"),
                      QStringLiteral("Produse")};
  if (reportKind == QLatin1String("Achizitii"))
    list << QStringLiteral("Tipuri de furnizori") << QStringLiteral("Categorii de furnizori") << QStringLiteral("Furnizori");
  else
    list << QStringLiteral("Tipuri de clienti") << QStringLiteral("Categorii de clienti") << QStringLiteral("Clienti");
  list << QStringLiteral("Depozite") << QStringLiteral("Agenti") << QStringLiteral("Zi Emitere") << QStringLiteral("Zi Livrare");
  return list;
}

// With rows for depots 1, 2 and 3 and ticks on the last two, the result is 2. A tick list shorter
// than the rows counts as unticked for the rest, since QList::value gives false past the end.
std::optional<int> stockDepot(const QStringList& rows, const QList<bool>& ticked) {
  if (rows.isEmpty()) return std::nullopt;
  int row = 0;
  for (int i = 0; i < rows.size(); ++i) {
    if (ticked.value(i)) {
      row = i;
      break;
    }
  }
  bool ok = false;
  // "1 - Central" is cut at the first " - " and gives 1. A row that does not start with a number
  // gives no depot, and the stock column is then empty.
  const int depot = rows[row].section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
  return ok ? std::optional<int>(depot) : std::nullopt;
}

frame::Statement composeStatement(const Filters& f) { return Composer(f).compose(); }

}  // namespace orderbook
