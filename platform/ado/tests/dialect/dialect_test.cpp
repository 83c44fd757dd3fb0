// Statements in SQL Server's dialect run on PostgreSQL through ado::Connection: one table of
// (statement, values, expected rows), one row per construct, over a small company schema
// `dialect_2026` built here (its tables written in the same dialect), plus what takes several
// statements: temporary tables, changes through joins, locks, errors.
#include "platform/ado/ado.h"
#include "platform/ado/error.h"
#include "platform/ado/translator.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

using Rows = QList<QStringList>;

// A value as the tests write it: NULL, dates as yyyy-MM-dd hh:mm:ss, numbers without trailing zeros.
QString text(const QVariant& v) {
  // The null test comes before the type switch because a null QVariant can still carry a type, and
  // converting it would give an empty text or 0 instead of NULL. A stored text that reads NULL
  // would look the same as a real null here.
  if (v.isNull()) return "NULL";
  switch (v.typeId()) {
    // The time is printed even at midnight, so a date column read as a date and time is expected
    // as 2026-01-05 00:00:00, not as the bare date.
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
    case QMetaType::QDate: return v.toDate().toString("yyyy-MM-dd");
    // The 'g' format drops trailing zeros, so 25.0 becomes 25 and 2.50 becomes 2.5. Twelve
    // significant digits are enough for values such as 1234567.891 and cut off the noise of binary
    // fractions, so 12.5 and 6.5 compare as plain text.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 12);
    default: return v.toString();
  }
}

// Reads the whole result by row and column index and turns each cell into text, so the expected
// rows can be written as string lists whatever type the server returned. An empty result gives an
// empty list.
Rows rowsOf(ado::Recordset& rs) {
  Rows out;
  for (long r = 0; r < rs.rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < rs.columnCount(); ++c) row << text(rs.valueAt(r, c));
    out << row;
  }
  return out;
}

// Puts all rows on one line, for example [1 | Central], [2 | Magazin Nord], so that a failed
// comparison prints both sides in readable form. Row order shows in the string, so callers that
// don't care about order must sort first.
std::string show(const Rows& rows) {
  QStringList lines;
  for (const QStringList& r : rows) lines << "[" + r.join(" | ") + "]";
  return lines.join(", ").toStdString();
}

// A second session on the same database, outside the data layer, to look at locks and temporary tables.
struct Other {
  // This is a plain libpq connection, so its statements are not translated: they must be
  // PostgreSQL's own SQL, with the schema and the lower-case names written out.
  PGconn* pg = PQconnectdb(testing_db::connectionString().toUtf8().constData());
  ~Other() { PQfinish(pg); }
  // The SQLSTATE of the statement ("" when it succeeds) and its first value.
  std::pair<QString, QString> run(const QString& sql) {
    // PQexec runs a string of several statements as one implicit transaction and returns the last
    // result, or the error that stopped it. In "SET lock_timeout = 100; UPDATE ..." the result is
    // therefore that of the UPDATE, and a lock taken by a statement that succeeds is released as
    // soon as the call ends.
    PGresult* r = PQexec(pg, sql.toUtf8().constData());
    const auto st = PQresultStatus(r);
    std::pair<QString, QString> out;
    // On failure only the five-character SQLSTATE is kept, since it does not depend on the
    // server's message language. A command that returns no rows has a tuple count of 0, so it
    // leaves both strings empty.
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) out.first = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    else if (PQntuples(r) > 0) out.second = QString::fromUtf8(PQgetvalue(r, 0, 0));
    // The result can be freed here because both strings were already copied into QString.
    PQclear(r);
    return out;
  }
};

// One connection and one set of company tables serve all the tests of the suite, and several tests
// expect exact counts and sums from them. A test that changes the shared rows must therefore roll
// back, and one that creates a table of its own drops it at the end.
class Dialect : public ::testing::Test {
protected:
  // Static because googletest runs SetUpTestSuite once, before the first test and without a
  // fixture object, while every test gets a new object.
  static ado::Connection* c;

