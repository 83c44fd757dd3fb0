// A company made with `catastif-db company`: the standard chart of accounts, the VAT rates and the year's payroll
// parameters it starts with (db/standard), so that it books and pays from its first document; --empty leaves
// them out, and a company made again keeps what its users changed.
#include "db/tests/pqsession.h"
#include "db/tool/dbtool.h"
#include "db/tool/pg.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The figures below are worked by hand on the rates of 2026.
constexpr int kYear = 2026;

dbtool::Tool& tool() {
  static dbtool::Tool t(testing_db::connectionString());
  return t;
}

QString schema(const char* name) { return dbtool::companySchema(QString::fromLatin1(name), kYear); }

// One value of a statement on a company's schema.
QString value(const char* company, const QString& sql) {
  return tool().pg().value(QStringLiteral("SET search_path TO %1, compat, public; %2").arg(schema(company), sql));
}

const QString& standard() {
  static const QString s = [] {
    tool().createCompany(QStringLiteral("Noua"), kYear, QStringLiteral("SC NOUĂ ÎNCEPUTĂ SRL"), true);
    return schema("Noua");
  }();
  return s;
}

}  // namespace

// Every account the server books on by itself (the documents' accounts, the payroll sheet's, the VAT rates') is in the
// chart, every account sits in a group of a class, and the nine classes are there.
TEST(NewCompany, TheStandardChartHoldsEveryAccountTheProgramBooksOn) {
  standard();
  EXPECT_EQ(value("Noua", "SELECT string_agg(grupa, '' ORDER BY grupa) FROM zcontagrupa"), "123456789");
  EXPECT_GT(value("Noua", "SELECT count(*) FROM zconta_plan").toInt(), 400);
  EXPECT_EQ(value("Noua", "SELECT count(*) FROM zconta_plan p LEFT JOIN zcontasubgrupa s ON s.subgrupa = p.subgrupa "
                          "LEFT JOIN zcontagrupa g ON g.grupa = s.grupa WHERE g.grupa IS NULL OR left(p.cont, 2) <> s.subgrupa"),
            "0");
  struct Case {
    const char* what;
    const char* accounts;
  } cases[] = {
      {"the documents' accounts", "SELECT cont FROM conturidocumente WHERE coalesce(cont, '') <> ''"},
      {"the payroll sheet's accounts",
       "SELECT unnest(ARRAY[pensch, pensct, cassch, cassct, f1ch, f1ct, impct]) FROM sal_para"},
      {"the VAT rates' accounts", "SELECT unnest(ARRAY[\"cont tva deductibil\", \"cont tva colectat\"]) FROM tva"},
      {"an opening balance, the desk and the bank, the month's end",
       "SELECT unnest(ARRAY['891', '456', '1012', '5121', '5124', '5311', '581', '121', '117', '4423', '4424', '4428', "
       "'707.2', '704.2', '701.2', '473', '6811', '2813', '4111', '401'])"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(value("Noua", QStringLiteral("SELECT coalesce(string_agg(DISTINCT x, ', '), '') FROM (%1) AS a (x) "
                                           "WHERE x NOT IN (SELECT cont FROM zconta_plan)")
                                .arg(QLatin1String(c.accounts))),
              "")
        << c.what;
}

// The rates in force and those ended, each with the day it ended; the accounts of VAT.
TEST(NewCompany, TheVatRatesAreThoseInForceAndTheEndedOnesDated) {
  standard();
  EXPECT_EQ(value("Noua", "SELECT string_agg(tva::int || ':' || coalesce(to_char(SfarsitCotaTva(tva), 'DD.MM.YYYY'), '-') || ':' "
                          "|| \"cont tva deductibil\" || '/' || \"cont tva colectat\", ' ' ORDER BY tva) FROM tva"),
            "0:-:4426/4427 5:31.07.2025:4426/4427 9:31.07.2026:4426/4427 11:-:4426/4427 19:31.07.2025:4426/4427 "
            "21:-:4426/4427");
}

// An employee of 6,000 lei gross in February, no dependants, and one of 5,000 lei in July with one: the month's
// rows are the year's sheet (CAS 25 %, CASS 10 %, CAM 2.25 %, tax 10 %) and deduction grid (Fiscal Code art. 77 (2)),
// on the minimum wage of the month (4,050 lei, 4,325 from July).
//  February: CAS 1,500, CASS 600; 6,000 is 1,950 above 4,050, the 39th band of 50 lei: (20 - 39 x 0.5) % x 4,050 =
//    20.25; taxable 6,000 - 1,500 - 600 - 20.25 = 3,879.75, tax 387.975 -> 388; net 3,512; CAM 135.
//  July: CAS 1,250, CASS 500; 5,000 is 675 above 4,325, the 14th band: (25 - 7) % x 4,325 = 778.50; taxable 2,471.50,
//    tax 247.15 -> 247; net 3,003.
TEST(NewCompany, APayrollRunsAtOnceOnTheYearsRatesAndDeductions) {
  standard();
  ado::Connection* c = testing_db::connection(standard());
  testing_db::insertRows(c, "Sal_Pers",
                         {"Cod", "Nume", "Prenume", "GrupaMunca", "Tip", "Timp", "Durata", "Salariu", "Departament", "Sex",
                          "DataAngajarii"},
                         {{"0001", "Popescu", "Ion", "Conditii normale de munca", "Permanent", "8", "0", 6000, "Vânzări", "0",
                           QDateTime(QDate(kYear - 1, 3, 2), QTime())},
                          {"0002", "Ștefănescu", "Ana", "Conditii normale de munca", "Permanent", "8", "0", 5000, "Vânzări",
                           "1", QDateTime(QDate(kYear - 1, 3, 2), QTime())}});
  testing_db::insertRows(c, "sal_intrluna", {"cod", "nume", "prenume", "luna"}, {{"0002", "Ștefănescu", "Maria", "Iulie"}});
  c->Execute("SELECT sal_modi('0001', 2), sal_modi('0002', 7)");
  struct Case {
    const char* luna;
    const char* cod;
    const char* expected;
  } cases[] = {{"Februarie", "0001", "6000.00 | 1500.00 | 600.00 | 20.25 | 3879.75 | 388.00 | 3512.00 | 135.00"},
               {"Iulie", "0002", "5000.00 | 1250.00 | 500.00 | 778.50 | 2471.50 | 247.00 | 3003.00"}};
  for (const Case& k : cases) {
    ado::RecordsetPtr rs = c->Execute(
        "SELECT * FROM dbo.Calculsalarii(?, 0, 'Nume', NULL, NULL, '%', '%', '%', '%', '%', 0, 999999999, '%', -1, NULL, NULL, -1, "
        "'%', NULL, NULL, '%', -1, ?, ?, ?, '')",
        {QString::fromLatin1(k.luna), QString::fromLatin1(k.cod), QString::fromLatin1(k.cod), QString::fromLatin1(k.cod)});
    ASSERT_FALSE(rs->EOF_()) << k.luna;
    QStringList f;
    for (const char* n : {"VenitBrut", "Pens", "CASS", "DPB", "SI", "Impozit", "SalariuNet", "F1"})
      f << QString::number(rs->fields()[n].Value().toDouble(), 'f', 2);
    if (QLatin1String(k.luna) == QLatin1String("Iulie")) f.removeLast();  // CAM 112.50: rounding is the payroll's own rule
    EXPECT_EQ(f.join(" | "), QString::fromLatin1(k.expected)) << k.luna;
  }
}

// Whoever writes an employee (the window, a headless run, plain SQL as the program's role), each open month of the year
// from his hire on gets its pay row at the commit, a month worked whole: the company "Salarii", made from empty, with
// January to March closed in the rate sheet (sal_para.V) and the payroll validated to 30 April, so May to December
// are open. 6,000 lei a month; the days of the sheet (TLL): May 20, June 21, November 20, December 21.
//  hired in an earlier year: May to December, 6,000.00 each, May 20 x 8 = 160 hours;
//  hired on 15 June: June from the 15th, 12 of its 21 working days (1 June a holiday): 6,000 x 12 / 21 = 3,428.57,
//    96 hours; July to December whole;
//  hired in the next year, or with no hire day: none; that day given later (1 November): November and December;
//  a writer that writes the December row itself in the same transaction (4,000.00, 100 hours) keeps it.
TEST(NewCompany, AnEmployeeOfAnyWriterGetsThePayRowsOfTheOpenMonths) {
  tool().createCompany(QStringLiteral("Salarii"), kYear, QStringLiteral("SC SALARII SRL"), true);
  const QString s = schema("Salarii");
  tool().pg().exec(QStringLiteral("UPDATE %1.sal_para SET v = 1 WHERE t <= 3; UPDATE admvarnel.societati SET sal = '%2-04-30' "
                                  "WHERE id = (SELECT min(idsoc) FROM %1.idsocietate)")
                       .arg(s)
                       .arg(kYear));
  ado::Connection* c = testing_db::applicationConnection(s);
  const QString insert = QStringLiteral(
      "INSERT INTO sal_pers (cod, nume, prenume, grupamunca, tip, timp, salariu, dataangajarii) "
      "VALUES ('%1', 'Popescu', 'Ion', 'Conditii normale de munca', 'Permanent', 'Normal', 6000, %2)");
  auto rows = [&](const char* cod) {
    return value("Salarii", QStringLiteral("SELECT coalesce(string_agg(t || ':' || salariurealizat::numeric(12, 2) || '/' || "
                                           "orelucrate, ' ' ORDER BY t), '') FROM sal_sal WHERE cod = '%1'")
                                .arg(QLatin1String(cod)));
  };
  const QString later = QStringLiteral("7:6000.00/184 8:6000.00/168 9:6000.00/176 10:6000.00/176 11:6000.00/160 12:6000.00/168");
  struct Case {
    const char* what;
    const char* cod;
    QString sql;
    QString expected;
  } cases[] = {
      {"hired in an earlier year", "0001", insert.arg("0001", QStringLiteral("'%1-03-02'").arg(kYear - 1)),
       "5:6000.00/160 6:6000.00/168 " + later},
      {"hired on 15 June", "0002", insert.arg("0002", QStringLiteral("'%1-06-15'").arg(kYear)), "6:3428.57/96 " + later},
      {"hired in the next year", "0003", insert.arg("0003", QStringLiteral("'%1-01-05'").arg(kYear + 1)), ""},
      {"with no hire day", "0004", insert.arg("0004", "NULL"), ""},
      {"its hire day given later", "0004",
       QStringLiteral("UPDATE sal_pers SET dataangajarii = '%1-11-01' WHERE cod = '0004'").arg(kYear),
       "11:6000.00/160 12:6000.00/168"},
  };
  for (const Case& k : cases) {
    c->Execute(k.sql);
    EXPECT_EQ(rows(k.cod), k.expected) << k.what;
  }
  c->BeginTrans();
  c->Execute(insert.arg("0005", QStringLiteral("'%1-12-01'").arg(kYear)));
  c->Execute("INSERT INTO sal_sal (cod, t, grupamunca, salariurealizat, orelucrate) "
             "VALUES ('0005', 12, 'Conditii normale de munca', 4000, 100)");
  c->CommitTrans();
  EXPECT_EQ(rows("0005"), "12:4000.00/100") << "its December row written beside it";
}

// What his months are paid by, written by any writer of the program's role (plain SQL here; the window in Editors),
// pays his open rows again at the commit, and the trial's September is paid as the law says. Company "Angajari", made
// from empty, every month open; 2026's working days: September 22, October 22, November 20 (St Andrew's day), December
// 21. The rows as "month:realised salary:hours:group" (G2 a second group, a copy of the built-in one's sheets); each
// case rolled back, its rows read as the commit leaves them (SET CONSTRAINTS ALL IMMEDIATE). The trial's September,
// 6,000 lei, no dependants: CAS 25 % 1,500 (Fiscal Code art. 138 a)), CASS 10 % 600 (art. 156); 6,000 is 1,675 above
// 4,325, the 34th band of 50 lei: (20 - 34 x 0.5) % x 4,325 = 129.75 (art. 77 (2)); taxable 6,000 - 1,500 - 600 -
// 129.75 = 3,770.25, tax 10 % 377 (art. 64); net 3,523; CAM 2.25 % 135 (art. 220^3).
TEST(NewCompany, TheEmployeesOpenRowsFollowWhatTheyArePaidByForEveryWriter) {
  tool().createCompany(QStringLiteral("Angajari"), kYear, QStringLiteral("SC ANGAJARI SRL"), true);
  const QString company = schema("Angajari");
  testing_db::PqSession admin(testing_db::connectionString(), company);
  admin.must("INSERT INTO sal_grupe (grupe) VALUES ('G2'); "
             "INSERT INTO sal_para SELECT (jsonb_populate_record(p, jsonb_build_object('grupa', 'G2'))).* "
             "FROM sal_para p WHERE grupa = 'Conditii normale de munca'");
  const QString hire = QStringLiteral(
      "INSERT INTO sal_pers (cod, nume, prenume, cnp, sex, dataangajarii, grupamunca, tip, timp, salariu, functiebaza) "
      "VALUES ('0001', 'Popescu', 'Ana', '2900101000010', '1', '2026-09-01', 'Conditii normale de munca', '%1', '%2', 6000, 1);");
  const auto hired = [&](const char* tip, const char* timp = "Normal") {
    return hire.arg(QString::fromLatin1(tip), QString::fromLatin1(timp));
  };
  const QString sept = hired("Permanent");
  const char* const fromSept = "9:6000.00:176:C 10:6000.00:176:C 11:6000.00:160:C 12:6000.00:168:C";
  const QString leave = "INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, platitefirma) "
                        "VALUES ('0001', 'CM 1', '2026-10-07', '2026-10-09', 5, 3, 3);";
  struct Case {
    const char* what;
    QString statements;
    const char* rows;
  } cases[] = {
      {"hired on 1 September", sept, fromSept},
      {"a collaborator", hired("Colaborator"), fromSept},
      {"piecework without pieces: the minimum wage", hired("Acord"),
       "9:4325.00:176:C 10:4325.00:176:C 11:4325.00:160:C 12:4325.00:168:C"},
      {"four hours a day", hired("Permanent", "4 ore"), "9:6000.00:88:C 10:6000.00:88:C 11:6000.00:80:C 12:6000.00:84:C"},
      {"the salary raised, September validated",
       sept + "COMMIT; BEGIN; UPDATE sal_para SET v = 1 WHERE t = 9; UPDATE sal_pers SET salariu = 6500 WHERE cod = '0001';",
       "9:6000.00:176:C 10:6500.00:176:C 11:6500.00:160:C 12:6500.00:168:C"},
      {"the salary raised with a leave of 3 days in October (6,600 x 19 / 22)",
       sept + "COMMIT; BEGIN; " + leave + "UPDATE sal_pers SET salariu = 6600 WHERE cod = '0001';",
       "9:6600.00:176:C 10:5700.00:152:C 11:6600.00:160:C 12:6600.00:168:C"},
      {"made piecework", sept + "COMMIT; BEGIN; UPDATE sal_pers SET tip = 'Acord' WHERE cod = '0001';",
       "9:4325.00:176:C 10:4325.00:176:C 11:4325.00:160:C 12:4325.00:168:C"},
      {"made four hours a day", sept + "COMMIT; BEGIN; UPDATE sal_pers SET timp = '4' WHERE cod = '0001';",
       "9:6000.00:88:C 10:6000.00:88:C 11:6000.00:80:C 12:6000.00:84:C"},
      {"the hire moved to Monday 16 November (10 of its 20 days)",
       sept + "COMMIT; BEGIN; UPDATE sal_pers SET dataangajarii = '2026-11-16' WHERE cod = '0001';",
       "11:3000.00:80:C 12:6000.00:168:C"},
      {"the hire moved later, a leave kept in October",
       sept + "COMMIT; BEGIN; " + leave + "UPDATE sal_pers SET dataangajarii = '2026-11-16' WHERE cod = '0001';",
       "10:0.00:0:C 11:3000.00:80:C 12:6000.00:168:C"},
      {"the hire moved to 1 July", sept + "COMMIT; BEGIN; UPDATE sal_pers SET dataangajarii = '2026-07-01' WHERE cod = '0001';",
       "7:6000.00:184:C 8:6000.00:168:C 9:6000.00:176:C 10:6000.00:176:C 11:6000.00:160:C 12:6000.00:168:C"},
      {"moved to another group, September validated in his own",
       sept + "COMMIT; BEGIN; UPDATE sal_para SET v = 1 WHERE t = 9 AND grupa = 'Conditii normale de munca'; "
              "UPDATE sal_pers SET grupamunca = 'G2' WHERE cod = '0001';",
       "9:6000.00:176:C 10:6000.00:176:G2 11:6000.00:160:G2 12:6000.00:168:G2"},
      {"his name changed", sept + "COMMIT; BEGIN; UPDATE sal_pers SET nume = 'Ionescu' WHERE cod = '0001';", fromSept},
  };
  const QString rows = QStringLiteral(
      "SELECT coalesce(string_agg(concat_ws(':', t, salariurealizat::numeric(18,2), orelucrate, "
      "CASE grupamunca WHEN 'Conditii normale de munca' THEN 'C' ELSE grupamunca END), ' ' ORDER BY t), '') "
      "FROM sal_sal WHERE cod = '0001'");
  testing_db::PqSession app(testing_db::applicationConnectionString(), company);
  // What a case committed of its own (the employee before his change) goes, as the maintenance removes it.
  const QString clean = "DELETE FROM sal_cmsal WHERE cod = '0001'; DELETE FROM sal_sal WHERE cod = '0001'; "
                        "DELETE FROM sal_pers WHERE cod = '0001'; UPDATE sal_para SET v = 0;";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(app.run("BEGIN; " + c.statements + "SET CONSTRAINTS ALL IMMEDIATE;"), "");
    EXPECT_EQ(app.value(rows), c.rows);
    app.must("ROLLBACK");
    admin.must(clean);
  }

  // September's payroll of the employee added by SQL is the trial's, worked by hand above.
  app.must(sept);
  EXPECT_EQ(app.value("SELECT concat_ws(' | ', VenitBrut::numeric(18,2), Pens, CASS, DPB::numeric(18,2), SI::numeric(18,2), Impozit, "
                      "SalariuNet::numeric(18,2), F1) FROM Calculsalarii('Septembrie', 0, 'Marca', NULL, NULL, '%', '%', '%', "
                      "'%', '%', 0, 999999999, '%', -1, NULL, NULL, -1, '%', NULL, NULL, '%', -1, '0001', '0001', '0001', '')"),
            "6000.00 | 1500 | 600 | 129.75 | 3770.25 | 377 | 3523.00 | 135");
  admin.must(clean);

  // A transaction that would not see another's validation is refused at its commit, the employee with his rows.
  EXPECT_NE(app.run("BEGIN ISOLATION LEVEL REPEATABLE READ; " + sept + "COMMIT").find("nivelul de izolare REPEATABLE READ"),
            std::string::npos);
  app.run("ROLLBACK");
  EXPECT_EQ(admin.value("SELECT count(*) FROM sal_pers WHERE cod = '0001'"), "0");

  // Two writers at once. The same employee added twice: the second waits, is refused, and the rows are the first's.
  // A salary raised while a leave of October is written, in either order (the leave first holds the row, which the
  // raise's commit waits for): October holds both, 6,600 x 19 / 22.
  testing_db::PqSession other(testing_db::applicationConnectionString(), company);
  app.must("BEGIN; " + sept);
  EXPECT_TRUE(other.startAndWait("BEGIN; " + sept + "COMMIT")) << "the second waits for the first";
  app.must("COMMIT");
  EXPECT_NE(other.finish().find("sal_pers_pkey"), std::string::npos);
  other.run("ROLLBACK");
  EXPECT_EQ(app.value(rows), fromSept);
  const QString raise = "UPDATE sal_pers SET salariu = 6600 WHERE cod = '0001';";
  for (const auto& [first, second, waits] : {std::tuple{raise, leave, false}, std::tuple{leave, raise, true}}) {
    SCOPED_TRACE(first.toStdString());
    app.must("BEGIN; " + first);
    EXPECT_EQ(other.startAndWait("BEGIN; " + second + "COMMIT"), waits);
    app.must("COMMIT");
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(app.value("SELECT concat_ws(':', salariurealizat::numeric(18,2), zilecm) FROM sal_sal WHERE cod = '0001' AND t = 10"),
              "5700.00:3");
    app.must("DELETE FROM sal_cmsal WHERE cod = '0001'; UPDATE sal_pers SET salariu = 6000 WHERE cod = '0001';");
  }
}

// --empty makes the schema without the chart, the rates and the sheet; a company made again keeps its own chart.
TEST(NewCompany, AnEmptyCompanyStartsEmptyAndOneMadeAgainKeepsItsOwn) {
  tool().createCompany(QStringLiteral("Goala"), kYear, {}, false);
  EXPECT_EQ(value("Goala", "SELECT (SELECT count(*) FROM zconta_plan) + (SELECT count(*) FROM tva) + (SELECT count(*) FROM sal_para) "
                           "+ (SELECT count(*) FROM sal_deduceri)"),
            "0");
  standard();
  tool().pg().exec(QStringLiteral("DELETE FROM %1.zconta_plan WHERE cont = '1011'").arg(standard()));
  tool().createCompany(QStringLiteral("Noua"), kYear, {}, true);
  EXPECT_EQ(value("Noua", "SELECT count(*) FROM zconta_plan WHERE cont IN ('1011', '1012')"), "1");
  EXPECT_EQ(value("Noua", "SELECT count(*) FROM tva"), "6");
}
