#include "reports/partneraccounts/card.h"

#include "platform/ado/ado.h"
#include "reports/frame/texts.h"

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
      "t.Data AS DT, t.EC AS EC, ")
                    .arg(s.code, s.name, s.address2);
  // A currency document of rate 0 is an error line: its number and why it has no amount.
  sql += QStringLiteral("CASE WHEN t.ValVal IS NULL THEN t.DocumentTert + ' - %1' ELSE t.DocumentTert END AS Document, "
                        "t.Document AS DocumentId, ")
             .arg(frame::text::ZeroRateLine);
  if (lei)
    sql += QStringLiteral("t.Debit AS DEBIT, t.Credit AS CREDIT, t.Curs AS CURS, "
                          "CASE WHEN t.ValVal IS NULL THEN dbo.CursZero(t.Document) ELSE t.ValLei / t.Curs END AS ROL ");
  else
    // (A rate of 0 has no currency amounts: the model stops on it, or gives none while the run lists such
    // documents as error lines, CursZero.)
    sql += QStringLiteral("COALESCE(t.DebitVal, dbo.CursZero(t.Document)) AS DEBIT, t.CreditVal AS CREDIT ");
  // The model reads one partner's documents only when one is chosen.
  const QString partner = filter.partnerCode.isEmpty() ? QStringLiteral("") : filter.partnerCode;
  st.params = {from.toString(dmy), to.toString(dmy), QString::fromLatin1(s.side), partner};
  if (lei) {
    // the documents and the rate differences their settlements book (665 / 765), as the partner's account holds them,
    // in the order of the partners' codes (merged with the partners in it)
    sql += QStringLiteral("FROM dbo.DocumenteTertiLeiOrdonate(?, NULLIF(?, '')) t ");
  } else {
    // One account per currency, as the open items leave them: a settlement across currencies (a lei receipt
    // allocated in EUR to a EUR invoice) settles the invoice's currency and takes its amount out of the
    // settling document's, on the day the later of the two is dated. Two lines of the settling document:
    // what it settles, in the invoice's currency, and what it brought for it, back in its own.
    const QString settles = QStringLiteral("CASE WHEN k.N = 1 THEN x.SumaEfectiva ELSE 0 END");
    const QString brought = QStringLiteral("CASE WHEN k.N = 2 THEN x.SumaP ELSE 0 END");
    sql += QStringLiteral(
               "FROM (SELECT Tert, Valuta, Data, EC, DocumentTert, Document, ValVal, DebitVal, CreditVal "
               "FROM dbo.DocumenteTertiDirect(?, NULLIF(?, '')) WHERE Clasa <> 'P' UNION ALL "
               "SELECT x.Tert, CASE WHEN k.N = 1 THEN x.ValutaF ELSE x.ValutaP END, "
               "CASE WHEN x.DataF > x.DataP THEN x.DataF ELSE x.DataP END, x.EcP, x.DocumentTertP + ' - decontare ' + "
               "x.Platit + CASE WHEN k.N = 1 THEN '' ELSE ' in ' + x.ValutaF END, x.Plata, 0, %1, %2 "
               "FROM dbo.DecontariTerti(?, ?, NULL, NULLIF(?, '')) x CROSS JOIN (SELECT 1 AS N UNION ALL SELECT 2) k "
               "WHERE x.ValutaP <> x.ValutaF AND x.SumaEfectiva > 0 "
               "AND NOT (x.EcP BETWEEN 106 AND 110 OR x.EcP BETWEEN 116 AND 122)) t ")
               .arg(s.side == QLatin1String("C") ? brought : settles, s.side == QLatin1String("C") ? settles : brought);
    st.params << QString::fromLatin1(s.side) << to.endOfDay() << partner;
  }
  sql += QStringLiteral("INNER JOIN %1 p WITH (NOLOCK) ON p.%2 = t.Tert WHERE %3t.Data < ?")
             .arg(s.table, s.code, lei ? QStringLiteral("t.Clasa <> 'P' AND ") : QString());
  st.params << to.addDays(1).startOfDay();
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
  // a sale collected at the till before its collection, of the same number and day
  sql += QStringLiteral(" ORDER BY CodClient, DT, Document, EC");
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

