// Reading a currency's rate of a day from the daily rate table.
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"
#include "shared/ratepicker/rateread.h"
#include "shared/ratepicker/tests/ratefixture.h"

#include <gtest/gtest.h>

using namespace ratepicker;
using Outcome = RateRead::Outcome;

TEST(RateRead, CasesOfTheDailyTable) {
  ado::Connection* conn = ratefixture::company();
  struct Case {
    const char* currency;
    QDate day;
    Outcome outcome;
    double rate;
  };
  const Case cases[] = {
      {"EUR", ratefixture::kDay, Outcome::Rate, 4.9712},
      {"eur", ratefixture::kDay, Outcome::Rate, 4.9712},       // codes compare without case
      {"USD", ratefixture::kDay, Outcome::NoRate, 0},          // the day's row holds NULL for it
      {"EUR", ratefixture::kDay.addDays(1), Outcome::NoRate, 0},  // no row for the day
      {"ROL", ratefixture::kDay, Outcome::UnknownCurrency, 0},
      {"GBP", ratefixture::kDay, Outcome::UnknownCurrency, 0},
      {"Data", ratefixture::kDay, Outcome::UnknownCurrency, 0},
      {"EUR] FROM [Curs Valutar]; --", ratefixture::kDay, Outcome::UnknownCurrency, 0},
  };
  for (const Case& c : cases) {
    const RateRead r = readRate(conn, c.currency, c.day);
    EXPECT_EQ(r.outcome, c.outcome) << c.currency << " " << c.day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(r.rate, c.rate) << c.currency;
  }
}

TEST(RateRead, ADatabaseFailureCarriesItsNumberAndText) {
  ado::Connection* noCompany = testing_db::connection();  // no company schema: no rate table
  const RateRead r = readRate(noCompany, "EUR", ratefixture::kDay);
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_NE(r.number, 0);
  EXPECT_FALSE(r.description.isEmpty());
  const Failure f = failureMessage(r, "EUR", ratefixture::kDay);
  EXPECT_EQ(f.icon, 16);
  EXPECT_EQ(f.title, "EROARE!");
  EXPECT_EQ(f.prompt, QString::number(r.number) + r.description);
}
