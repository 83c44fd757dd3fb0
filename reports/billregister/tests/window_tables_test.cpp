// The invoice balance window through the report frame's partner report window: its load by side, the
// keyboard chain with the advance box after the date, the refusal of edited filters, what the report
// button composes for each side, currency mode and the advance box, and a run that fails.
#include "reports/billregister/descriptor.h"
#include "reports/billregister/run.h"
#include "reports/frame/testkit/checks.h"
#include "reports/frame/texts.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return billregister::windowDescriptor(); }
// The kind text given to load picks the side; the tests also load other kinds, which must open as
// the supplier side.
const QString kClients = QStringLiteral("Clienti");
const QString kSuppliers = QStringLiteral("Furnizori");

}  // namespace

TEST(BillRegisterWindow, OpensBySideWithItsListsCaptionsAndDate) {
  struct Case {
    QString kind;
    QDate working, shown;
    QString caption, advance, frame, typeLabel, nameLabel;
  };
  const QList<Case> cases = {
      {kClients, QDate(2026, 3, 15), QDate(2026, 3, 15), "CLIENTI: Balanta Detaliata ", "Credite repartizate in avans",
       "Filtrare Clienti", "Tip Client:", "Denumire Client:"},
      {kSuppliers, QDate(2027, 1, 31), QDate(2027, 1, 31), "FURNIZORI: Balanta Detaliata ", "Debite repartizate in avans",
       "Filtrare Furnizori", "Tip Furnizor", "Denumire Furnizor"},
      // any other kind is the supplier side; a working date past 31 January opens on 1 January
      {"Incasari", QDate(2027, 2, 1), QDate(2026, 1, 1), "FURNIZORI: Balanta Detaliata ", "Debite repartizate in avans",
       "Filtrare Furnizori", "Tip Furnizor", "Denumire Furnizor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.working.toString()).toStdString());
    Harness h(D());
    // ASSERT leaves the whole test, not just this case: the checks below would read the controls
    // of a window that did not load.
    ASSERT_TRUE(h.load(c.kind, c.working));
    EXPECT_EQ(h.controls.caption(ctl::Form), c.caption);
    // 1 February 2027 is one day past the upper limit and comes back as 1 January 2026, the lower
    // limit, not as the nearer 31 January 2027.
    EXPECT_EQ(h.controls.date("LaData"), c.shown);
    EXPECT_EQ(h.controls.at("LaData").minDate, QDate(2026, 1, 1));
    EXPECT_EQ(h.controls.at("LaData").maxDate, QDate(2027, 1, 31));
    EXPECT_EQ(h.controls.listCount("cmbTipRaport"), 1);
    EXPECT_EQ(h.controls.text("CmbValuta"), "Moneda document");
    // Entry 1 is the lei mode; the report button test picks it by this index, so the order of the
    // list matters.
    EXPECT_EQ(h.controls.listItem("CmbValuta", 1), "Echivalent ROL");
    EXPECT_EQ(h.controls.caption("CBoxAvans"), c.advance);
    EXPECT_EQ(h.controls.value("CBoxAvans"), 0);
    EXPECT_EQ(h.controls.caption("frmClient"), c.frame);
    EXPECT_EQ(h.controls.caption("Label1(13)"), c.typeLabel);
    EXPECT_EQ(h.controls.caption("Label1(9)"), c.nameLabel);
    EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
  }
  // Loaded again for the other side: the partner chosen before is gone, the box unticked.
  Harness h(D());
  h.load(kClients);
  // The first list holds the column names, the second the chosen row, whose first column is the
  // value that reaches the statement.
  h.choose("txtCodClient", {{"Cod", "Denumire"}, {"CL-ȚĂRANU", "Întreprinderea Individuală Ştefan Ţăranu"}});
  h.controls.setValue("CBoxAvans", 1);
  // The same harness is loaded twice: a new one would start empty and prove nothing about what the
  // first load leaves behind.
  h.load(kSuppliers);
  EXPECT_EQ(h.controls.text("txtCodClient"), "");
  EXPECT_EQ(h.controls.value("CBoxAvans"), 0);
}

TEST(BillRegisterWindow, KeyboardChain) {
  // Builds a setup step for a row of the key table. The lambda captures copies, since it runs
  // after at() has returned and its parameters are gone.
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  // A row gives the control, the key and where the focus goes. With no target, true means the key
  // is swallowed and false that it is left to the control, as with Down in the date field or Space
  // on the box. The Down row of CmbValuta first puts the list on entry 1, and from there the key
  // moves on to the report button.
  checkKeys(D(), kClients,
            {
                {"cmbTipRaport", key::Tab, "LaData"},
                {"cmbTipRaport", key::Down, "LaData"},
                {"cmbTipRaport", key::Left, {}, true},
                {"cmbTipRaport", key::Up, {}, true},
                {"LaData", key::Enter, "CBoxAvans"},
                {"LaData", key::Tab, "CBoxAvans"},
                {"LaData", key::Down, {}, false},
                {"CBoxAvans", key::Tab, "txtTipClient"},
                {"CBoxAvans", key::Right, "txtTipClient"},
                {"CBoxAvans", key::Left, "LaData"},
                {"CBoxAvans", key::Up, "LaData"},
                {"CBoxAvans", key::Down, {}, true},
                {"CBoxAvans", key::Space, {}, false},
                {"CBoxAvans", key::Enter, {}, false},
                {"CBoxAvans", key::Esc, {}, true, {}, true},
                {"CmbValuta", key::Left, "txtCodBanca"},
                {"CmbValuta", key::Down, "Raport", true, at("CmbValuta", 1)},
                {"Raport", key::Down, "cmbVizual"},
                {"Raport", key::Up, "CmbValuta"},
                {"cmbVizual", key::Tab, "ckkExport"},
                {"cmbVizual", key::Down, "ckkExport"},
                {"cmbVizual", key::Up, "Raport"},
                {"cmbVizual", 36, {}, true},  // Home: swallowed
                {"ckkExport", key::Right, "cmdExit"},
                {"ckkExport", key::Left, "cmbVizual"},
                {"ckkExport", key::Down, {}, true},
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Up, "ckkExport"},
                {"cmdViz", key::Left, "Command1"},
            });
  // Each row is a lookup field, the one after it and the one before it. Together with the chain
  // above they tie the advance box to the first filter and the account to the currency list.
  checkLookupMoves(D(), kSuppliers,
                   {{"txtTipClient", "txtCatClient", "CBoxAvans"},
                    {"txtCatClient", "txtCodClient", "txtTipClient"},
                    {"txtCodBanca", "CmbValuta", "txtCodAgent"}});
}

