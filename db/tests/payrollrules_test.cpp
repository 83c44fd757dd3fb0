// The payroll's dated rules, a medical certificate's span and episode and a contract's exception from the minimum
// base, held by the server for every writer of the program's
// role: plain SQL as that role on the demo company. The dated rules are the demo's own (the untaxed sum from
// 01/01/2026, 01/07/2026 and 01/01/2027; the illness rule from 1900, 01/08/2025 and 01/02/2026) with two rules of
// 2099 of the untaxed sum, not yet in force, put in by the fixture.
#include "db/tests/rulecases.h"
#include "platform/testing/testdb.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

class PayrollRules : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
    admin.must("DELETE FROM sal_minimneimpozabil WHERE dela >= '2099-01-01'");
    admin.must("INSERT INTO sal_minimneimpozabil (dela, suma, plafon) VALUES ('2099-01-01', 100, 9000), ('2099-07-01', 50, 9500)");
  }
};

// A rule in force is neither changed nor deleted (the months paid under it keep it); a new rule, or one not yet in
// force moved to another day, starts after every other; the maintenance (the set-up and upgrades) writes as it needs.
TEST_F(PayrollRules, ARuleInForceStaysAndANewOneComesAfterTheLast) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const std::string inForce = " este in vigoare si nu se mai modifica";
  const std::string after = "Regula noua trebuie sa inceapa dupa ultima regula tinuta, cea de la ";
  testing_db::expectRuleCases(app, {
      {"the illness rule of 01/02/2026 changed", "UPDATE sal_cmreguli SET procent7 = 60 WHERE dela = '2026-02-01';",
       "Regula de la 01/02/2026" + inForce},
      {"the untaxed sum of 01/07/2026 deleted", "DELETE FROM sal_minimneimpozabil WHERE dela = '2026-07-01';",
       "Regula de la 01/07/2026 este in vigoare si nu se sterge"},
      {"the untaxed sum of 01/07/2026 moved after the last", "UPDATE sal_minimneimpozabil SET dela = '2100-01-01' WHERE dela = '2026-07-01';",
       "Regula de la 01/07/2026" + inForce},
      {"an illness rule dated between two held", "INSERT INTO sal_cmreguli (dela, zileneplatite, zilefirma, procent7, procent14, "
                                                 "procent15) VALUES ('2025-09-01', 0, 5, 50, 60, 70);",
       after + "01/02/2026"},
      {"an untaxed sum dated before the last", "INSERT INTO sal_minimneimpozabil (dela, suma, plafon) VALUES ('2099-03-01', 80, 9200);",
       after + "01/07/2099"},
      {"an untaxed sum after the last", "INSERT INTO sal_minimneimpozabil (dela, suma, plafon) VALUES ('2099-07-02', 80, 9200);", ""},
      {"the rule of 2099 not yet in force corrected", "UPDATE sal_minimneimpozabil SET suma = 60 WHERE dela = '2099-07-01';", ""},
      {"the rule of 2099 not yet in force deleted", "DELETE FROM sal_minimneimpozabil WHERE dela = '2099-07-01';", ""},
      {"the last rule moved before the one before it", "UPDATE sal_minimneimpozabil SET dela = '2098-12-01' WHERE dela = '2099-07-01';",
       after + "01/01/2099"},
      {"the last rule moved later", "UPDATE sal_minimneimpozabil SET dela = '2099-10-01' WHERE dela = '2099-07-01';", ""},
  });
  testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
  EXPECT_EQ(admin.tryRolledBack("UPDATE sal_cmreguli SET zilefirma = 5 WHERE dela = '2026-02-01'; "
                                "DELETE FROM sal_minimneimpozabil WHERE dela = '2026-07-01';"),
            "")
      << "the maintenance writes what it needs";
}

