// The register window's tables through the report frame's table-driven checks, and what the report
// button hands the report object.
#include "reports/cashbankbook/descriptor.h"
#include "reports/cashbankbook/run.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace frame;
using namespace frame::testkit;
using cashbankbook::BankKind;
using cashbankbook::CashKind;

namespace {

const WindowDescriptor& D() { return cashbankbook::windowDescriptor(); }

// Lookup rows as the grid gets them: row 0 holds the headings, so the banks start at row 1. The
// columns are code, name and account; one code is a number and the other is not.
const QList<QStringList> kBanks = {{"Cod Banca", "Descriere", "Cont"},
                                   {"11", "Banca Comercială Română – sucursala Târgu Mureș", "5121.01"},
                                   {"B7", "Banca în valută", "5124.01"}};

}  // namespace

// Checks the lookup on both registers, then follows one bank from choice to edit: choosing fills
// the text and two slots, and changing the text must empty the account slot, so that the report
// button has nothing to run on.
TEST(CashBankBookWindow, ChoosingACashDeskOrBankKeepsItsCodeAsWrittenAndItsAccount) {
  checkChoices(D(), CashKind, {{"txtCont", "Casierii", "Casierii", 2, "CodAles", {}, "Raport"}});
  checkChoices(D(), BankKind, {{"txtCont", "Banci", "Banci", 2, "CodAles", {}, "Raport"}});

  // A bank whose code is not a number keeps its code, compared as text by the statements.
  Harness h(D());
  h.load(BankKind);
  // Row 2 is the bank with code "B7": its name goes to the field, its code to CodAles and its
  // account to ContAles.
  h.choose("txtCont", kBanks, 2);
  EXPECT_EQ(h.controls.text("txtCont"), "Banca în valută");
  EXPECT_EQ(h.fc.chosen("CodAles"), "B7");
  EXPECT_EQ(h.fc.chosen("ContAles"), "5124.01");
  // The grid shows code, name and account side by side.
  EXPECT_EQ(h.controls.gridColWidth(1), 1700);
  EXPECT_EQ(h.controls.gridColWidth(2), 3000);
  EXPECT_EQ(h.controls.gridColWidth(3), 1700);
  // One character edited forgets the account: the report button asks for a new choice.
  h.type("txtCont", "Banca în valut");
  EXPECT_EQ(h.fc.chosen("ContAles"), "");
  // Emptied here so that the count of 1 below covers just the message of the click.
  h.services.messages.clear();
  h.fc.click(ctl::Run);
  // An assertion that stops the test, as the next two checks index the first message.
  ASSERT_EQ(h.services.messages.size(), 1);
  EXPECT_EQ(h.services.messages[0].prompt, "Alegeti o banca!");
  EXPECT_EQ(h.services.messages[0].title, "Atentie!");
  EXPECT_EQ(h.controls.focused(), "txtCont");
  EXPECT_TRUE(h.services.shown.isEmpty());
}