report::RowSourcePtr cardLines(const report::RowSourcePtr& source, QDate from, Layout layout) {
  const report::RowSource& rows = *source;
  const QStringList added = {"CumulDebit", "CumulCredit", "SoldDebit", "SoldCredit", "TotalDebit",
                             "TotalCredit", "SoldFinalDebit", "SoldFinalCredit", "Grupa"};
  auto lines = std::make_shared<report::ComposedRows>(source, added);
  const int cPartner = rows.indexOf("CodClient"), cValuta = rows.indexOf("Valuta"), cDt = rows.indexOf("DT"),
            cDebit = rows.indexOf("DEBIT"), cCredit = rows.indexOf("CREDIT");
  if (cPartner < 0 || cDt < 0 || cDebit < 0 || cCredit < 0) return lines;
  const bool perCurrency = layout == Layout::DocumentCurrency && cValuta >= 0;
  // Every place is looked up once: a card has hundreds of thousands of lines. The document lines are the
  // statement's rows, read when shown; only the opening lines and the balances are made here.
  const int cDataDoc = rows.indexOf("DataDoc"), cDocument = rows.indexOf("Document");
  const int cAdded = rows.columnCount();  // CumulDebit, then the others in the order of `added`
  // Columns an opening line takes from the group's first row: the partner's and the period's.
  const QStringList kept = {"Valuta", "DeLa", "PinaLa", "CodClient", "NumeClient", "NrReg", "Contact", "Adresa1",
                            "Adresa2", "Judet", "Oras", "Telefon", "Fax"};
  QList<int> keptColumns;
  for (int c = 0; c < rows.columnCount(); ++c)
    if (kept.contains(rows.columnName(c), Qt::CaseInsensitive)) keptColumns << c;

  // Groups in the order they first appear, their rows in the statement's order; each row's amounts and
  // whether it lies before the period, read once.
  const QDateTime start = from.startOfDay();
  struct Line {
    long row;
    double debit, credit;
    bool before;
  };
  QStringList order;
  QHash<QString, QList<Line>> groups;
  const long n = rows.rowCount();
  for (long r = 0; r < n; ++r) {
    QString key = rows.value(r, cPartner).toString();
    if (perCurrency) key += QStringLiteral(" / ") + rows.value(r, cValuta).toString();
    auto g = groups.find(key);
    if (g == groups.end()) {
      order << key;
      g = groups.insert(key, {});
    }
    g->append({r, rows.value(r, cDebit).toDouble(), rows.value(r, cCredit).toDouble(),
               rows.value(r, cDt).toDateTime() < start});
  }

  const QVariant openingDate = from.toString(QStringLiteral("dd/MM/yyyy"));
  for (const QString& key : std::as_const(order)) {
    const QList<Line>& g = groups[key];
    double opening = 0, periodDebit = 0, periodCredit = 0;
    for (const Line& l : g) {
      if (l.before) {
        opening = bani(opening + l.debit - l.credit);
      } else {
        periodDebit = bani(periodDebit + l.debit);
        periodCredit = bani(periodCredit + l.credit);
      }
    }
    const double closing = bani(opening + periodDebit - periodCredit);
    double cumDebit = opening > 0 ? opening : 0.0, cumCredit = opening < 0 ? -opening : 0.0;
    // The added columns of a line.
    auto balance = [&](long line) {
      const double s = bani(cumDebit - cumCredit);
      lines->cell(line, cAdded) = cumDebit;
      lines->cell(line, cAdded + 1) = cumCredit;
      lines->cell(line, cAdded + 2) = s > 0 ? s : 0.0;
      lines->cell(line, cAdded + 3) = s < 0 ? -s : 0.0;
      lines->cell(line, cAdded + 4) = periodDebit;
      lines->cell(line, cAdded + 5) = periodCredit;
      lines->cell(line, cAdded + 6) = closing > 0 ? closing : 0.0;
      lines->cell(line, cAdded + 7) = closing < 0 ? -closing : 0.0;
      lines->cell(line, cAdded + 8) = key;
    };
    const long openingLine = lines->addOwnLine();
    for (int c : std::as_const(keptColumns)) lines->cell(openingLine, c) = rows.value(g.first().row, c);
    if (!perCurrency && cValuta >= 0) lines->cell(openingLine, cValuta) = QStringLiteral("In moneda: ROL");  // the lei layout's
    if (cDataDoc >= 0) lines->cell(openingLine, cDataDoc) = openingDate;
    lines->cell(openingLine, cDt) = start;
    if (cDocument >= 0) lines->cell(openingLine, cDocument) = QStringLiteral("Sold initial");
    lines->cell(openingLine, cDebit) = opening > 0 ? opening : 0.0;
    lines->cell(openingLine, cCredit) = opening < 0 ? -opening : 0.0;
    balance(openingLine);
    for (const Line& l : g) {
      if (l.before) continue;
      const long line = lines->addBaseLine(l.row);
      cumDebit = bani(cumDebit + l.debit);
      cumCredit = bani(cumCredit + l.credit);
      balance(line);
    }
  }
  return lines;
}

QString ValText(double& value) {
  QString t = QString::number(value, 'g', 15);
  t.replace(QLatin1Char('e'), QLatin1Char('E'));
  return t;
}

}  // namespace partneraccounts