// A rule added by one user while another writes a rule before it: the second waits for the first and is refused
// with the first's date.
TEST_F(PayrollRules, TwoUsersAddingRulesAtOnceKeepThemInOrder) {
  struct Race {
    const char* what;
    QString first, second;
  };
  for (const Race& r :
       {Race{"a rule added, the last one moved after it",
             "INSERT INTO sal_minimneimpozabil (dela, suma, plafon) VALUES ('2099-09-01', 40, 9900);",
             "UPDATE sal_minimneimpozabil SET dela = '2099-08-01' WHERE dela = '2099-07-01';"},
        Race{"two rules added, the second dated before the first",
             "INSERT INTO sal_minimneimpozabil (dela, suma, plafon) VALUES ('2099-09-01', 40, 9900);",
             "INSERT INTO sal_minimneimpozabil (dela, suma, plafon) VALUES ('2099-08-01', 45, 9800);"}}) {
    SCOPED_TRACE(r.what);
    testing_db::PqSession a(testing_db::applicationConnectionString(), testing_db::demoSchema()),
        b(testing_db::applicationConnectionString(), testing_db::demoSchema());
    a.must("BEGIN; " + r.first);
    EXPECT_TRUE(b.startAndWait("BEGIN; " + r.second + "COMMIT")) << "the second waits for the first";
    a.must("COMMIT");
    const std::string said = b.finish();
    b.run("ROLLBACK");
    EXPECT_NE(said.find("Regula noua trebuie sa inceapa dupa ultima regula tinuta, cea de la 01/09/2099"), std::string::npos) << said;
    testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
    EXPECT_EQ(admin.value("SELECT string_agg(to_char(dela, 'DD/MM'), ' ' ORDER BY dela) FROM sal_minimneimpozabil "
                          "WHERE dela >= '2099-01-01'"),
              "01/01 01/07 01/09");
    admin.must("DELETE FROM sal_minimneimpozabil WHERE dela = '2099-09-01'");
  }
}

// A certificate's last day is not before its first, and its working days are no more than its days of incapacity
// (the first to the last day counted): 7 to 11 December are 5 days. One of before the last day was kept has none.
TEST_F(PayrollRules, ACertificatesWorkingDaysFitItsSpan) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const QString y = testing_db::demoYear();
  const auto cm = [&](const QString& first, const QString& last, const QString& days) {
    return QStringLiteral("INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, platitefirma) VALUES "
                          "((SELECT min(cod) FROM sal_pers), 'CM T1', '%1-12-%2', %3, 5, %4, %4);")
        .arg(y, first, last.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1-12-%2'").arg(y, last), days);
  };
  const std::string on = "/12/" + y.toStdString();
  testing_db::expectRuleCases(app, {
      {"5 working days from the 7th to the 11th", cm("07", "11", "5"), ""},
      {"one day, the first the last", cm("07", "07", "1"), ""},
      {"6 working days in 5 days", cm("07", "11", "6"),
       "Certificatul CM T1 de la 07" + on + " pana la 11" + on + " are 5 zile: mai putine decat zilele lucratoare (6)."},
      {"the last day before the first", cm("10", "09", "1"),
       "Certificatul CM T1 de la 10" + on + " se termina la 09" + on + ", inainte de prima lui zi."},
      {"a certificate without its last day", cm("07", "", "9"), ""},
      {"a demo certificate's last day put before its first",
       "UPDATE sal_cmsal SET datasfarsit = data - interval '1 day' WHERE idsal = (SELECT min(idsal) FROM sal_cmsal);",
       "inainte de prima lui zi"},
  });
}

