// Translations whose text matters: markers, names, prefixes, aliases, clauses moved or rewritten, DDL,
// locks, and the errors of statements that have no translation. No server: an offline catalog.
#include "platform/ado/error.h"
#include "platform/ado/translator.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<ado::Catalog> catalog() { return ado::Catalog::offline({"admvarnel", "demo_2026"}); }

ado::Translation tr(const QString& tsql, bool inTx = false) {
  static auto cat = catalog();
  return ado::Translator(cat.get(), "demo_2026").translate(tsql, inTx);
}

struct Case {
  const char* what;
  const char* tsql;
  const char* pg;
};

TEST(Translate, Text) {
  const Case cases[] = {
      {"markers outside strings and names, in the order written",
       "SELECT a FROM t WHERE b = ? AND c = '?' AND [d?] = ?",
       "SELECT a FROM t WHERE b = $1 AND c = '?' AND \"d?\" = $2"},
      {"TOP moves to LIMIT and keeps its marker's number",
       "SELECT TOP (?) a FROM t WHERE b = ? ORDER BY a", "SELECT a FROM t WHERE b = $2 ORDER BY a LIMIT ($1)"},
      {"TOP in a subquery", "SELECT a FROM t WHERE a IN (SELECT TOP 1 a FROM u ORDER BY a DESC)",
       "SELECT a FROM t WHERE a IN (SELECT a FROM u ORDER BY a DESC LIMIT 1)"},
      {"TOP of one block of a union", "SELECT a FROM t UNION ALL SELECT TOP 3 b FROM u ORDER BY 1",
       "SELECT a FROM t UNION ALL (SELECT b FROM u LIMIT 3) ORDER BY 1"},
      {"names in lower case, quoted where needed",
       "SELECT [Cod Produs], \"Denumire Produs\", CAP_IESIRI.Document, [Order], [User] FROM Cap_IESIRI, [Group]",
       "SELECT \"cod produs\", \"denumire produs\", cap_iesiri.document, \"order\", \"user\" FROM cap_iesiri, \"group\""},
      {"prefixes: dbo, AdmVarnel.dbo, Company..",
       "SELECT x.An, dbo.An.An FROM dbo.An x, AdmVarnel.dbo.Societati s, [Demo_2026]..Depozite d",
       "SELECT x.an, demo_2026.an.an FROM demo_2026.an AS x, admvarnel.societati AS s, demo_2026.depozite AS d"},
      {"aliases of the result keep their case; ORDER BY may name them",
       "SELECT T.Cod AS [Cod Produs], Nr = COUNT(*), 'x' Semn FROM (SELECT [Cod Produs] AS Cod FROM Linii) T "
       "GROUP BY T.Cod ORDER BY nr DESC",
       "SELECT t.cod AS \"Cod Produs\", count(*) AS \"Nr\", 'x' AS \"Semn\" FROM (SELECT \"cod produs\" AS cod FROM "
       "linii) AS t GROUP BY t.cod ORDER BY \"Nr\" DESC"},
      {"SELECT ... INTO a temporary table",
       "SELECT Cod, 'VV' AS TipT INTO #Rep FROM T WHERE 1 = 0",
       "CREATE TEMP TABLE rep AS SELECT cod, CAST('VV' AS compat.ntext) AS tipt FROM t WHERE 1 = 0"},
      {"temporary tables of the session", "SELECT #Rep.x, COUNT(*) FROM #Rep GROUP BY #Rep.x",
       "SELECT rep.x, count(*) FROM pg_temp.rep GROUP BY rep.x"},
      {"DROP of a temporary table", "DROP TABLE #Rep", "DROP TABLE pg_temp.rep"},
      {"drop only when present",
       "IF OBJECT_ID('tempdb..#Rep') IS NOT NULL DROP TABLE #Rep", "DROP TABLE IF EXISTS pg_temp.rep"},
      {"table hints dropped", "SELECT t.a FROM t WITH (NOLOCK) JOIN u (nolock) ON u.a = t.a, v AS w WITH(NOLOCK, INDEX(ix))",
       "SELECT t.a FROM t JOIN u ON u.a = t.a, v AS w"},
      {"functions of compat and renamed ones",
       "SELECT ISNULL(a, 0), LEN(b), DATEPART(mm, d), DATEADD(dd, 1, d), DATEDIFF(year, d, GETDATE()), "
       "IIF(a > 0, 'da', 'nu'), LEFT(b, 2) FROM t",
       "SELECT coalesce(a, 0), compat.len(b), compat.datepart('month', d), compat.dateadd('day', 1, d), "
       "compat.datediff('year', d, compat.getdate()), (CASE WHEN a > 0 THEN CAST('da' AS compat.ntext) ELSE CAST('nu' AS "
       "compat.ntext) END), compat.left(b, 2) FROM t"},
      {"CONVERT and CAST by target type",
       "SELECT CONVERT(nvarchar, d, 103), CONVERT(varchar(10), n), CAST(n AS int), CONVERT(datetime, ?, 104), "
       "CAST(n AS decimal(10,2)), CONVERT(bit, n), CAST(s AS nvarchar(max))",
       "SELECT compat.to_text(d, 103, 30), compat.to_text(n, 0, 10), compat.to_int(n), compat.to_datetime($1, 104), "
       "CAST(n AS numeric(10,2)), compat.to_bit(n), compat.to_text(s, 0, NULL)"},
      {"N'' literals and quotes inside", "SELECT N'O''Brien', 'a' + N'b'", "SELECT 'O''Brien', 'a' + 'b'"},
      {"INSERT without INTO", "INSERT Linii ([Cod Produs], Pret) VALUES (?, ?)",
       "INSERT INTO linii (\"cod produs\", pret) VALUES ($1, $2)"},
      {"UPDATE through a join of its own table",
       "UPDATE L SET L.Pret = ?, Cant += 1 FROM Linii L INNER JOIN Cap C ON C.Doc = L.Doc WHERE C.Tip = ?",
       "UPDATE linii AS l SET pret = $1, cant = cant + (1) FROM cap AS c WHERE (c.doc = l.doc) AND (c.tip = $2)"},
      {"DELETE through a join", "DELETE L FROM Linii L JOIN Cap C ON C.Doc = L.Doc WHERE C.Tip = 1",
       "DELETE FROM linii AS l USING cap AS c WHERE (c.doc = l.doc) AND (c.tip = 1)"},
      {"DELETE without FROM", "DELETE Linii WHERE Doc = ?", "DELETE FROM linii WHERE (doc = $1)"},
      {"CREATE TABLE in the original's types",
       "CREATE TABLE [Linii X] ([Id] int IDENTITY(1,1) NOT NULL, [Cod] nvarchar(20) COLLATE Latin1_General_CI_AS NOT NULL, "
       "Pret money NULL DEFAULT (0), Data datetime DEFAULT getdate(), Activ bit, Nota ntext, "
       "CONSTRAINT PK_X PRIMARY KEY CLUSTERED ([Id] ASC)) ON [PRIMARY]",
       "CREATE TABLE \"linii x\" (id integer GENERATED BY DEFAULT AS IDENTITY NOT NULL, cod compat.varchar_20 NOT NULL, "
       "pret compat.money NULL DEFAULT (0), data timestamp DEFAULT compat.getdate(), activ smallint, nota compat.ntext, "
       "CONSTRAINT pk_x PRIMARY KEY (id))"},
      {"index names belong to their table",
       "CREATE UNIQUE NONCLUSTERED INDEX IX_Data ON dbo.Linii (Data DESC, Cod); CREATE INDEX IX_Linii_Cod ON Linii (Cod)",
       "CREATE UNIQUE INDEX linii_ix_data ON demo_2026.linii (data DESC, cod); CREATE INDEX ix_linii_cod ON linii (cod)"},
      {"ALTER TABLE ADD, and a default for an existing column",
       "ALTER TABLE Linii ADD Nou int NULL, Alt nvarchar(5) NOT NULL DEFAULT ''; "
       "ALTER TABLE Linii ADD CONSTRAINT DF_Linii_Nou DEFAULT (0) FOR Nou",
       "ALTER TABLE linii ADD nou integer NULL, ADD alt compat.varchar_5 NOT NULL DEFAULT ''; "
       "ALTER TABLE linii ALTER COLUMN nou SET DEFAULT (0)"},
      {"common table expression", "WITH S (Cod) AS (SELECT Cod FROM T) SELECT Cod AS X FROM S",
       "WITH s (cod) AS (SELECT cod FROM t) SELECT cod AS \"X\" FROM s"},
  };
  for (const Case& c : cases) EXPECT_EQ(tr(c.tsql).sql.toStdString(), c.pg) << c.what;
}

