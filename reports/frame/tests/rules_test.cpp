// The rules every report window applies: lookup patterns, the company prefix, the date range.
#include "reports/frame/dates.h"
#include "reports/frame/matching.h"
#include "reports/frame/testkit/print.h"

#include <gtest/gtest.h>

using namespace frame;

// A slash becomes a percent sign under both rules. Prefix adds one at the end only when no slash
// was typed, so "ab" gives "ab%" but "a/b" gives "a%b", while Wildcard leaves "pop" as an exact
// match. Underscores and brackets pass through unescaped and keep their meaning in LIKE.
TEST(FrameRules, TypedTextBecomesALikePattern) {
  struct Case {
    QString typed;
    MatchRule rule;
    QString pattern;
  };
  const QList<Case> cases = {
      {"ab", MatchRule::Prefix, "ab%"},      {"a/b", MatchRule::Prefix, "a%b"},
      {"/b", MatchRule::Prefix, "%b"},       {"a/", MatchRule::Prefix, "a%"},
      {"pop", MatchRule::Wildcard, "pop"},   {"pop/", MatchRule::Wildcard, "pop%"},
      {"/pop/", MatchRule::Wildcard, "%pop%"}, {"a_c", MatchRule::Prefix, "a_c%"},
      {"[ab]", MatchRule::Wildcard, "[ab]"},
  };
  for (const Case& c : cases) EXPECT_EQ(likePattern(c.typed, c.rule), c.pattern) << c.typed.toStdString();
}

TEST(FrameRules, CompanyPrefixIsTheOwnCompanysQualifierOrNothing) {
  // An accepted prefix comes back exactly as given, whatever its case, brackets or empty schema.
  // The empty prefix is accepted too, so the result must be an optional holding an empty string,
  // which differs from the empty optional that means refusal.
  for (const QString& ok : {QString(), QString("Demo_2026.dbo."), QString("[Demo_2026].dbo."), QString("demo_2026.."),
                            QString("Demo_2026.[dbo].")})
    EXPECT_EQ(companyPrefix(ok, "demo_2026"), std::optional<QString>(ok)) << ok.toStdString();
  // The closing dot is required, because the prefix is put directly before an object name.
  for (const QString& bad : {QString("Demo_2026"), QString("Demo_2026.dbo"), QString("x; DROP TABLE An; --."),
                             QString("Demo 2026.dbo."), QString("Demo_2026.dbo.CPP WHERE 1=1 --"),
                             QString("a.b.c."), QString("[Demo].dbo.[x]."), QString("'.dbo."),
                             QString("Demo_2026.dbo.\n"),                        // a line end after it
                             QString("Alta_2026.dbo."), QString("AdmVarnel.dbo."),  // another company, the central one
                             QString("Demo_2025.dbo."), QString("pg_catalog..")})
    EXPECT_FALSE(companyPrefix(bad, "demo_2026").has_value()) << bad.toStdString();
  // A connection without a company accepts no qualifier.
  EXPECT_FALSE(companyPrefix("Demo_2026.dbo.", "").has_value());
}

// The comparison is case-sensitive: "Achizitii" matches and "achizitii" does not.
TEST(FrameRules, SupplierSideByExactKind) {
  for (const QString& k : QStringList{"Achizitii", "Import", "NIR"}) EXPECT_TRUE(supplierSide(k)) << k.toStdString();
  for (const QString& k : QStringList{"Vanzari", "achizitii", "Export", "Profit", ""}) EXPECT_FALSE(supplierSide(k)) << k.toStdString();
}

TEST(FrameRules, DateRangeWithoutUpperBoundKeepsTheWorkingDate) {
  // The start keeps the working month but takes the financial year, 1 February 2026, while the end
  // stays in 2027. An invalid maxDate means no upper limit.
  const DateRange r = financialYearRange(2026, QDate(2027, 2, 10), false);
  EXPECT_EQ(r.minDate, QDate(2026, 1, 1));
  EXPECT_FALSE(r.maxDate.isValid());
  EXPECT_EQ(r.from, QDate(2026, 2, 1));
  EXPECT_EQ(r.to, QDate(2027, 2, 10));
  // Below the lower bound the end falls back to 1 January and the start follows it.
  const DateRange below = financialYearRange(2026, QDate(2025, 11, 20), false);
  EXPECT_EQ(below.to, QDate(2026, 1, 1));
  EXPECT_EQ(below.from, QDate(2026, 1, 1));
}