// A certificate's episode of illness, for every writer: a continuation names a certificate of the same employee ending
// the day before it, one continuation to a certificate; a certificate continued is not deleted, moved to another
// employee nor ended another day while its continuation stands; a certificate's days split whole. Two certificates
// of the demo's first employee, 1-4 December (CM E1) and, continuing it, 5-9 December (CM E2).
TEST_F(PayrollRules, ACertificatesEpisodeHoldsForEveryWriter) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
  const QString y = testing_db::demoYear();
  const std::string first = admin.value("SELECT min(cod) FROM sal_pers"), other = admin.value("SELECT max(cod) FROM sal_pers");
  // Certificate `doc` of employee `cod` from `day` to `last` of December, `days` working days all the employer's,
  // continuing `continues` (a document of the same fixture, or nothing).
  const auto cm = [&](const char* doc, const std::string& cod, int day, int last, int days, const char* continues = nullptr) {
    return QStringLiteral("INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, platitefirma, continua) VALUES "
                          "('%1', '%2', '%3-12-%4', '%3-12-%5', 5, %6, %6, %7);")
        .arg(QString::fromStdString(cod), doc, y)
        .arg(day, 2, 10, QChar('0'))
        .arg(last, 2, 10, QChar('0'))
        .arg(days)
        .arg(continues ? QStringLiteral("(SELECT max(idsal) FROM sal_cmsal WHERE document = '%1')").arg(continues)
                       : QStringLiteral("NULL"));
  };
  const QString e1 = cm("CM E1", first, 1, 4, 3), e2 = cm("CM E2", first, 5, 9, 5, "CM E1");
  const std::string dec = "/12/" + y.toStdString();
  testing_db::expectRuleCases(app, {
      {"continued the day after", e1 + e2, ""},
      {"the continuation deleted, then the certificate",
       e1 + e2 + "DELETE FROM sal_cmsal WHERE document = 'CM E2'; DELETE FROM sal_cmsal WHERE document = 'CM E1';", ""},
      {"the certificate continued deleted", e1 + e2 + "DELETE FROM sal_cmsal WHERE document = 'CM E1';",
       "Certificatul CM E1 este continuat de certificatul CM E2 de la 05" + dec + ": se sterge numai dupa ce continuarea este stearsa."},
      {"the certificate continued moved to another employee",
       e1 + e2 + "UPDATE sal_cmsal SET cod = '" + QString::fromStdString(other) + "' WHERE document = 'CM E1';",
       "Certificatul CM E1 este continuat de certificatul CM E2 de la 05" + dec + ": se schimba numai dupa"},
      {"the certificate continued ended a day earlier",
       e1 + e2 + "UPDATE sal_cmsal SET datasfarsit = datasfarsit - interval '1 day', zilecm = 2, platitefirma = 2 "
                 "WHERE document = 'CM E1';",
       "este continuat de certificatul CM E2"},
      {"another employee's certificate continued", e1 + cm("CM E2", other, 5, 9, 5, "CM E1"),
       "al marcii " + other + " continua certificatul CM E1 al marcii " + first + ": o continuare este a aceluiasi salariat."},
      {"a continuation after a gap", e1 + cm("CM E2", first, 8, 9, 2, "CM E1"),
       "Continuarea CM E2 incepe la 08" + dec + ", dar certificatul continuat CM E1 se termina la 04" + dec +
           ": o continuare incepe a doua zi."},
      {"a certificate continued twice", e1 + e2 + cm("CM E3", first, 5, 6, 2, "CM E1"),
       "Certificatul CM E1 este continuat deja de alt certificat: un certificat are o singura continuare."},
      {"a continuation of nothing",
       "INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, platitefirma, continua) VALUES ('" +
           QString::fromStdString(first) + "', 'CM E2', '" + y + "-12-05', '" + y + "-12-09', 5, 5, 5, -7);",
       "Certificatul CM E2 de la 05" + dec + " continua un certificat care nu exista (IdSal -7)."},
      {"a certificate written in REPEATABLE READ", "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ;" + e1,
       "Tranzacția are nivelul de izolare REPEATABLE READ"},
      {"days that do not add up",
       "INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, platitefirma, platitestat) VALUES ('" +
           QString::fromStdString(first) + "', 'CM E1', '" + y + "-12-01', '" + y + "-12-04', 5, 2, 5, 9);",
       "Certificatul CM E1 de la 01" + dec +
           ": zilele neplatite (0), platite de firma (5), de fond (9) si de ingrijire copil (0) nu dau zilele lucratoare (2)."},
      // Saturday 5 and Sunday 6 December, no working day, continued on Monday 7.
      {"a certificate of no working day continued",
       "INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm) VALUES ('" + QString::fromStdString(first) +
           "', 'CM E0', '" + y + "-12-05', '" + y + "-12-06', 5, 0);" + cm("CM E3", first, 7, 9, 3, "CM E0"),
       ""},
  });
}

