// The production-by-period window through the report frame's checks: the four product filters (their
// cascade, choices, moves and the refusal of a filter typed after its choice), the keys of the criterion,
// dates, depot list and buttons; and what a run hands the report: ProductieS's arguments, the order and
// heading of each criterion, the period line, the depot list and its 150-character limit.
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"
#include "reports/manufacturing/production.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {
const WindowDescriptor& D() { return manufacturing::windowDescriptor(); }

QString textOf(const RunPlan& plan, const QString& name) {
  for (const auto& [n, t] : plan.texts)
    if (n == name) return t;
  return QStringLiteral("<none>");
}
}  // namespace

TEST(ManufacturingWindow, TablesOfTheProductFiltersAndTheKeys) {
  checkCascades(D(), {},
                {{"txtTipProdus", {"txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"}, {"ChosenProductCode"}},
                 {"txtGrupaProdus", {"txtSubGrupaProdus", "txtCodProdus"}, {"ChosenProductCode"}},
                 {"txtSubGrupaProdus", {"txtCodProdus"}, {"ChosenProductCode"}},
                 {"txtCodProdus", {}, {"ChosenProductCode"}}});
  checkChoices(D(), {},
               {{"txtTipProdus", "Tip Produs", "Tipuri Produse", 1, {}, {}, "txtGrupaProdus"},
                {"txtGrupaProdus", "Grupa Produs", "Grupa Produs", 1, {}, {"txtSubGrupaProdus", "txtCodProdus"},
                 "txtSubGrupaProdus"},
                {"txtSubGrupaProdus", "Subgrupa Produs", "Subgrupa Produs", 1, {}, {"txtCodProdus"}, "txtCodProdus"},
                {"txtCodProdus", "Coduri Produse", "Coduri Produse", 2, "ChosenProductCode", {}, "cmbDepozit"}});
  checkEditedAfterChoice(D(), {},
                         {{"txtTipProdus", "Tip Produs"},
                          {"txtGrupaProdus", "Grupa Produs"},
                          {"txtSubGrupaProdus", "Subgrupa Produs"},
                          {"txtCodProdus", "Cod Produs"}});
  checkLookupMoves(D(), {},
                   {{"txtTipProdus", "txtGrupaProdus", "Ladata"},
                    {"txtGrupaProdus", "txtSubGrupaProdus", "txtTipProdus"},
                    {"txtSubGrupaProdus", "txtCodProdus", "txtGrupaProdus"},
                    {"txtCodProdus", "cmbDepozit", "txtSubGrupaProdus"}});
  const auto depots = [](Harness& h) { h.services.depots = {"1 - Depozit Central", "5 - Secția Patiserie"}; };
  checkKeys(D(), {},
            {{"cmbTipRaport", key::Tab, "Deladata"},
             {"cmbTipRaport", key::Left, {}},
             {"cmbTipRaport", key::Up, {}},
             {"Deladata", key::Enter, "Ladata"},
             {"Ladata", key::Tab, "txtTipProdus"},
             {"Ladata", key::Esc, {}, true, {}, true},
             {"cmbDepozit", key::Tab, "Raport"},
             {"cmbDepozit", key::Left, "txtCodProdus"},
             {"cmbDepozit", key::Up, "txtCodProdus"},
             {"Raport", key::Down, "cmbVizual"},
             {"Raport", key::Up, "cmbDepozit"},
             {"cmbVizual", key::Right, "cmdExit"},
             {"cmbVizual", key::Left, "Raport"},
             {"cmdExit", key::Up, "cmbVizual"},
             {"cmdExit", key::Tab, {}},
             {"txtCodProdus", key::Esc, {}, false, {}, true}},
            depots);
}

