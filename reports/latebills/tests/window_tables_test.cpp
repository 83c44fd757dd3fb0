// The overdue invoices window through the report frame's partner report window: its load by side, the
// keyboard chain with the order list and the VAT box, the refusal of edited filters, what the report
// button composes for each side, currency, order and layout, and a run that fails.
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"
#include "reports/latebills/descriptor.h"
#include "reports/latebills/run.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return latebills::windowDescriptor(); }
const QString kClients = QStringLiteral("Clienti");
const QString kSuppliers = QStringLiteral("Furnizori");

}  // namespace

TEST(LateBillsWindow, OpensBySideWithItsListsCaptionsAndDate) {
  struct Case {
    QString kind;
    QDate working, shown;
    QString caption, order1, order2, frame, typeLabel, nameLabel;
  };
  const QList<Case> cases = {
      {kClients, QDate(2026, 3, 15), QDate(2026, 3, 15), "CLIENTI: Balanta - facturi restante", "Denumire Client",
       "Cod Client", "Filtrare Clienti", "Tip Client:", "Denumire Client:"},
      {kSuppliers, QDate(2027, 1, 31), QDate(2027, 1, 31), "FURNIZORI: Balanta - facturi restante", "Denumire Furnizor",
       "Cod Furnizor", "Filtrare Furnizori", "Tip Furnizor", "Denumire Furnizor"},
      // any other kind takes the supplier captions; a working date past 31 January opens on 1 January
      {"Altceva", QDate(2027, 2, 1), QDate(2026, 1, 1), "FURNIZORI: Balanta - facturi restante", "Denumire Furnizor",
       "Cod Furnizor", "Filtrare Furnizori", "Tip Furnizor", "Denumire Furnizor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.working.toString()).toStdString());
    Harness h(D());
    ASSERT_TRUE(h.load(c.kind, c.working));
    EXPECT_EQ(h.controls.caption(ctl::Form), c.caption);
    EXPECT_EQ(h.controls.date("LaData"), c.shown);
    EXPECT_EQ(h.controls.at("LaData").minDate, QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.at("LaData").maxDate, QDate(2027, 1, 31));
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 1);
    EXPECT_EQ(h.controls.listCount("cmbOrdonareRaport"), 2);
    EXPECT_EQ(h.controls.text("cmbOrdonareRaport"), c.order1);
    EXPECT_EQ(h.controls.listItem("cmbOrdonareRaport", 1), c.order2);
    EXPECT_EQ(h.controls.text("CmbValuta"), "Moneda document");
    EXPECT_EQ(h.controls.listItem("CmbValuta", 1), "Echivalent ROL");
    EXPECT_EQ(h.controls.value("CkkTVA"), 0);
    EXPECT_EQ(h.controls.caption("frmClient"), c.frame);
    EXPECT_EQ(h.controls.caption("Label1(13)"), c.typeLabel);
    EXPECT_EQ(h.controls.caption("Label1(9)"), c.nameLabel);
    EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
  }
}

TEST(LateBillsWindow, KeyboardChain) {
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  checkKeys(D(), kClients,
            {
                {"cmbTipRaport", key::Tab, "LaData"},
                {"cmbTipRaport", key::Left, {}, true},
                {"LaData", key::Enter, "cmbOrdonareRaport"},
                {"LaData", key::Down, {}, false},
                {"cmbOrdonareRaport", key::Right, "txtTipClient"},
                {"cmbOrdonareRaport", key::Down, "txtTipClient", true, at("cmbOrdonareRaport", 1)},
                {"cmbOrdonareRaport", key::Down, {}, false, at("cmbOrdonareRaport", 0)},
                {"cmbOrdonareRaport", key::Left, "LaData"},
                {"cmbOrdonareRaport", key::Up, "LaData", true, at("cmbOrdonareRaport", 0)},
                {"CmbValuta", key::Left, "txtCodBanca"},
                {"Raport", key::Down, "cmbVizual"},
                {"cmbVizual", key::Tab, "CkkTVA"},
                {"cmbVizual", key::Up, "Raport"},
                {"CkkTVA", key::Right, "ckkExport"},
                {"CkkTVA", key::Down, {}, true},
                {"CkkTVA", key::Left, "cmbVizual"},
                {"CkkTVA", key::Space, {}, false},
                {"CkkTVA", key::Esc, {}, true, {}, true},
                {"ckkExport", key::Tab, "cmdExit"},
                {"ckkExport", key::Up, "CkkTVA"},
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Left, "ckkExport"},
                {"cmdViz", key::Up, "Command1"},
            });
  checkLookupMoves(D(), kSuppliers,
                   {{"txtTipClient", "txtCatClient", "cmbOrdonareRaport"},
                    {"txtCatClient", "txtCodClient", "txtTipClient"},
                    {"txtCodBanca", "CmbValuta", "txtCodAgent"}});
}