TEST(Translate, DeepNestingIsRefusedNotFatal) {
  struct Deep {
    const char* what;
    QString tsql;
  };
  const Deep cases[] = {
      {"parentheses", "SELECT " + QString("(").repeated(26500) + "1" + QString(")").repeated(26500)},
      {"subqueries", "SELECT " + QString("(SELECT ").repeated(5600) + "1" + QString(")").repeated(5600)},
      {"subqueries in WHERE", "SELECT a FROM t WHERE a IN " + QString("(SELECT a FROM t WHERE a IN ").repeated(3000) + "(1)" +
                                  QString(")").repeated(3000)},
  };
  for (const Deep& d : cases) {
    try {
      tr(d.tsql);
      ADD_FAILURE() << "no error for " << d.what;
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.Number, ado::err::TranslateError) << d.what;
      EXPECT_TRUE(e.Description.startsWith("Instructiunea are prea multe paranteze una in alta (cel mult 200)"))
          << e.Description.left(200).toStdString();
    }
  }
  // what real statements nest stays well inside
  const QString nested = "SELECT " + QString("(SELECT ").repeated(150) + "1" + QString(")").repeated(150);
  EXPECT_EQ(tr(nested).sql, nested);
}

TEST(Translate, LikeTakesTheOriginalsPatterns) {
  const Case cases[] = {
      {"LIKE and NOT LIKE over text", "SELECT a FROM t WHERE b LIKE 'x%' AND c NOT LIKE ? + '%' OR d = 1",
       "SELECT a FROM t WHERE b OPERATOR(compat.~~) ('x%')::text AND c OPERATOR(compat.!~~) ($1 + '%')::text OR d = 1"},
      {"ESCAPE", "SELECT a FROM t WHERE b LIKE '5!%%' ESCAPE '!'",
       "SELECT a FROM t WHERE b OPERATOR(compat.~~) compat.like_escape('5!%%', '!')"},
      {"in a CASE", "SELECT CASE WHEN b LIKE '[DM]%' THEN 1 ELSE 0 END FROM t",
       "SELECT CASE WHEN b OPERATOR(compat.~~) ('[DM]%')::text THEN 1 ELSE 0 END FROM t"},
  };
  for (const Case& c : cases) EXPECT_EQ(tr(c.tsql).sql.toStdString(), c.pg) << c.what;
}