TEST(ManufacturingWindow, LoadFillsCriteriaDepotsAndPeriod) {
  struct Case {
    QDate working;
    QDate from, to;
  };
  // The financial year is 2026; a working date outside it opens on the first of its month in the year and
  // ends on 1 January, never reversed.
  const QList<Case> cases = {{QDate(2026, 3, 15), QDate(2026, 3, 1), QDate(2026, 3, 15)},
                             {QDate(2026, 12, 31), QDate(2026, 12, 1), QDate(2026, 12, 31)},
                             {QDate(2025, 7, 9), QDate(2026, 1, 1), QDate(2026, 1, 1)}};
  for (const Case& c : cases) {
    Harness h(D());
    h.services.depots = {"1 - Depozit Central", "5 - Secția Patiserie"};
    ASSERT_TRUE(h.load({}, c.working));
    EXPECT_EQ(h.controls.text("cmbTipRaport"), "Tipuri de produse");
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 7);
    EXPECT_EQ(h.controls.listItem("cmbTipRaport", 6), "Comenzi de productie");
    EXPECT_EQ(h.controls.listCount("cmbDepozit"), 2);
    EXPECT_LE(h.controls.date("Deladata"), h.controls.date("Ladata")) << c.working.toString().toStdString();
    EXPECT_EQ(h.controls.date("Ladata"), c.to) << c.working.toString().toStdString();
  }
}

TEST(ManufacturingWindow, RunHandsProductieSItsArgumentsOrderAndHeadings) {
  struct Case {
    int criterion;
    QString heading, orderTail;
  };
  const QList<Case> cases = {
      {0, "Tipul de\r\nProduse", ") ORDER BY Sort,Tip,Cod"},
      {3, "Denumire\r\nProduse", ") ORDER BY Sort,Tip,Cod"},
      {4, "Denumire\r\nDepozit", ") ORDER BY Sort,Tip,convert(bigint,substring(cod,1,charindex(' ',cod,1)-1))"},
      {5, "Ziua", ") ORDER BY Sort,Tip,convert(smalldatetime,Cod,103)"},
      {6, "Comenzi de\r\nProductie", ") ORDER BY Sort,Tip,convert(bigint,substring(cod,11,charindex(',',cod,12)-12))"}};
  for (const Case& c : cases) {
    Harness h(D());
    h.services.depots = {"1 - Depozit Central", "5 - Secția Patiserie", "12 - Magazin Brașov"};
    ASSERT_TRUE(h.load({}, QDate(2026, 3, 15)));
    h.controls.setListIndex("cmbTipRaport", c.criterion);
    h.choose("txtGrupaProdus", {{"Grupa Produs", "Descriere"}, {"PATIS", "Patiserie și cofetărie"}});
    h.choose("txtCodProdus", {{"Cod Produs", "Denumire Produs"}, {"TORT-01", "Tort cu cremă de ciocolată"}});
    h.controls.setTicked("cmbDepozit", 0, true);
    h.controls.setTicked("cmbDepozit", 2, true);
    h.fc.runReport();
    ASSERT_EQ(h.services.shown.size(), 1) << c.criterion;
    const RunPlan& plan = h.services.shown[0];
    EXPECT_EQ(plan.reportObject, "CRRaportVanzari");
    EXPECT_TRUE(plan.statement.text.startsWith("SELECT * FROM ProductieS(?,?,?,?,?,?,?,?)")) << plan.statement.text.toStdString();
    EXPECT_TRUE(plan.statement.text.endsWith(c.orderTail)) << plan.statement.text.toStdString();
    EXPECT_EQ(plan.statement.params, (QVariantList{QDate(2026, 3, 1), QDate(2026, 3, 15), "%", "PATIS", "%", "TORT-01",
                                                    ",1,12,", c.criterion}));
    EXPECT_EQ(textOf(plan, "Text2"), c.heading);
    EXPECT_EQ(textOf(plan, "Perioada"), "= 01/03/2026 - 15/03/2026 =");
  }
}

