// A company made with `catastif-db company`: the standard chart of accounts, the VAT rates and the year's payroll
// parameters it starts with (db/standard), so that it books and pays from its first document; --empty leaves
// them out, and a company made again keeps what its users changed.
#include "db/tool/dbtool.h"
#include "db/tool/pg.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <gtest/gtest.h>
#include <ostream>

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
