// The orders window's opening, value currency and rate source, and run, through its handlers on
// in-memory controls.
#include "platform/ado/error.h"
#include "reports/frame/currencies.h"
#include "reports/frame/dates.h"
#include "reports/frame/testkit/harness.h"
#include "reports/frame/texts.h"
#include "reports/orderbook/currency.h"
#include "reports/orderbook/descriptor.h"
#include "reports/orderbook/run.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

// A fresh instance is made for nearly every case below, so captions, list rows and recorded
// messages from one run cannot colour the next.
struct Window : Harness {
  Window() : Harness(orderbook::windowDescriptor()) {}
  QStringList items(const QString& c) {
    QStringList l;
    for (int i = 0; i < controls.listCount(c); ++i) l << controls.listItem(c, i);
    return l;
  }
  void click(const QString& c) { fc.click(c); }
  QString text(const RunPlan& p, const QString& name) {
    for (const auto& [n, t] : p.texts)
      if (n == name) return t;
    return "<none>";
  }
};

const QList<QStringList> kPartners = {{"Cod Client", "Denumire Client"}, {"C1", "Client Unu"}, {"C2", "Client Doi"}};

}  // namespace

TEST(OrderBookWindow, OpensWithItsListsAndTheKindsCaptions) {
  struct Case {
    QString kind, caption, frame, typeLabel, partners;
  };
  // The last row pins exact case: "vanzari" does not match "Vanzari" and gets the caption "Modul
  // Rapoarte Vanzari", while its frame, label and partner entry still come out as for clients.
  const QList<Case> cases = {
      {"Vanzari", "Raport Comenzi Clienti", "Filtrare Clienti", "Tip Client:", "Clienti"},
      {"Achizitii", "Raport Comenzi Furnizori", "Filtrare Furnizori", "Tip Furnizor", "Furnizori"},
      {"vanzari", "Modul Rapoarte Vanzari", "Filtrare Clienti", "Tip Client:", "Clienti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    Window w;
    // The client wording is put in place before the load. The supplier row expects both captions
    // replaced, the other two rows expect the same wording afterwards.
    w.controls.setCaption("frmClient", "Filtrare Clienti");
    w.controls.setCaption("lblTipClient", "Tip Client:");
    // Must be set before the load, which builds the currency list from this header row. The first
    // two names are dropped, so EUR and USD become rows 2 and 3 of CmbValuta, after its two fixed
    // entries.
    w.services.lookupRows = {{"Data", "Validat", "EUR", "USD"}};  // the columns of [Curs Valutar]
    ASSERT_TRUE(w.load(c.kind, QDate(2026, 3, 15)));
    EXPECT_EQ(w.controls.caption(ctl::Form), c.caption);
    EXPECT_EQ(w.controls.caption("frmClient"), c.frame);
    EXPECT_EQ(w.controls.caption("lblTipClient"), c.typeLabel);
    const QStringList criteria = w.items("cmbTipRaport");
    // Stops the test here if the size is wrong, because the next lines index into the list: the
    // partner entry is row 7 and the four after it, rows 8 to 11, end the list of 12. Later tests
    // choose criteria by these row numbers.
    ASSERT_EQ(criteria.size(), 12);
    EXPECT_EQ(criteria[7], c.partners);
    EXPECT_EQ(criteria.mid(8), QStringList({"Depozite", "Agenti", "Zi Emitere", "Zi Livrare"}));
    EXPECT_EQ(w.items("cmbCategorie").size(), 10);
    EXPECT_EQ(w.items("CmbValuta"), QStringList({"Echivalent ROL", "Moneda Document", "EUR", "USD"}));
    EXPECT_EQ(w.items("cmbCurs"), QStringList({"Curs referinta liste preturi", "Ultimul curs B.N.R."}));
    for (const QString& combo : QStringList{"cmbTipRaport", "cmbCategorie", "CmbValuta", "cmbCurs", "cmbDepozit"})
      EXPECT_EQ(w.controls.listIndex(combo), 0) << combo.toStdString();
    EXPECT_EQ(w.controls.value("chkTotale"), 0);
    EXPECT_EQ(w.controls.focused(), "cmbTipRaport");
  }
  // Reloaded for client orders, the supplier captions go.
  Window w;
  // The supplier load in between must not leave a lasting mark: the second load has to bring back
  // the client wording that stood here before the first one.
  w.controls.setCaption("lblCodClient", "Denumire Client:");
  w.load("Achizitii");
  w.load("Vanzari");
  EXPECT_EQ(w.controls.caption("lblCodClient"), "Denumire Client:");
}

TEST(OrderBookWindow, CurrencyColumnsAreTheRateTablesColumnsFromTheThird) {
  using frame::currencyColumns;
  EXPECT_EQ(currencyColumns({"Data", "Validat", "EUR", "USD"}), QStringList({"EUR", "USD"}));
  // The first two columns go by position, whatever they are called, so EUR in second place is
  // lost. "Validat" is also left out when it stands later, which leaves USD and GBP.
  EXPECT_EQ(currencyColumns({"Data", "EUR", "Validat", "USD", "GBP"}), QStringList({"USD", "GBP"}));
  EXPECT_EQ(currencyColumns({"Data", "Validat"}), QStringList());
}

TEST(OrderBookWindow, BothDateRangesFollowTheWorkingDate) {
  struct Case {
    QDate working, from, to, deliveryFrom, deliveryTo;
  };
  // Within the limits a range starts on the first day of the working date's month, taken in 2026
  // even when the working date is in 2027. So 10/02/2027 gives a delivery range from 01/02/2026 to
  // 10/02/2027, while its issue range, past the upper limit, collapses to 01/01/2026 at both ends.
  const QList<Case> cases = {
      {{2026, 3, 15}, {2026, 3, 1}, {2026, 3, 15}, {2026, 3, 1}, {2026, 3, 15}},
      {{2027, 1, 20}, {2026, 1, 1}, {2027, 1, 20}, {2026, 1, 1}, {2027, 1, 20}},
      // Past the issue range: its end falls back to 1 January; the delivery range has no upper bound.
      {{2027, 2, 10}, {2026, 1, 1}, {2026, 1, 1}, {2026, 2, 1}, {2027, 2, 10}},
      // Before the year both ranges fall back to 1 January.
      {{2025, 12, 10}, {2026, 1, 1}, {2026, 1, 1}, {2026, 1, 1}, {2026, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working.toString(Qt::ISODate).toStdString());
    Window w;
    ASSERT_TRUE(w.load("Vanzari", c.working));
    EXPECT_EQ(w.controls.date("Deladata"), c.from);
    EXPECT_EQ(w.controls.date("Ladata"), c.to);
    EXPECT_EQ(w.controls.date("DeLaDataL"), c.deliveryFrom);
    EXPECT_EQ(w.controls.date("LaDataL"), c.deliveryTo);
    for (const QString& picker : QStringList{"Deladata", "Ladata", "DeLaDataL", "LaDataL"})
      EXPECT_EQ(w.controls.at(picker).minDate, QDate(2026, 1, 1));
    // The issue end may run one month into the next year, which is why 20/01/2027 is kept in the
    // cases above and 10/02/2027 is not.
    EXPECT_EQ(w.controls.at("Ladata").maxDate, QDate(2027, 1, 31));
    // An invalid QDate here means that no upper limit was set on the picker.
    EXPECT_FALSE(w.controls.at("LaDataL").maxDate.isValid());
  }
}

TEST(OrderBookWindow, ValueCurrencyDrivesTheRateSource) {
  Window w;
  w.services.lookupRows = {{"Data", "Validat", "EUR", "USD"}};
  w.load("Vanzari");
  // Setting the row runs the window's change handler, so the rate source reacts as it would to the
  // user's choice. With each order in its own currency there is no rate to pick, hence the empty,
  // locked list.
  w.controls.setListIndex("CmbValuta", 1);  // "Moneda Document"
  EXPECT_EQ(w.controls.listCount("cmbCurs"), 0);
  EXPECT_TRUE(w.controls.locked("cmbCurs"));
  w.controls.setListIndex("CmbValuta", 2);  // "EUR"
  EXPECT_FALSE(w.controls.locked("cmbCurs"));
  EXPECT_EQ(w.items("cmbCurs"), QStringList({"Curs referinta liste preturi", "Ultimul curs B.N.R."}));
  EXPECT_EQ(w.controls.listIndex("cmbCurs"), 0);
  // Moves off the first entry on purpose. Otherwise the check after the next currency change would
  // pass even if the rate source were left alone.
  w.controls.setListIndex("cmbCurs", 1);
  w.controls.setListIndex("CmbValuta", 3);  // another currency: back to the reference rate
  EXPECT_EQ(w.controls.listIndex("cmbCurs"), 0);
}

TEST(OrderBookWindow, RunIsRefusedBeforeItStartsWhenRatesAreMissing) {
  struct Case {
    QString name;
    std::function<void(Window&)> set;
    QString prompt, title;
  };
  const QList<Case> cases = {
      {"reference rates missing",
       [](Window& w) { w.services.lookupRows = {{"Valuta"}, {"CHF"}, {"JPY"}}; },
       "Atentie, nu este introdus cursul valutar pentru valutele: CHF, JPY!", "Curs valutar incomplet introdus"},
      {"no daily row for the working date",
       [](Window& w) {
         // Row 1 is the daily rate, so the run looks for the working date's row instead of the
         // reference rates. The answer on the next line is a header with no data row under it,
         // which counts as no rate for that day.
         w.controls.setListIndex("cmbCurs", 1);
         w.services.lookupRows = {{"Data", "Validat", "EUR"}};
       },
       "Atentie, nu este introdus cursul valutar pentru ziua: 15/03/2026!",
       "Curs valutar incomplet introdus"},
      {"the check itself fails", [](Window& w) { w.services.lookupFails = true; },
       QString::number(ado::err::SqlError) + " relatia nu exista", "Eroare!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    Window w;
    w.load("Vanzari");
    // Applied after the load because the opening reads through the same lookups. The window must
    // open normally and only the run's own check may meet the missing or failing rates.
    c.set(w);
    // Focus starts on the button so that finding it on CmbValuta afterwards proves the refusal
    // moved it there.
    w.controls.setFocus("Raport");
    w.click("Raport");
    ASSERT_EQ(w.services.messages.size(), 1);
    EXPECT_EQ(w.services.messages[0].prompt, c.prompt);
    EXPECT_EQ(w.services.messages[0].title, c.title);
    EXPECT_EQ(w.services.messages[0].icon, 16);
    EXPECT_EQ(w.controls.focused(), "CmbValuta");
    // A refusal leaves nothing half started: no report was shown, the button and the filters are
    // usable again and the hourglass is off.
    EXPECT_TRUE(w.services.shown.isEmpty());
    EXPECT_TRUE(w.controls.enabled("Raport"));
    EXPECT_TRUE(w.controls.enabled(ctl::Filters));
    EXPECT_FALSE(w.controls.hourglass());
  }

  // A filter edited after its choice is refused first, before any rate is read.
  Window w;
  w.load("Vanzari");
  // Typing without picking from the grid marks the field as edited after its choice, which is what
  // the run refuses.
  w.type("txtCodClient", "x");
  // Counted after the load and the typing, so a difference could come only from the click.
  const int reads = w.services.lookups.size();
  w.click("Raport");
  ASSERT_EQ(w.services.messages.size(), 1);
  EXPECT_EQ(w.services.messages[0].title, "ATENTIE!");
  EXPECT_EQ(w.services.lookups.size(), reads);

  // Each order in its own currency needs no rate: the run goes on though no rate can be read.
  Window own;
  own.load("Vanzari");
  own.controls.setListIndex("CmbValuta", 1);
  // Every lookup fails from here on. As the last case above shows, a run that asked for rates
  // would now end in an error message instead of a report.
  own.services.lookupFails = true;
  own.click("Raport");
  EXPECT_TRUE(own.services.messages.isEmpty());
  EXPECT_EQ(own.services.shown.size(), 1);
}

TEST(OrderBookWindow, RunHandsTheReportItsObjectTextsAndFilters) {
  // Supplier orders, totals by supplier: the supplier texts and the kind that adds orders to the stock.
  Window w;
  w.load("Achizitii", QDate(2026, 3, 15));
  w.controls.setListIndex("cmbTipRaport", 7);  // "Furnizori"
  w.controls.setValue("chkTotale", 1);
  w.choose("txtCodClient", {{"Cod Furnizor", "Denumire Furnizor"}, {"F1", "Furnizor Unu"}});
  // The index is the row, not the depot's code: row 2 holds depot 12, as the checks on the filters
  // below show.
  w.controls.setTicked("cmbDepozit", 2, true);
  w.services.lookupRows.clear();  // no reference rate is missing
  w.click("Raport");
  // On failure the first message is printed, so a refused run tells why. The empty check comes
  // first because there may be no message to index.
  ASSERT_EQ(w.services.shown.size(), 1) << (w.services.messages.isEmpty() ? "" : w.services.messages[0].prompt.toStdString());
  const RunPlan p = w.services.shown[0];
  EXPECT_EQ(p.reportObject, "CRRaportVanzari");
  EXPECT_EQ(w.text(p, "Text1"), "RAPORT COMENZI FURNIZORI");
  EXPECT_EQ(w.text(p, "Text6"), "Stoc + Comenzi\r\n(bucati)");
  EXPECT_EQ(w.text(p, "Text2"), "Denumire\r\nFurnizor");
  EXPECT_EQ(w.text(p, "Perioada"), "Data emiterii intre: 01/03/2026 - 15/03/2026, Data livrarii intre: 01/03/2026 - 15/03/2026");
  // The supplier run passes one extra value, Tip = 1, to the report. The client run below must
  // pass none.
  ASSERT_EQ(p.unbound.size(), 1);
  EXPECT_EQ(p.unbound[0].first, "Tip");
  EXPECT_EQ(p.unbound[0].second, QVariant(1));
  EXPECT_TRUE(p.statement.params.contains(QVariant("F1")));
  // The kind reaches the statement as a fixed number in its text: 160 for supplier orders here,
  // 161 for client orders below.
  EXPECT_TRUE(p.statement.text.contains("CC.Ec = 160"));

  // The stock depot is the first ticked one, and the first row only when none is ticked.
  const orderbook::Filters ticked = orderbook::readFilters(w.fc, orderbook::Kind::SupplierOrders);
  EXPECT_EQ(ticked.stockDepot, std::optional<int>(12));
  EXPECT_EQ(ticked.depots, QList<int>({12}));
  // Now no row is ticked, so the stock depot falls back to the first row's code, 1.
  w.controls.setTicked("cmbDepozit", 2, false);
  EXPECT_EQ(orderbook::readFilters(w.fc, orderbook::Kind::SupplierOrders).stockDepot, std::optional<int>(1));

  // Client orders, detailed by delivery day: the designed texts stay; leftover partner text with no
  // chosen partner is emptied and filters on nothing.
  Window c;
  c.load("Vanzari");
  c.controls.setListIndex("cmbTipRaport", 11);  // "Zi Livrare"
  c.controls.setText("txtCodClient", "Client Unu");
  // Clears the edited mark that would otherwise get the run refused. Only then does the run reach
  // the step that empties text with no chosen code behind it.
  c.controls.setDataChanged("txtCodClient", false);
  c.click("Raport");
  ASSERT_EQ(c.services.shown.size(), 1);
  const RunPlan d = c.services.shown[0];
  EXPECT_EQ(d.reportObject, "CRRaportVanzariDetaliat");
  EXPECT_EQ(c.text(d, "Text1"), "<none>");
  EXPECT_EQ(c.text(d, "Text6"), "<none>");
  EXPECT_TRUE(d.unbound.isEmpty());
  EXPECT_EQ(c.text(d, "Text2"), "Ziua livrarii:");
  EXPECT_EQ(c.controls.text("txtCodClient"), QString());
  EXPECT_TRUE(d.statement.text.contains("CC.Ec = 161"));
  EXPECT_FALSE(d.statement.text.contains("Magazine.Magazin = "));
}

TEST(OrderBookWindow, FailedOrUnknownRunsReturnToTheFilters) {
  struct Case {
    QString kind;
    bool fails;
    QString prompt;
  };
  // The first case fails while the report is being shown. The second is turned down for its kind
  // alone, although the services would have shown a report.
  const QList<Case> cases = {
      {"Vanzari", true, QString::number(ado::err::SqlError) + frame::testkit::kRefusedRun},
      {"Comenzi", false, "5Tipul de raport \"Comenzi\" nu este cunoscut: nu exista raport de afisat."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    Window w;
    w.load(c.kind);
    w.services.showFails = c.fails;
    w.click("Raport");
    ASSERT_EQ(w.services.messages.size(), 1);
    EXPECT_EQ(w.services.messages[0].prompt, c.prompt);
    // Compared with the form's current caption, not a fixed text, because the two kinds open under
    // different captions.
    EXPECT_EQ(w.services.messages[0].title, w.controls.caption(ctl::Form));
    EXPECT_TRUE(w.controls.enabled(ctl::Filters));
    EXPECT_TRUE(w.controls.visible(ctl::Filters));
    EXPECT_TRUE(w.controls.enabled("Raport"));
    EXPECT_TRUE(w.controls.enabled("cmdExit"));
    EXPECT_FALSE(w.controls.visible(ctl::WaitFrame));
    EXPECT_FALSE(w.controls.hourglass());
  }
}

TEST(OrderBookWindow, FiltersComeBackOnlyWhileTheViewerIsIdleAndTheGridClosed) {
  Window w;
  w.load("Vanzari");
  w.click("Raport");
  // Ends the loading stage. The filters must still be hidden at this point, or the checks on
  // cmdViz would prove nothing.
  w.fc.loadingFinished();
  ASSERT_FALSE(w.controls.visible(ctl::Filters));
  // The two obstacles are tried one at a time, first a busy viewer and then an open grid, so each
  // is shown to be enough to keep the filters hidden.
  w.services.busy = true;
  w.click("cmdViz");
  EXPECT_FALSE(w.controls.visible(ctl::Filters));
  w.services.busy = false;
  w.controls.setVisible(ctl::GridFrame, true);
  w.click("cmdViz");
  EXPECT_FALSE(w.controls.visible(ctl::Filters));
  w.controls.setVisible(ctl::GridFrame, false);
  w.click("cmdViz");
  EXPECT_TRUE(w.controls.visible(ctl::Filters));
  EXPECT_EQ(w.controls.focused(), "cmbTipRaport");
}
