#include "reports/partneraccounts/card.h"

#include "platform/ado/ado.h"

#include <QHash>
#include <QLocale>
#include <cmath>
#include <QRegularExpression>

namespace partneraccounts {

namespace {

struct Side {
  const char* table;      // the partner table
  const char* code;       // its code column
  const char* name;
  const char* type;
  const char* category;
  const char* address2;   // the delivery (clients) or loading (suppliers) address
  const char* side;       // the open-items side
};
const Side kClients{"Magazine", "Magazin", "[Denumire Magazin]", "[Tip Client]", "[Categorie Client]", "[Adresa Livrare]", "C"};
const Side kSuppliers{"Furnizori", "Furnizor", "[Denumire Furnizor]", "[Tip Furnizor]", "[Categorie Furnizor]",
                      "[Adresa Incarcare]", "F"};

bool isPaymentKind(int k) { return (k >= 101 && k <= 105) || (k >= 111 && k <= 115); }
bool isInvoiceKind(int k, bool client) {
  if (client) return (k >= 9 && k <= 12) || (k >= 72 && k <= 76) || k == 13 || k == 77 || k == 78;
  return (k >= 59 && k <= 62) || (k >= 82 && k <= 86) || k == 63 || k == 87 || k == 88;
}

}  // namespace

Statement cardStatement(const QString& reportKind, int layoutIndex, const CardFilter& filter, QDate from, QDate to) {
  Statement st;
  const bool client = reportKind == QLatin1String("Cartela Client");
  if (!client && reportKind != QLatin1String("Cartela Furnizor")) return st;
  if (layoutIndex != 0 && layoutIndex != 1) return st;
  const bool lei = layoutIndex == 1;
  const Side& s = client ? kClients : kSuppliers;
  const QString p = QStringLiteral("p.");
  const QString dmy = QStringLiteral("dd/MM/yyyy");

  QString sql = QStringLiteral(
      "SELECT CASE WHEN t.Valuta = 'ROL' THEN 'In moneda: ROL' ELSE 'In moneda: ' + t.Valuta END AS Valuta, "
      "? AS DeLa, ? AS PinaLa, p.%1 AS CodClient, p.%2 AS NumeClient, p.[Cod Fiscal] AS NrReg, "
      "p.[Persoana Contact] AS Contact, p.[Adresa Facturare] AS Adresa1, p.%3 AS Adresa2, p.Judet AS Judet, "
      "p.Oras AS Oras, p.Telefon AS Telefon, p.Fax AS Fax, CONVERT(nvarchar(10), t.Data, 103) AS DataDoc, "
      "t.Data AS DT, t.EC AS EC, t.DocumentTert AS Document, t.Document AS DocumentId, ")
                    .arg(s.code, s.name, s.address2);
  if (lei)
    sql += QStringLiteral("t.Debit AS DEBIT, t.Credit AS CREDIT, t.Curs AS CURS, t.ValLei / t.Curs AS ROL ");
  else
    sql += QStringLiteral("t.DebitVal AS DEBIT, t.CreditVal AS CREDIT ");
  sql += QStringLiteral("FROM dbo.DocumenteTerti(?, NULLIF(?, '')) t INNER JOIN %1 p WITH (NOLOCK) ON p.%2 = t.Tert "
                        "WHERE t.Clasa <> 'P' AND t.Data < ?")
             .arg(s.table, s.code);
  // The model reads one partner's documents only when one is chosen.
  st.params = {from.toString(dmy), to.toString(dmy), QString::fromLatin1(s.side),
               filter.partnerCode.isEmpty() ? QStringLiteral("") : filter.partnerCode, to.addDays(1).startOfDay()};
  if (!filter.type.isEmpty()) {
    sql += QStringLiteral(" AND p.%1 = ?").arg(s.type);
    st.params << filter.type;
  }
  if (!filter.category.isEmpty()) {
    sql += QStringLiteral(" AND p.%1 = ?").arg(s.category);
    st.params << filter.category;
  }
  if (!filter.agentCode.isEmpty()) {
    bool ok = false;
    const int agent = filter.agentCode.trimmed().toInt(&ok);
    if (!ok) throw ado::Error(3001, QStringLiteral("Codul agentului nu este un numar."));
    sql += QStringLiteral(" AND p.Agent = ?");
    st.params << agent;
  }
  if (!filter.partnerCode.isEmpty()) {
    sql += QStringLiteral(" AND p.%1 = ?").arg(s.code);
    st.params << filter.partnerCode;
  }
  sql += QStringLiteral(" ORDER BY CodClient, DT, Document");
  st.sql = sql;
  return st;
}

Click clickedLine(const QVariantList& fields, int position, Layout shown, bool clientCard) {
  Click c;
  if (position < 1 || position > fields.size()) return c;
  const int k = shown == Layout::Lei ? 1 : 0;
  const QVariant clicked = fields.at(position - 1);
  if (position - k != 4) {
    if (clicked.isNull()) return c;
    c.action = Click::ShowValue;
    c.document = clicked.toString();
    return c;
  }
  const int kindAt = shown == Layout::Lei ? 16 : 12;
  const QVariant key = fields.value(0);
  if (fields.size() < kindAt || key.isNull() || key.toString().trimmed().isEmpty()) return c;  // a line without a key
  c.kind = fields.at(kindAt - 1).toInt();
  c.document = key.toString();
  if (isPaymentKind(c.kind))
    c.action = Click::PrintPayment;
  else if (isInvoiceKind(c.kind, clientCard))
    c.action = Click::PrintInvoice;
  else if (!clicked.isNull()) {
    c.action = Click::ShowValue;  // a correction: its number
    c.document = clicked.toString();
  } else {
    c.action = Click::Nothing;
  }
  return c;
}

namespace {
double bani(double v) { return std::round(v * 100.0) / 100.0; }
}  // namespace

report::RowSourcePtr cardLines(const report::RowSource& rows, QDate from, Layout layout) {
  QStringList cols;
  for (int c = 0; c < rows.columnCount(); ++c) cols << rows.columnName(c);
  const QStringList added = {"CumulDebit", "CumulCredit", "SoldDebit", "SoldCredit", "TotalDebit",
                             "TotalCredit", "SoldFinalDebit", "SoldFinalCredit", "Grupa"};
  auto out = std::make_shared<report::MemoryRows>(cols + added);
  const int cPartner = rows.indexOf("CodClient"), cValuta = rows.indexOf("Valuta"), cDt = rows.indexOf("DT"),
            cDebit = rows.indexOf("DEBIT"), cCredit = rows.indexOf("CREDIT");
  if (cPartner < 0 || cDt < 0 || cDebit < 0 || cCredit < 0) return out;
  const bool perCurrency = layout == Layout::DocumentCurrency && cValuta >= 0;
  // Groups in the order they first appear, their rows in the statement's order.
  QStringList order;
  QHash<QString, QList<long>> groups;
  for (long r = 0; r < rows.rowCount(); ++r) {
    QString key = rows.value(r, cPartner).toString();
    if (perCurrency) key += QStringLiteral(" / ") + rows.value(r, cValuta).toString();
    if (!groups.contains(key)) order << key;
    groups[key] << r;
  }
  const QDateTime start = from.startOfDay();
  // Columns an opening line takes from the group's first row: the partner's and the period's.
  const QStringList kept = {"Valuta", "DeLa", "PinaLa", "CodClient", "NumeClient", "NrReg", "Contact", "Adresa1",
                            "Adresa2", "Judet", "Oras", "Telefon", "Fax"};
  for (const QString& key : std::as_const(order)) {
    const QList<long>& g = groups[key];
    double opening = 0, periodDebit = 0, periodCredit = 0;
    QList<long> period;
    for (long r : g) {
      const double d = rows.value(r, cDebit).toDouble(), c = rows.value(r, cCredit).toDouble();
      if (rows.value(r, cDt).toDateTime() < start) {
        opening = bani(opening + d - c);
      } else {
        period << r;
        periodDebit = bani(periodDebit + d);
        periodCredit = bani(periodCredit + c);
      }
    }
    const double closing = bani(opening + periodDebit - periodCredit);
    QVariantList line(cols.size() + added.size());
    for (int c = 0; c < cols.size(); ++c)
      if (kept.contains(cols[c], Qt::CaseInsensitive)) line[c] = rows.value(g.first(), c);
    if (!perCurrency && cValuta >= 0) line[cValuta] = QStringLiteral("In moneda: ROL");  // the lei layout's
    auto set = [&](QVariantList& l, const QString& column, const QVariant& v) {
      const int c = cols.indexOf(column);
      if (c >= 0) l[c] = v;
      else if (added.contains(column)) l[cols.size() + added.indexOf(column)] = v;
    };
    set(line, "DataDoc", from.toString(QStringLiteral("dd/MM/yyyy")));
    set(line, "DT", start);
    set(line, "Document", QStringLiteral("Sold initial"));
    set(line, "DEBIT", opening > 0 ? opening : 0.0);
    set(line, "CREDIT", opening < 0 ? -opening : 0.0);
    double cumDebit = opening > 0 ? opening : 0.0, cumCredit = opening < 0 ? -opening : 0.0;
    auto balance = [&](QVariantList& l) {
      const double s = bani(cumDebit - cumCredit);
      set(l, "CumulDebit", cumDebit);
      set(l, "CumulCredit", cumCredit);
      set(l, "SoldDebit", s > 0 ? s : 0.0);
      set(l, "SoldCredit", s < 0 ? -s : 0.0);
      set(l, "TotalDebit", periodDebit);
      set(l, "TotalCredit", periodCredit);
      set(l, "SoldFinalDebit", closing > 0 ? closing : 0.0);
      set(l, "SoldFinalCredit", closing < 0 ? -closing : 0.0);
      set(l, "Grupa", key);
    };
    balance(line);
    out->append(line);
    for (long r : period) {
      QVariantList l(cols.size() + added.size());
      for (int c = 0; c < cols.size(); ++c) l[c] = rows.value(r, c);
      cumDebit = bani(cumDebit + rows.value(r, cDebit).toDouble());
      cumCredit = bani(cumCredit + rows.value(r, cCredit).toDouble());
      balance(l);
      out->append(l);
    }
  }
  return out;
}

QString ValText(double& value) {
  QString t = QString::number(value, 'g', 15);
  t.replace(QLatin1Char('e'), QLatin1Char('E'));
  return t;
}

}  // namespace partneraccounts
