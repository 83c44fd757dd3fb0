/*
 * Describes the receipts and payments window as data and supplies the handlers that keep its
 * controls in step. make() starts from the shared partner window and puts in its own lookups, keys
 * and lists. Loading a side selects the first report type; applyReportType then refills the lists
 * and calls applyInstrumentChoice, which sets up the bank or cash desk field. The handlers hold no
 * state of their own: they read and write the window's controls and chosen slots, and the lookups
 * and the plan work from what stands there.
 */
#include "reports/cashmovements/descriptor.h"

#include "reports/cashmovements/run.h"
#include "reports/frame/controller.h"
#include "reports/frame/lookupquery.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/texts.h"

namespace cashmovements {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;
namespace partner = frame::partner;

const QString kApi = QStringLiteral("cmbApi"), kGrouping = QStringLiteral("cmbTipRaport"), kSort = QStringLiteral("cmbSortare"),
              kInstruments = QStringLiteral("cmbModalitatePlata"), kBank = QStringLiteral("txtCodBanca"),
              kAccount = QStringLiteral("txtCont"), kBankLabel = QStringLiteral("Label1(0)");
// applyInstrumentChoice writes one of these on the label, and the grid title later compares the
// label with kBankLabelText to tell banks from cash desks, so the caption also serves as state.
const QString kCashLabel = QStringLiteral("Filtrare Casierie:"), kBankLabelText = QStringLiteral("Filtrare Banca:"),
              kNoBankLabel = QStringLiteral("Filtrare Nedisponibila:");

bool receiptsKind(const QString& kind) { return kind == ReceiptsKind; }

void fillList(frame::Controls& c, const QString& name, const QStringList& items) {
  c.clearList(name);
  for (const QString& i : items) c.addItem(name, i);
}

// The ticked instruments relabel the bank or cash desk field, open or lock it, and empty it.
void applyInstrumentChoice(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  QStringList ticked;
  for (int i = 0; i < c.listCount(kInstruments); ++i)
    if (c.ticked(kInstruments, i)) ticked << c.listItem(kInstruments, i);
  // Class 1 filters by cash desk and class 2 by bank; in classes 3, 4 and 5 the field is locked,
  // as neither list is offered.
  const int tm = instrumentClass(ticked);
  c.setCaption(kBankLabel, tm == 1 ? kCashLabel : tm == 2 ? kBankLabelText : kNoBankLabel);
  c.setLocked(kBank, tm != 1 && tm != 2);
  // Text and chosen code go together: a bank's code left in the slot could be taken for a cash
  // desk's.
  c.setText(kBank, QString());
  fc.setChosen(BankSlot, QString());
}

// The report type changes the lists; the partner filters go with the partner documents.
void applyReportType(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const bool receipts = receiptsKind(fc.reportKind());
  const int api = qMax(0, c.listIndex(kApi));
  for (const QString& f : {partner::TypeField, partner::CategoryField, partner::PartnerField, kAccount, partner::AgentField})
    c.setText(f, QString());
  fc.setChosen(partner::PartnerSlot, QString());
  fc.setChosen(partner::AgentSlot, QString());
  // Row 0 is the partner documents alone. Rows 1 and 2 bring in the other documents, which have no
  // partner type, category or agent to filter by.
  const bool partners = api == 0;
  c.setEnabled(QStringLiteral("frmClient"), partners);
  for (const QString& f : {partner::TypeField, partner::CategoryField, partner::PartnerField, kAccount, partner::AgentField})
    c.setEnabled(f, partners);
  fillList(c, kGrouping, groupings(receipts, api));
  fillList(c, kSort, sorts(receipts, api));
  fillList(c, kInstruments, instruments(api));
  c.setListIndex(kGrouping, 0);
  c.setListIndex(kSort, 0);
  c.setListIndex(kInstruments, 0);
  // Comes last, because refilling the instruments has changed what is ticked.
  applyInstrumentChoice(fc);
}

// Sets the captions for the side, then brings the window to its starting state. The order counts:
// the report type first, since it refills the lists, then the filters, and the bank field last.
void onLoad(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const bool receipts = receiptsKind(fc.reportKind());
  c.setCaption(frame::ctl::Form, QStringLiteral("Raport ") + fc.reportKind());
  c.setCaption(QStringLiteral("frmClient"), receipts ? QStringLiteral("Filtrare Clienti") : QStringLiteral("Filtrare Furnizori"));
  c.setCaption(QStringLiteral("Label1(13)"), receipts ? QStringLiteral("Tip Client:") : QStringLiteral("Tip Furnizor"));
  c.setCaption(QStringLiteral("Label1(12)"), receipts ? QStringLiteral("Categorie Client :") : QStringLiteral("Categorie Furnizor"));
  c.setCaption(QStringLiteral("Label1(9)"), receipts ? QStringLiteral("Denumire Client:") : QStringLiteral("Denumire Furnizor"));
  // The lists of the side (a window loaded again for the other side), every filter empty.
  if (c.listIndex(kApi) != 0) c.setListIndex(kApi, 0);
  else applyReportType(fc);
  partner::clearFilters(fc);
  fc.setChosen(BankSlot, QString());
  c.setValue(QStringLiteral("chkTotale"), 0);
  // Goes with the unticked totals box: the sort is used just when totals are off.
  c.setEnabled(kSort, true);
  applyInstrumentChoice(fc);
  // Emptying the field above may mark it as edited; the mark is taken off so that the bank check
  // does not see a change by the user.
  c.setDataChanged(kBank, false);
}

// Types: the distinct types of the clients that use them (never a cash-register category's), or the
// supplier types.
frame::Statement typeLookup(const frame::LookupContext& ctx) {
  if (!partner::readsClients(ctx.reportKind)) return partner::partnerTypeLookup(ctx);
  frame::LookupQuery q{ctx};
  // NOT LIKE on a NULL account is neither true nor false and would drop the category, hence the
  // separate IS NULL test.
  q.where << QStringLiteral("([Categorie Client].Cont IS NULL OR [Categorie Client].Cont NOT LIKE '5311%')");
  q.typed(partner::TypeField, QStringLiteral("[Tip Client].[Tip Client]"), frame::MatchRule::Prefix);
  // The inner joins start from the clients, so a type that no client uses is not listed, and
  // DISTINCT folds the clients that share one.
  return q.done(QStringLiteral("SELECT DISTINCT [Tip Client].[Tip Client], [Tip Client].Descriere"),
                QStringLiteral("dbo.Magazine WITH (NOLOCK) INNER JOIN dbo.[Categorie Client] WITH (NOLOCK) "
                               "ON Magazine.[Categorie Client] = [Categorie Client].[Categorie Client] "
                               "INNER JOIN dbo.[Tip Client] WITH (NOLOCK) ON Magazine.[Tip Client] = [Tip Client].[Tip Client]"),
                QStringLiteral("ORDER BY [Tip Client].[Tip Client]"));
}

// Lists the client categories whose account does not begin with 5311, a category with no account
// included; for payments it hands over to the shared partner lookup.
frame::Statement categoryLookup(const frame::LookupContext& ctx) {
  if (!partner::readsClients(ctx.reportKind)) return partner::partnerCategoryLookup(ctx);
  frame::LookupQuery q{ctx};
  q.where << QStringLiteral("(Cont IS NULL OR Cont NOT LIKE '5311%')");
  q.typed(partner::CategoryField, QStringLiteral("[Categorie Client]"), frame::MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT [Categorie Client], Descriere"), ctx.soc + QStringLiteral("[Categorie Client]"),
                QStringLiteral("ORDER BY [Categorie Client]"));
}

// Banks by the whole description ("/" a wildcard), or cash desks whose name begins with the text.
frame::Statement bankLookup(const frame::LookupContext& ctx) {
  frame::LookupQuery q{ctx};
  // Just class 2 reads banks; the check on this field stops the lookup in classes 3 to 5, so what
  // is left is class 1 and the cash desks.
  if (instrumentClass(ctx.ticked.value(kInstruments)) == 2) {
    q.typed(kBank, QStringLiteral("Descriere"), frame::MatchRule::Wildcard);
    // Sorting by length first puts code "9" before "10", which plain text order would not.
    return q.done(QStringLiteral("SELECT [Cod Banca], Descriere, Cont"), ctx.soc + QStringLiteral("Banci"),
                  QStringLiteral("ORDER BY LEN([Cod Banca]), [Cod Banca]"));
  }
  q.typed(kBank, QStringLiteral("[Denumire Casierie]"), frame::MatchRule::Prefix);
  // Analitic is renamed so that both statements give code, name and account in the same three
  // columns for the one grid.
  return q.done(QStringLiteral("SELECT [Cod Casierie], [Denumire Casierie], Analitic AS Cont"),
                QStringLiteral("dbo.Casierii WITH (NOLOCK)"), QStringLiteral("ORDER BY LEN([Cod Casierie]), [Cod Casierie]"));
}

QList<frame::LookupField> lookups() {
  QList<frame::LookupField> l = partner::partnerLookupFields(kAccount);
  for (frame::LookupField& f : l) {
    if (f.name == partner::TypeField) f.statement = typeLookup;
    if (f.name == partner::CategoryField) f.statement = categoryLookup;
  }
  frame::LookupField bank;
  bank.name = kBank;
  bank.listKey = bank.caption = QStringLiteral("Banci");
  bank.gridColumn = 2;
  bank.codeSlot = BankSlot;
  bank.statement = bankLookup;
  // Locked ("Filtrare Nedisponibila:"), Enter lists nothing and goes on as Tab does.
  bank.check = [](frame::FrameController& fc) {
    frame::Controls& c = fc.controls();
    if (!c.locked(kBank)) return true;
    // A text typed into the locked field is wiped and the focus stays; the next Enter, with
    // nothing edited, goes on to the report button. False keeps the lookup from running in both
    // cases.
    if (c.dataChanged(kBank)) {
      c.setText(kBank, QString());
      c.setDataChanged(kBank, false);
    } else {
      c.setFocus(frame::ctl::Run);
    }
    return false;
  };
  l << bank;
  partner::setMoves(l, {{partner::TypeField, {"txtCatClient"}, {"LaData"}, "txtCatClient"},
                        {partner::CategoryField, {"txtCodClient"}, {"txtTipClient"}, "txtCodClient"},
                        {partner::PartnerField, {"txtCont"}, {"txtCatClient"}, "txtCont"},
                        {kAccount, {"txtCodAgent"}, {"txtCodClient"}, "txtCodAgent"},
                        {partner::AgentField, {"cmbModalitatePlata"}, {"txtCont"}, "cmbModalitatePlata"},
                        {kBank, {"Raport"}, {"CmbValuta"}, "Raport"}});
  return l;
}

QList<KeyRule> keys() {
  QList<KeyRule> k;
  k << partner::comboKeys(kApi, {"cmbTipRaport"}, {"Raport"});
  k << partner::comboKeys(kGrouping, {"cmbSortare"}, {"cmbApi"});
  k << partner::comboKeys(kSort, {"DeLaData"}, {"cmbTipRaport"});
  k << partner::dateKeys(QStringLiteral("DeLaData"), {"LaData"});
  // LaData goes to the partner filters while they are open, else to the instruments.
  KeyRule toPartners{QStringLiteral("LaData"), {key::Tab, key::Enter}, When::Always, Act::Focus, {"txtTipClient"}};
  // Asked when the key is pressed, since applyReportType opens and closes the frame while the
  // window is up.
  toPartners.onlyIf = [](frame::FrameController& fc) { return fc.controls().enabled(QStringLiteral("frmClient")); };
  k << toPartners;
  k << partner::dateKeys(QStringLiteral("LaData"), {"cmbModalitatePlata"});
  // Two ways back: the agent field is disabled for report types 1 and 2, and LaData is there for
  // that case.
  k << partner::comboKeys(kInstruments, {"CmbValuta"}, {"txtCodAgent", "LaData"});
  k << partner::comboKeys(QStringLiteral("CmbValuta"), {"txtCodBanca"}, {"cmbModalitatePlata"});
  const QList<int> tabRightDown = {key::Tab, key::Right, key::Down}, tabRight = {key::Tab, key::Right},
                   leftUp = {key::Left, key::Up};
  k << partner::buttonKeys(QStringLiteral("Raport"), tabRightDown, {"cmbVizual"}, leftUp, {"txtCodBanca"});
  k << partner::buttonKeys(QStringLiteral("cmbVizual"), tabRightDown, {"ckkExport"}, leftUp, {"Raport"});
  k << partner::buttonKeys(QStringLiteral("ckkExport"), tabRight, {"chkTotale"}, leftUp, {"cmbVizual"});
  k << partner::buttonKeys(QStringLiteral("chkTotale"), tabRight, {"cmdExit"}, leftUp, {"ckkExport"});
  k << partner::buttonKeys(QStringLiteral("cmdExit"), {}, {}, leftUp, {"chkTotale"});
  k << partner::buttonKeys(QStringLiteral("cmdViz"), {key::Tab, key::Right, key::Down, key::Left, key::Up}, {"Command1"}, {}, {});
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = partner::partnerDescriptor();
  d.lookups = lookups();
  d.lookupOptions.clear();
  frame::LookupOptions account = partner::accountLookupOptions();
  d.lookupOptions.insert(kAccount, account);
  frame::LookupOptions bank;
  bank.gridWidths = {1700, 3000, 1700};
  bank.gridTitle = [](frame::FrameController& fc) {
    const QString key = fc.controls().caption(kBankLabel) == kBankLabelText ? QStringLiteral("Banci") : QStringLiteral("Casierii");
    return qMakePair(key, key);
  };
  bank.listKeys = {QStringLiteral("Banci"), QStringLiteral("Casierii")};
  d.lookupOptions.insert(kBank, bank);
  d.keys = keys();
  d.combos.clear();
  // The row number of this list is the report type used throughout: 0 partner documents, 1 other
  // documents, 2 both. Reordering the texts would change what is read.
  frame::ComboField api{kApi,
                        [](const QString& kind) {
                          return receiptsKind(kind)
                                     ? QStringList{"Incasari clienti gestiune", "Alte incasari", "Incasari totale"}
                                     : QStringList{"Plati furnizori gestiune", "Alte plati", "Plati totale"};
                        },
                        true, false, {}, applyReportType};
  d.combos << api;
  // Grouping, sort and instruments have no rows here; applyReportType fills them, as they change
  // with the report type.
  d.combos << frame::ComboField{kGrouping, {}, true, false, {}, {}};
  d.combos << frame::ComboField{kSort, {}, true, false, {}, {}};
  frame::ComboField list{kInstruments, {}, false, false, {}, {}};
  list.onTicks = applyInstrumentChoice;
  d.combos << list;
  d.combos << frame::ComboField{"CmbValuta",
                                [](const QString&) { return QStringList{"Moneda document", "Echivalent ROL"}; }, true, false, {}, {}};
  d.checks << frame::CheckField{"chkTotale", {}, frame::handlers::totalsEnablesSort("chkTotale", "cmbSortare", {})};
  d.checks << frame::CheckField{"ckkExport", {}, {}};
  d.dates = {frame::DatePair{"DeLaData", "LaData", true, false, false, {}, true}};
  d.editedCheck = {{partner::TypeField, QStringLiteral("Tip Client")},
                   {partner::CategoryField, QStringLiteral("Categorie Client")},
                   {partner::PartnerField, QStringLiteral("Denumire Client")},
                   {partner::AgentField, QStringLiteral("Denumire Agent")},
                   {kBank, QStringLiteral("Denumire Banca")},
                   {kAccount, QStringLiteral("Filtrare Cont")}};
  d.editedLaterLabels.clear();
  d.staleChoices = {{partner::PartnerField, partner::PartnerSlot}, {partner::AgentField, partner::AgentSlot}, {kBank, BankSlot}};
  // The layout's shaded parts are found by their colours when the report is printed.
  d.options.printWhiteColours = {frame::color::Yellow, frame::color::Green};
  d.firstFocus = kApi;
  d.options.backToFiltersFocus = kApi;
  d.onLoad = onLoad;
  // There is no plan for a kind other than the two known ones. The export box counts as ticked at
  // value 1.
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    const QString kind = fc.reportKind();
    if (kind != ReceiptsKind && kind != PaymentsKind) return std::nullopt;
    return runPlan(readMovements(fc), fc.controls().value(QStringLiteral("ckkExport")) == 1);
  };
  return d;
}

}  // namespace

