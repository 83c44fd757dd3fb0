/*
 * Builds the SQL statement that feeds the report, and its title and instrument labels.
 * movementsStatement picks up to five branches by report type and side; for each, sourceOf gives
 * the table, joins and column expressions, and branchSql turns them into one SELECT with its
 * conditions. The branches are joined by UNION ALL, so they must give the same columns in the same
 * order. Values are bound into one shared Statement while the text is written, so the order of the
 * conditions is also the order of the parameters.
 */
#include "reports/cashmovements/query.h"

#include <QDateTime>

namespace cashmovements {
namespace {

// One SELECT for each source of movements. Bank and cash documents come from the same table but
// take their name from Banci or Casierii, so they are read apart; the condition on the kinds keeps
// a document from showing up in both.
enum class Branch { PartnerBank, PartnerCash, CashSales, OtherBank, OtherCash };

// CashSales is in none of these three groups, so code that means it too has to name it.
bool partnerBranch(Branch b) { return b == Branch::PartnerBank || b == Branch::PartnerCash; }
bool otherBranch(Branch b) { return b == Branch::OtherBank || b == Branch::OtherCash; }
bool cashBranch(Branch b) { return b == Branch::PartnerCash || b == Branch::OtherCash; }

QString list(const QList<int>& kinds) {
  QStringList l;
  for (int k : kinds) l << QString::number(k);
  return l.join(QStringLiteral(","));
}

// The instrument rows' kinds, payments / receipts.
int instrumentKind(const QString& label, bool receipts) {
  // The position gives the kind, so this order is not that of instrumentLabels(). Fila CEC is at
  // 2: 113 for receipts, 103 for payments. A label not listed, such as Previziuni, gives 0.
  static const QStringList order = {QStringLiteral("Numerar"), QStringLiteral("Ordin de plata"), QStringLiteral("Fila CEC"),
                                    QStringLiteral("Bilet la ordin"), QStringLiteral("Ordin de compensare")};
  const int i = order.indexOf(label);
  return i < 0 ? 0 : (receipts ? 111 : 101) + i;
}

// Five forecast kinds follow the five instruments; the sixth, 122 or 121, stands outside that run
// and has to be listed by itself.
QList<int> forecastKinds(bool receipts) {
  return receipts ? QList<int>{116, 117, 118, 119, 120, 122} : QList<int>{106, 107, 108, 109, 110, 121};
}

// What a branch reads.
struct Source {
  QString table;  // the documents' table as the statement names it
  QString from;   // FROM ... joins
  // SQL expressions, not values. The other documents leave partnerType, partnerCategory,
  // categoryAccount and agentCode empty, so nothing may build a condition or column from those
  // there.
  QString ec, date, document;
  QString bankCode, bankName;
  QString partnerCode, partnerName, partnerType, partnerCategory, categoryAccount;
  QString agentCode, agentName;
  QString currency, amount;
};

Source sourceOf(Branch b, const Movements& m) {
  const QString soc = m.soc;
  Source s;
  if (partnerBranch(b)) {
    const QString t = m.receipts ? QStringLiteral("CapIncasari") : QStringLiteral("CapPlati");
    s.table = t;
    const QString partners = m.receipts ? QStringLiteral("Magazine") : QStringLiteral("Furnizori");
    const QString key = m.receipts ? QStringLiteral("Magazin") : QStringLiteral("Furnizor");
    const QString category = m.receipts ? QStringLiteral("[Categorie Client]") : QStringLiteral("[Categorie Furnizor]");
    s.from = QStringLiteral("%1%2 WITH (NOLOCK) ").arg(soc, t);
    if (cashBranch(b))
      s.from += QStringLiteral("LEFT JOIN %1Casierii WITH (NOLOCK) ON %2.Banca = Casierii.[Cod Casierie] ").arg(soc, t);
    else
      s.from += QStringLiteral("LEFT JOIN %1Banci WITH (NOLOCK) ON %2.Banca = Banci.[Cod Banca] ").arg(soc, t);
    // Left joins keep a document whose partner or category is not found; its name then comes from
    // the document. For receipts the conditions read CapIncasari.Tert = Magazine.Magazin, then
    // Magazine.[Categorie Client] = [Categorie Client].[Categorie Client].
    s.from += QStringLiteral("LEFT JOIN %1%2 WITH (NOLOCK) ON %3.Tert = %2.%4 LEFT JOIN %1%5 WITH (NOLOCK) ON %2.%5 = %5.%5")
                  .arg(soc, partners, t, key, category);
    s.ec = t + QStringLiteral(".EC");
    s.date = t + QStringLiteral(".DataDoc");
    s.document = t + QStringLiteral(".DocumentTert");
    s.partnerCode = QStringLiteral("%1.Tert").arg(t);
    s.partnerName = QStringLiteral("COALESCE(%1.[Denumire %2], %3.DenumireTert)")
                        .arg(partners, m.receipts ? QStringLiteral("Magazin") : QStringLiteral("Furnizor"), t);
    s.partnerType = QStringLiteral("%1.[Tip %2]").arg(partners, m.receipts ? QStringLiteral("Client") : QStringLiteral("Furnizor"));
    s.partnerCategory = QStringLiteral("%1.%2").arg(partners, category);
    s.categoryAccount = category + QStringLiteral(".Cont");
    s.agentCode = t + QStringLiteral(".Agent");
    s.agentName = t + QStringLiteral(".DenumireAgent");
    s.currency = QStringLiteral("COALESCE(%1.ValutaIni, %1.TipValuta)").arg(t);
    s.amount = m.lei ? t + QStringLiteral(".Valoare") : t + QStringLiteral(".ValIni");
  } else if (b == Branch::CashSales) {
    s.table = QStringLiteral("Cap_IESIRI");
    // The inner joins on series and cash desk leave out a sale whose series has no cash desk.
    s.from = QStringLiteral("%1Cap_IESIRI WITH (NOLOCK) LEFT JOIN dbo.Magazine WITH (NOLOCK) ON Cap_IESIRI.Client = Magazine.Magazin "
                            "LEFT JOIN dbo.[Categorie Client] WITH (NOLOCK) ON Magazine.[Categorie Client] = [Categorie Client].[Categorie Client] "
                            "INNER JOIN %1SeriiDocumente WITH (NOLOCK) ON Cap_IESIRI.IdSerie = SeriiDocumente.IdSerie "
                            "INNER JOIN %1Casierii C WITH (NOLOCK) ON C.[Cod Casierie] = SeriiDocumente.Casierie")
                 .arg(soc);
    s.ec = QStringLiteral("Cap_IESIRI.EC");
    s.date = QStringLiteral("Cap_IESIRI.[Data Documentului]");
    s.document = QStringLiteral("Cap_IESIRI.Document");
    s.bankCode = QStringLiteral("C.[Cod Casierie]");
    s.bankName = QStringLiteral("C.[Denumire Casierie]");
    s.partnerCode = QStringLiteral("Cap_IESIRI.Client");
    s.partnerName = QStringLiteral("COALESCE(Magazine.[Denumire Magazin], Cap_IESIRI.[Denumire Client])");
    s.partnerType = QStringLiteral("Magazine.[Tip Client]");
    s.partnerCategory = QStringLiteral("Magazine.[Categorie Client]");
    s.categoryAccount = QStringLiteral("[Categorie Client].Cont");
    s.agentCode = QStringLiteral("Cap_IESIRI.Agent");
    s.agentName = QStringLiteral("Cap_IESIRI.[Denumire Agent]");
    s.currency = QStringLiteral("'ROL'");
    // This branch reads EC 9 and 10, so 10 counts as negative: 100 net and 19 VAT give -119.
    s.amount = QStringLiteral("CASE WHEN Cap_IESIRI.EC IN (9, 11) THEN 1 ELSE -1 END * (Cap_IESIRI.[Valoare Neta] + Cap_IESIRI.[Valoare TVA])");
    return s;
  } else {
    s.table = QStringLiteral("CapApi");
    s.from = QStringLiteral("%1CapApi WITH (NOLOCK) ").arg(soc);
    s.from += cashBranch(b) ? QStringLiteral("LEFT JOIN %1Casierii WITH (NOLOCK) ON CapApi.Banca = Casierii.[Cod Casierie]").arg(soc)
                            : QStringLiteral("LEFT JOIN %1Banci WITH (NOLOCK) ON CapApi.Banca = Banci.[Cod Banca]").arg(soc);
    s.ec = QStringLiteral("CapApi.Ec");
    s.date = QStringLiteral("CapApi.DataDoc");
    s.document = QStringLiteral("CapApi.DocumentTert");
    s.partnerCode = QStringLiteral("' - '");
    s.partnerName = QStringLiteral("CapApi.Tert");
    s.agentName = QStringLiteral("' - '");
    s.currency = QStringLiteral("CapApi.TipValuta");
    // A rate of 0 fails the division on the server: the window tells the user to correct the rate.
    s.amount = m.lei ? QStringLiteral("CapApi.Valoare") : QStringLiteral("CapApi.Valoare / CapApi.CursValutar");
  }
  // The code comes from the document itself, so it is there even when the join finds no bank or
  // cash desk.
  s.bankCode = s.table + QStringLiteral(".Banca");
  s.bankName = cashBranch(b) ? QStringLiteral("Casierii.[Denumire Casierie]") : QStringLiteral("Banci.Descriere");
  return s;
}

// Writes a CASE from kind to name, such as WHEN 113 THEN 'Fila CEC'. With fiveOnly it stops after
// the five instruments; otherwise the five forecasts and 122 or 121 follow. With no ELSE, another
// kind gives NULL.
QString kindNameSql(const QString& ec, bool receipts, bool fiveOnly) {
  QString sql = QStringLiteral("CASE ") + ec;
  for (int i = 0; i < (fiveOnly ? 5 : 10); ++i) {
    const int k = (receipts ? 111 : 101) + i;
    sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(k).arg(kindName(k));
  }
  if (!fiveOnly) sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(receipts ? 122 : 121).arg(kindName(receipts ? 122 : 121));
  return sql + QStringLiteral(" END");
}

bool groupedBy(const Movements& m, const QStringList& names) { return names.contains(m.grouping); }
bool byPartner(const Movements& m) {
  return groupedBy(m, {QStringLiteral("Client"), QStringLiteral("Furnizor")});
}

// The sort key of a branch, empty for none; "BANK" for the bank key.
QString sortKey(Branch b, const Movements& m, const Source& s) {
  // StrOrder must be in all branches of a UNION ALL or in none. The Cod, Denumire and Agent sorts
  // give no key for the other documents, which works because sorts() offers them just for type 0.
  // A key that the grouping already covers, such as the date when grouping by day, is dropped.
  const QString& sort = m.sort;
  if (sort == QLatin1String("Data")) return groupedBy(m, {QStringLiteral("Zi")}) ? QString() : QStringLiteral("CONVERT(datetime, %1)").arg(s.date);
  if (sort == QLatin1String("Document")) return s.document;
  if (sort == QLatin1String("Tip document"))
    return b == Branch::CashSales ? QStringLiteral("CONVERT(int, 111)") : QStringLiteral("CONVERT(int, %1)").arg(s.ec);
  if (sort.startsWith(QLatin1String("Cod "))) return otherBranch(b) || byPartner(m) ? QString() : s.partnerCode;
  if (sort.startsWith(QLatin1String("Denumire "))) return otherBranch(b) || byPartner(m) ? QString() : s.partnerName;
  if (sort == QLatin1String("Agent")) {
    if (otherBranch(b) || groupedBy(m, {QStringLiteral("Agent")})) return {};
    return m.receipts || b == Branch::CashSales ? s.agentName : QStringLiteral("CONVERT(bigint, %1)").arg(s.agentCode);
  }
  if (sort == QLatin1String("Banca")) return groupedBy(m, {QStringLiteral("Banca/Caserie")}) ? QString() : QStringLiteral("BANK");
  return {};
}

// Gives a group a key that sorts properly where its heading would not: as text "02/01/2026" comes
// after "01/03/2026", though January is before March. The date conversion drops the hour, so one
// day has one key.
QString groupKey(Branch b, const Movements& m, const Source& s) {
  if (m.grouping == QLatin1String("Agent") && !otherBranch(b)) return QStringLiteral("CONVERT(bigint, %1)").arg(s.agentCode);
  if (m.grouping == QLatin1String("Zi")) return QStringLiteral("CONVERT(smalldatetime, CONVERT(date, %1))").arg(s.date);
  return {};
}

// Gives the group's heading text; code and name are joined with three spaces for partner, agent
// and bank.
QString level(Branch b, const Movements& m, const Source& s) {
  const QString& g = m.grouping;
  // Groupings by partner or agent are offered only without the other documents, which have neither.
  if (otherBranch(b) && !QStringList{QStringLiteral("Banca/Caserie"), QStringLiteral("Modalitate Plata"), QStringLiteral("Zi")}.contains(g))
    return QStringLiteral("''");
  if (g.startsWith(QLatin1String("Tip "))) return s.partnerType;
  if (g.startsWith(QLatin1String("Categorie "))) return s.partnerCategory;
  if (g == QLatin1String("Client") || g == QLatin1String("Furnizor")) return s.partnerCode + QStringLiteral(" + '   ' + ") + s.partnerName;
  if (g == QLatin1String("Agent"))
    return QStringLiteral("CAST(%1 AS nvarchar(12)) + '   ' + %2").arg(s.agentCode, s.agentName);
  if (g == QLatin1String("Banca/Caserie")) return s.bankCode + QStringLiteral(" + '   ' + ") + s.bankName;
  if (g == QLatin1String("Modalitate Plata"))
    return b == Branch::CashSales ? QStringLiteral("'Numerar'") : kindNameSql(s.ec, m.receipts, otherBranch(b));
  if (g == QLatin1String("Zi")) return QStringLiteral("CONVERT(nvarchar(10), %1, 103)").arg(s.date);
  return QStringLiteral("''");
}

QString branchSql(Branch b, const Movements& m, frame::Statement& st) {
  const Source s = sourceOf(b, m);
  const int tm = instrumentClass(m.ticked);
  QStringList cols;
  // In lei one constant text puts all rows under a single heading; otherwise the currency is part
  // of the text, as in 'In moneda: EUR', and amounts of different currencies stay apart.
  cols << (m.lei ? QStringLiteral("'Echivalent ROL '") : QStringLiteral("'In moneda: ' + ") + s.currency) + QStringLiteral(" AS Valuta");
  cols << s.bankCode + QStringLiteral(" AS BC") << s.bankName + QStringLiteral(" AS BC1") << level(b, m, s) + QStringLiteral(" AS Level");
  cols << QStringLiteral("CONVERT(varchar(10), %1, 103) AS DataDoc").arg(s.date) << s.document + QStringLiteral(" AS Document");
  cols << (b == Branch::CashSales ? QStringLiteral("'Numerar'") : kindNameSql(s.ec, m.receipts, otherBranch(b))) + QStringLiteral(" AS TipDoc");
  cols << s.partnerCode + QStringLiteral(" AS CodT") << s.partnerName + QStringLiteral(" AS DenT") << s.agentName + QStringLiteral(" AS Agent");
  cols << s.bankName + QStringLiteral(" AS Banca") << s.amount + QStringLiteral(" AS Valoare");
  const QString key = sortKey(b, m, s);
  if (!key.isEmpty() && key != QLatin1String("BANK")) cols << key + QStringLiteral(" AS StrOrder");
  if (const QString g = groupKey(b, m, s); !g.isEmpty()) cols << g + QStringLiteral(" AS StrGroupBy");

  QStringList where;
  // The cash kinds, Numerar and its forecast. Cash branches take these and bank branches the rest,
  // so the two halves of a table do not overlap.
  const QList<int> cash = m.receipts ? QList<int>{111, 116} : QList<int>{101, 106};
  // Every document of the first to the last day, whatever its hour.
  where << s.date + QStringLiteral(" >= ") + st.bind(QDateTime(m.from, QTime(0, 0)));
  where << s.date + QStringLiteral(" < ") + st.bind(QDateTime(m.to.addDays(1), QTime(0, 0)));
  // A cash sale's money is its receipt when one settles it (docs/rules/cash.md, "Receipts and payments, settlements"): the sale is then left out.
  if (b == Branch::CashSales)
    where << QStringLiteral("Cap_IESIRI.EC IN (9, 10)")
          << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1IncasariDefalcate d WITH (NOLOCK) INNER JOIN %1CapIncasari r WITH (NOLOCK) "
                            "ON r.Document = d.NrDocumentIncasare WHERE d.NrDocumentIncasat = Cap_IESIRI.Document "
                            "AND r.EC BETWEEN 111 AND 115)")
                 .arg(m.soc);
  else where << s.ec + (cashBranch(b) ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN (")) + list(cash) + u')';
  if (!otherBranch(b)) {
    if (!m.type.isEmpty()) where << s.partnerType + QStringLiteral(" = ") + st.bind(m.type);
    if (!m.category.isEmpty()) where << s.partnerCategory + QStringLiteral(" = ") + st.bind(m.category);
    if (!m.partnerCode.isEmpty()) where << s.partnerCode + QStringLiteral(" = ") + st.bind(m.partnerCode);
    // A numeric code such as "12 " is bound as the number 12; one that is not a number is bound as
    // written.
    if (!m.agentCode.isEmpty()) {
      bool ok = false;
      const qlonglong agent = m.agentCode.trimmed().toLongLong(&ok);
      where << s.agentCode + QStringLiteral(" = ") + st.bind(ok ? QVariant(agent) : QVariant(m.agentCode));
    }
    if (!m.account.isEmpty()) where << s.categoryAccount + QStringLiteral(" = ") + st.bind(m.account);
  }
  // The kinds of the ticked instruments.
  if (b != Branch::CashSales) {
    QList<int> kinds;
    // Nothing ticked means no limit by instrument for partner documents, while the other documents
    // are still held to their five kinds.
    if (tm == 5) {
      if (otherBranch(b)) for (int i = 0; i < 5; ++i) kinds << (m.receipts ? 111 : 101) + i;
    } else {
      for (const QString& t : m.ticked) {
        if (const int k = instrumentKind(t, m.receipts)) kinds << k;
        else if (t == QLatin1String("Previziuni") && partnerBranch(b)) kinds << forecastKinds(m.receipts);
      }
    }
    // Ticks that give this branch no kind, such as Previziuni alone for the other documents, must
    // return no rows; without 1 = 0 the branch would not be limited by instrument.
    if (!kinds.isEmpty()) where << s.ec + QStringLiteral(" IN (") + list(kinds) + u')';
    else if (tm != 5) where << QStringLiteral("1 = 0");
  }
  // The chosen bank or cash desk, its code compared as written.
  if (!m.bankCode.isEmpty()) {
    // A bank and a cash desk may carry the same code, so it is compared just on the side the field
    // was open for: cash in class 1, banks in class 2.
    const bool applies = b == Branch::CashSales || cashBranch(b) ? tm == 1 : tm == 2;
    if (applies) where << s.bankCode + QStringLiteral(" = ") + st.bind(m.bankCode);
  }
  return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + s.from +
         QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

}  // namespace

// The order matters: instruments() drops the last label, and instrumentClass walks them from cash
// through the bank instruments to the forecasts.
const QStringList& instrumentLabels() {
  static const QStringList labels = {QStringLiteral("Numerar"),        QStringLiteral("Ordin de plata"),
                                     QStringLiteral("Fila CEC"),       QStringLiteral("Ordin de compensare"),
                                     QStringLiteral("Bilet la ordin"), QStringLiteral("Previziuni")};
  return labels;
}

// Sums up the ticks in a number that decides the bank field, the filters and the title. Nothing
// ticked is 5, Previziuni alone 4, Numerar 1, Fila CEC 2, and Numerar with Fila CEC 3. Previziuni
// added to others leaves their class as it is.
int instrumentClass(const QStringList& ticked) {
  int c = 5;
  for (const QString& label : instrumentLabels()) {
    if (!ticked.contains(label)) continue;
    if (label == QLatin1String("Numerar")) c = 1;
    else if (label == QLatin1String("Previziuni")) c = c == 5 ? 4 : c;
    else c = c == 1 ? 3 : 2;
  }
  return c;
}

// 113 has base 111 and place 2, so Fila CEC; 108 has base 101 and place 7, so Previziuni Fila CEC.
// 121 and 122 are taken first, as they lie outside the ten places, and a kind out of range gives
// an empty name.
QString kindName(int ec) {
  static const QStringList names = {QStringLiteral("Numerar"), QStringLiteral("Ordin de plata"), QStringLiteral("Fila CEC"),
                                    QStringLiteral("Bilet la ordin"), QStringLiteral("Ordin de compensare")};
  if (ec == 121 || ec == 122) return QStringLiteral("Previziuni Rate");
  const int base = ec >= 111 ? 111 : 101;
  const int i = ec - base;
  if (i < 0 || i >= 10) return {};
  return i < 5 ? names[i] : QStringLiteral("Previziuni ") + names[i - 5];
}

bool withCashSales(const Movements& m) {
  if (!m.receipts || m.api == 1) return false;
  const int tm = instrumentClass(m.ticked);
  // The cash sales follow "Numerar", also when bank instruments are ticked with it.
  return tm == 5 || m.ticked.contains(QStringLiteral("Numerar"));
}

frame::Statement movementsStatement(const Movements& m) {
  frame::Statement st;
  QStringList branches;
  if (m.api == 0 || m.api == 2) {
    // The << chain is evaluated from left to right in C++17, which keeps the parameters in the
    // order of the branches in the text.
    branches << branchSql(Branch::PartnerBank, m, st) << branchSql(Branch::PartnerCash, m, st);
    if (withCashSales(m)) branches << branchSql(Branch::CashSales, m, st);
  }
  if (m.api == 1 || m.api == 2) branches << branchSql(Branch::OtherBank, m, st) << branchSql(Branch::OtherCash, m, st);
  QStringList order = {QStringLiteral("Valuta")};
  const QString& g = m.grouping;
  if (g == QLatin1String("Zi") || g == QLatin1String("Agent")) order << QStringLiteral("StrGroupBy");
  else if (g == QLatin1String("Banca/Caserie")) order << QStringLiteral("BC") << QStringLiteral("BC1");
  else order << QStringLiteral("Level");
  if (!m.totals) {
    // PartnerBank is asked on behalf of the branches, also for type 1: the sorts offered there
    // give a key or none alike in each branch.
    const QString key = sortKey(Branch::PartnerBank, m, sourceOf(Branch::PartnerBank, m));
    // BC is not listed twice when the grouping is by bank too, since sortKey then gives no key;
    // SQL Server refuses a repeated sort column.
    if (key == QLatin1String("BANK")) order << QStringLiteral("BC") << QStringLiteral("BC1");
    else if (!key.isEmpty()) order << QStringLiteral("StrOrder");
  }
  // Sorting a UNION works on the output columns, which is why the keys are columns with aliases.
  st.text = branches.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
  return st;
}

// Forecasts ticked alone have their own title, whatever the report type.
QString reportTitle(const Movements& m) {
  if (instrumentClass(m.ticked) == 4)
    return m.receipts ? QStringLiteral("RAPORT PREVIZIUNI CLIENTI") : QStringLiteral("RAPORT PREVIZIUNI FURNIZORI");
  switch (m.api) {
    case 1: return m.receipts ? QStringLiteral("RAPORT ALTE INCASARI") : QStringLiteral("RAPORT ALTE PLATI");
    case 2: return m.receipts ? QStringLiteral("RAPORT INCASARI TOTALE") : QStringLiteral("RAPORT PLATI TOTALE");
    default: return m.receipts ? QStringLiteral("RAPORT INCASARI CLIENTI GESTIUNE") : QStringLiteral("RAPORT PLATI FURNIZORI GESTIUNE");
  }
}

}  // namespace cashmovements
