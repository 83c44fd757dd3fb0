// The ageing window through the report frame's partner report window: its load by side with the day
// limits, the limits kept in order when a field is left, the keys, and what the report button composes
// for each side and grouping.
#include "reports/agingbalances/run.h"
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;
using namespace agingbalances;

namespace {

const WindowDescriptor& D() { return agingbalances::windowDescriptor(); }
const QString kClients = QStringLiteral("Clienti");
const QString kSuppliers = QStringLiteral("Furnizori");

}  // namespace

TEST(AgingBalancesWindow, OpensBySideWithItsGroupingAndDayLimits) {
  struct Case {
    QString kind, caption, grouping, frameCaption;
  };
  const QList<Case> cases = {
      {kClients, "CLIENTI: Expirare Solduri", "Client", "Filtrare Clienti"},
      {kSuppliers, "FURNIZORI: Facturi neplatite", "Furnizor", "Filtrare Furnizori"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    Harness h(D());
    ASSERT_TRUE(h.load(c.kind));
    EXPECT_EQ(h.controls.caption(ctl::Form), c.caption);
    EXPECT_EQ(h.controls.text(Grouping), c.grouping);
    EXPECT_EQ(h.controls.listItem(Grouping, 1), "Valuta");
    EXPECT_EQ(h.controls.text("CmbValuta"), "Moneda Document");
    EXPECT_EQ(h.controls.caption("frmClient"), c.frameCaption);
    // Each label states the limit of its band: "intre 10 si 20", "mai mare decat 20".
    EXPECT_EQ(h.controls.number(Limit1), 10);
    EXPECT_EQ(h.controls.caption(Band2Label), "10");
    EXPECT_EQ(h.controls.number(Limit2), 20);
    EXPECT_EQ(h.controls.caption(Band3Label), "20");
  }
  // Loaded again: the limits go back to 10 and 20.
  Harness h(D());
  h.load(kClients);
  h.controls.setNumber(Limit1, 45);
  h.fc.lostFocus(Limit1);
  h.load(kClients);
  EXPECT_EQ(h.controls.number(Limit1), 10);
  EXPECT_EQ(h.controls.caption(Band3Label), "20");
}

TEST(AgingBalancesWindow, DayLimitsKeptInOrderWhenAFieldIsLeft) {
  struct Case {
    QString field;
    double n1, n2;           // typed
    double n2After;          // the second limit after the field is left
  };
  const QList<Case> cases = {
      {Limit1, 30, 20, 32},  // N1 past N2: N2 becomes N1 + 2
      {Limit1, 15, 20, 20},
      {Limit1, 19, 20, 20},  // N2 = N1 + 1 is kept
      {Limit2, 30, 31, 31},
      {Limit2, 30, 30, 32},
      {Limit2, 10, 5, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.field + " " + QString::number(c.n1) + " " + QString::number(c.n2)).toStdString());
    Harness h(D());
    h.load(kClients);
    h.controls.setNumber(Limit1, c.n1);
    h.controls.setNumber(Limit2, c.n2);
    h.fc.lostFocus(c.field);
    EXPECT_EQ(h.controls.number(Limit1), c.n1);
    EXPECT_EQ(h.controls.number(Limit2), c.n2After);
    EXPECT_EQ(h.controls.caption(Band2Label), QString::number(c.n1));
    EXPECT_EQ(h.controls.caption(Band3Label), QString::number(c.n2After));
    // The run uses the limits shown.
    h.fc.click(ctl::Run);
    ASSERT_EQ(h.services.shown.size(), 1);
    EXPECT_EQ(h.services.shown[0].statement.params.mid(0, 8),
              (QVariantList{c.n1, c.n1, c.n1, c.n2After, c.n1, c.n2After, c.n2After, c.n2After}));
  }
}