TEST(BillRegisterWindow, EditedFiltersAreNamedWithTheClientWordsOnBothSides) {
  // Run on the supplier side, where the window's own labels say Furnizor; the refusal must still
  // say Client.
  checkEditedAfterChoice(D(), kSuppliers,
                         {{"txtTipClient", "Tip Client"},
                          {"txtCodAgent", "Denumire Agent"},
                          {"txtCodBanca", "Filtare Cont"}});
  // The account alone is named as the window writes it first.
  Harness h(D());
  h.load(kClients);
  h.choose("txtCodBanca", {{"Cont", "Descriere"}, {"4111.1", "Clienți interni"}});
  // Typing over a chosen value leaves a text that no longer matches the row picked, and that is
  // what gets the run refused.
  h.type("txtCodBanca", "4111.2");
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_TRUE(h.services.messages[0].prompt.contains(" - Filtrare Cont\r\n")) << h.services.messages[0].prompt.toStdString();
  EXPECT_TRUE(h.services.shown.isEmpty());
}

TEST(BillRegisterWindow, ReportButtonComposesTheFunctionTheAdvanceLinesAndTheModesFields) {
  struct Case {
    QString kind;
    int currency;
    bool advances, filtered;
    // Kept with its opening parenthesis so that it joins directly to the seven placeholders in the
    // check below.
    QString function;
    QList<QPair<QString, QString>> texts;  // text object -> text; an empty text: left alone
  };
  // The function follows both choices: C or F for the side, then V for currency 0 or ROL for
  // currency 1.
  const QList<Case> cases = {
      {kClients, 0, false, false, "dbo.FacDetCV(", {{"Text1", ""}, {"Text2", ""}, {"Text13", ""}, {"Text14", ""}}},
      {kClients, 1, true, true, "dbo.FacDetCROL(",
       {{"Text1", ""}, {"Text2", ""}, {"Text13", "Curs\nValutar"}, {"Text14", "Diferente Curs"}}},
      {kSuppliers, 0, true, false, "dbo.FacDetFV(",
       {{"Text1", "Balanta Furnizori Detaliata"}, {"Text2", "Furnizor"}, {"Text13", ""}}},
      {kSuppliers, 1, false, false, "dbo.FacDetFROL(",
       {{"Text1", "Balanta Furnizori Detaliata"}, {"Text2", "Furnizor"}, {"Text13", "Curs\nValutar"}}},
      // another kind reads the suppliers' invoices under the suppliers' title
      {"Altceva", 0, false, false, "dbo.FacDetFV(", {{"Text1", "Balanta Furnizori Detaliata"}, {"Text2", "Furnizor"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.function).toStdString());
    Harness h(D());
    h.load(c.kind, QDate(2026, 3, 31));
    h.controls.setListIndex("CmbValuta", c.currency);
    h.controls.setValue("CBoxAvans", c.advances ? 1 : 0);
    // What a window without filters passes: % in the six filter places, then the date as ISO text.
    // The sixth place stays % in the filtered case as well.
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
    const QString& sql = p.statement.text;
    EXPECT_TRUE(sql.contains("FROM " + c.function + "?, ?, ?, ?, ?, ?, ?)")) << sql.toStdString();
    // Comparing with the flag checks both directions: the condition is there when the box is
    // ticked and absent when it is not. It works on whole days: for an invoice of 10 March 16:30,
    // a settlement of 9 March 23:59 is kept (10 > 9), one of 10 March 08:00 is not (10 > 10).
    EXPECT_EQ(sql.contains("WHERE CAST(DataD AS date) > CAST(DataI AS date)"), c.advances) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith("ORDER BY Valuta, Cod, CAST(DataD AS date), Document, CAST(DataI AS date)")) << sql.toStdString();
    EXPECT_EQ(p.statement.params, args);
    EXPECT_EQ(p.reportObject, "CRBalantaClientiCompleta");
    // In a hash, a text object that the plan does not set reads as an empty string, which is how
    // the empty texts of the table match.
    QHash<QString, QString> texts;
    for (const auto& [name, text] : p.texts) texts.insert(name, text);
    for (const auto& [name, text] : c.texts) EXPECT_EQ(texts.value(name), text) << name.toStdString();
    EXPECT_EQ(texts.value("DataText"), "31/03/2026");
    // The lei mode hides the document currency's fields and the two further ones, the other mode the
    // rates, the rate differences and the total in lei.
    for (const QString& f : billregister::leiFields()) EXPECT_EQ(p.suppressed.contains(f), c.currency == 0) << f.toStdString();
    for (const QString& f : billregister::currencyFields() + billregister::furtherFields())
      EXPECT_EQ(p.suppressed.contains(f), c.currency == 1) << f.toStdString();
    // Section9 goes with the lei fields: suppressed in the document's currency, left in place in
    // lei.
    EXPECT_EQ(p.suppressed.contains("Section9"), c.currency == 0);
    EXPECT_FALSE(p.exportButton);
  }
  // A partner chosen, then emptied: every partner again; the export box offers the viewer's export.
  Harness h(D());
  h.load(kClients);
  h.choose("txtCodClient", {{"Cod", "Denumire"}, {"C9", "Alt client"}});
  // Emptying the field is not refused as typing another code is: the run goes through and % stands
  // again in the third place, index 2.
  h.controls.setText("txtCodClient", QString());
  h.controls.setValue("ckkExport", 1);
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.shown.size(), 1);
  EXPECT_EQ(h.services.shown[0].statement.params.value(2), "%");
  EXPECT_TRUE(h.services.shown[0].exportButton);
}

TEST(BillRegisterWindow, ARunThatFailsGivesTheWindowBackAndSaysWhy) {
  Harness h(D());
  h.load(kSuppliers);
  // Set after the load, so that only the run meets the failure.
  h.services.showFails = true;
  h.fc.click(ctl::Run);
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].prompt, "-2147217900 " + frame::testkit::kRefusedRun);
  EXPECT_EQ(h.services.messages[0].title, "EROARE!");
  // The user must be able to change the filters and run again, so the button and the filters are
  // checked as well as the message.
  EXPECT_TRUE(h.controls.enabled(ctl::Run));
  EXPECT_TRUE(h.controls.enabled(ctl::Filters));
  EXPECT_TRUE(h.controls.visible(ctl::Filters));
}