// A continuation saved while another user deletes the certificate it continues, in both orders: the second waits for
// the first and is refused, so no continuation is left naming nothing.
TEST_F(PayrollRules, AContinuationAndTheDeleteOfWhatItContinuesWaitForEachOther) {
  testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
  const QString y = testing_db::demoYear();
  const QString first = QString::fromStdString(admin.value("SELECT min(cod) FROM sal_pers"));
  const QString e1 = QStringLiteral("INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, platitefirma) "
                                    "VALUES ('%1', 'CM R1', '%2-12-01', '%2-12-04', 5, 3, 3);").arg(first, y);
  const QString e2 = QStringLiteral("INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, platitefirma, continua) "
                                    "VALUES ('%1', 'CM R2', '%2-12-05', '%2-12-09', 5, 5, 5, "
                                    "(SELECT max(idsal) FROM sal_cmsal WHERE document = 'CM R1'));").arg(first, y);
  const QString del = QStringLiteral("DELETE FROM sal_cmsal WHERE document = 'CM R1';");
  struct Race {
    const char* what;
    QString first, second;
    std::string refused;
  };
  for (const Race& r : {Race{"the continuation first", e2, del, "este continuat de certificatul CM R2"},
                        Race{"the delete first", del, e2, "continua un certificat care nu exista"}}) {
    SCOPED_TRACE(r.what);
    admin.must("DELETE FROM sal_cmsal WHERE document = 'CM R2'; DELETE FROM sal_cmsal WHERE document = 'CM R1';" + e1);
    testing_db::PqSession a(testing_db::applicationConnectionString(), testing_db::demoSchema()),
        b(testing_db::applicationConnectionString(), testing_db::demoSchema());
    a.must("BEGIN; " + r.first);
    EXPECT_TRUE(b.startAndWait("BEGIN; " + r.second + "COMMIT")) << "the second waits for the first";
    a.must("COMMIT");
    const std::string said = b.finish();
    b.run("ROLLBACK");
    EXPECT_NE(said.find(r.refused), std::string::npos) << said;
    EXPECT_EQ(admin.value("SELECT count(*) FROM sal_cmsal k WHERE k.continua IS NOT NULL AND NOT EXISTS "
                          "(SELECT 1 FROM sal_cmsal c WHERE c.idsal = k.continua)"),
              "0");
  }
  admin.must("DELETE FROM sal_cmsal WHERE document = 'CM R2'; DELETE FROM sal_cmsal WHERE document = 'CM R1';");
}