TEST(AgingBalancesWindow, KeyboardChain) {
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  checkKeys(D(), kClients,
            {
                {"cmbTipRaport", key::Enter, Grouping},
                {"cmbTipRaport", key::Left, {}, true},
                {Grouping, key::Tab, "txtTipClient"},
                {Grouping, key::Up, "cmbTipRaport", true, at(Grouping, 0)},
                {"CmbValuta", key::Enter, Limit1},
                {"CmbValuta", key::Left, "txtCodBanca"},
                {Limit1, key::Enter, Limit2},
                {Limit1, key::Up, "CmbValuta"},
                {Limit1, '5', {}, false},
                {Limit2, key::Down, "Raport"},
                {Limit2, key::Left, Limit1},
                {Limit2, key::Esc, {}, true, {}, true},
                {"Raport", key::Up, Limit2},
                {"Raport", key::Tab, "cmbVizual"},
                {"cmbVizual", key::Right, "ckkExport"},
                {"ckkExport", key::Left, "cmbVizual"},
            });
  checkLookupMoves(D(), kClients, {{"txtTipClient", "txtCatClient", Grouping}, {"txtCodBanca", "CmbValuta", "txtCodAgent"}});
}

TEST(AgingBalancesWindow, ReportButtonComposesTheFunctionBandsAndLayout) {
  struct Case {
    QString kind;
    int grouping;
    QString function, object;
    int groupingAfter;
  };
  const QList<Case> cases = {
      {kClients, 0, "dbo.ExpSolduriClienti(", "CRFacturiSoldExpirat1", 0},
      {kSuppliers, 1, "dbo.ExpSolduriFurnizori(", "CRFacturiSoldExpirat2", 1},
      // no entry chosen: read as the currency grouping, and the list says so
      {kClients, -1, "dbo.ExpSolduriClienti(", "CRFacturiSoldExpirat2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + QString::number(c.grouping)).toStdString());
    Harness h(D());
    h.load(c.kind);
    h.controls.setListIndex(Grouping, c.grouping);
    h.choose("txtCodClient", {{"Cod", "Denumire"}, {"CL-ȚĂRANU", "Întreprinderea Individuală Ştefan Ţăranu"}});
    h.fc.click(ctl::Run);
    ASSERT_EQ(h.services.shown.size(), 1);
    const RunPlan& p = h.services.shown[0];
    EXPECT_TRUE(p.statement.text.contains("FROM " + c.function + "?, ?, ?, ?, ?, ?)) x GROUP BY valuta, client, denclient "
                                          "ORDER BY denclient"))
        << p.statement.text.toStdString();
    EXPECT_TRUE(p.statement.text.contains("CASE WHEN dataplatii > '2800-01-01' THEN datadoc ELSE dataplatii END"));
    // the partner filters, then the working date the documents are open on
    EXPECT_EQ(p.statement.params.mid(8), (QVariantList{"%", "%", "CL-ȚĂRANU", "%", "%", "2026-03-15"}));
    EXPECT_EQ(p.reportObject, c.object);
    EXPECT_EQ(h.controls.listIndex(Grouping), c.groupingAfter);
    QHash<QString, QString> texts;
    for (const auto& [name, text] : p.texts) texts.insert(name, text);
    EXPECT_EQ(texts.value("Banda2"), "intre 10 si 20 zile");
    EXPECT_EQ(texts.value("Banda3"), "peste 20 zile");
  }
  // Another kind composes nothing; the window returns to its filters.
  Harness h(D());
  h.load("Altceva");
  h.fc.click(ctl::Run);
  EXPECT_TRUE(h.services.shown.isEmpty());
  EXPECT_TRUE(h.controls.enabled(ctl::Run));
}

TEST(AgingBalancesWindow, TheClickedLineNamesItsPartnerByItsClientField) {
  EXPECT_EQ(clickedPartner({{"valuta", "EUR"}, {"client", "CL-ȚĂRANU"}, {"RESTPLATA1", 12.5}}), "CL-ȚĂRANU");
  EXPECT_EQ(clickedPartner({{"CLIENT", "FZ-MOARA"}}), "FZ-MOARA");
  EXPECT_EQ(clickedPartner({{"Moneda", "EUR"}, {"TotalRESTPLATAlei1", 10}}), "");
}
