// The client and supplier lists' window through the report frame's checks: the four partner filters,
// the locality field (its change clears nothing else, its choice keeps the county, its keys), the
// buttons' chain; and the list's statement with its filters as parameters.
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"
#include "reports/partnerdirectory/directory.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {
const WindowDescriptor& D() { return partnerdirectory::windowDescriptor(); }
}  // namespace

TEST(PartnerDirectoryWindow, TablesOfTheFiveFiltersAndTheButtons) {
  checkCascades(D(), "Liste furnizori",
                {{"txtGrupaProdus", {"txtCodProdus"}, {"PartnerCode"}},
                 {"txtCodAgent", {"txtCodProdus"}, {"AgentCode", "PartnerCode"}},
                 {"txtCodProdus", {}, {"PartnerCode"}},
                 {"txtLocalitate", {}, {"ChosenCounty"}}});
  checkChoices(D(), "Liste furnizori",
               {{"txtCodProdus", "Coduri Produse", "Furnizori", 2, "PartnerCode", {}, "Raport"},
                {"txtLocalitate", "Localitatea", "Furnizori", 2, {}, {}, "Raport"}});
  checkChoices(D(), "Lista Clienti", {{"txtLocalitate", "Localitatea", "Clienti", 2, {}, {}, "Raport"}});
  // The locality takes no part in the refusal.
  checkEditedAfterChoice(D(), "Lista Clienti",
                         {{"txtGrupaProdus", "Tip Client"},
                          {"txtSubGrupaProdus", "Categorie Client"},
                          {"txtCodAgent", "Denumire Agent"},
                          {"txtCodProdus", "Denumire Client"}});
  checkLookupMoves(D(), "Lista Clienti",
                   {{"txtCodProdus", "txtLocalitate", "txtCodAgent"}, {"txtLocalitate", "Raport", "txtCodProdus"}});
  checkKeys(D(), "Lista Clienti",
            {{"txtLocalitate", key::Esc, {}, false, {}, true},
             {"Raport", key::Tab, "cmbVizual"},
             {"Raport", key::Left, "txtLocalitate"},
             {"Raport", key::Up, "txtLocalitate"},
             {"cmbVizual", key::Right, "cmdExit"},
             {"cmbVizual", key::Up, "txtLocalitate"},
             {"cmdExit", key::Left, "cmbVizual"},
             {"cmdExit", key::Tab, {}, true},
             {"LaData", key::Enter, "txtGrupaProdus"}});
}

TEST(PartnerDirectory, StatementOfEachKindWithItsFilters) {
  using partnerdirectory::listStatement;
  const Statement client = listStatement("Lista Clienti", {"EN", "A/B", "12", "CL-1", "Brașov", "Brașov"});
  EXPECT_TRUE(client.text.startsWith("SELECT Magazin AS Cod, [Denumire Magazin] AS Denumire")) << client.text.toStdString();
  EXPECT_TRUE(client.text.contains("FROM Magazine WHERE [Tip Client] = ? AND [Categorie Client] = ? AND Agent = ? AND "
                                   "Magazin = ? AND Oras = ? AND Judet = ? ORDER BY [Denumire Magazin]"))
      << client.text.toStdString();
  EXPECT_EQ((QVariantList{"EN", "A/B", 12, "CL-1", "Brașov", "Brașov"}), client.params);  // "/" is no wildcard here
  const Statement supplier = listStatement("Liste furnizori", {{}, {}, {}, {}, "Sibiu", {}});
  EXPECT_TRUE(supplier.text.contains("FROM Furnizori WHERE Oras = ? ORDER BY [Denumire Furnizor]")) << supplier.text.toStdString();
  EXPECT_TRUE(supplier.text.contains("Furnizor AS cod") && supplier.text.contains("Debit AS Max") &&
              supplier.text.contains("[Adresa Incarcare]"));
  EXPECT_FALSE(listStatement("Liste furnizori", {}).text.contains("WHERE"));
  EXPECT_TRUE(listStatement("Lista Furnizori", {}).text.isEmpty());  // only the kinds the menu gives
  EXPECT_THROW(listStatement("Lista Clienti", {{}, {}, "A7", {}, {}, {}}), ado::Error);
}
