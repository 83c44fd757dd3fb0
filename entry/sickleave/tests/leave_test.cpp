// The benefit of a medical-leave certificate: the split of its days and amounts by kind, what a change
// of a field recomputes, and the base months across the year's end.
#include "db/tool/dbtool.h"
#include "entry/sickleave/leave.h"
#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <QDate>
#include <gtest/gtest.h>

using sickleave::Certificate;

namespace {

QString fields(const Certificate& c) {
  return QStringLiteral("FD %1 FA %2 SD %3 SA %4 CD %5 CA %6 U %7")
      .arg(c.FD).arg(c.FA, 0, 'f', 2).arg(c.SD).arg(c.SA, 0, 'f', 2).arg(c.CD).arg(c.CA, 0, 'f', 2).arg(c.U);
}

TEST(LeaveSplit, DaysAndAmountsByKind) {
  struct Case {
    int kind;
    double D, Z, B;
    const char* expected;
    bool warning;
  } cases[] = {
      {5, 8, 100, 2200, "FD 7 FA 525.00 SD 1 SA 75.00 CD 0 CA 0.00 U 2", false},
      {1, 7, 100, 2200, "FD 7 FA 700.00 SD 0 SA 0.00 CD 0 CA 0.00 U 2", false},
      {4, 7, 100, 2200, "FD 7 FA 595.00 SD 0 SA 0.00 CD 0 CA 0.00 U 2", false},
      {5, 7, 100, 2200, "FD 7 FA 525.00 SD 0 SA 0.00 CD 0 CA 0.00 U 2", false},
      {4, 12, 33.33, 700, "FD 7 FA 198.31 SD 5 SA 141.65 CD 0 CA 0.00 U 2", false},
      {2, 10, 100, 2200, "FD 0 FA 0.00 SD 10 SA 850.00 CD 0 CA 0.00 U 2", false},
      {0, 3, 15.87, 333.33, "FD 3 FA 47.61 SD 0 SA 0.00 CD 0 CA 0.00 U 2", false},
      // child care: the base equal to the ceiling pays D x Z x 0.85; above it D x (ceiling / W) x 0.85
      {3, 10, 100, 2200, "FD 0 FA 0.00 SD 0 SA 0.00 CD 10 CA 850.00 U 2", false},
      {3, 10, 100, 2200.01, "FD 0 FA 0.00 SD 0 SA 0.00 CD 10 CA 850.00 U 2", true},
      {3, 10, 150, 3300, "FD 0 FA 0.00 SD 0 SA 0.00 CD 10 CA 850.00 U 2", true},
      {3, 0, 150, 3300, "FD 0 FA 0.00 SD 0 SA 0.00 CD 0 CA 0.00 U 2", true},
      {0, 0, 100, 2200, "FD 0 FA 0.00 SD 0 SA 0.00 CD 0 CA 0.00 U 2", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << k.kind << " D " << k.D << " B " << k.B);
    Certificate c;
    c.D = k.D;
    c.Z = k.Z;
    c.B = k.B;
    c.U = 2;
    c.SD = 99;  // what an earlier kind left is cleared
    c.CA = 99;
    const auto r = sickleave::splitLeaveDays(c, k.kind, /*maxCIC*/ 2200, /*W*/ 22);
    EXPECT_EQ(fields(c), k.expected);
    EXPECT_EQ(r.ceilingWarning, k.warning);
  }
}

TEST(LeaveSplit, ChangingAFieldRecomputesWhatDependsOnIt) {
  Certificate c;
  c.D = 8;
  c.B = 1000;
  c.Z = 10;
  // B changed to 2200 with W = 22: Z becomes 100 and the chosen kind's split runs again.
  c.B = 2200;
  sickleave::recomputeAfterField(c, 1, 5, 9999, 22);
  EXPECT_EQ(c.Z, 100);
  EXPECT_EQ(fields(c), "FD 7 FA 525.00 SD 1 SA 75.00 CD 0 CA 0.00 U 0");
  // Z typed: B = W x Z.
  c.Z = 50.5;
  sickleave::recomputeAfterField(c, 2, 5, 9999, 22);
  EXPECT_EQ(c.B, 1111);
  // A value typed into the split fields or the unpaid days changes nothing else.
  for (int i : {3, 4, 5, 6, 7, 8, 9}) {
    Certificate before = c;
    c.setField(i, 3.333);
    sickleave::recomputeAfterField(c, i, 5, 9999, 22);
    for (int j = 0; j < 10; ++j) {
      if (j != i) {
        EXPECT_EQ(c.field(j), before.field(j)) << "field " << j << " after " << i;
      }
    }
  }
  // No working days: Z is 0, and a Z typed gives B 0. No kind chosen: no split.
  c.B = 500;
  sickleave::recomputeAfterField(c, 1, -1, 9999, 0);
  EXPECT_EQ(c.Z, 0);
  c.Z = 40;
  sickleave::recomputeAfterField(c, 2, -1, 9999, 0);
  EXPECT_EQ(c.B, 0);
}

const int kYear = QDate::currentDate().year();

// The company "Concedii" of this year and the year before: one employee with pay rows in the last
// months of last year and the first of this one, one without any, and a group without rates in March.
ado::Connection* concedii() {
  static ado::Connection* c = nullptr;
  if (c) return c;
  dbtool::Tool tool(testing_db::connectionString());
  tool.createCompany(QStringLiteral("Concedii"), kYear - 1);
  tool.createCompany(QStringLiteral("Concedii"), kYear);
  ado::Connection* prev = testing_db::connection(dbtool::companySchema(QStringLiteral("Concedii"), kYear - 1));
  testing_db::insertRows(prev, "sal_sal", {"Cod", "T", "SALARIUREALIZAT", "SN", "SOS", "SV", "AlteSporuri", "Stimulente", "INDCO"},
                         {{"0007", 9, 9999, 0, 0, 0, 0, 0, 0},
                          {"0007", 10, 3000, 0, 0, 0, 0, 0, 0},
                          {"0007", 11, 2000, 100, 100, 100, 100, 100, 100},
                          {"0007", 12, 2500, 0, 0, 0, 0, 1000, 0}});
  c = testing_db::connection(dbtool::companySchema(QStringLiteral("Concedii"), kYear));
  testing_db::insertRows(c, "sal_para", {"T", "Grupa", "NrLuniCm", "TLL", "MaxCIC", "V"},
                         {{1, "Grupa Ș", 3, 21, 3000, 1}, {2, "Grupa Ș", 6, 20, 3000, 0}, {7, "Grupa Ș", 0, 0, 3000, 0},
                          {8, "Grupa Ș", 3, 21, 3000, 0}});
  testing_db::insertRows(c, "sal_sal", {"Cod", "T", "SALARIUREALIZAT", "INDCO"},
                         {{"0007", 1, 1000, 0}, {"0007", 2, 7777, 0}, {"0007", 7, 2000, 1000}});
  return c;
}

TEST(LeaveBase, MonthsBeforeTheCertificateAcrossTheYearEnd) {
  ado::Connection* c = concedii();
  struct Case {
    int T;
    const char* marca;
    const char* expected;  // S A N months found W B Z, or the message
  } cases[] = {
      // January: October to December of last year (3000 + 2600 + 3500), the month itself not counted
      {1, "0007", "S 9100.00 A 3033.33 N 3 found 3 W 21 B 3033.33 Z 144.44"},
      // February, 6 months: last year's September to December and January, over the 5 months found
      {2, "0007", "S 20099.00 A 4019.80 N 6 found 5 W 20 B 4019.80 Z 200.99"},
      // no months asked and no working days: all 0, no division
      {7, "0007", "S 0.00 A 0.00 N 0 found 0 W 0 B 0.00 Z 0.00"},
      // August: May to July hold only July
      {8, "0007", "S 3000.00 A 3000.00 N 3 found 1 W 21 B 3000.00 Z 142.86"},
      {8, "0999", "Salariatul cu marca 0999 nu are salarii in cele 3 luni dinaintea lunii 8 (sal_sal)."},
      {3, "0007", "Lipsesc parametrii de salarizare ai lunii 3 pentru grupa \"Grupa Ș\" (sal_para)."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "T " << k.T << " " << k.marca);
    const sickleave::LeaveBase b = sickleave::computeLeaveBase(c, k.marca, QStringLiteral("Grupa Ș"), k.T);
    const QString got = !b.error.isEmpty() ? b.error
                                           : QStringLiteral("S %1 A %2 N %3 found %4 W %5 B %6 Z %7")
                                                 .arg(b.S, 0, 'f', 2).arg(b.A, 0, 'f', 2).arg(b.N).arg(b.found)
                                                 .arg(b.W).arg(b.B, 0, 'f', 2).arg(b.Z, 0, 'f', 2);
    EXPECT_EQ(got.toStdString(), std::string(k.expected));
  }
  EXPECT_EQ(sickleave::isMonthValidated(c, QStringLiteral("Grupa Ș"), 1), true);
  EXPECT_EQ(sickleave::isMonthValidated(c, QStringLiteral("Grupa Ș"), 2), false);
  EXPECT_EQ(sickleave::isMonthValidated(c, QStringLiteral("Alta"), 2), std::nullopt);
}

}  // namespace
