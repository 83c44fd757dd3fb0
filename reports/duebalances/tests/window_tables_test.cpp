// The due balances window through the report frame's partner report window: its load by side, the
// entry with a partner (name read, report at once) or with a code that names no partner, the keys, and
// what the report button composes.
#include "reports/duebalances/run.h"
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return duebalances::windowDescriptor(); }
const QString kClients = QStringLiteral("Clienti");
const QString kSuppliers = QStringLiteral("Furnizori");

}  // namespace

TEST(DueBalancesWindow, OpensWithOrWithoutAPartner) {
  struct Case {
    QString kind, code;
    QList<QStringList> nameRows;  // the partner's name as the server reads it
    QString caption, frameCaption, shownName;
    bool runs;
    QString message;
  };
  const QList<Case> cases = {
      {kClients, "", {}, "CLIENTI: Expirare Solduri", "Filtrare Clienti", "", false, ""},
      {kSuppliers, "", {}, "FURNIZORI: Facturi neplatite", "Filtrare Furnizori", "", false, ""},
      {kClients, "CL-ȚĂRANU", {{"denumire magazin"}, {"Întreprinderea Individuală Ştefan Ţăranu – Brașov"}},
       "CLIENTI: Expirare Solduri", "Filtrare Clienti", "Întreprinderea Individuală Ştefan Ţăranu – Brașov", true, ""},
      {kSuppliers, "FZ-MOARA", {{"denumire Furnizor"}, {"Moara de Grâu și Făină Câmpina SRL"}}, "FURNIZORI: Facturi neplatite",
       "Filtrare Furnizori", "Moara de Grâu și Făină Câmpina SRL", true, ""},
      // a code that names no partner: told, and the window waits on its filters
      {kClients, "CL-STERS", {{"denumire magazin"}}, "CLIENTI: Expirare Solduri", "Filtrare Clienti", "", false,
       "Partenerul cu codul CL-STERS nu a fost gasit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.code).toStdString());
    Harness h(D());
    h.fc.setValue(duebalances::GivenPartner, c.code);
    h.services.lookupRows = c.nameRows;
    h.load(c.kind, QDate(2026, 3, 31));
    EXPECT_EQ(h.controls.caption(ctl::Form), c.caption);
    EXPECT_EQ(h.controls.caption("frmClient"), c.frameCaption);
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 1);
    EXPECT_EQ(h.controls.text("CmbValuta"), "Moneda Document");
    EXPECT_EQ(h.controls.text("txtCodClient"), c.shownName);
    EXPECT_FALSE(h.controls.dataChanged("txtCodClient"));
    ASSERT_EQ(h.services.shown.size(), c.runs ? 1 : 0);
    if (c.runs) {
      EXPECT_EQ(h.services.lookups.last().params, QVariantList{c.code});
      EXPECT_EQ(h.services.shown[0].statement.params, (QVariantList{QDate(2026, 3, 31), "%", "%", c.code, "%", "%", "2026-03-31"}));
      EXPECT_FALSE(h.controls.visible(ctl::Filters));
    }
    if (c.message.isEmpty()) {
      EXPECT_TRUE(h.services.messages.isEmpty());
    } else {
      ASSERT_EQ(h.services.messages.size(), 1);
      EXPECT_EQ(h.services.messages[0].prompt, c.message);
      EXPECT_TRUE(h.controls.visible(ctl::Filters));
    }
  }
}

TEST(DueBalancesWindow, AnotherPartnerKeepsTheFiltersSetByHand) {
  Harness h(D());
  h.load(kClients);
  h.choose("txtTipClient", {{"Tip", "Descriere"}, {"EN", "En-gros"}});
  h.fc.setValue(duebalances::GivenPartner, "CL-EXPORT");
  h.services.lookupRows = {{"denumire magazin"}, {"Export Trading GmbH"}};
  h.load(kClients, QDate(2026, 3, 31));
  ASSERT_EQ(h.services.shown.size(), 1);
  EXPECT_EQ(h.services.shown[0].statement.params, (QVariantList{QDate(2026, 3, 31), "EN", "%", "CL-EXPORT", "%", "%", "2026-03-31"}));
  // The partner field emptied by hand: every partner's invoices again.
  h.controls.setText("txtCodClient", QString());
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.shown.size(), 2);
  EXPECT_EQ(h.services.shown[1].statement.params.value(3), "%");
}

TEST(DueBalancesWindow, KeyboardChain) {
  checkKeys(D(), kClients,
            {
                {"cmbTipRaport", key::Enter, "txtTipClient"},
                {"cmbTipRaport", key::Left, {}, true},
                {"CmbValuta", key::Tab, "Raport"},
                {"Raport", key::Left, "CmbValuta"},
                {"cmbVizual", key::Tab, "ckkExport"},
                {"ckkExport", key::Right, "cmdExit"},
                {"ckkExport", key::Up, "cmbVizual"},
                {"cmdExit", key::Up, "ckkExport"},
            });
  checkLookupMoves(D(), kClients, {{"txtTipClient", "txtCatClient", "cmbTipRaport"}});
}

TEST(DueBalancesWindow, ReportButtonComposesTheFunctionAndTexts) {
  struct Case {
    QString kind, function, title, codeHeading;
    QVariant partnerKind;
  };
  const QList<Case> cases = {
      {kClients, "dbo.ExpSolduriClienti(", "", "", "CLIENT"},
      {kSuppliers, "dbo.ExpSolduriFurnizori(", "FACTURI NEPLATITE", "Cod\r\nFurnizor", "FURNIZOR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    Harness h(D());
    h.load(c.kind, QDate(2026, 3, 31));
    h.fc.click(ctl::Run);
    ASSERT_EQ(h.services.shown.size(), 1);
    const RunPlan& p = h.services.shown[0];
    EXPECT_TRUE(p.statement.text.contains("FROM " + c.function + "?, ?, ?, ?, ?, ?) ORDER BY DataDoc, Document"))
        << p.statement.text.toStdString();
    EXPECT_EQ(p.reportObject, "CRFacturiSoldExpirat");
    QHash<QString, QString> texts;
    for (const auto& [name, text] : p.texts) texts.insert(name, text);
    EXPECT_EQ(texts.value("Titlu"), c.title);
    EXPECT_EQ(texts.value("AntetCod"), c.codeHeading);
    QHash<QString, QVariant> unbound;
    for (const auto& [name, value] : p.unbound) unbound.insert(name, value);
    // plain texts: nothing around them on paper
    EXPECT_EQ(unbound.value("DataLucru"), "31/03/2026");
    EXPECT_EQ(unbound.value("TipTert"), c.partnerKind);
  }
  // Any other kind composes nothing: the window says so and returns to its filters.
  Harness h(D());
  h.load("Altceva");
  h.fc.click(ctl::Run);
  EXPECT_TRUE(h.services.shown.isEmpty());
  EXPECT_TRUE(h.controls.enabled(ctl::Run));
}