// Types a text, presses Enter and reads the last statement sent to the lookup service: the bound
// parameter, the table of the register and whether a LIKE condition is there.
TEST(CashBankBookWindow, LookupStatementFollowsThePrefixRuleAndTheRegister) {
  struct Case {
    QString kind, typed;
    QVariantList params;
    QString table;
  };
  // "Casa" gets a closing % and finds names that begin with it. In a bank's text "/" becomes %, so
  // "Banca/Mureș" is bound as "Banca%Mureș" with nothing added at the end. An empty text binds
  // nothing.
  const QList<Case> cases = {
      {CashKind, "", {}, "FROM Casierii"},
      {CashKind, "Casa", {"Casa%"}, "FROM Casierii"},
      {BankKind, "Banca/Mureș", {"Banca%Mureș"}, "FROM Banci"},
      {BankKind, "Banca/", {"Banca%"}, "FROM Banci"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Harness h(D());
    h.load(c.kind);
    // The bank rows serve for the cash desks too, since the checks look at the statement and not
    // at the rows.
    h.services.lookupRows = kBanks;
    h.type("txtCont", c.typed);
    h.keyDown("txtCont", key::Enter);
    // Stops the case if no lookup ran, because last() needs a list with something in it.
    ASSERT_FALSE(h.services.lookups.isEmpty());
    const Statement& st = h.services.lookups.last();
    EXPECT_EQ(st.params, c.params);
    EXPECT_TRUE(st.text.contains(c.table)) << st.text.toStdString();
    EXPECT_EQ(st.text.contains("LIKE ?"), !c.typed.isEmpty());
  }
}

TEST(CashBankBookWindow, OpensOnTheWorkingDateWithTheRegistersCaptions) {
  struct Case {
    QString kind;
    QDate working, opened;
    QString caption, label;
  };
  // The last two cases sit on both sides of the limit for 2026: 31 January 2027 is kept, while 1
  // February 2027 sends both pickers back to 1 January 2026.
  const QList<Case> cases = {
      {CashKind, QDate(2026, 3, 15), QDate(2026, 3, 15), "Registru de Casa", "Denumire Casierie:"},
      {BankKind, QDate(2027, 1, 31), QDate(2027, 1, 31), "Registru de Banca", "Denumire Banca:"},
      // Outside 1 January to 31 January of the next year: both pickers at 1 January.
      {BankKind, QDate(2027, 2, 1), QDate(2026, 1, 1), "Registru de Banca", "Denumire Banca:"},
  };
  for (const Case& c : cases) {
    Harness h(D());
    // The cash desk label is in place before the load, so the bank cases show that loading
    // replaces it.
    h.controls.setCaption("Label1(1)", "Denumire Casierie:");
    ASSERT_TRUE(h.load(c.kind, c.working));
    EXPECT_EQ(h.controls.date("DeLaData"), c.opened);
    EXPECT_EQ(h.controls.date("LaData"), c.opened);
    EXPECT_EQ(h.controls.caption(ctl::Form), c.caption);
    EXPECT_EQ(h.controls.caption("Label1(1)"), c.label);
    EXPECT_EQ(h.controls.focused(), "DeLaData");
    EXPECT_EQ(h.controls.text("txtGrupaProdus"), "Tipizat");
    EXPECT_EQ(h.controls.text("cmbValuta"), "ROL");
  }
}

TEST(CashBankBookWindow, KeyboardChain) {
  // Both helpers return a step that puts a list on a given row for a key case. They capture by
  // value, because the step runs after the helper has returned.
  const auto at = [](const QString& c, int i) { return [c, i](Harness& h) { h.controls.setListIndex(c, i); }; };
  const auto last = [](const QString& c) {
    return [c](Harness& h) { h.controls.setListIndex(c, h.controls.listCount(c) - 1); };
  };
  // A row names a control, a key and the control that should get the focus, empty when no move is
  // expected. In lists the selected row matters: Down leaves txtGrupaProdus from its last row but
  // not from row 0, where Up leaves it instead.
  checkKeys(D(), CashKind,
            {
                {"DeLaData", key::Tab, "LaData"},
                {"DeLaData", key::Enter, "LaData"},
                {"DeLaData", key::Down, {}, false},
                {"LaData", key::Enter, "cmbValuta"},
                {"LaData", key::Esc, {}, true, {}, true},
                {"txtGrupaProdus", key::Enter, "txtCont"},
                {"txtGrupaProdus", key::Down, "txtCont", true, last("txtGrupaProdus")},
                {"txtGrupaProdus", key::Down, {}, false, at("txtGrupaProdus", 0)},
                {"txtGrupaProdus", key::Up, "cmbValuta", true, at("txtGrupaProdus", 0)},
                {"txtGrupaProdus", key::Left, "cmbValuta"},
                {"cmbValuta", key::Right, "txtGrupaProdus"},
                {"cmbValuta", key::Up, "LaData", true, at("cmbValuta", 0)},
                {"Raport", key::Tab, "cmbVizual"},
                {"Raport", key::Up, "txtCont"},
                {"Raport", key::Enter, {}, false},
                {"Raport", 65, {}, true},
                {"cmbVizual", key::Right, "ckkExport"},
                {"cmbVizual", key::Up, "txtGrupaProdus"},
                {"ckkExport", key::Tab, "cmdExit"},
                {"ckkExport", key::Space, {}, false},
                {"ckkExport", key::Left, "cmbVizual"},
                // Tab on the exit button does nothing.
                {"cmdExit", key::Tab, {}, true},
                {"cmdExit", key::Left, "ckkExport"},
                {"cmdExit", key::Esc, {}, true, {}, true},
            });
  checkLookupMoves(D(), CashKind, {{"txtCont", "Raport", "txtGrupaProdus"}});
  checkCascades(D(), CashKind, {{"txtCont", {}, {"CodAles", "ContAles"}}});
}

TEST(CashBankBookRun, ReportObjectTitlesAndValuesByRegisterCurrencyAndLayout) {
  using cashbankbook::Layout;
  using cashbankbook::Opening;
  using cashbankbook::Register;
  struct Case {
    bool cash;
    QString currency;
    Layout layout;
    Opening opening;
    QString object;
    QHash<QString, QVariant> values;  // unbound fields given a value
    QString title;                    // Text2, empty when the object keeps its own
    bool period;
  };
  // A balance goes to one of two sides without its sign: 1250.5 gives SPD 1250.5 and SPC 0, -80.25
  // gives SPD 0 and SPC 80.25. The lei balance of a currency register keeps its sign in SPLEI when
  // detailed, and goes unsigned to SILD or SILC when cumulated.
  const QList<Case> cases = {
      {true, "ROL", Layout::Detailed, {1250.5, 0}, "CRRCLei", {{"SPD", 1250.5}, {"SPC", 0.0}}, {}, false},
      {true, "ROL", Layout::Cumulated, {-80.25, 0}, "CRRCLeiCumulat", {{"SPD", 0.0}, {"SPC", 80.25}}, {}, true},
      {false, "EUR", Layout::Detailed, {-100, -497.5}, "CRRCValuta",
       {{"SPD", 0.0}, {"SPC", 100.0}, {"SPLEI", -497.5}, {"TipValuta", "EUR"}}, "REGISTRU DE BANCA pentru valuta: ", false},
      {false, "EUR", Layout::Cumulated, {0, 12.5}, "CRRCValutaCumulat",
       {{"SPD", 0.0}, {"SPC", 0.0}, {"SILD", 12.5}, {"TipValuta", "EUR"}}, "REGISTRU DE BANCA pentru valuta: ", true},
      {false, "EUR", Layout::Cumulated, {10, -12.5}, "CRRCValutaCumulat",
       {{"SPD", 10.0}, {"SPC", 0.0}, {"SILC", 12.5}, {"TipValuta", "EUR"}}, "REGISTRU DE BANCA pentru valuta: ", true},
      {false, "ROL", Layout::Detailed, {5, 0}, "CRRCLei", {{"SPD", 5.0}, {"SPC", 0.0}}, "REGISTRU DE BANCA", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object.toStdString());
    Register r;
    r.cash = c.cash;
    r.code = "11";
    r.account = "5124.01";
    r.currency = c.currency;
    r.layout = c.layout;
    r.from = QDate(2026, 3, 1);
    r.to = QDate(2026, 3, 31);
    // The period moved 50 out of the register (250 lei in a currency one): "SOLD FINAL" on its side, a
    // currency register's in lei too (on its side in the cumulated layout).
    const bool currency = c.currency != "ROL";
    // For the opening {10, -12.5} in EUR the closing is {-40, -262.5}, which gives SFD 0, SFC 40
    // and SFLC 262.5.
    const Opening closing{c.opening.balance - 50, currency ? c.opening.lei - 250 : 0};
    const RunPlan p = cashbankbook::runPlan(r, c.opening, "SC Țară și Câmpie SRL", true, closing);
    QHash<QString, QVariant> values = c.values;
    values.insert("SFD", closing.balance >= 0 ? closing.balance : 0.0);
    values.insert("SFC", closing.balance >= 0 ? 0.0 : -closing.balance);
    if (currency && c.layout == Layout::Detailed) values.insert("SFLEI", closing.lei);
    if (currency && c.layout == Layout::Cumulated) values.insert(closing.lei >= 0 ? "SFLD" : "SFLC", std::fabs(closing.lei));
    EXPECT_EQ(p.reportObject, c.object);
    QHash<QString, QVariant> unbound;
    for (const auto& [name, value] : p.unbound) unbound.insert(name, value);
    EXPECT_EQ(unbound.value("soc"), QVariant("SC Țară și Câmpie SRL"));
    EXPECT_EQ(unbound.value("ContCasa"), QVariant("5124.01"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      EXPECT_EQ(unbound.value(it.key()), it.value()) << it.key().toStdString();
    // Only the values the object reads: a cumulated currency report gets one of SILD and SILC.
    EXPECT_EQ(unbound.size(), values.size() + 2);
    QHash<QString, QString> texts;
    for (const auto& [name, text] : p.texts) texts.insert(name, text);
    // value() gives an empty string for a name that is not there, so a cash register passes
    // without a Text2.
    EXPECT_EQ(texts.value("Text2"), c.title);
    EXPECT_EQ(texts.contains("Text29"), !c.cash);
    EXPECT_EQ(texts.value("Perioada"), c.period ? "01/03/2026 - 31/03/2026" : QString());
    EXPECT_TRUE(p.exportButton);
  }
}