// query.cpp compares these texts to choose group keys and headings, so a change here needs the
// same change there. For receipts and type 0 the list is Tip Client, Categorie Client, Client,
// Agent, Banca/Caserie, Modalitate Plata, Zi.
QStringList groupings(bool receipts, int api) {
  const QStringList tail = {"Banca/Caserie", "Modalitate Plata", "Zi"};
  if (api != 0) return tail;
  return (receipts ? QStringList{"Tip Client", "Categorie Client", "Client"} : QStringList{"Tip Furnizor", "Categorie Furnizor", "Furnizor"}) +
         QStringList{"Agent"} + tail;
}

// sortKey matches these texts, the partner ones by their beginnings "Cod " and "Denumire ". The
// partner and agent sorts are left out for types 1 and 2, whose other documents have no such key.
QStringList sorts(bool receipts, int api) {
  if (api != 0) return {"Data", "Document", "Tip document", "Banca"};
  return QStringList{"Data", "Document", "Tip document"} +
         (receipts ? QStringList{"Cod Client", "Denumire Client"} : QStringList{"Cod Furnizor", "Denumire Furnizor"}) +
         QStringList{"Agent", "Banca"};
}

// removeLast works on a copy and relies on Previziuni being the last label; forecasts are offered
// for partner documents alone.
QStringList instruments(int api) {
  QStringList l = instrumentLabels();
  if (api != 0) l.removeLast();
  return l;
}

// Built on the first call and kept, so the reference stays valid for later callers.
const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace cashmovements
