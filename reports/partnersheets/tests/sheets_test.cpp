// The partner sheets' window through the report frame's checks, and its statement: the filters as
// parameters, the kinds, the agent refused when it is no number.
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"
#include "reports/partnersheets/sheet.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {
const WindowDescriptor& D() { return partnersheets::windowDescriptor(); }
}  // namespace

TEST(PartnerSheetsWindow, TablesOfTheFourFiltersAndTheButtons) {
  checkCascades(D(), "Fisa Furnizor",
                {{"txtGrupaProdus", {"txtCodProdus"}, {"PartnerCode"}},
                 {"txtSubGrupaProdus", {"txtCodProdus"}, {"PartnerCode"}},
                 {"txtCodAgent", {"txtCodProdus"}, {"AgentCode", "PartnerCode"}},
                 {"txtCodProdus", {}, {"PartnerCode"}}});
  checkChoices(D(), "Fisa Furnizor",
               {{"txtGrupaProdus", "Grupa Produs", "Tipuri Furnizori", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"},
                 "txtSubGrupaProdus"},
                {"txtCodProdus", "Coduri Produse", "Furnizori", 2, "PartnerCode", {}, "Raport"}});
  checkEditedAfterChoice(D(), "Fisa Client",
                         {{"txtGrupaProdus", "Tip Client"},
                          {"txtSubGrupaProdus", "Categorie Client"},
                          {"txtCodAgent", "Denumire Agent"},
                          {"txtCodProdus", "Denumire Client"}});
  checkKeys(D(), "Fisa Client",
            {{"txtCodProdus", key::Tab, "Raport"},
             {"txtGrupaProdus", key::Up, {}, true},  // nothing before the type field
             {"txtGrupaProdus", key::Tab, "txtSubGrupaProdus"},
             {"Raport", key::Tab, "cmbVizual"},
             {"Raport", key::Left, "txtCodProdus"},
             {"Raport", key::Up, "txtCodProdus"},
             {"Raport", key::Esc, {}, true, {}, true},
             {"cmbVizual", key::Right, "cmdExit"},
             {"cmdExit", key::Up, "txtCodProdus"},
             {"cmdExit", key::Tab, {}, true}});
}

TEST(PartnerSheets, StatementOfEachKindWithItsFilters) {
  using partnersheets::sheetStatement;
  const Statement client = sheetStatement("Fisa Client", {"EN", "A/B", "12", "CL-1"});
  EXPECT_TRUE(client.text.contains("FROM Magazine INNER JOIN [Statistica Terti] ON Magazine.Magazin = "
                                   "[Statistica Terti].Magazin LEFT JOIN Agenti ON Agenti.Agent = Magazine.Agent"))
      << client.text.toStdString();
  EXPECT_TRUE(client.text.contains("WHERE Magazine.[Tip Client] = ? AND Magazine.[Categorie Client] = ? AND "
                                   "Magazine.[Agent] = ? AND Magazine.[Magazin] = ? ORDER BY Magazine.[Tip Client], "
                                   "Magazine.[Categorie Client], Magazine.[Magazin], [Statistica Terti].[Luna]"));
  EXPECT_EQ((QVariantList{"EN", "A/B", 12, "CL-1"}), client.params);  // "/" is no wildcard here
  const Statement supplier = sheetStatement("Fisa Furnizor", {});
  EXPECT_FALSE(supplier.text.contains("WHERE"));
  EXPECT_TRUE(supplier.text.contains("[Statistica Furnizori].Plati AS CreditVal, [Statistica Furnizori].[Achizitii] - "
                                     "[Statistica Furnizori].[Retururi] + [Statistica Furnizori].[AT] AS Debit"));
  EXPECT_TRUE(sheetStatement("Fisa Agent", {}).text.isEmpty());
  EXPECT_THROW(sheetStatement("Fisa Client", {{}, {}, "A7", {}}), ado::Error);
  EXPECT_EQ("5,Sold,-12.5", partnersheets::fieldDetails("Sold", -12.5));
}