TEST(Translate, DropOfAMissingTableIsCheckedFirst) {
  EXPECT_EQ(tr("DROP TABLE #Rep").prelude, QStringList{"SELECT compat.check_drop('pg_temp.rep', '#Rep')"});
  EXPECT_TRUE(tr("IF OBJECT_ID('tempdb..#Rep') IS NOT NULL DROP TABLE #Rep").prelude.isEmpty());
  // a script that makes the table before it drops it has nothing to check first
  EXPECT_TRUE(tr("CREATE TABLE #Rep (a int); DROP TABLE #Rep").prelude.isEmpty());
}

TEST(Translate, CountsMarkersAndReportsSpellings) {
  const ado::Translation t = tr("SELECT [Cod Produs], DenumireS AS Den FROM Linii WHERE a = ? AND b = ?");
  EXPECT_EQ(t.parameterCount, 2);
  EXPECT_EQ(t.statementCount, 1);
  EXPECT_EQ(t.spellings.value("cod produs"), "Cod Produs");
  EXPECT_EQ(t.spellings.value("denumires"), "DenumireS");
  EXPECT_EQ(t.spellings.value("den"), "Den");
  EXPECT_EQ(t.spellings.value("linii"), "Linii");
}

TEST(Translate, LockHintsKeepTheirLocks) {
  // TABLOCKX locks the table for the rest of the transaction; outside one nothing is held after the statement.
  EXPECT_EQ(tr("SELECT * FROM zConta_IDef WITH (TABLOCKX)", true).prelude,
            QStringList{"LOCK TABLE zconta_idef IN EXCLUSIVE MODE"});
  EXPECT_TRUE(tr("SELECT * FROM zConta_IDef WITH (TABLOCKX)", false).prelude.isEmpty());
  // XLOCK on rows the server can lock: FOR UPDATE of that table only.
  EXPECT_EQ(tr("SELECT L.a FROM Linii L WITH (ROWLOCK, XLOCK) JOIN Cap C ON C.a = L.a").sql.toStdString(),
            "SELECT l.a FROM linii AS l JOIN cap AS c ON c.a = l.a FOR UPDATE OF l");
  // ...and on an aggregate, which FOR UPDATE refuses: the table, against every other writer.
  const ado::Translation max = tr(
      "SELECT ISNULL(MAX([zConta_IDef].[IdInregistrare]),0) +1 AS MaxOfDocument From [zConta_IDef] WITH (ROWLOCK,XLOCK) ",
      true);
  EXPECT_EQ(max.sql.toStdString(), "SELECT coalesce(max(zconta_idef.idinregistrare),0) +1 AS \"MaxOfDocument\" From zconta_idef");
  EXPECT_EQ(max.prelude, QStringList{"LOCK TABLE zconta_idef IN SHARE ROW EXCLUSIVE MODE"});
}

