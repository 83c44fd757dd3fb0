// The report's texts and the statement's shape, without a database.
#include "reports/taxbooks/journal.h"

#include <gtest/gtest.h>

using namespace taxbooks;

TEST(VatJournalTexts, TitlesPeriodAndFilterSummary) {
  EXPECT_EQ(title(Journal::Sales, true), "JURNAL VANZARI");
  EXPECT_EQ(title(Journal::Sales, false), "JURNAL VANZARI PARTIAL (contine date nevalidate)");
  EXPECT_EQ(title(Journal::Purchases, true), "JURNAL CUMPARARI");
  EXPECT_EQ(title(Journal::Purchases, false), "JURNAL CUMPARARI PARTIAL (contine date nevalidate)");
  EXPECT_EQ(periodText(QDate(2004, 3, 1), QDate(2004, 3, 31)), "= 01/03/2004 - 31/03/2004 =");
  EXPECT_EQ(journalOf("Jurnal Vanzari"), Journal::Sales);
  for (const char* other : {"Jurnal Cumparari", "jurnal vanzari", "Altceva"}) EXPECT_EQ(journalOf(other), Journal::Purchases);

  const QString src = "Sursa Datelor:", vat = "Exigibilitate TVA:", acc = "Filtrare Cont Tert:";
  struct Case {
    int source;
    QString sourceText, vatText, account, expected;
  };
  const QList<Case> cases = {
      {0, "General", "", "", ""},
      {1, "Achizitii Gestiune", "Numai TVA Exigibil", "401",
       " Sursa Datelor: Achizitii Gestiune    Exigibilitate TVA: Numai TVA Exigibil    Filtrare Cont Tert: 401"},
      {0, "General", "Numai TVA Neexigibil", "", "    Exigibilitate TVA: Numai TVA Neexigibil"},
      {3, "Alte Plati", "", "", " Sursa Datelor: Alte Plati"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(filterSummary(c.source, c.sourceText, c.vatText, c.account, src, vat, acc), c.expected);
}

TEST(VatJournalTexts, ValuesTravelAsParametersAndEveryPartNamesTheCompany) {
  Filters f{Journal::Purchases, QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 0, "401'; DROP TABLE CapDocInt; --", true,
            "Jurnale_2026.dbo."};
  const frame::Statement st = composeJournal(f);
  EXPECT_FALSE(st.text.contains("DROP"));
  EXPECT_TRUE(st.params.contains(QVariant("401'; DROP TABLE CapDocInt; --")));
  EXPECT_FALSE(st.text.contains("{soc}"));
  EXPECT_EQ(st.text.count(" Union All "), 13 + 1);  // the fourteen parts, and the lines of two tables the rates read
  EXPECT_TRUE(st.text.endsWith(" ORDER BY Y.Me, Y.Numar"));
  EXPECT_EQ(st.text.count("Jurnale_2026.dbo.CapApi"), 1);
  // Each part names the period's two ends, the three of VAT on collection twice (what their payments, compensations
  // and stornos count is read for the same period), the payments and compensations once more (their day the later
  // of theirs and their invoice's, each tested); the account goes to the seven document parts (the compensations
  // and the stornos' take-backs of VAT on collection among them) and the three of discounts.
  EXPECT_EQ(st.params.size(), 14 * 2 + 3 * 2 + 2 * 2 + 10);
}