TEST(ManufacturingWindow, DepotListWithinItsLimitAndAProductTypedNotChosen) {
  // Sixty depots of two digits: ",10,11,...," is 181 characters, over the limit; thirty of them pass.
  for (const int count : {30, 60}) {
    Harness h(D());
    h.services.depots.clear();
    for (int i = 0; i < count; ++i)
      h.services.depots << QStringLiteral("%1 - Depozitul cu numele cel mai lung posibil în registrul firmei %1").arg(10 + i);
    ASSERT_TRUE(h.load({}));
    for (int i = 0; i < count; ++i) h.controls.setTicked("cmbDepozit", i, true);
    h.fc.runReport();
    if (count == 30) {
      ASSERT_EQ(h.services.shown.size(), 1);
      const QString list = h.services.shown[0].statement.params[6].toString();
      EXPECT_EQ(list.size(), 91);
      EXPECT_TRUE(list.startsWith(",10,11,12,") && list.endsWith(",38,39,")) << list.toStdString();
      EXPECT_TRUE(h.services.messages.isEmpty());
    } else {
      EXPECT_TRUE(h.services.shown.isEmpty());
      ASSERT_EQ(h.services.messages.size(), 1);
      EXPECT_EQ(h.services.messages[0].prompt, "Ati depasit numarul de selectii posibile!");
      EXPECT_EQ(h.services.messages[0].title, "Atentie!");
      EXPECT_EQ(h.controls.focused(), "cmbDepozit");
    }
  }
  // Nothing ticked and no product: every argument open.
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  h.type("txtCodProdus", "Tort");
  h.fc.runReport();
  EXPECT_TRUE(h.services.shown.isEmpty());
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.contains(" - Cod Produs")) << h.services.messages[0].prompt.toStdString();
  h.controls.setText("txtCodProdus", {});
  h.services.messages.clear();
  h.fc.runReport();
  ASSERT_EQ(h.services.shown.size(), 1);
  EXPECT_EQ(h.services.shown[0].statement.params.mid(2, 5), (QVariantList{"%", "%", "%", "%", "%"}));
}

TEST(ManufacturingLookups, FinishedProductsUnlessATypeIsChosen) {
  Harness h(D());
  ASSERT_TRUE(h.load({}));
  LookupContext ctx;
  auto statementOf = [&](const QString& field) {
    h.services.lookups.clear();
    h.keyDown(field, key::Enter);
    return h.services.lookups.isEmpty() ? Statement{} : h.services.lookups.last();
  };
  h.type("txtTipProdus", "PF/A");
  Statement type = statementOf("txtTipProdus");
  EXPECT_TRUE(type.text.contains("FROM TipuriProduse WHERE Fel = 3 AND [Tip Produs] LIKE ? ORDER BY [Tip Produs]"))
      << type.text.toStdString();
  EXPECT_EQ(type.params, QVariantList{"PF%A"});
  h.controls.setText("txtTipProdus", {});
  h.type("txtSubGrupaProdus", "Tor");
  Statement sub = statementOf("txtSubGrupaProdus");
  EXPECT_TRUE(sub.text.contains("WHERE TipuriProduse.Fel = 3 AND Subgrupeprodus.[Subgrupa Produs] LIKE ?")) << sub.text.toStdString();
  EXPECT_EQ(sub.params, QVariantList{"Tor"});  // no prefix search in the subgroup field
  h.choose("txtTipProdus", {{"Tip Produs", "Categorie"}, {"PF", "Produse Finite"}});
  h.type("txtCodProdus", "Tort/ciocolat");
  Statement product = statementOf("txtCodProdus");
  EXPECT_TRUE(product.text.contains("TipuriProduse.[Tip Produs] = ? AND CoduriProdus.[Denumire Produs] LIKE ?"))
      << product.text.toStdString();
  EXPECT_FALSE(product.text.contains("Fel = 3"));
  EXPECT_EQ(product.params, (QVariantList{"PF", "Tort%ciocolat"}));
}
