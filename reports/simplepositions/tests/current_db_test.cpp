// The current balances on the fixture company: the statistics' month-13 balance less the forecasts of
// any date, in lei or divided by a rate, the zero-balance rule in whole lei, and the partners left out.
#include "platform/ado/ado.h"
#include "reports/positionsatdate/tests/fixture.h"
#include "reports/simplepositions/query.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace positions_fixture;

namespace {

struct Line {
  double sold, previziuni, sfa;
};

QMap<QString, Line> run(const simplepositions::Current& c) {
  const frame::Statement st = simplepositions::currentStatement(c);
  ado::RecordsetPtr rs = connection()->Execute(st.text, st.params);
  QMap<QString, Line> out;
  for (; !rs->EOF_(); rs->MoveNext())
    out[rs->fields()["Cod"].Value().toString()] = {rs->fields()["Sold"].Value().toDouble(),
                                                   rs->fields()["Previziuni"].Value().toDouble(),
                                                   rs->fields()["SFA"].Value().toDouble()};
  return out;
}

}  // namespace

TEST(SimplePositionsBalances, StatisticsLessForecastsInLeiOrAtTheRate) {
  simplepositions::Current lei;
  const QMap<QString, Line> l = run(lei);
  // Every document in lei, the dollar receipt included: 1190 + 595 - 119 + 357 + 238 - 50 - 500 - 595
  // - 238 - 460; the forecasts of March and of June both count.
  ASSERT_TRUE(l.contains(kClient));
  EXPECT_NEAR(l[kClient].sold, 418, 0.005);
  EXPECT_NEAR(l[kClient].previziuni, 500, 0.005);
  EXPECT_NEAR(l[kClient].sfa, -82, 0.005);
  EXPECT_NEAR(l[kExporter].sold, -571, 0.005);
  EXPECT_NEAR(l[kExporter].previziuni, 980, 0.005);
  // No account is left out, the cash-register category neither; 0.40 lei rounds to nothing, 0.50 to 1.
  EXPECT_TRUE(l.contains(kCashClient));
  EXPECT_FALSE(l.contains("CL-040"));
  EXPECT_TRUE(l.contains("CL-050"));
  // Without a statistics row or without its category a partner is not listed.
  EXPECT_FALSE(l.contains("CL-NOU"));
  EXPECT_FALSE(l.contains("CL-FARA"));
  EXPECT_EQ(l.keys(), (QStringList{"CL-050", kCashClient, kExporter, kClient}));

  simplepositions::Current eur = lei;
  eur.currency = "EUR";
  eur.rate = 5;
  eur.zeroBalances = true;
  const QMap<QString, Line> e = run(eur);
  EXPECT_NEAR(e[kClient].sold, 83.6, 0.005);
  EXPECT_NEAR(e[kClient].previziuni, 100, 0.005);
  EXPECT_NEAR(e[kClient].sfa, -16.4, 0.005);
  EXPECT_TRUE(e.contains("CL-040"));

  simplepositions::Current sup;
  sup.supplier = true;
  sup.filter.type = "MF";
  const QMap<QString, Line> s = run(sup);
  EXPECT_EQ(s.keys(), (QStringList{"FZ-CASA", kSupplier}));
  EXPECT_NEAR(s[kSupplier].sold, 653.8, 0.005);
  EXPECT_NEAR(s[kSupplier].sfa, 563.8, 0.005);
}