  static void SetUpTestSuite() {
    c = testing_db::connection();
    // Goes through the raw connection, so the text reaches PostgreSQL untranslated. Dropping first
    // lets the suite start from an empty schema even when an earlier run left its tables there.
    // Both statements travel in one call, and the status checked below is that of the last one, or
    // of the one that failed.
    PGresult* r = PQexec(c->raw(), "DROP SCHEMA IF EXISTS dialect_2026 CASCADE; CREATE SCHEMA dialect_2026");
    ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    // The schema was just replaced over the raw handle, where the data layer could not notice it,
    // so anything it remembers about the tables has to be discarded before the first translated
    // statement.
    c->InvalidateCatalog();
    // From here on an unprefixed table name means a table of this company. The name is given in
    // mixed case while the schema is in lower case, and the tests also write it as the prefix
    // Dialect_2026.dbo.
    c->SetCompany("Dialect_2026");
    // The names are written with capitals and blanks, but on the server they are in lower case:
    // the lock test reads this table from a plain session as dialect_2026.depozite.
    c->Execute(
        "CREATE TABLE Depozite (Depozit int NOT NULL PRIMARY KEY, [Denumire Depozit] nvarchar(50) NOT NULL,"
        " Observatii nvarchar(100) NULL, Furnizori datetime NULL, Clienti datetime NULL, Altele datetime NULL)");
    c->Execute("CREATE TABLE An (An int NOT NULL)");
    // The identity column numbers the three lines below 1, 2 and 3, which is why the lock test
    // expects 4 as the next number. The default quantity and date let a row be inserted with the
    // product code alone.
    c->Execute(
        "CREATE TABLE [Linii Test] ([Id] int IDENTITY(1,1) NOT NULL, [Cod Produs] nvarchar(20) NOT NULL,"
        " [Cantitate] decimal(18,3) NOT NULL DEFAULT (0), [Pret] money NULL, [Data Doc] datetime NOT NULL DEFAULT getdate(),"
        " [Depozit] int NULL, CONSTRAINT PK_LiniiTest PRIMARY KEY CLUSTERED ([Id] ASC))");
    const QString dep = "INSERT INTO Depozite (Depozit, [Denumire Depozit], Observatii, Furnizori, Clienti, Altele) VALUES (?, ?, ?, ?, ?, ?)";
    // The missing remark feeds the cases where NULL must spread through +, CHARINDEX and ISNULL.
    // The two dates are the ends of January and February: they lie 28 days and 1 month apart, and
    // adding a month to 31 January has to stop at 28 February.
    c->Execute(dep, {1, "Central", QVariant(), QDateTime(QDate(2026, 1, 31), QTime(0, 0)), QDateTime(QDate(2026, 2, 28), QTime(0, 0)), QVariant()});
    // The first date is the only one with a time of day, so style 120 shows 10:30:00 while the
    // date-only styles drop it. Its day, 15, cannot be taken for a month, so a swap of day and
    // month would show.
    c->Execute(dep, {2, "Magazin Nord", "deschis", QDateTime(QDate(2026, 3, 15), QTime(10, 30)), QDateTime(QDate(2026, 1, 5), QTime(0, 0)), QVariant()});
    // (the remark is kept without its trailing blanks)
    c->Execute(dep, {12, "Depozit Vest", "  spatii  ", QVariant(), QVariant(), QDateTime(QDate(2025, 12, 31), QTime(0, 0))});
    c->Execute("INSERT INTO An (An) VALUES (2026)");
    const QString line = "INSERT INTO [Linii Test] ([Cod Produs], Cantitate, Pret, [Data Doc], Depozit) VALUES (?, ?, ?, ?, ?)";
    // The quantity times the price is 2.5 * 10 = 25, the value that ROUND(Cantitate * Pret, 0)
    // must return. Together with CD300 this line gives Depozit 1 a total quantity of 6.5.
    c->Execute(line, {"AB100", 2.5, 10.0, QDate(2026, 1, 10), 1});
    // The code is in lower case while AB100 is in capitals, so LEFT(..., 2) = 'ab' holds for both
    // and only the Depozit condition tells them apart.
    c->Execute(line, {"ab200", 1, 8.25, QDate(2026, 2, 15), 2});
    // The missing price makes ISNULL(Pret, 0) return 0, and the quantity gives 4 * 1.06 = 4.24,
    // which becomes 4.2 as decimal(10,1).
    c->Execute(line, {"CD300", 4, QVariant(), QDate(2026, 2, 20), 1});
    // This row lives outside the company's schema and is reached through its own database prefix.
    // The parameter case of the statement table looks it up by the Id 901.
    c->Execute("INSERT INTO AdmVarnel.dbo.Societati (Id, Societate, DenumireS, Exercitiu) VALUES (?, ?, ?, ?)",
               {901, "Dialect", "Dialect Test SRL", 2026});
    // Partners as the books hold them: codes that are numbers written as text, names with diacritics
    // in both cases (one as long as the column allows), a series typed with a trailing blank, balances
    // in money with more decimals than a document shows, and a negative one.
    c->Execute("CREATE TABLE Parteneri (Cod nvarchar(10) NOT NULL PRIMARY KEY, Nume nvarchar(60) NOT NULL,"
               " Serie nvarchar(10) NULL, Sex nvarchar(1) NULL, Sold money NULL)");
    const QString partner = "INSERT INTO Parteneri (Cod, Nume, Serie, Sex, Sold) VALUES (?, ?, ?, ?, ?)";
    // The negative balance shows that the sign survives the conversion to text: -150.50 by default
    // and in style 1, -150.5000 in style 2.
    c->Execute(partner, {"1", "Zamfir Construct SRL", "DMF", "1", -150.5});
    // Money keeps four decimals, so 4.97521 is held as 4.9752; style 2 shows all four, while the
    // default style rounds to 4.98. The series differs from the one above only in case, so the two
    // must fall into one group.
    c->Execute(partner, {"2", "Ștefănescu Ana PFA", "dmf", "0", 4.97521});
    // The trailing blank of the series must not count: DMF, dmf and this one form a single group
    // of three.
    c->Execute(partner, {"3", "alfa distribuție srl", "DMF ", "0", 0});
    // As a text the code 10 sorts before 4, as a number after it, so this row shows which of the
    // two comparisons took place. The balance is large enough to need two thousands separators in
    // style 1: 1,234,567.89.
    c->Execute(partner, {"10", "Ărămescu Transport și Logistică Internațională Brașov SRL-D", "FV", "1", 1234567.891});
    c->Execute(partner, {"11", "Îngrășăminte Agro SA", "FV", QVariant(), QVariant()});
    c->Execute(partner, {"12", "Țesătoria Română SA", QVariant(), QVariant(), 12.5});
    // Code 4 is the largest when codes compare as text, although 12 is the largest number.
    // MAX(Cod) + 1 is therefore 5, while MAX(Cod + 0) + 1 is 13.
    c->Execute(partner, {"4", "Beta Comerț SRL", "BF", "1", 0.005});
  }

  // Runs a statement on the shared connection and returns its rows as text, which stay valid after
  // the recordset is gone. A failing statement leaves through ado::Error, so a caller that wants
  // to go on must catch it.
  static Rows rows(const QString& sql, const QVariantList& params = {}) {
    ado::RecordsetPtr rs = c->Execute(sql, params);
    return rowsOf(*rs);
  }
};

// Stays null until SetUpTestSuite assigns it.
ado::Connection* Dialect::c = nullptr;

// One statement with its values, in the order of its question marks, and the rows it must return,
// each cell as text() writes it. The construct is only a label for failure messages. Rows not
// marked as ordered are compared sorted, but repeated rows still count.
struct Row {
  const char* construct;
  const char* sql;
  QVariantList params;
  Rows expected;
  bool ordered = false;  // compare in the order the server gives (TOP, ORDER BY)
};