TEST(LateBillsWindow, EditedFiltersAreNamedWithTheClientWordsOnBothSides) {
  checkEditedAfterChoice(D(), kSuppliers,
                         {{"txtCodClient", "Denumire Client"},
                          {"txtCodAgent", "Denumire Agent"},
                          {"txtCodBanca", "Filtare Cont"}});
  // A partner and an agent typed and never chosen: both named, nothing composed.
  Harness h(D());
  h.load(kClients);
  h.type("txtCodClient", "Întreprinderea");
  h.type("txtCodAgent", "Vlad");
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.contains(" - Denumire Client, Denumire Agent\r\n"))
      << h.services.messages[0].prompt.toStdString();
  EXPECT_EQ(h.services.messages[0].title, "ATENTIE!");
  EXPECT_TRUE(h.services.shown.isEmpty());
}

TEST(LateBillsWindow, ReportButtonComposesTheFunctionOrderLayoutAndTexts) {
  struct Case {
    QString kind;
    int currency, order;
    bool vat, filtered;
    QString function, orderBy, object;
    QList<QPair<QString, QString>> texts;  // text object -> text; an empty text: left alone
    QStringList suppressed;
    QVariant rol;
  };
  const QList<Case> cases = {
      {kClients, 0, 0, false, false, "dbo.FacturiRestanteCMD(", "Valuta, Denumire, Data, Document", "CRFacRest",
       {{"Text10", ""}, {"Text13", ""}, {"Text14", ""}}, {"Field25"}, 0},
      {kClients, 1, 1, false, true, "dbo.FacturiRestanteCROL(", "Valuta, Cod, Data, Document", "CRFacRest",
       {{"Text10", ""}, {"Text13", "Curs Valutar"}, {"Text14", "Echivalent\r\nROL"}},
       {"Field10", "Field11", "Previziuni"}, 1},
      {kSuppliers, 0, 1, false, false, "dbo.FacturiRestanteFMD(", "Valuta, Cod, Data, Document", "CRFacRest",
       {{"Text10", "Balanta Furnizori - Facturi Restante"}}, {"Field25"}, 0},
      {kSuppliers, 1, 0, false, false, "dbo.FacturiRestanteFROL(", "Valuta, Denumire, Data, Document", "CRFacRest",
       {{"Text10", "Balanta Furnizori - Facturi Restante"}, {"Text13", "Curs Valutar"}}, {"Field10", "Field11", "Previziuni"}, 1},
      // the VAT layout: only the three headings and ROL in lei, no title for either side
      {kSuppliers, 1, 0, true, false, "dbo.FacturiRestanteFROL(", "Valuta, Denumire, Data, Document", "CRFacRestTVA",
       {{"Text10", ""}, {"Text15", "Curs Valutar"}, {"Text13", "Echivalent ROL"}, {"Text14", "Din care TVA"}}, {}, 1},
      {kClients, 0, 0, true, false, "dbo.FacturiRestanteCMD(", "Valuta, Denumire, Data, Document", "CRFacRestTVA",
       {{"Text13", ""}, {"Text15", ""}}, {}, 0},
      // another kind: supplier captions, client invoices, no title
      {"Altceva", 0, 0, false, false, "dbo.FacturiRestanteCMD(", "Valuta, Denumire, Data, Document", "CRFacRest",
       {{"Text10", ""}}, {"Field25"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.function + " " + c.object).toStdString());
    Harness h(D());
    h.load(c.kind, QDate(2026, 3, 31));
    h.controls.setListIndex("CmbValuta", c.currency);
    h.controls.setListIndex("cmbOrdonareRaport", c.order);
    h.controls.setValue("CkkTVA", c.vat ? 1 : 0);
    QVariantList args = {"%", "%", "%", "%", "%", "%", "2026-03-31"};
    if (c.filtered) {
      h.choose("txtTipClient", {{"Tip", "Descriere"}, {"EN", "En-gros"}});
      h.choose("txtCatClient", {{"Categorie", "Descriere"}, {"INT", "Clienți interni"}});
      h.choose("txtCodClient", {{"Cod", "Denumire"}, {"CL-ȚĂRANU", "Întreprinderea Individuală Ştefan Ţăranu"}});
      h.choose("txtCodAgent", {{"Agent", "Denumire Agent"}, {"7", "Vlad Ana"}});
      h.choose("txtCodBanca", {{"Cont", "Descriere"}, {"4111.1", "Clienți interni"}});
      args = {"EN", "INT", "CL-ȚĂRANU", "7", "4111.1", "%", "2026-03-31"};
    }
    h.fc.click(ctl::Run);
    ASSERT_EQ(h.services.shown.size(), 1) << (h.services.messages.isEmpty() ? "" : h.services.messages[0].prompt.toStdString());
    const RunPlan& p = h.services.shown[0];
    // The rests, then the side's zero-rate documents of the same partners as error lines.
    EXPECT_EQ(p.statement.text,
              "SELECT Valuta, Cod, Denumire, Data, DataScadenta, Document, EC, Curs, ValoareInitiala, Achitat, Rest, TVA, "
              "Previziuni, CASE WHEN Rest < 0 THEN NULL ELSE Zile END AS Zile FROM " +
                  c.function + "?, ?, ?, ?, ?, ?, ?) UNION ALL SELECT Z.Valuta, T.Tert, T.Denumire, Z.Data, NULL, "
                  "Z.DocumentTert + ' - EROARE: Valoarea cursului valutar = 0 Lei. Modificati cursul valutar !!', Z.EC, 0, "
                  "NULL, NULL, NULL, NULL, NULL, NULL FROM dbo.DocumenteCursZero(?) Z INNER JOIN dbo.TertiFiltrati(?, ?, ?, ?, ?, ?) T "
                  "ON T.Tert = Z.Tert ORDER BY " + c.orderBy);
    const QString side = c.function.contains("Restante" + QString("F")) ? "F" : "C";
    EXPECT_EQ(p.statement.params, (args + QVariantList{side, side} + args.mid(0, 5)));
    EXPECT_TRUE(p.zeroRatesAsLines);
    EXPECT_EQ(p.reportObject, c.object);
    QHash<QString, QString> texts;
    for (const auto& [name, text] : p.texts) texts.insert(name, text);
    for (const auto& [name, text] : c.texts) EXPECT_EQ(texts.value(name), text) << name.toStdString();
    EXPECT_EQ(texts.value("DataText"), "31/03/2026");
    EXPECT_EQ(p.suppressed, c.suppressed);
    QVariant rol;
    for (const auto& [name, value] : p.unbound)
      if (name == "ROL") rol = value;
    EXPECT_EQ(rol, c.rol);
    EXPECT_FALSE(p.exportButton);
  }
  // A partner chosen, then emptied: every partner again; the export box offers the viewer's export.
  Harness h(D());
  h.load(kClients);
  h.choose("txtCodClient", {{"Cod", "Denumire"}, {"C9", "Alt client"}});
  h.controls.setText("txtCodClient", QString());
  h.controls.setValue("ckkExport", 1);
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.shown.size(), 1);
  EXPECT_EQ(h.services.shown[0].statement.params.value(2), "%");
  EXPECT_TRUE(h.services.shown[0].exportButton);
}

TEST(LateBillsWindow, ARunThatFailsGivesTheWindowBackAndSaysWhy) {
  Harness h(D());
  h.load(kClients);
  h.services.showFails = true;
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].prompt, "-2147217900 " + frame::testkit::kRefusedRun);
  EXPECT_EQ(h.services.messages[0].title, "EROARE!");
  EXPECT_TRUE(h.controls.enabled(ctl::Run));
  EXPECT_TRUE(h.controls.visible(ctl::Filters));
}
