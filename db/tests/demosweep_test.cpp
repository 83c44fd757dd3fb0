// The demo company at another seed and scale than the one the other tests read (CATASTIF_DEMO_SWEEP="scale seed",
// set by CMakeLists.txt for each pair of its table): generated whole, each month's notes written and the
// generator's own checks passed (the stock accounts equal the stock balance), the year's books balanced, and the year
// ending as a company that lives ends it: with a profit (121 on the credit side after the closing) and a profit tax.
#include "db/tool/dbtool.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

TEST(DemoSweep, TheDemoOfThePairGeneratesAndItsBooksBalance) {
  const QStringList pair = qEnvironmentVariable("CATASTIF_DEMO_SWEEP", QStringLiteral("2 11")).split(u' ', Qt::SkipEmptyParts);
  ASSERT_EQ(pair.size(), 2) << "CATASTIF_DEMO_SWEEP=\"scala samanta\"";
  const double scale = pair[0].toDouble();
  const qint64 seed = pair[1].toLongLong();
  const int year = testing_db::testYear();
  QElapsedTimer took;
  took.start();
  dbtool::Tool tool(testing_db::connectionString());
  ASSERT_TRUE(tool.demo(scale, seed, true, year)) << "scale " << scale << " seed " << seed;
  RecordProperty("seconds", static_cast<int>(took.elapsed() / 1000));

  ado::Connection* c = testing_db::connection(dbtool::companySchema(QStringLiteral("Demo"), year));
  // every note of the year balanced, and the ledger with them
  EXPECT_EQ(c->Execute("SELECT COUNT(*) FROM (SELECT l.Document FROM zContaLinii_I l GROUP BY l.Document "
                       "HAVING ROUND(SUM(l.Debit) - SUM(l.Credit), 2) <> 0) x")
                ->fields()[0]
                .toInt(),
            0);
  // every medical certificate takes the base the medical-leave window takes (BazaCalculCM: the six months before;
  // none before it, the contract salary over the month's working days)
  EXPECT_EQ(c->Execute("SELECT COUNT(*) FROM (SELECT m.SumaZi, p.Salariu, a.TLL, "
                       "(SELECT b.gasite FROM BazaCalculCM(m.Cod, s.GrupaMunca, s.T) b) AS gasite, "
                       "(SELECT b.pezi FROM BazaCalculCM(m.Cod, s.GrupaMunca, s.T) b) AS pezi "
                       "FROM sal_CMsal m JOIN sal_pers p ON p.Cod = m.Cod JOIN sal_sal s ON s.Cod = m.Cod AND s.T = MONTH(m.Data) "
                       "JOIN sal_para a ON a.T = s.T AND a.Grupa = s.GrupaMunca) x "
                       "WHERE x.SumaZi <> CASE WHEN x.gasite > 0 THEN x.pezi ELSE round(x.Salariu / x.TLL, 2) END")
                ->fields()[0]
                .toInt(),
            0);
  EXPECT_GT(c->Execute("SELECT COUNT(*) FROM zConta_CapInregistrari WHERE Procedura = 'Vanzari'")->fields()[0].toInt(), 0);
  // the staff grows with the scale slower than the margin: the result after tax (121 after the closing) and the
  // tax charged in the year (691 on the debit side, the closing taking it to 121 on the credit)
  ado::RecordsetPtr result = c->Execute("SELECT COALESCE(SUM(CASE WHEN l.Cont LIKE '121%' THEN l.Credit - l.Debit END), 0), "
                                        "COALESCE(SUM(CASE WHEN l.Cont LIKE '691%' THEN l.Debit END), 0) "
                                        "FROM zContaLinii_I l");
  EXPECT_GT(result->fields()[0].Value().toDouble(), 0) << "121: the year ends with a loss at scale " << scale << " seed " << seed;
  EXPECT_GT(result->fields()[1].Value().toDouble(), 0) << "691: no profit tax at scale " << scale << " seed " << seed;
  // Above scale 1 every month holds the operations with partners abroad and the car, each in its own month, so that
  // the reconciliation proves their rows month by month: a service to an Austrian client (rd. 3 / 3.1, Fiscal Code
  // art. 278 (2)), one to the Swiss client (rd. 3), goods without VAT on an ordinary invoice to an Austrian client
  // (rd. 1, art. 294 (2) a)) and to one outside the Union (rd. 14, art. 294 (1) a)), both in the export register, a
  // service bought from a supplier of another member state (rd. 7 /
  // 7.1, 22 / 22.1, art. 307 (2)), the car's repairs with their half not deductible and its upkeep typed as one note
  // (rd. 24, 33, art. 298 (1)). A document drawn for the 1st of a month falling on a Sunday had gone to the Saturday
  // before, in the month before (2 / 4409: February without rd. 3.1, November without rd. 7.1).
  if (scale > 1) {
    const struct {
      const char* family;
      const char* months;  // the months holding one, from the month's documents
    } families[] = {
        {"serviciu catre un client UE (rd. 3.1)",
         "SELECT DISTINCT MONTH([Data Documentului]) FROM Cap_IESIRI WHERE EC = 9 AND LivrareInStrainatate(Document) = 'L' "
         "AND ClasaLivrare(Client) = 'intracomunitara'"},
        {"serviciu catre un client din afara UE (rd. 3)",
         "SELECT DISTINCT MONTH([Data Documentului]) FROM Cap_IESIRI WHERE EC = 9 AND LivrareInStrainatate(Document) = 'L' "
         "AND ClasaLivrare(Client) = 'export'"},
        {"bunuri livrate fara TVA unui client UE (rd. 1, registrul de export)",
         "SELECT DISTINCT MONTH([Data Documentului]) FROM Cap_IESIRI WHERE EC = 9 AND LivrareInStrainatate(Document) = 'U'"},
        {"bunuri exportate pe factura obisnuita (rd. 14, registrul de export)",
         "SELECT DISTINCT MONTH([Data Documentului]) FROM Cap_IESIRI WHERE EC = 9 AND LivrareInStrainatate(Document) = 'E'"},
        {"serviciu cumparat din UE (rd. 7.1, 22.1)",
         "SELECT DISTINCT MONTH([Data Documentului]) FROM CapDocIntE WHERE EC = 87 AND Document LIKE 'AIS %'"},
        // (an 84 in the first quarter, when the company is on VAT on collection)
        {"reparatiile autoturismului (rd. 24)",
         "SELECT DISTINCT MONTH([Data Documentului]) FROM CapDocInt WHERE EC IN (59, 84) AND Document LIKE 'FA 81%'"},
        {"nota TVA50 a reparatiilor (rd. 33)",
         "SELECT DISTINCT MONTH(DataDocument) FROM zConta_CapInregistrari WHERE NumarDocument LIKE 'TVA50 FA 81%'"},
        {"decontul cheltuielilor autoturismului AUTO (rd. 24, 33)",
         "SELECT DISTINCT MONTH(DataDocument) FROM zConta_CapInregistrari WHERE NumarDocument LIKE 'AUTO %'"},
    };
    for (const auto& f : families) {
      QStringList missing;
      for (int m = 1; m <= 12; ++m) missing << QString::number(m);
      for (ado::RecordsetPtr rs = c->Execute(f.months); !rs->EOF_(); rs->MoveNext())
        missing.removeAll(QString::number(rs->fields()[0].Value().toInt()));
      EXPECT_EQ(missing.join(u',').toStdString(), "") << f.family << ": lunile fara ea, scale " << scale << " seed " << seed;
    }
  }
  // From scale 1 the purchases without VAT (rd. 29): goods from a small supplier under the special exemption scheme
  // (art. 310) in the first month of the second to fourth quarters, a service exempt at home (art. 292 (2) a)) in
  // their second, each a document the return declares as the purchase journal lists it
  if (scale >= 1) {
    QStringList months;
    for (ado::RecordsetPtr rs = c->Execute(QStringLiteral(
             "SELECT DISTINCT MONTH(d.[Data Documentului]) FROM CapDocInt d JOIN AchizitiiScutiteDocumente('%1-01-01', '%2-01-01') s "
             "ON s.document = d.Document WHERE d.Document LIKE 'FX 82%' ORDER BY 1").arg(year).arg(year + 1));
         !rs->EOF_(); rs->MoveNext())
      months << QString::number(rs->fields()[0].Value().toInt());
    EXPECT_EQ(months.join(u',').toStdString(), "4,5,7,8,10,11") << "achizitii fara TVA (rd. 29), scale " << scale << " seed " << seed;
  }
}
