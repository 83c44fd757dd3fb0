#include "reports/incomestatement/computation.h"

#include <cmath>

namespace incomestatement {
namespace {

SumDef revenue(QStringList p) { return {std::move(p), true}; }
SumDef expense(QStringList p) { return {std::move(p), false}; }

// The sums feeding each running total, by their positions.
constexpr int kOpRevenue[] = {0, 1, 2, 3, 4, 5, 6};
constexpr int kOpExpense[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr int kFinRevenue[] = {18, 19, 20, 21, 22, 23};
constexpr int kFinExpense[] = {24, 25, 26, 27, 28, 29};

}  // namespace

const std::array<SumDef, kSums>& sums() {
  static const std::array<SumDef, kSums> s = {
      revenue({"707"}),                                       // row 1
      // Row 2 with the trade discounts granted (709, a debit balance), which lower the net turnover.
      revenue({"701", "702", "703", "704", "705", "706", "708", "709"}),
      revenue({"711"}),                                       // rows 3 and 4
      revenue({"721", "722"}),                                // row 5
      revenue({"741"}),                                       // row 6
      revenue({"754", "758"}),                                // row 7
      revenue({"781"}),                                       // row 8
      expense({"607"}),                                       // row 9
      expense({"600"}),                                       // row 10
      expense({"601"}),                                       // row 11
      expense({"605"}),                                       // row 12
      // Row 13 with the trade discounts received (609, a credit balance), which lower the material expenses.
      expense({"602", "603", "604", "606", "608", "609"}),
      // Row 14: services of third parties. 621 (collaborators) is a staff cost and counts in row 16 only.
      expense({"611", "612", "613", "614", "622", "623", "624", "625", "626", "627", "628"}),
      expense({"635"}),                                       // row 15
      expense({"621", "641"}),                                // row 16
      // Row 17: social security, the employer's contributions (646) with 645.
      expense({"645", "646"}),
      expense({"654", "658"}),                                // row 18
      expense({"681"}),                                       // row 19
      revenue({"761", "762", "763"}),                         // row 20
      revenue({"764"}),                                       // row 21
      revenue({"765"}),                                       // row 22
      revenue({"766"}),                                       // row 23
      revenue({"767", "768"}),                                // row 24
      revenue({"786"}),                                       // row 25
      expense({"663"}),                                       // row 26
      expense({"664"}),                                       // row 27
      expense({"665"}),                                       // row 28
      expense({"666"}),                                       // row 29
      expense({"667", "668"}),                                // row 30
      expense({"686"}),                                       // row 31
      revenue({"771", "772", "787"}),                         // row 36
      expense({"671", "672", "687"}),                         // row 37
      expense({"691"}),                                       // row 40
  };
  return s;
}

frame::Statement composeStatement(Column column, const QDate& from, const QDate& to) {
  // The lines are first added up per synthetic account (the code before its first "."), the revenue side's
  // credit - debit, storno entries negated, and each account's amount is rounded to the leu, halves away
  // from zero: the balance sheet rounds its accounts the same way, so that the result equals its row 24.
  // Each sum then adds the accounts of its prefixes. Eighty LIKE patterns applied to every line would
  // outrun the server's cache of compiled patterns and cost milliseconds a line.
  frame::Statement st;
  QStringList cols;
  for (int i = 0; i < kSums; ++i) {
    const SumDef& d = sums()[size_t(i)];
    QStringList picks;
    for (const QString& p : d.prefixes) picks << QStringLiteral("LEFT(g.P, %1) = '%2'").arg(p.size()).arg(p);
    cols << QStringLiteral("SUM(CASE WHEN %1 THEN %2g.CD ELSE 0 END) AS S%3")
                .arg(picks.join(QStringLiteral(" OR ")), d.revenue ? QString() : QStringLiteral("-"))
                .arg(i);
  }
  auto synthetic = [](const QString& cont) {
    return QStringLiteral("SUBSTRING(%1,1,case when charindex('.',%1,1) >0 then charindex('.',%1,1)-1 else len(%1) end)")
        .arg(cont);
  };
  st.text = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT ");
  if (column == Column::AllEntries) {
    // Every entry: the accounts' turnovers of the period as the trial balance reads them (one grouped pass
    // over the lines, storno negated), then per synthetic account. The whole last day counts. The year's
    // closing notes (Inchidere: classes 6 and 7 closed to 121) are taken back out, else every expense and
    // revenue of a closed year would read 0.
    const QString start = st.bind(QDateTime(from, QTime()));
    const QString sameStart = st.bind(QDateTime(from, QTime()));
    const QString lastDay = st.bind(QDateTime(to, QTime()));
    const QString closingFrom = st.bind(QDateTime(from, QTime()));
    const QString closingTo = st.bind(QDateTime(to.addDays(1), QTime()));
    st.text += synthetic(QStringLiteral("F.Cont")) + QStringLiteral(" AS P, ROUND(SUM(F.V), 0) AS CD FROM (SELECT R.Cont, R.Credit-R.Debit AS V "
                                                                     "FROM dbo.RulajeConturi(") +
               start + QLatin1Char(',') + sameStart + QLatin1Char(',') + lastDay +
               QStringLiteral(",'%','%','%','%','%',',') R UNION ALL SELECT L.Cont, CASE WHEN H.Storno=1 THEN L.Credit-L.Debit "
                              "ELSE L.Debit-L.Credit END FROM zConta_CapInregistrari H INNER JOIN zContaLinii_I L ON L.Document = H.IdDocument "
                              "WHERE H.Procedura = 'Inchidere' AND H.DataDocument >= ") +
               closingFrom + QStringLiteral(" AND H.DataDocument < ") + closingTo + QStringLiteral(") F GROUP BY ") +
               synthetic(QStringLiteral("F.Cont")) + QStringLiteral(") AS g");
    return st;
  }
  const QString line = synthetic(QStringLiteral("zContaLinii_I_1.Cont"));
  st.text += line + QStringLiteral(" AS P, ROUND(SUM(CASE WHEN zConta_CapInregistrari.Storno=1 "
                                   "THEN (-1)*(zContaLinii_I_1.Credit-zContaLinii_I_1.Debit) "
                                   "ELSE zContaLinii_I_1.Credit-zContaLinii_I_1.Debit END), 0) AS CD "
                                   "FROM zConta_CapInregistrari INNER JOIN zContaLinii_I AS zContaLinii_I_1 "
                                   "ON zConta_CapInregistrari.IdDocument = zContaLinii_I_1.Document "
                                   "WHERE zConta_CapInregistrari.DataDocument >= ") +
             st.bind(QDateTime(from, QTime()));
  // The whole last day, whatever the hour of its entries.
  st.text += QStringLiteral(" AND zConta_CapInregistrari.DataDocument < ") + st.bind(QDateTime(to.addDays(1), QTime()));
  // An entry with an 891 line counts once, however many 891 lines it has.
  st.text += QStringLiteral(" AND EXISTS (SELECT 1 FROM zContaLinii_I WHERE zContaLinii_I.Document = "
                            "zConta_CapInregistrari.IdDocument AND zContaLinii_I.Cont LIKE '891%')");
  st.text += QStringLiteral(" GROUP BY ") + line + QStringLiteral(") AS g");
  return st;
}

QMap<int, qint64> cells(const Sums& s) {
  std::array<std::optional<qint64>, kSums> c{};
  for (int i = 0; i < kSums; ++i)
    if (s[size_t(i)]) c[size_t(i)] = qint64(std::llround(*s[size_t(i)]));  // halves away from zero
  auto total = [&](const auto& positions) {
    qint64 t = 0;
    for (const int p : positions) t += c[size_t(p)].value_or(0);
    return t;
  };
  QMap<int, qint64> out;
  // Rows 1 to 31 from sums 0 to 29; sum 2 goes to row 3 when positive, else negated to row 4.
  for (int i = 0; i < 30; ++i) {
    if (!c[size_t(i)]) continue;
    const qint64 v = *c[size_t(i)];
    if (i < 2) out[i + 1] = v;
    else if (i == 2) out[v > 0 ? 3 : 4] = v > 0 ? v : -v;
    else out[i + 2] = v;
  }
  const qint64 opRev = total(kOpRevenue), opExp = total(kOpExpense);
  const qint64 finRev = total(kFinRevenue), finExp = total(kFinExpense);
  const qint64 financial = finRev - finExp;
  const qint64 current = opRev + finRev - opExp - finExp;
  if (financial > 0) out[32] = financial;
  else out[33] = -financial;
  if (current > 0) out[34] = current;
  else out[35] = -current;
  if (c[30]) out[36] = *c[30];
  if (c[31]) out[37] = *c[31];
  out[38] = opRev + finRev + c[30].value_or(0);
  out[39] = opExp + finExp + c[31].value_or(0);
  if (c[32]) out[40] = *c[32];
  return out;
}

QString cellText(qint64 lei) { return QString::number(lei); }

QString cellName(int row, Column column) {
  return QStringLiteral("R%1_%2").arg(row, 2, 10, QLatin1Char('0')).arg(column == Column::Only891 ? QStringLiteral("891")
                                                                                                 : QStringLiteral("Total"));
}

QString periodCaption(const QDate& to) {
  // dd/mm/yyyy like every heading, whatever the machine's language.
  return QStringLiteral("incheiat la ") + to.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace incomestatement