// The month's pay follows its certificates whoever writes them: plain SQL as the program's role inserts, changes,
// moves and deletes certificates of December and the pay row holds their days and indemnities, the days left paid
// (a contract of 6,300 lei, December's 21 working days: 300 a day), and the run takes each kind's contributions from
// them (Fiscal Code art. 155 (1) i): CASS on the ordinary illness only; art. 62 c): maternity and child care untaxed;
// art. 220^5: no CAM on what the fund pays). Columns: days of leave, child-care days, the employer's, the fund's and
// the child-care indemnities, those without CASS, those untaxed, the realised salary; the run's gross, CASS, CAM.
TEST_F(PayrollRules, TheMonthsPayFollowsItsCertificatesForEveryWriter) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  testing_db::PqSession admin(testing_db::connectionString(), testing_db::demoSchema());
  const QString y = testing_db::demoYear();
  admin.must("DELETE FROM sal_sal WHERE cod IN ('T98', 'T99'); DELETE FROM sal_pers WHERE cod IN ('T98', 'T99');"
             "INSERT INTO sal_pers (cod, nume, prenume, dataangajarii, grupamunca, tip, timp, salariu) "
             "SELECT c, 'CERTIFICAT', 'ION', '2020-01-01', grupa, 'Permanent', 'Normal', 6300 FROM (VALUES ('T98'), ('T99')) v(c), "
             "(SELECT min(grupa) AS grupa FROM sal_para WHERE t = 12 AND grupa = 'Conditii normale de munca') g;"
             "SELECT sal_modi('T98', 12), sal_modi('T99', 12);");
  // Certificate `doc` of T99, kind `tip`, from `day` to `last` of December: working days, unpaid, the employer's,
  // the fund's, child-care days and the three amounts.
  const auto cm = [&](const char* doc, int tip, int day, int last, const char* days) {
    return QStringLiteral("INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, neplatite, platitefirma, "
                          "platitestat, zilecic, sumaf, sumas, sumacic) VALUES ('T99', '%1', '%2-12-%3', '%2-12-%4', %5, %6);")
        .arg(doc, y)
        .arg(day, 2, 10, QChar('0'))
        .arg(last, 2, 10, QChar('0'))
        .arg(tip)
        .arg(days);
  };
  // Wednesday 2 to Friday 4 December: 3 working days, the first unpaid, two of the employer's.
  const QString ill = cm("CM T1", 5, 2, 4, "3, 1, 2, 0, 0, 390, 0, 0"), heart = cm("CM T1", 6, 2, 4, "3, 1, 2, 0, 0, 390, 0, 0");
  const char* const whole = "0 0 0.00 0.00 0.00 0.00 0.00 6300.00 | 6300.00 630 142";
  struct Case {
    const char* what;
    QString statements;
    const char* t99;  // the pay row's columns | the run's gross, CASS, CAM
  } cases[] = {
      {"an ordinary illness", ill, "3 0 390.00 0.00 0.00 0.00 0.00 5400.00 | 5790.00 579 130"},
      {"the cardiovascular kind owes no CASS", heart, "3 0 390.00 0.00 0.00 390.00 0.00 5400.00 | 5790.00 540 130"},
      // Monday 7 to Monday 14 December, 6 working days: 1 unpaid, 5 of the employer's; then 15 to 18 the fund's.
      {"two certificates, the second continuing the first",
       cm("CM T1", 5, 7, 14, "6, 1, 5, 0, 0, 975, 0, 0") +
           QStringLiteral("INSERT INTO sal_cmsal (cod, document, data, datasfarsit, tip, zilecm, platitestat, sumas, continua) "
                          "SELECT 'T99', 'CM T2', '%1-12-15', '%1-12-18', 5, 4, 4, 780, idsal FROM sal_cmsal WHERE document = 'CM T1';")
               .arg(y),
       "10 0 975.00 780.00 0.00 0.00 0.00 3300.00 | 5055.00 506 96"},
      {"maternity the whole month", cm("CM T1", 2, 1, 31, "21, 0, 0, 21, 0, 0, 4000, 0"),
       "21 0 0.00 4000.00 0.00 4000.00 4000.00 0.00 | 4000.00 0 0"},
      {"child care", cm("CM T1", 3, 7, 11, "5, 0, 0, 0, 5, 0, 0, 800"), "0 5 0.00 0.00 800.00 800.00 800.00 4800.00 | 5600.00 480 108"},
      {"a certificate's amount corrected", ill + "UPDATE sal_cmsal SET sumaf = 300 WHERE cod = 'T99';",
       "3 0 300.00 0.00 0.00 0.00 0.00 5400.00 | 5700.00 570 128"},
      {"a certificate's kind changed", ill + "UPDATE sal_cmsal SET tip = 6 WHERE cod = 'T99';",
       "3 0 390.00 0.00 0.00 390.00 0.00 5400.00 | 5790.00 540 130"},
      {"a certificate deleted", ill + "DELETE FROM sal_cmsal WHERE cod = 'T99';", whole},
      {"a certificate moved to another employee", ill + "UPDATE sal_cmsal SET cod = 'T98' WHERE cod = 'T99';", whole},
  };
  const QString row = QStringLiteral(
      "SELECT concat_ws(' ', s.zilecm, s.zilecic, s.indcmf::numeric(18,2), s.indcms::numeric(18,2), s.indcic::numeric(18,2), "
      "s.indcmfaracass::numeric(18,2), s.indcmneimpozabil::numeric(18,2), s.salariurealizat::numeric(18,2), '|', "
      "r.venitbrut::numeric(18,2), r.cass, r.f1) FROM sal_sal s, "
      "Calculsalarii('Decembrie', 0, 'Marca', NULL, NULL, '%', '%', '%', '%', '%', 0, 999999999, '%', -1, NULL, NULL, -1, "
      "'%', NULL, NULL, '%', -1, '%1', '%1', '%1', '') r WHERE s.cod = '%1' AND s.t = 12");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.must("BEGIN; " + c.statements);
    EXPECT_EQ(app.value(row.arg("T99")), c.t99);
    if (QString::fromLatin1(c.what).contains("another employee"))
      EXPECT_EQ(app.value(row.arg("T98")), "3 0 390.00 0.00 0.00 0.00 0.00 5400.00 | 5790.00 579 130") << "T98 takes it";
    app.must("ROLLBACK");
  }
  admin.must("DELETE FROM sal_sal WHERE cod IN ('T98', 'T99'); DELETE FROM sal_pers WHERE cod IN ('T98', 'T99');");
}

// The exception of a contract from the minimum base of CAS and CASS is one the law lists, with its document.
TEST_F(PayrollRules, AnExceptionFromTheMinimumBaseNamesItsDocument) {
  testing_db::PqSession app(testing_db::applicationConnectionString(), testing_db::demoSchema());
  const QString one = QStringLiteral(" WHERE cod = (SELECT min(cod) FROM sal_pers);");
  testing_db::expectRuleCases(app, {
      {"a pensioner with the pension's decision",
       "UPDATE sal_pers SET exceptiebazaminima = 4, documentexceptie = 'Decizie de pensie 12/2025'" + one, ""},
      {"an exception without its document", "UPDATE sal_pers SET exceptiebazaminima = 3" + one,
       "cere documentul care o dovedeste (DocumentExceptie)."},
      {"an exception the law does not list",
       "UPDATE sal_pers SET exceptiebazaminima = 6, documentexceptie = 'Adeverinta 1/2026'" + one,
       "Exceptia de la baza minima a CAS si CASS 6 a marcii"},
  });
}

}  // namespace
