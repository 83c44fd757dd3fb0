/*
 * Builds the texts behind the price offer: the SQL that fills its lists, the offer statement
 * itself, the title and company blocks, and the reading and saving of the logo path. The functions
 * keep no state between calls; choices come in as ListFilters or OfferChoices and go out as a
 * Statement with its values bound. Values must be bound in the order in which their markers stand
 * in the text. The category rows, their kinds and the title are tied together by row position, so
 * they have to change together.
 */
#include "reports/quotations/offer.h"

#include "platform/ado/ado.h"

#include <QLocale>

namespace quotations {
namespace {

// %1 is the company qualifier, put directly before each table name, so it has to bring its own
// separator. The inner joins leave out groups and subgroups that have no product.
const QString kChain = QStringLiteral(
    "%1CoduriProdus INNER JOIN %1Subgrupeprodus ON CoduriProdus.[Subgrupa Produs] = Subgrupeprodus.[Subgrupa Produs] "
    "INNER JOIN %1GrupeProdus ON Subgrupeprodus.[Grupa Produs] = GrupeProdus.[Grupa Produs] "
    "INNER JOIN %1TipuriProduse ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]");

// Joins whole numbers straight into the SQL without binding: 3 and 5 give "3, 5".
QString numbers(const QList<int>& values) {
  QStringList l;
  for (const int v : values) l << QString::number(v);
  return l.join(QStringLiteral(", "));
}

// Binds each name to the statement and returns the markers for an IN list. Calling it adds to the
// bound values, so it must be called where its markers come next in the text.
QString names(frame::Statement& st, const QStringList& values) {
  QVariantList v;
  for (const QString& s : values) v << s;
  return st.bindList(v);
}

// The conditions of the lists: the offer's kinds, then each narrowing that is set, in order.
QStringList listConditions(frame::Statement& st, const ListFilters& f, int depth) {
  // The offer's kinds stand here unconditionally, so the WHERE clause has a condition even when
  // nothing is ticked. depth says how far down the list is: 0 uses kinds only, 1 adds types, 2
  // adds groups.
  QStringList where{QStringLiteral("TipuriProduse.Fel IN (%1)").arg(offerKindsSql())};
  if (!f.kinds.isEmpty()) where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(numbers(f.kinds));
  if (depth > 0 && !f.types.isEmpty()) where << QStringLiteral("TipuriProduse.[Tip Produs] IN (%1)").arg(names(st, f.types));
  if (depth > 1 && !f.groups.isEmpty()) where << QStringLiteral("GrupeProdus.[Grupa Produs] IN (%1)").arg(names(st, f.groups));
  return where;
}

// A column that is absent or null gives an empty string.
QString text(const QVariantMap& m, const char* column) { return m.value(QString::fromLatin1(column)).toString(); }

}  // namespace

// Row order matters: kindOfCategory maps these rows to kinds and offerTitle reads their ticks by
// index.
const QStringList& categoryRows() {
  static const QStringList rows = {QStringLiteral("Produse Finite"), QStringLiteral("Produse Finite in Consignatie"),
                                   QStringLiteral("Servicii"), QStringLiteral("Mijloace Fixe")};
  return rows;
}

// Row 2, the services, gives kind 5; a row outside the list gives -1, which is none of the offer's
// kinds.
int kindOfCategory(int row) {
  static const QList<int> kinds = {3, 4, 5, 7};
  return row >= 0 && row < kinds.size() ? kinds[row] : -1;
}

// The same kinds as in kindOfCategory, written as SQL; a kind added to one must be added to the
// other.
QString offerKindsSql() { return QStringLiteral("3, 4, 5, 7"); }

// The window takes row 0 as the list's own currency and row 1 as the equivalent in lei.
const QStringList& currencyRows() {
  static const QStringList rows = {QStringLiteral("Moneda din lista"), QStringLiteral("Echivalent ROL")};
  return rows;
}

// offerStatement compares the chosen row with this text to tell the product's own price from a
// price list, so both must come from here.
QString normalPriceRow() { return QStringLiteral("LP - Normal"); }

frame::Statement producerList(const QString& soc) {
  frame::Statement st;
  st.text = QStringLiteral("SELECT p FROM %1Cpp WITH (nolock) ORDER BY p").arg(soc);
  return st;
}

frame::Statement typeList(const QString& soc, const ListFilters& f) {
  frame::Statement st;
  // Depth 0 keeps the conditions to TipuriProduse, the only table this statement reads.
  const QStringList where = listConditions(st, f, 0);
  st.text = QStringLiteral("SELECT [Tip Produs] FROM %1TipuriProduse WHERE %2 ORDER BY [Tip Produs]").arg(soc, frame::allOf(where));
  return st;
}

frame::Statement groupList(const QString& soc, const ListFilters& f) {
  frame::Statement st;
  const QStringList where = listConditions(st, f, 1);
  // The join gives a row for each product, so GROUP BY is what brings every group out once.
  st.text = QStringLiteral("SELECT GrupeProdus.[Grupa Produs] FROM %1 WHERE %2 GROUP BY GrupeProdus.[Grupa Produs] "
                           "ORDER BY GrupeProdus.[Grupa Produs]")
                .arg(kChain.arg(soc), frame::allOf(where));
  return st;
}

frame::Statement subgroupList(const QString& soc, const ListFilters& f) {
  frame::Statement st;
  // Depth 2 applies the kinds, types and groups together, as this list is the lowest one.
  const QStringList where = listConditions(st, f, 2);
  st.text = QStringLiteral("SELECT Subgrupeprodus.[Subgrupa Produs] FROM %1 WHERE %2 GROUP BY Subgrupeprodus.[Subgrupa Produs] "
                           "ORDER BY Subgrupeprodus.[Subgrupa Produs]")
                .arg(kChain.arg(soc), frame::allOf(where));
  return st;
}

// Returns rows of the form "code - name", which priceListCode takes apart again. The working date
// is bound at midnight and BETWEEN includes both ends, so a list whose last day is that date at
// midnight still appears.
frame::Statement priceLists(const QDate& workingDate) {
  frame::Statement st;
  st.text = QStringLiteral("SELECT dbo.LP.Lp + ' - ' + dbo.LP.Denumire FROM dbo.LP WHERE %1 BETWEEN dbo.LP.VDL AND dbo.LP.VPL "
                           "ORDER BY dbo.LP.Lp")
                .arg(st.bind(QDateTime(workingDate, QTime())));
  return st;
}

// Cuts at the first " - ": "A1 - Retail - 2" gives "A1". A row without it throws, since no code
// could be told from it.
QString priceListCode(const QString& row) {
  const int dash = row.indexOf(QStringLiteral(" - "));
  if (dash < 0)
    throw ado::Error(ado::err::ProviderError, QStringLiteral("Lista de preturi \"%1\" nu are forma \"cod - denumire\".").arg(row));
  return row.left(dash);
}

frame::Statement offerStatement(const OfferChoices& c) {
  frame::Statement st;
  // An empty choice counts as the normal price, so priceListCode is called only for a real list
  // row.
  const bool normal = c.priceList.isEmpty() || c.priceList == normalPriceRow();
  const QString factor = QStringLiteral("(1 - %1)");
  QString price, currency, from, grouped, order;
  // The product tables; a price list reads them with nolock hints behind its own three.
  const QString hint = normal ? QString() : QStringLiteral(" WITH (nolock)");
  const QString products =
      QStringLiteral("Subgrupeprodus%1 ON CoduriProdus.[Subgrupa Produs] = Subgrupeprodus.[Subgrupa Produs] "
                     "INNER JOIN GrupeProdus%1 ON Subgrupeprodus.[Grupa Produs] = GrupeProdus.[Grupa Produs] "
                     "INNER JOIN TipuriProduse%1 ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]")
          .arg(hint);
  if (normal) {
    price = QStringLiteral("CoduriProdus.[Pret Vanzare]");
    currency = QStringLiteral("'Preturi exprimate in: RON'");
    grouped = QStringLiteral("CoduriProdus.[Pret Vanzare]");
    from = QStringLiteral("CoduriProdus INNER JOIN ") + products;
  } else {
    // The inner join on LpVal drops list lines whose currency has no row there, also when prices
    // stay in the list's currency.
    from = QStringLiteral("LpL WITH (nolock) INNER JOIN LP WITH (nolock) ON LpL.Lp = LP.Lp "
                          "INNER JOIN LpVal WITH (nolock) ON LpL.Valuta = LpVal.Valuta "
                          "INNER JOIN CoduriProdus WITH (nolock) ON LpL.Cod = CoduriProdus.[Cod Produs] INNER JOIN ") +
           products;
    // In the list's own currency the lines may differ in currency, so LpL.Valuta is shown, grouped
    // and sorted on first. Otherwise the price is multiplied by Curs, and both columns are grouped
    // because the selected price uses them.
    if (c.listCurrency) {
      price = QStringLiteral("LpL.Pret");
      currency = QStringLiteral("'Preturi exprimate in: ' + LpL.Valuta");
      grouped = QStringLiteral("LpL.Pret, LpL.Valuta");
      order = QStringLiteral("LpL.Valuta, ");
    } else {
      price = QStringLiteral("LpL.Pret * LpVal.Curs");
      currency = QStringLiteral("'Preturi exprimate in: RON'");
      grouped = QStringLiteral("LpL.Pret, LpVal.Curs");
    }
  }
  // A product without a statistics row of the current month (every service) is offered with no stock.
  from += QStringLiteral(" LEFT JOIN StatisticaProduse ON CoduriProdus.[Cod Produs] = StatisticaProduse.[Cod Produs] "
                         "AND StatisticaProduse.Luna = 13");
  // The discount is bound twice because its factor stands twice in the SELECT. These are the first
  // values bound, ahead of those of the WHERE clause, matching their place in the text.
  const QString d1 = factor.arg(st.bind(c.discount / 100.0));
  const QString d2 = factor.arg(st.bind(c.discount / 100.0));
  // With price 20, a discount of 10 and 6 pieces per box, the factor is 1 - 0.1, so Pret is 18 and
  // PretBax 108.
  QString sql = QStringLiteral("SELECT CoduriProdus.[Cod Produs] AS Cod, CoduriProdus.[Denumire Produs] AS Den, "
                               "'Subgrupa de produse: ' + Subgrupeprodus.[Subgrupa Produs] AS Subgrupa, "
                               "'Grupa de produse: ' + GrupeProdus.[Grupa Produs] AS Grupa, CoduriProdus.TVA AS TVA, "
                               "%1 * %2 AS Pret, %1 * %3 * CoduriProdus.[Bucati La Bax] AS PretBax, %4 AS Valuta, "
                               "CoduriProdus.[Unitate De Vanzare] AS UV, CoduriProdus.[Bucati La Bax] AS Bax FROM %5")
                    .arg(price, d1, d2, currency, from);
  // The ticked kinds narrow this condition further down; with none ticked it alone keeps the offer
  // to its four kinds.
  QStringList where{QStringLiteral("TipuriProduse.Fel IN (%1)").arg(offerKindsSql()), QStringLiteral("CoduriProdus.Inactiv = 0")};
  // From here each condition binds its values as it is added, so the order of these lines is also
  // the order of the markers.
  if (!normal) where << QStringLiteral("LpL.Lp = ") + st.bind(priceListCode(c.priceList));
  if (!c.producers.isEmpty()) where << QStringLiteral("CoduriProdus.[p] IN (%1)").arg(names(st, c.producers));
  if (!c.kinds.isEmpty()) where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(numbers(c.kinds));
  if (!c.types.isEmpty()) where << QStringLiteral("TipuriProduse.[Tip Produs] IN (%1)").arg(names(st, c.types));
  if (!c.groups.isEmpty()) where << QStringLiteral("GrupeProdus.[Grupa Produs] IN (%1)").arg(names(st, c.groups));
  if (!c.subgroups.isEmpty()) where << QStringLiteral("Subgrupeprodus.[Subgrupa Produs] IN (%1)").arg(names(st, c.subgroups));
  sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  // Several statistics rows of one product are folded into one offer row, and their stock can be
  // summed in HAVING. TipuriProduse.Fel is grouped although it is not selected, because HAVING
  // tests it.
  sql += QStringLiteral(" GROUP BY CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs], TipuriProduse.Fel, "
                        "Subgrupeprodus.[Subgrupa Produs], GrupeProdus.[Grupa Produs], CoduriProdus.TVA, %1, "
                        "CoduriProdus.[Unitate De Vanzare], CoduriProdus.[Bucati La Bax]")
             .arg(grouped);
  // Services, kind 5, pass with the constant 1. Other products need a total stock above 0, and
  // ISNULL turns a missing statistics row into 0. When zeroStock is set there is no such
  // condition.
  if (!c.zeroStock)
    sql += QStringLiteral(" HAVING (CASE WHEN TipuriProduse.Fel = 5 THEN 1 ELSE SUM(ISNULL(StatisticaProduse.[Stoc Cantitativ], 0)) END > 0)");
  sql += QStringLiteral(" ORDER BY %1GrupeProdus.[Grupa Produs], Subgrupeprodus.[Subgrupa Produs], CoduriProdus.[Denumire Produs]")
             .arg(order);
  st.text = sql;
  return st;
}

// Rows 0 and 1 both count as products, so ticks on rows 0 and 3 give "Oferta de produse si
// mijloace fixe". A row beyond the end of the list counts as not ticked.
QString offerTitle(const QList<bool>& ticked) {
  auto on = [&](int i) { return i < ticked.size() && ticked[i]; };
  const bool products = on(0) || on(1), services = on(2), assets = on(3);
  if (products && services && assets) return QStringLiteral("Oferta de produse, servicii si mijloace fixe");
  if (products && services) return QStringLiteral("Oferta de produse si servicii");
  if (products && assets) return QStringLiteral("Oferta de produse si mijloace fixe");
  if (services && assets) return QStringLiteral("Oferta de servicii si mijloace fixe");
  if (products) return QStringLiteral("Oferta de produse");
  if (services) return QStringLiteral("Oferta de servicii");
  if (assets) return QStringLiteral("Oferta de mijloace fixe");
  // Nothing ticked names all three, because the statement then has no kind condition beyond the
  // offer's own.
  return QStringLiteral("Oferta de produse, servicii si mijloace fixe");
}

QString companyBlock(const QVariantMap& m) {
  // The name as the company record holds it ("SC DEMO COMERT SRL"): its legal form is part of it.
  return text(m, "DenumireS") + QStringLiteral("\r\nNr. de inregistrare in R.C.: ") + text(m, "J") +
         QStringLiteral("\r\nCod Fiscal: ") + text(m, "CodFiscal");
}

// Gives three lines: address, phones, permits. The first phone is written even when empty, the
// others only when filled; with no permits the last line is empty.
QString addressBlock(const QVariantMap& m) {
  QString phones = QStringLiteral("Telefon: ") + text(m, "Tel1");
  for (const char* t : {"Tel2", "Tel3", "Tel4"})
    if (!text(m, t).isEmpty()) phones += QStringLiteral(", ") + text(m, t);
  QString permits;
  if (!text(m, "Cafea").isEmpty()) permits += QStringLiteral("Aut. cafea: ") + text(m, "Cafea");
  if (!text(m, "Alcool").isEmpty()) permits += QStringLiteral(", Aut. alcool: ") + text(m, "Alcool");
  if (!text(m, "Tigari").isEmpty()) permits += QStringLiteral(", Aut. tigari: ") + text(m, "Tigari");
  return QStringLiteral("Adresa: judetul ") + text(m, "Judetul") + QStringLiteral(", orasul ") + text(m, "Orasul") +
         QStringLiteral(", ") + text(m, "Adresa") + QStringLiteral("\r\n") + phones + QStringLiteral("\r\n") + permits;
}

// An id without a record gives no rows, which plan reports as an error.
frame::Statement companyRecord(int companyId) {
  frame::Statement st;
  st.text = QStringLiteral("SELECT DenumireS, Adresa, Judetul, Orasul, Tel1, Tel2, Tel3, Tel4, CodFiscal, J, Cafea, Alcool, Tigari "
                           "FROM AdmVarnel.dbo.Societati WHERE Id = ") +
            st.bind(companyId);
  return st;
}

frame::Statement logoPathQuery(int companyId, const QString& computer) {
  frame::Statement st;
  // The two values are bound in separate statements because C++ does not fix the order in which
  // arguments of one call are evaluated, and the company's marker comes first in the text.
  const QString company = st.bind(companyId);
  const QString computerName = st.bind(computer);
  st.text = QStringLiteral("SELECT Valoare FROM AdmVarnel.dbo.Configs WHERE IdSoc = %1 AND CN = %2 AND TipC = 'CaleLogo'")
                .arg(company, computerName);
  return st;
}

// Both checks throw before anything is written, so a refused path leaves the stored one as it was.
void saveLogoPath(ado::Connection& c, int companyId, const QString& computer, const QString& path) {
  // A blank name would put the path under a key that does not tell one computer from another.
  if (computer.trimmed().isEmpty())
    throw ado::Error(ado::err::ProviderError,
                     QStringLiteral("Numele calculatorului nu se poate afla: calea logo-ului nu a fost salvata."));
  // A path of exactly kLogoPathLength characters is still accepted.
  if (path.size() > kLogoPathLength)
    throw ado::Error(ado::err::InvalidArgument,
                     QStringLiteral("Calea logo-ului are %1 caractere; se pot salva cel mult %2. Calea nu a fost salvata: "
                                    "mutati sigla intr-un dosar cu o cale mai scurta.")
                         .arg(path.size())
                         .arg(kLogoPathLength));
  // One row per company, computer and kind (a unique key): the row kept is replaced, else made. A save of
  // another session that makes it in between is refused by the key (SQLSTATE 23505): this one replaces it.
  auto replace = [&] {
    // The count of changed rows tells whether a row was there: 0 means that it has yet to be
    // inserted.
    long changed = 0;
    c.Execute(QStringLiteral("UPDATE AdmVarnel.dbo.Configs SET Valoare = ? WHERE IdSoc = ? AND CN = ? AND TipC = 'CaleLogo'"),
              QVariantList{path, companyId, computer}, &changed);
    return changed > 0;
  };
  if (replace()) return;
  try {
    c.Execute(QStringLiteral("INSERT INTO AdmVarnel.dbo.Configs (IdSoc, CN, TipC, Valoare) VALUES (?, ?, 'CaleLogo', ?)"),
              QVariantList{companyId, computer, path});
  } catch (const ado::Error& e) {
    // Any other error goes on to the caller, and so does the key's refusal if the second update
    // finds no row either.
    if (e.SqlState != QLatin1String("23505") || !replace()) throw;
  }
}

// Writes a number with a dot as decimal separator whatever the default locale, to at most 15
// significant digits.
QString valText(const double& value) {
  QLocale locale;
  // The separator is read off a formatted 0.1: "0,1" gives the comma.
  const QString separator = locale.toString(0.1, 'f', 1).mid(1, 1);
  // Set after the separator is found and before the value is formatted. With grouping by dots
  // 1234.5 would come out as "1.234,5" and end as "1.234.5"; without it "1234,5" becomes "1234.5".
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString s = locale.toString(value, 'G', 15);
  s.replace(separator, QStringLiteral("."));
  return s;
}

}  // namespace quotations