TEST(Translate, TextTypesOfTablesEnsureTheirDomain) {
  const ado::Translation t = tr("CREATE TABLE #C (Doc nvarchar(50), Nume varchar(50), Cod nchar(3), Id int)");
  EXPECT_EQ(t.sql.toStdString(), "CREATE TEMP TABLE c (doc compat.varchar_50, nume compat.varchar_50, cod compat.varchar_3, id integer)");
  EXPECT_EQ(t.prelude, (QStringList{"SELECT compat.ensure_varchar(50)", "SELECT compat.ensure_varchar(3)"}));
}

TEST(Translate, StatementsOfAScript) {
  // Scripts need no ';' between statements, as on the original; ON DELETE of a key is no statement.
  const ado::Translation t = tr(
      "CREATE TABLE A (Id int PRIMARY KEY)\n"
      "CREATE TABLE B (Id int REFERENCES A (Id) ON DELETE CASCADE ON UPDATE NO ACTION)\n"
      "ALTER TABLE B DROP COLUMN X\n"
      "ALTER TABLE B ALTER COLUMN Id bigint NOT NULL\n"
      "INSERT INTO A VALUES (1)");
  EXPECT_EQ(t.statementCount, 5);
  EXPECT_EQ(t.sql.toStdString(),
            "CREATE TABLE a (id integer PRIMARY KEY); CREATE TABLE b (id integer REFERENCES a (id) ON DELETE CASCADE "
            "ON UPDATE NO ACTION); ALTER TABLE b DROP COLUMN x; ALTER TABLE b ALTER COLUMN id TYPE bigint, "
            "ALTER COLUMN id SET NOT NULL; INSERT INTO a VALUES (1)");
}

TEST(Translate, PositionsMapBackToTheStatement) {
  const QString tsql = "SELECT [Cod Produs] FROM dbo.Linii WHERE Nimic = 1";
  const ado::Translation t = tr(tsql);
  ASSERT_EQ(t.sql.toStdString(), "SELECT \"cod produs\" FROM demo_2026.linii WHERE nimic = 1");
  EXPECT_EQ(t.sourcePosition(t.sql.indexOf("nimic") + 1), tsql.indexOf("Nimic") + 1);
  EXPECT_EQ(t.sourcePosition(t.sql.indexOf("demo_2026") + 1), tsql.indexOf("dbo") + 1);
  EXPECT_EQ(t.sourcePosition(0), 0);
}

TEST(Translate, RefusesWhatHasNoTranslation) {
  struct Bad {
    const char* tsql;
    const char* message;
    int position;  // 1-based, 0 = not checked
  };
  const Bad cases[] = {
      {"SELECT Depozit FROM Nimic_2020.dbo.Depozite", "Baza de date \"Nimic_2020\" nu exista", 21},
      {"SELECT a FROM Nimic_2020..T", "prefixul \"Nimic_2020..\"", 15},
      {"SELECT a FROM t WHERE b = 'abc", "Text neterminat", 27},
      {"SELECT a FROM [t", "Nume neterminat", 15},
      {"SELECT (a FROM t", "Paranteza '(' neinchisa", 8},
      {"SELECT a FROM t; SELECT b FROM u WHERE c = ?", "mai multe instructiuni", 0},
      {"SELECT @x", "Variabilele (@x) nu sunt suportate", 8},
      {"EXEC Vezi 1", "Instructiune nesuportata: EXEC", 1},
      {"SELECT DATEPART(fortnight, d) FROM t", "Parte de data necunoscuta", 17},
      {"UPDATE L SET a = 1 FROM Linii L LEFT JOIN Cap C ON C.a = L.a", "nu este suportat", 0},
      {"SELECT a FROM t FOR XML AUTO", "FOR ... nu este suportat", 17},
      {"CREATE TABLE T (a sql_variant)", "Tip de date necunoscut", 19},
      {"DROP INDEX tlbUPDATE ..", "DROP INDEX fara numele indexului", 12},
  };
  for (const Bad& c : cases) {
    try {
      tr(c.tsql);
      ADD_FAILURE() << "no error for " << c.tsql;
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.Number, ado::err::TranslateError) << c.tsql;
      EXPECT_TRUE(e.Description.contains(c.message)) << e.Description.toStdString();
      EXPECT_TRUE(e.Description.endsWith(QString(" in instructiunea: ") + c.tsql)) << e.Description.toStdString();
      if (c.position) {
        EXPECT_TRUE(e.Description.contains(QString("la pozitia %1 ").arg(c.position))) << e.Description.toStdString();
      }
    }
  }
}

}  // namespace