// Every statement in the table only reads, so the cases don't depend on each other and may be
// added or reordered freely, as long as the rows built in SetUpTestSuite stay as they are.
TEST_F(Dialect, StatementsRunAsWritten) {
  // Several results follow from the types involved. Cod + 1 converts the text, so '4' gives 5,
  // while Cod + '1' joins two texts and gives 41. In a union with a number column the empty text
  // becomes 0 and sorts first, and '10' comes after 2. STR with LEN of the number as its width
  // pads nothing, so 12 stays "12". Conversion to int cuts toward zero: 3.7 gives 3 and -3.7 gives
  // -3.
  const Row table[] = {
      {"str, len and + of text (a statement of the system)",
       " SELECT str(Depozite.Depozit,len(Depozite.Depozit),0) + ' - ' + Depozite.[Denumire Depozit] FROM Depozite",
       {}, {{"1 - Central"}, {"2 - Magazin Nord"}, {"12 - Depozit Vest"}}},
      {"the one-row table An", "SELECT An FROM An", {}, {{"2026"}}},
      {"AdmVarnel.dbo with a parameter", "SELECT DenumireS FROM AdmVarnel.dbo.Societati WHERE Id=?", {901},
       {{"Dialect Test SRL"}}},
      {"names in any case, bracketed or quoted",
       "SELECT [denumire DEPOZIT], \"Denumire Depozit\", DEPOZITE.DEPOZIT FROM DEPOZITE WHERE depozit = 1", {},
       {{"Central", "Central", "1"}}},
      {"dbo. and the company's own prefix",
       "SELECT d.Depozit FROM dbo.Depozite d JOIN Dialect_2026.dbo.An a ON a.An = 2026 JOIN Dialect_2026..An b ON b.An = a.An"
       " WHERE d.Depozit = 2",
       {}, {{"2"}}},
      {"a table and columns with spaces", "SELECT [Cod Produs], Cantitate, Pret FROM [Linii Test] WHERE [Cod Produs] = 'ab100'",
       {}, {{"AB100", "2.5", "10"}}},
      {"table hints", "SELECT L.[Cod Produs] FROM [Linii Test] L WITH (NOLOCK) INNER JOIN Depozite D (nolock) ON D.Depozit = L.Depozit"
       " WHERE D.[Denumire Depozit] = 'MAGAZIN NORD'", {}, {{"ab200"}}},
      {"TOP n", "SELECT TOP 2 Depozit FROM Depozite ORDER BY Depozit DESC", {}, {{"12"}, {"2"}}, true},
      {"TOP (?) in a subquery, markers in written order",
       "SELECT Depozit FROM Depozite WHERE Depozit IN (SELECT TOP (?) Depozit FROM Depozite ORDER BY Depozit) AND Depozit > ?",
       {2, 1}, {{"2"}}},
      {"+ of text is NULL when a side is NULL", "SELECT Depozit, 'obs: ' + Observatii FROM Depozite WHERE Depozit < 3", {},
       {{"1", "NULL"}, {"2", "obs: deschis"}}},
      {"+ of a number and a literal adds", "SELECT Depozit + 1, Depozit + '1' FROM Depozite WHERE Depozit = 1", {}, {{"2", "2"}}},
      {"CONVERT of dates to text: styles 3, 103, 104, 112, 120",
       "SELECT CONVERT(nvarchar, Furnizori, 3), CONVERT(nvarchar, Furnizori, 103), CONVERT(varchar(10), Furnizori, 104),"
       " CONVERT(nvarchar, Furnizori, 112), CONVERT(nvarchar(19), Furnizori, 120) FROM Depozite WHERE Depozit = 2",
       {}, {{"15/03/26", "15/03/2026", "15.03.2026", "20260315", "2026-03-15 10:30:00"}}},
      {"CONVERT of text to dates: styles 3, 103, 104, 112, 120",
       "SELECT CONVERT(datetime, '05/01/26', 3), CONVERT(datetime, '05/01/2026', 103), CONVERT(datetime, '05.01.2026', 104),"
       " CONVERT(smalldatetime, '20260105', 112), CONVERT(datetime, '2026-01-05 13:07:09', 120)",
       {}, {{"2026-01-05 00:00:00", "2026-01-05 00:00:00", "2026-01-05 00:00:00", "2026-01-05 00:00:00", "2026-01-05 13:07:09"}}},
      {"CONVERT of a typed-in date", "SELECT Depozit FROM Depozite WHERE Furnizori < CONVERT(datetime, ?, 103)",
       {"01/02/2026"}, {{"1"}}},
      {"CAST and CONVERT to whole numbers truncate",
       "SELECT CAST(3.7 AS int), CONVERT(int, -3.7), CAST('12' AS int) + 1, CAST(Cantitate * 1.06 AS decimal(10,1))"
       " FROM [Linii Test] WHERE [Cod Produs] = 'CD300'",
       {}, {{"3", "-3", "13", "4.2"}}},
      {"ISNULL", "SELECT ISNULL(Observatii, 'fara'), ISNULL(Pret, 0) FROM Depozite, [Linii Test]"
       " WHERE Depozite.Depozit = 1 AND [Cod Produs] = 'CD300'", {}, {{"fara", "0"}}},
      {"STR, LEN, CHARINDEX, SUBSTRING",
       "SELECT STR(12.345, 8, 2), LEN('ab  '), LEN(Observatii), CHARINDEX('.', '401.02'), CHARINDEX('NORD', [Denumire Depozit]),"
       " SUBSTRING([Denumire Depozit], 9, 4) FROM Depozite WHERE Depozit = 2",
       {}, {{"   12.35", "2", "7", "4", "9", "Nord"}}},
      // Depozit 1 has no Observatii: a NULL anywhere gives NULL; a start before 1 counts from 1.
      {"CHARINDEX of NULL, of an empty text, from a start, ignoring case",
       "SELECT CHARINDEX('a', Observatii), CHARINDEX(Observatii, 'abc'), CHARINDEX('b', 'abcb', CAST(Observatii AS int)),"
       " CHARINDEX('', 'abc'), CHARINDEX('B', 'abcb', 3), CHARINDEX('b', 'abcb', -5), CHARINDEX('z', 'abc'),"
       " CHARINDEX('ș', 'Iași'), SUBSTRING('401.02', 1, CHARINDEX('.', '401.02') - 1)"
       " FROM Depozite WHERE Depozit = 1",
       {}, {{"NULL", "NULL", "NULL", "0", "4", "2", "0", "3", "401"}}},
      {"LEFT, RIGHT, LTRIM, RTRIM, REPLICATE, SPACE, UPPER, LOWER",
       "SELECT LEFT([Denumire Depozit], 3), RIGHT([Denumire Depozit], 4), '[' + LTRIM(Observatii + '  ') + ']',"
       " '[' + RTRIM(Observatii + '  ') + ']', REPLICATE('0', 3) + '7', '[' + SPACE(2) + ']', UPPER(Observatii),"
       " LOWER([Denumire Depozit]) FROM Depozite WHERE Depozit = 12",
       {}, {{"Dep", "Vest", "[spatii  ]", "[  spatii]", "0007", "[  ]", "  SPATII", "depozit vest"}}},
      {"ROUND, ABS, FLOOR, CEILING",
       "SELECT ROUND(2.345, 2), ROUND(Cantitate * Pret, 0), ABS(-2), FLOOR(2.7), CEILING(2.1), ROUND(CAST(2.5 AS float), 0)"
       " FROM [Linii Test] WHERE [Cod Produs] = 'AB100'",
       {}, {{"2.35", "25", "2", "2", "3", "3"}}},
      {"YEAR, MONTH, DAY", "SELECT YEAR([Data Doc]), MONTH([Data Doc]), DAY([Data Doc]) FROM [Linii Test] WHERE [Cod Produs] = 'ab200'",
       {}, {{"2026", "2", "15"}}},
      {"DATEADD, DATEDIFF, DATEPART",
       "SELECT DATEADD(month, 1, Furnizori), DATEADD(dd, -1, Furnizori), DATEDIFF(day, Furnizori, Clienti),"
       " DATEDIFF(month, Furnizori, Clienti), DATEPART(mm, Clienti), DATEPART(yyyy, Clienti) FROM Depozite WHERE Depozit = 1",
       {}, {{"2026-02-28 00:00:00", "2026-01-30 00:00:00", "28", "1", "2", "2026"}}},
      {"GETDATE", "SELECT CASE WHEN GETDATE() > '20200101' AND YEAR(GETDATE()) >= 2026 THEN 1 ELSE 0 END", {}, {{"1"}}},
      {"integer division stays integer", "SELECT 7 / 2, 7 % 2, 7 / 2.0", {}, {{"3", "1", "3.5"}}},
      {"N'' literals; text equality ignores case", "SELECT Depozit FROM Depozite WHERE [Denumire Depozit] = N'CENTRAL'", {},
       {{"1"}}},
      {"LIKE ignores case, with a typed-in pattern", "SELECT Depozit FROM Depozite WHERE [Denumire Depozit] LIKE ?", {"mag%"},
       {{"2"}}},
      {"the three forms of alias and ORDER BY an alias",
       "SELECT Depozit AS Cod, Total = Depozit * 10, [Denumire Depozit] Nume FROM Depozite ORDER BY total DESC", {},
       {{"12", "120", "Depozit Vest"}, {"2", "20", "Magazin Nord"}, {"1", "10", "Central"}}, true},
      {"IIF", "SELECT IIF(Depozit > 1, 'mare', 'mic') FROM Depozite WHERE Depozit IN (1, 2)", {}, {{"mic"}, {"mare"}}},
      {"UNION ALL", "SELECT Depozit FROM Depozite WHERE Depozit = 1 UNION ALL SELECT An FROM An", {}, {{"1"}, {"2026"}}},
      {"GROUP BY and HAVING", "SELECT Depozit, SUM(Cantitate) FROM [Linii Test] GROUP BY Depozit HAVING SUM(Cantitate) > 2",
       {}, {{"1", "6.5"}}},
      {"a derived table and a LEFT JOIN on LEFT()",
       "SELECT d.Nume, L.[Cod Produs] FROM (SELECT Depozit, [Denumire Depozit] AS Nume FROM Depozite) d"
       " LEFT OUTER JOIN [Linii Test] L ON LEFT(L.[Cod Produs], 2) = 'ab' AND L.Depozit = d.Depozit WHERE d.Depozit <> 1",
       {}, {{"Magazin Nord", "ab200"}, {"Depozit Vest", "NULL"}}},
      {"dates of a list as text (a statement of the system)",
       "select Depozit as DEP,[Denumire Depozit]as Denumire ,convert(nvarchar, Furnizori,103) as [Doc furnizori],"
       "convert(nvarchar, Clienti,103) as [Doc clienti],convert(nvarchar, Altele,103) as [Alte doc]  From Depozite",
       {}, {{"1", "Central", "31/01/2026", "28/02/2026", "NULL"}, {"2", "Magazin Nord", "15/03/2026", "05/01/2026", "NULL"},
            {"12", "Depozit Vest", "NULL", "NULL", "31/12/2025"}}},
      {"a number converted and joined to text (a statement of the system)",
       "select convert(nvarchar, Depozit) + ' - ' + [Denumire Depozit] from Depozite WHERE Depozit > 1", {},
       {{"2 - Magazin Nord"}, {"12 - Depozit Vest"}}},

      // A text compared with a number: the text converts to the number (so '10' > 9, unlike '10' > '9').
      {"a text column equal to a number", "SELECT Nume FROM Parteneri WHERE Cod = 11", {}, {{"Îngrășăminte Agro SA"}}},
      {"a text column ordered against a number, and a number column against a text",
       "SELECT Cod FROM Parteneri WHERE Cod > 9 AND Cod <> 12", {}, {{"10"}, {"11"}}},
      {"a text column against a typed parameter", "SELECT Cod FROM Parteneri WHERE Sex = ? AND Cod IN (1, 2, 3)", {0},
       {{"2"}, {"3"}}},
      {"a number column against a text column", "SELECT d.Depozit FROM Depozite d JOIN Parteneri p ON p.Cod = d.Depozit", {},
       {{"1"}, {"2"}, {"12"}}},
      {"LIKE on a number column", "SELECT Depozit FROM Depozite WHERE Depozit LIKE '1%'", {}, {{"1"}, {"12"}}},
      {"STR of a text", "SELECT STR(Cod, 5), STR('12.5', 6, 1) FROM Parteneri WHERE Cod = '11'", {}, {{"   11", "  12.5"}}},
      {"CONVERT of a time alone", "SELECT CONVERT(smalldatetime, '12:00'), CONVERT(datetime, '08:30:15')", {},
       {{"1900-01-01 12:00:00", "1900-01-01 08:30:15"}}},
      {"UNION ALL of a text column and a number column",
       "SELECT Cod AS X FROM Parteneri WHERE Cod IN ('1', '10') UNION ALL SELECT Depozit FROM Depozite WHERE Depozit = 2"
       " UNION ALL SELECT '' ORDER BY X",
       {}, {{"0"}, {"1"}, {"2"}, {"10"}}, true},
      // A union of a text column and a number column: the text converts, equal numbers are one row, and the
      // converted column keeps its name.
      {"UNION of a text column and a number column, ordered by the column's name",
       "SELECT Cod FROM Parteneri WHERE Cod IN ('1', '10') UNION SELECT Depozit FROM Depozite ORDER BY Cod", {},
       {{"1"}, {"2"}, {"10"}, {"12"}}, true},
      {"UNION of parenthesised selects", "(SELECT Cod FROM Parteneri WHERE Cod IN ('1', '10')) UNION (SELECT Depozit FROM Depozite)",
       {}, {{"1"}, {"2"}, {"10"}, {"12"}}},
      {"a UNION as a derived table, its column by name",
       "SELECT T.Cod FROM (SELECT Cod FROM Parteneri UNION SELECT Depozit FROM Depozite) T WHERE T.Cod > 5", {},
       {{"10"}, {"11"}, {"12"}}},
      // A text plus a whole number adds them as numbers (a document number kept as text, plus one); a text
      // plus a text, even a literal of digits, joins them.
      {"a text column plus a number adds",
       "SELECT Cod + 1, 1 + Cod, Cod + 2.5, Cod + '1', Cod + Depozit FROM Parteneri, Depozite"
       " WHERE Cod IN ('4', '10') AND Depozit = 2",
       {}, {{"5", "5", "6.5", "41", "6"}, {"11", "11", "12.5", "101", "12"}}},
      {"the next number after the largest kept as text",
       "SELECT MAX(Cod) + 1, MAX(Cod + 0) + 1 FROM Parteneri", {}, {{"5", "13"}}},
      {"LIKE with sets and ranges",
       "SELECT Cod FROM Parteneri WHERE Serie LIKE '[DM]%' AND Cod LIKE '[0-9]' AND Nume NOT LIKE '[^Z]%'", {}, {{"1"}}},
      {"LIKE with a negated set, a set holding %, and an escape",
       "SELECT Cod FROM Parteneri WHERE Serie LIKE '[^D]_' AND Cod NOT LIKE '1[%]' AND Nume NOT LIKE '%!_%' ESCAPE '!'", {},
       {{"10"}, {"11"}, {"4"}}},
      {"a typed backslash is a character of the pattern",
       "SELECT CASE WHEN 'SC\\' LIKE ? THEN 1 ELSE 0 END, CASE WHEN 'SC\\ALFA' LIKE ? THEN 1 ELSE 0 END", {"sc\\", "SC\\%"},
       {{"1", "1"}}},
      {"money as text: two decimals, thousands separators in style 1, four in style 2",
       "SELECT CONVERT(nvarchar, Sold), CONVERT(varchar(20), Sold, 1), CONVERT(nvarchar, Sold, 2),"
       " CONVERT(nvarchar, CAST(4.97521 AS money)) FROM Parteneri WHERE Cod IN ('1', '2', '10')",
       {}, {{"-150.50", "-150.50", "-150.5000", "4.98"}, {"4.98", "4.98", "4.9752", "4.98"},
            {"1234567.89", "1,234,567.89", "1234567.8910", "4.98"}}},

      // Texts compare in Romanian order without regard to case or trailing blanks.
      {"ORDER BY in Romanian order, case ignored", "SELECT Nume FROM Parteneri WHERE Cod < '4' OR Cod > '9' ORDER BY Nume", {},
       {{"alfa distribuție srl"}, {"Ărămescu Transport și Logistică Internațională Brașov SRL-D"}, {"Îngrășăminte Agro SA"},
        {"Ștefănescu Ana PFA"}, {"Țesătoria Română SA"}, {"Zamfir Construct SRL"}}, true},
      {"MIN, MAX and a comparison of text", "SELECT MIN(Nume), MAX(Nume), SUM(CASE WHEN Nume < 'B' THEN 1 ELSE 0 END) FROM Parteneri",
       {}, {{"alfa distribuție srl", "Zamfir Construct SRL", "2"}}},
      {"GROUP BY ignores case and trailing blanks",
       "SELECT RTRIM(UPPER(Serie)), COUNT(*) FROM Parteneri WHERE Serie IS NOT NULL GROUP BY Serie", {},
       {{"BF", "1"}, {"DMF", "3"}, {"FV", "2"}}},
      {"= and <> ignore trailing blanks (a reprint by series)",
       "SELECT Cod FROM Parteneri WHERE Serie = 'DMF ' AND Serie <> 'dmf  x'", {}, {{"1"}, {"2"}, {"3"}}},
      {"CASE labels and UPPER() compare and sort without regard to case",
       "SELECT CASE WHEN Depozit = 1 THEN 'alfa' ELSE 'Beta' END AS Tip, UPPER([Denumire Depozit]) FROM Depozite"
       " WHERE UPPER([Denumire Depozit]) <> 'magazin nord' ORDER BY Tip",
       {}, {{"alfa", "CENTRAL"}, {"Beta", "DEPOZIT VEST"}}, true},
      {"labels of a union sort as stored text",
       "SELECT 'plăți' AS Tip UNION ALL SELECT 'Încasări' UNION ALL SELECT 'Avans' ORDER BY Tip", {},
       {{"Avans"}, {"Încasări"}, {"plăți"}}, true},
      {"a CASE label found whatever its case", "SELECT Depozit FROM Depozite WHERE IIF(Depozit > 1, 'Mare', 'mic') = 'MARE'", {},
       {{"2"}, {"12"}}},
  };
  for (const Row& row : table) {
    // Adds the construct's label to each failure reported until the end of this pass of the loop;
    // without it a failed comparison would show only the SQL.
    SCOPED_TRACE(row.construct);
    Rows got;
    // The error is caught for each row, so one construct that fails to translate or run is
    // reported by its label and the rest of the table still runs.
    try {
      got = rows(row.sql, row.params);
    } catch (const ado::Error& e) {
      ADD_FAILURE() << row.construct << ": " << e.Description.toStdString();
      // Skips the comparison, which would only report a second failure against an empty result.
      continue;
    }
    // The table is const, so the expected rows are copied before they can be sorted.
    Rows expected = row.expected;
    // Without ORDER BY the server may return rows in any order. Both sides are sorted by the same
    // string comparison, so it does no harm that "12" comes before "2" in it. Rows marked as
    // ordered skip this, because sorting would hide a wrong ORDER BY.
    if (!row.ordered) {
      std::sort(got.begin(), got.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(show(got), show(expected)) << row.sql;
  }
}

// Two texts as the stored columns compare them: blanks inside and before a text count, trailing ones do
// not; case is ignored; Romanian order, the comma and cedilla forms of ș and ț alike.
TEST_F(Dialect, TextsCompareWithBlanksInsideAndBeforeCounted) {
  // Two texts and the relation expected between them. The position in the list becomes the Id of
  // the stored row, starting at 1.
  struct Pair {
    const char* a;
    const char* b;
    const char* relation;  // of a to b: "<", "=" or ">"
  };
  // Later statements in this test name these pairs by Id, for example 3 for the leading blank and
  // 15 for Zamfir and Ăla. Inserting or moving a pair shifts those numbers and changes the
  // expected counts, so new pairs are easiest to add at the end.
  const Pair pairs[] = {
      {"DMF1", "DMF 1", ">"},         // a blank inside counts (and sorts before the digits)
      {"A B", "AB", "<"},
      {" DMF", "DMF", "<"},           // a leading blank counts
      {"DMF ", "DMF", "="},           // a trailing one does not
      {"DMF 1  ", "DMF 1", "="},
      {"dmf 1", "DMF 1", "="},        // case
      {"Școala Nr. 5", "ŞCOALA NR. 5", "="},  // ș with a comma and ş with a cedilla, in both cases
      {"Țesătoria", "ţesătoria", "="},
      {"ăla", "alb", ">"},            // a < ă < â < b
      {"âncă", "ăzz", ">"},
      {"Îngrășăminte", "izvor", ">"},  // i < î < j
      {"Șanț", "szabo", ">"},          // s < ș < t
      {"Ța", "tz", ">"},               // t < ț < u
      {"Ța", "u", "<"},
      {"Zamfir", "Ăla", ">"},          // Ă among the A, not after Z
  };
  // The texts are stored in columns first because the rules tested are those of stored text, not
  // those of two bare literals.
  c->Execute("CREATE TABLE Texte (Id int NOT NULL PRIMARY KEY, A nvarchar(30) NOT NULL, B nvarchar(30) NOT NULL)");
  int id = 0;
  // Values in a braced list are evaluated from left to right and the counter is raised before use,
  // so the first pair gets Id 1.
  for (const Pair& p : pairs) c->Execute("INSERT INTO Texte (Id, A, B) VALUES (?, ?, ?)", {++id, QString(p.a), QString(p.b)});
  // The CASE has no ELSE: a pair for which none of the three comparisons holds comes back as NULL
  // and matches no expected relation. ORDER BY Id keeps the rows in step with the pairs.
  const Rows got = rows("SELECT A, B, CASE WHEN A = B THEN '=' WHEN A < B THEN '<' WHEN A > B THEN '>' END FROM Texte ORDER BY Id");
  Rows expected;
  // The A column is expected back without its trailing blanks: "DMF 1  " returns as "DMF 1", while
  // the leading blank of " DMF" stays. B needs no such trimming because none of its texts ends in
  // a blank.
  for (const Pair& p : pairs) expected << QStringList{QString(p.a).remove(QRegularExpression(" +$")), p.b, p.relation};
  EXPECT_EQ(show(got), show(expected));

  // The same rules in GROUP BY, DISTINCT, a join, and against a literal or a value typed with blanks.
  const Row table[] = {
      {"GROUP BY: DMF 1 and DMF1 apart, case and trailing blanks together",
       "SELECT UPPER(MIN(A)), COUNT(*) FROM (SELECT A FROM Texte UNION ALL SELECT B FROM Texte) t"
       " WHERE A LIKE '%dmf%' GROUP BY A",
       {}, {{" DMF", "1"}, {"DMF", "3"}, {"DMF 1", "5"}, {"DMF1", "1"}}},
      {"DISTINCT", "SELECT COUNT(DISTINCT A) FROM Texte WHERE Id IN (1, 2, 5, 6)", {}, {{"3"}}},
      {"a join on a code", "SELECT a.Id, b.Id FROM Texte a JOIN Texte b ON b.B = a.A WHERE a.Id <> b.Id", {},
       {{"4", "3"}, {"5", "1"}, {"5", "6"}, {"6", "1"}, {"6", "5"}, {"9", "15"}}},
      {"a literal with trailing blanks finds the stored text", "SELECT Id FROM Texte WHERE A = 'DMF   '", {}, {{"4"}}},
      {"and so does one in a list", "SELECT Id FROM Texte WHERE A IN ('A B ', 'DMF1  ')", {}, {{"1"}, {"2"}}},
      {"a value typed with trailing blanks", "SELECT Id FROM Texte WHERE A = ?", {"dmf 1   "}, {{"5"}, {"6"}}},
      {"a leading blank of a value counts", "SELECT Id FROM Texte WHERE A = ?", {" dmf"}, {{"3"}}},
      {"a blank inside a text that is built stays", "SELECT 'Nr. ' + A + ' / ' + B FROM Texte WHERE Id = 1", {},
       {{"Nr. DMF1 / DMF 1"}}},
  };
  // The expected counts can be traced from the pairs. DMF 1 occurs five times: in A of rows 5 and
  // 6 and in B of rows 1, 5 and 6. DMF occurs three times: in A of row 4 and in B of rows 3 and 4.
  // In the join, row 9 meets row 15 because ăla and Ăla are equal.
  for (const Row& row : table) {
    SCOPED_TRACE(row.construct);
    // Nothing catches an error here, so a statement that fails ends the test at this row.
    Rows all = rows(row.sql, row.params);
    Rows want = row.expected;
    // Both sides are sorted whatever the row's ordered flag says, so this loop checks which rows
    // come back, not their order.
    std::sort(all.begin(), all.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(show(all), show(want)) << row.sql;
  }
  // The checks above are EXPECTs, which record a mismatch and go on, so a wrong result still
  // reaches this line and the table does not stay behind for the other tests.
  c->Execute("DROP TABLE Texte");
}

TEST_F(Dialect, AliasesNameTheFieldsAsWritten) {
  // Covers an alias after AS, one before an equals sign, a bracketed one with a blank and no AS,
  // and one on a literal.
  ado::RecordsetPtr rs = c->Execute("SELECT Depozit AS Cod, Total = Depozit * 10, [Denumire Depozit] [Nume Depozit],"
                                    " 'x' AS Criteriu FROM Depozite WHERE Depozit = 1");
  QStringList names;
  for (const ado::FieldInfo& f : rs->fieldInfo()) names << f.Name;
  // The names must come back in the order of the columns and with their capitals and blanks,
  // although PostgreSQL folds unquoted names to lower case.
  EXPECT_EQ(names, (QStringList{"Cod", "Total", "Nume Depozit", "Criteriu"}));
}

TEST_F(Dialect, TemporaryTablesBelongToTheSession) {
  // SELECT INTO creates and fills the table in one step. The condition leaves out Depozit 12, so
  // two rows are expected.
  c->Execute("SELECT Depozit, [Denumire Depozit] AS Nume, 'VV' AS TipT INTO #Dep FROM Depozite WHERE Depozit < 10");
  // the literal column compares without regard to case, like every text column
  EXPECT_EQ(rows("SELECT Nume FROM #Dep WHERE TipT = 'vv' ORDER BY Depozit"), (Rows{{"Central"}, {"Magazin Nord"}}));
  Other other;
  // pg_temp stands for the temporary schema of the session that asks, so the table made on the
  // shared connection cannot be found here. 42P01 is PostgreSQL's code for an undefined table.
  EXPECT_EQ(other.run("SELECT count(*) FROM pg_temp.dep").first, "42P01");  // another session doesn't see it
  c->Execute("DROP TABLE #Dep");
  // Once dropped, the name must not resolve to anything else: reading it has to fail with
  // ado::Error.
  EXPECT_THROW(c->Execute("SELECT * FROM #Dep"), ado::Error);

  // The COLLATE clause names a collation of SQL Server, so it must be accepted in the definition,
  // and the column must still compare without regard to case, as the query below checks.
  c->Execute("CREATE TABLE #CorectiiDefalcate (DocumentIncasat nvarchar(50) COLLATE SQL_Latin1_General_CP1_CI_AS,"
             " DataF smalldatetime, EcF int, ValIniF float, CursF float, Suma float)");
  c->Execute("INSERT INTO #CorectiiDefalcate (DocumentIncasat, DataF, EcF, ValIniF, CursF, Suma) VALUES (?, ?, ?, ?, ?, ?)",
             {"NEREPARTIZAT", QDate(2026, 1, 5), 201, 100.0, 4.97, 100.0});
  // The lower-case literal finds the row, while MAX returns the text in the capitals it was stored
  // with.
  EXPECT_EQ(rows("SELECT COUNT(*), MAX(DocumentIncasat) FROM #CorectiiDefalcate WHERE DocumentIncasat = 'nerepartizat'"),
            (Rows{{"1", "NEREPARTIZAT"}}));
  // dropping what may not be there, twice
  c->Execute("IF OBJECT_ID('tempdb..#CorectiiDefalcate') IS NOT NULL DROP TABLE #CorectiiDefalcate");
  // The first run finds the table and drops it; this one finds nothing, so the condition must skip
  // the DROP. A bare DROP TABLE of a missing temporary table raises an error, as the error test
  // shows with #Nimic.
  c->Execute("IF OBJECT_ID('tempdb..#CorectiiDefalcate') IS NOT NULL DROP TABLE #CorectiiDefalcate");
}

TEST_F(Dialect, ChangesThroughJoins) {
  // The changes run inside a transaction because the other tests rely on the original quantities
  // and on all three lines being there.
  c->BeginTrans();
  long n = 0;
  // The target is named by its alias from the FROM clause, and the values follow the question
  // marks as written: 10 for the quantity, then the name, which matches Central in spite of its
  // case. Two lines belong to that Depozit, so 2.5 becomes 12.5 and 4 becomes 14.
  c->Execute("UPDATE L SET L.Cantitate = L.Cantitate + ? FROM [Linii Test] L INNER JOIN Depozite D ON D.Depozit = L.Depozit"
             " WHERE D.[Denumire Depozit] = ?",
             {10, "central"}, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(rows("SELECT [Cod Produs], Cantitate FROM [Linii Test] ORDER BY Id"),
            (Rows{{"AB100", "12.5"}, {"ab200", "1"}, {"CD300", "14"}}));
  // Only the alias after DELETE loses rows: the one line of Depozit 2 goes, while its row in
  // Depozite stays and is updated next.
  c->Execute("DELETE L FROM [Linii Test] L JOIN Depozite D ON D.Depozit = L.Depozit WHERE D.Depozit = ?", {2}, &n);
  EXPECT_EQ(n, 1);
  // Joining to a NULL remark gives NULL, so Depozit 1 keeps having none and only Depozit 2 gains
  // the mark.
  c->Execute("UPDATE Depozite SET Observatii = Observatii + '!' WHERE Depozit IN (1, 2)", &n);
  EXPECT_EQ(rows("SELECT Depozit, Observatii FROM Depozite WHERE Depozit < 3"), (Rows{{"1", "NULL"}, {"2", "deschis!"}}));
  c->RollbackTrans();
  // After the rollback all three lines are back with 2.5 + 1 + 4 = 7.5, which shows that the
  // translated changes belonged to the transaction.
  EXPECT_EQ(rows("SELECT COUNT(*), SUM(Cantitate) FROM [Linii Test]"), (Rows{{"3", "7.5"}}));
}

TEST_F(Dialect, LockHintsLockAsTheOriginal) {
  Other other;
  // The server process behind the connection under test; pg_locks is filtered by it so that locks
  // of other sessions don't count.
  const QString pid = QString::number(PQbackendPID(c->raw()));
  // Returns the lock modes that the tested connection has on a table, joined by commas, or an
  // empty text when there are none. It asks from the second session, and the table name must be
  // given in lower case, as the catalog holds it.
  auto modeOn = [&](const char* table) {
    return other.run(QString("SELECT string_agg(l.mode, ',' ORDER BY l.mode) FROM pg_locks l JOIN pg_class t ON t.oid = l.relation"
                             " WHERE l.pid = %1 AND t.relname = '%2'").arg(pid, table)).second;
  };
  // TABLOCKX: the table, exclusively, until the end of the transaction
  c->BeginTrans();
  c->Execute(" SELECT * FROM Depozite WITH (TABLOCKX) ");
  EXPECT_TRUE(modeOn("depozite").contains("ExclusiveLock"));
  // 55P03 means the lock could not be had in time. The timeout of 100 ms is essential: the lock is
  // held by this same thread's other connection, so without a limit the call would wait for a
  // rollback that could never come.
  EXPECT_EQ(other.run("SET lock_timeout = 100; UPDATE dialect_2026.depozite SET observatii = 'x' WHERE depozit = 12").first, "55P03");
  // Gives up the table lock; the next block must start without it.
  c->RollbackTrans();
  // XLOCK on an aggregate (the next number): no other writer until the end of the transaction
  c->BeginTrans();
  // The largest Id is 3, so the next number is 4. PostgreSQL does not allow FOR UPDATE together
  // with an aggregate, so there are no rows to lock here and the hint has to act on the whole
  // table.
  EXPECT_EQ(rows("SELECT ISNULL(MAX([Linii Test].[Id]),0) +1 AS Urmator From [Linii Test] WITH (ROWLOCK,XLOCK) "), (Rows{{"4"}}));
  // This mode conflicts with itself and with the lock that every INSERT, UPDATE or DELETE takes,
  // so two sessions cannot work out the same next number at once. Plain reads still go through.
  EXPECT_TRUE(modeOn("linii test").contains("ShareRowExclusiveLock"));
  // Needs only the product code, since the other required columns have defaults or an identity.
  // What stops it must therefore be the lock and not a missing value.
  EXPECT_EQ(other.run("SET lock_timeout = 100; INSERT INTO dialect_2026.\"linii test\" (\"cod produs\") VALUES ('X')").first, "55P03");
  c->RollbackTrans();
  // UPDLOCK on rows: those rows, not the others
  c->BeginTrans();
  EXPECT_EQ(rows("SELECT Depozit FROM Depozite WITH (UPDLOCK) WHERE Depozit = 2"), (Rows{{"2"}}));
  EXPECT_EQ(other.run("SET lock_timeout = 100; SELECT 1 FROM dialect_2026.depozite WHERE depozit = 2 FOR UPDATE").first, "55P03");
  // An empty code means success: the row of Depozit 1 is free although the one of Depozit 2 is
  // held, so the hint locked single rows and not the table.
  EXPECT_EQ(other.run("SET lock_timeout = 100; SELECT 1 FROM dialect_2026.depozite WHERE depozit = 1 FOR UPDATE").first, "");
  c->RollbackTrans();
  // outside a transaction the hints cost nothing and fail nothing
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Depozite WITH (TABLOCKX)"), (Rows{{"3"}}));
}

// A negative length stops the statement with the Romanian message, whether it is written in the statement
// or comes from a row.
TEST_F(Dialect, LeftAndRightRefuseANegativeLength) {
  // In the first statement the length depends on the row, 2 - 3 = -1, so it is known only while
  // the query runs; in the second it is a constant.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT LEFT([Denumire Depozit], Depozit - 3) FROM Depozite WHERE Depozit = 2", "Lungime negativa transmisa functiei LEFT"},
      {"SELECT RIGHT([Denumire Depozit], -1) FROM Depozite", "Lungime negativa transmisa functiei RIGHT"},
  };
  for (const auto& [sql, message] : cases) {
    try {
      c->Execute(sql);
      // Reached only when the statement did not throw, so a length that is silently accepted
      // counts as a failure.
      ADD_FAILURE() << "ran: " << sql;
    } catch (const ado::Error& e) {
      // Looks for the message inside the description, so text around it does not matter, but the
      // function named in it must be the one that was called.
      EXPECT_TRUE(e.Description.contains(message)) << sql << ": " << e.Description.toStdString();
    }
  }
}

TEST_F(Dialect, ErrorsNameTheStatementAndThePosition) {
  // One statement that must fail, with the exact texts expected for the user and for the log. The
  // statement is appended to the expected text by the check itself, so it is not repeated in each
  // case.
  struct Bad {
    const char* sql;
    const char* description;  // followed by the statement's own text where the translator named a place in it
    // False where the description is complete as given and does not quote the statement.
    bool withStatement = true;
    // Left empty, it means that the error must carry no server text at all.
    const char* serverWords = "";  // the server's, for the log: followed by the statement's own text
  };
  // Positions count from 1 in the statement as written. In the first case "SELECT Depozit FROM "
  // takes 20 characters, so the prefix starts at 21. In the second, "SELECT [Denumire Depozit], "
  // takes 27, brackets included, so the unknown column is at 28.
  const Bad cases[] = {
      // a prefix that names no schema never reaches the server
      {"SELECT Depozit FROM Nimic_2020.dbo.Depozite",
       "Baza de date \"Nimic_2020\" nu exista (prefixul \"Nimic_2020.dbo.\") la pozitia 21 in instructiunea: "},
      // an unknown column is the server's to find: the window gets a Romanian message, the log the server's
      // words with the position carried back to the statement as written
      {"SELECT [Denumire Depozit], Nimic FROM dbo.Depozite",
       "Citirea datelor nu a reusit: instructiunea nu se potriveste cu baza de date (cod 42703). Textul serverului este "
       "in jurnalul de erori.",
       false, "column \"nimic\" does not exist la pozitia 28 in instructiunea: "},
      // a temporary table dropped before the session made one: the original's message, not the server's
      {"DROP TABLE #Nimic", "Tabelul '#Nimic' nu poate fi sters: nu exista sau nu aveti dreptul.", false},
      {"DROP TABLE NuExista", "Tabelul 'NuExista' nu poate fi sters: nu exista sau nu aveti dreptul.", false},
  };
  for (const Bad& b : cases) {
    try {
      c->Execute(b.sql);
      ADD_FAILURE() << "ran: " << b.sql;
    } catch (const ado::Error& e) {
      // The number is the same for all the cases, whether the translator refused the statement or
      // the server did, so callers can tell them apart only by the texts.
      EXPECT_EQ(e.Number, ado::err::TranslateError) << b.sql;
      // The whole description is compared, not just a part of it, so any change in the wording of
      // these messages has to be made here too.
      EXPECT_EQ(e.Description.toStdString(), std::string(b.description) + (b.withStatement ? b.sql : ""));
      // The test on the first character tells an empty text from a filled one: with no server
      // words the expected text is empty, otherwise it is those words followed by the statement.
      EXPECT_EQ(e.ServerText.toStdString(), *b.serverWords ? std::string(b.serverWords) + b.sql : std::string());
    }
  }
}

}  // namespace
