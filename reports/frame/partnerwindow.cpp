/*
 * Builds what a window filtered by client or supplier needs: its lookup statements, key rules,
 * control layout and the filter values of a run. The report kind decides the side: sideOf turns it
 * into table and column names, and the lookups assemble their SQL from those. partnerDescriptor
 * gathers fields, moves, keys and checks for the default window, while the smaller builders can be
 * called one by one for a window that differs. On loading, loadAtDate empties the filters and sets
 * captions and date; at a run, readFilters collects the fields and filterArgs turns them into
 * arguments.
 */
#include "reports/frame/partnerwindow.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/dates.h"
#include "reports/frame/lookupquery.h"

namespace frame::partner {

namespace {

// The SQL names of one side. `type` and `category` serve as table name and as column name, because
// each of those tables has a key column called like itself; `typeColumn` and `categoryColumn` are
// the same columns on the partner table, qualified for use in joins. The aliases name the result
// columns.
struct Side {
  QString type, category, partners, code, name, typeColumn, categoryColumn, codeAlias, nameAlias;
};

// Any kind that readsClients does not recognise, an empty one included, gets the supplier names.
Side sideOf(const QString& kind) {
  if (readsClients(kind))
    return {"[Tip Client]", "[Categorie Client]", "Magazine", "Magazine.Magazin", "Magazine.[Denumire Magazin]",
            "Magazine.[Tip Client]", "Magazine.[Categorie Client]", "[Cod Client]", "[Denumire Client]"};
  return {"[Tip Furnizor]", "[Categorie Furnizor]", "Furnizori", "Furnizori.Furnizor", "Furnizori.[Denumire Furnizor]",
          "Furnizori.[Tip Furnizor]", "Furnizori.[Categorie Furnizor]", "[Cod Furnizor]", "[Denumire Furnizor]"};
}

// `table` is used three times: as the selected column, as the table after the ctx.soc prefix and
// as the sort key. For a supplier type that gives SELECT [Tip Furnizor], Descriere, read from [Tip
// Furnizor] and ordered by [Tip Furnizor]. The name must therefore come with its brackets, as
// sideOf gives it.
Statement codeList(const LookupContext& ctx, const QString& field, const QString& table) {
  LookupQuery q{ctx};
  q.typed(field, table, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT %1, Descriere").arg(table), ctx.soc + table, QStringLiteral("ORDER BY %1").arg(table));
}

// A category account that is not a cash register's: the partners of such categories are the cash sales'.
const QString kNotCashRegister = QStringLiteral("(%1 IS NULL OR %1 NOT LIKE '5311%')");

}  // namespace

// The list is built at the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList& clientKinds() {
  static const QStringList kinds = {QStringLiteral("Incasari"), QStringLiteral("Clienti")};
  return kinds;
}

// The comparison is exact and case-sensitive: "Clienti" reads clients, "clienti" would read
// suppliers. Each choice of side by report kind here goes through this test, so a new client kind
// has to be added to clientKinds only.
bool readsClients(const QString& reportKind) { return clientKinds().contains(reportKind); }

Statement partnerTypeLookup(const LookupContext& ctx) { return codeList(ctx, TypeField, sideOf(ctx.reportKind).type); }

Statement partnerCategoryLookup(const LookupContext& ctx) {
  return codeList(ctx, CategoryField, sideOf(ctx.reportKind).category);
}

// Lists code and name of the partners of the current side, narrowed by the type and category
// fields; that is why both fields name the partner field as their dependent in
// partnerLookupFields.
Statement partnerLookup(const LookupContext& ctx) {
  const Side s = sideOf(ctx.reportKind);
  LookupQuery q{ctx};
  QString from;
  if (readsClients(ctx.reportKind)) {
    // The inner join brings in the category's account for the condition below; it also leaves out
    // a client whose category is empty or not in the category table.
    from = QStringLiteral("dbo.Magazine WITH (NOLOCK) INNER JOIN dbo.[Categorie Client] WITH (NOLOCK) "
                          "ON Magazine.[Categorie Client] = [Categorie Client].[Categorie Client]");
    // NOT LIKE on a NULL account yields unknown and would drop the row, hence the IS NULL branch
    // of the condition: a category without account stays, one with 5311 or 5311.01 goes.
    q.where << kNotCashRegister.arg(QStringLiteral("[Categorie Client].Cont"));
  } else {
    from = ctx.soc + QStringLiteral("Furnizori");
    q.where << QStringLiteral("Furnizori.Inactiv = 0");
  }
  q.typed(PartnerField, s.name, MatchRule::Wildcard);
  q.narrow(TypeField, s.typeColumn);
  q.narrow(CategoryField, s.categoryColumn);
  // Code first, name second: partnerLookupFields relies on this order when it gives the partner
  // field grid column 2.
  return q.done(QStringLiteral("SELECT %1 AS %2, %3 AS %4").arg(s.code, s.codeAlias, s.name, s.nameAlias), from,
                QStringLiteral("ORDER BY ") + s.name);
}

// The same for both sides, since the report kind plays no part; inactive agents are not offered.
Statement agentLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  q.where << QStringLiteral("Inactiv = 0");
  q.typed(AgentField, QStringLiteral("[Denumire Agent]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Agent, [Denumire Agent]"), ctx.soc + QStringLiteral("Agenti"),
                QStringLiteral("ORDER BY [Denumire Agent]"));
}

// `field` is the account field's name in the calling window, so windows that name it differently
// can share this statement.
Statement partnerAccountLookup(const LookupContext& ctx, const QString& field) {
  const bool clients = readsClients(ctx.reportKind);
  const Side s = sideOf(ctx.reportKind);
  LookupQuery q{ctx};
  // the accounts of the categories that have partners; a supplier's document that buys a fixed asset is owed on
  // its kind's rule Imobilizari (404) whatever the category, so those are the suppliers' too
  q.where << QStringLiteral("(zConta_Plan.Cont IN (SELECT %2.Cont FROM %1%2 WITH (NOLOCK) INNER JOIN %1%3 WITH (NOLOCK) "
                            "ON %4 = %2.%2 GROUP BY %2.Cont)%5)")
                 .arg(ctx.soc, s.category, s.partners, s.categoryColumn,
                      clients ? QString()
                              : QStringLiteral(" OR zConta_Plan.Cont IN (SELECT Cont FROM %1ConturiDocumente WITH (NOLOCK) "
                                               "WHERE Rol = 'Imobilizari')").arg(ctx.soc));
  // Keeps the list in step with partnerLookup, which leaves out the clients of such categories. No
  // NULL branch is needed here, as a NULL account cannot pass the IN test above.
  if (clients) q.where << QStringLiteral("zConta_Plan.Cont NOT LIKE '5311%'");
  q.typed(field, QStringLiteral("zConta_Plan.Cont"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT zConta_Plan.Cont AS Cont, zConta_Plan.[Titlu Cont] AS Descriere"),
                ctx.soc + QStringLiteral("zConta_Plan WITH (NOLOCK)"), QStringLiteral("ORDER BY zConta_Plan.Cont"));
}

// The five filter fields in the order of the window. Moves are left unset, as they depend on the
// neighbouring controls; setMoves fills them in afterwards.
QList<LookupField> partnerLookupFields(const QString& accountField) {
  // name, list key (and client caption), supplier caption, grid column, chosen-code slot, dependents
  auto field = [](const QString& name, const QString& key, const QString& supplier, int column, const QString& slot,
                  const QStringList& dependents, LookupBuilder statement) {
    LookupField f;
    f.name = name;
    f.listKey = f.caption = key;
    f.supplierCaption = supplier;
    f.gridColumn = column;
    f.codeSlot = slot;
    f.dependents = dependents;
    f.statement = std::move(statement);
    return f;
  };
  // Partner and agent statements select code, then name, so these two fields use column 2 and keep
  // the code in a slot. For types, categories and accounts the code in column 1 is itself the
  // filter text, so they have no slot.
  return {field(TypeField, QStringLiteral("Tip Client"), QStringLiteral("Tip Furnizor"), 1, {}, {PartnerField}, partnerTypeLookup),
          field(CategoryField, QStringLiteral("Categorie Client"), QStringLiteral("Categorie Furnizor"), 1, {}, {PartnerField},
                partnerCategoryLookup),
          field(PartnerField, QStringLiteral("Clienti"), QStringLiteral("Furnizori"), 2, PartnerSlot, {}, partnerLookup),
          field(AgentField, QStringLiteral("Agenti"), {}, 2, AgentSlot, {}, agentLookup),
          field(accountField, QStringLiteral("Conturi"), {}, 1, {}, {}, [accountField](const LookupContext& ctx) {
            // The name is captured by value because the builder is stored in the field and runs
            // after this function has returned.
            return partnerAccountLookup(ctx, accountField);
          })};
}

// The title is put together when it is asked for, from the report kind of that moment: for
// "Clienti" the first text is "Conturi Clienti".
LookupOptions accountLookupOptions() {
  LookupOptions o;
  o.gridTitle = [](FrameController& fc) {
    return qMakePair(QStringLiteral("Conturi ") + fc.reportKind(), QStringLiteral("Conturi"));
  };
  return o;
}

// Matches moves to fields by name. A move for a name not in `fields` is ignored without notice, a
// field without a move keeps what it had, and of two moves for the same field the later one wins.
// The fields must be in the list before the call.
void setMoves(QList<LookupField>& fields, const QList<FieldMoves>& moves) {
  for (LookupField& f : fields)
    for (const FieldMoves& m : moves)
      if (m.field == f.name) {
        f.next = m.next;
        f.previous = m.previous;
        f.focusAfterChoice = m.afterChoice;
      }
}

// Down leaves the combo only at the last entry and Up only at the first; elsewhere these keys
// reach the closing rule, which passes them on so that the selection can move. That rule has no
// keys, meaning all the remaining ones, so it has to stay last.
QList<KeyRule> comboKeys(const QString& combo, const FocusTarget& next, const FocusTarget& previous) {
  // With no previous control, Left and Up at the first entry are swallowed and the focus stays
  // put, as for cmbTipRaport, the first control of the ring.
  const Act back = previous.isEmpty() ? Act::Consume : Act::Focus;
  return {KeyRule{combo, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, next},
          KeyRule{combo, {key::Down}, When::AtLast, Act::Focus, next},
          KeyRule{combo, {key::Left}, When::Always, back, previous},
          KeyRule{combo, {key::Up}, When::AtFirst, back, previous},
          KeyRule{combo, {}, When::Always, Act::Pass, {}}};
}

// Enter and Space are passed on so that they press the button; whatever no earlier rule took is
// consumed by the last one.
QList<KeyRule> buttonKeys(const QString& button, const QList<int>& forwardKeys, const FocusTarget& next,
                          const QList<int>& backKeys, const FocusTarget& previous) {
  QList<KeyRule> k;
  // An empty key list in a rule means every key, so without these two checks a button with no
  // forward or back keys would move the focus on any key, Enter included.
  if (!forwardKeys.isEmpty()) k << KeyRule{button, forwardKeys, When::Always, Act::Focus, next};
  if (!backKeys.isEmpty()) k << KeyRule{button, backKeys, When::Always, Act::Focus, previous};
  k << KeyRule{button, {key::Enter, key::Space}, When::Always, Act::Pass, {}};
  k << KeyRule{button, {}, When::Always, Act::Consume, {}};
  return k;
}

// Only Tab and Enter leave the picker; the arrows are passed on to it for changing the date.
QList<KeyRule> dateKeys(const QString& picker, const FocusTarget& next) {
  return {KeyRule{picker, {key::Tab, key::Enter}, When::Always, Act::Focus, next},
          KeyRule{picker, {}, When::Always, Act::Pass, {}}};
}

// Assigns editedCheck and staleChoices whole, so a window adding entries of its own must do so
// after this call. Only partner and agent appear among the stale choices, being the fields with a
// code slot.
void setEditedCheck(WindowDescriptor& d, const QString& accountField, const QString& accountLabel,
                    const QString& laterAccountLabel) {
  d.editedCheck = {{TypeField, QStringLiteral("Tip Client")},
                   {CategoryField, QStringLiteral("Categorie Client")},
                   {PartnerField, QStringLiteral("Denumire Client")},
                   {AgentField, QStringLiteral("Denumire Agent")},
                   {accountField, accountLabel}};
  d.editedLaterLabels.insert(accountField, laterAccountLabel);
  d.staleChoices = {{PartnerField, PartnerSlot}, {AgentField, AgentSlot}};
}

// Text, edited mark and chosen code go together: a code left behind would outlive the name it
// belongs to. The mark is lowered after the text is set, so that the emptied field does not count
// as edited.
void clearFilters(FrameController& fc) {
  for (const LookupField& f : fc.descriptor().lookups) {
    fc.controls().setText(f.name, QString());
    fc.controls().setDataChanged(f.name, false);
    if (!f.codeSlot.isEmpty()) fc.setChosen(f.codeSlot, QString());
  }
}

// The forward ring runs cmbTipRaport, LaData, cmbTipPlata, the three partner fields, agent,
// account, CmbValuta, Raport, cmbVizual, CBoxAvans, ckkExport, cmdExit. The names are plain
// strings that must match those in partnerLayout; adding or removing a control means changing the
// moves of both neighbours.
WindowDescriptor partnerDescriptor() {
  WindowDescriptor d;
  d.designCaption = QStringLiteral("Plati-Incasari Terti");
  d.lookups = partnerLookupFields();
  // Needs the lookups assigned just before, because setMoves only alters fields already present.
  setMoves(d.lookups, {{TypeField, {"txtCatClient"}, {"cmbTipPlata", "cmbTipRaport"}, "txtCatClient"},
                       {CategoryField, {"txtCodClient"}, {"txtTipClient"}, "txtCodClient"},
                       {PartnerField, {"txtCodAgent"}, {"txtCatClient"}, "txtCodAgent"},
                       {AgentField, {"txtCodBanca"}, {"txtCodClient"}, "txtCodBanca"},
                       {AccountField, {"CmbValuta"}, {"txtCodAgent"}, "CmbValuta"}});
  d.lookupOptions.insert(AccountField, accountLookupOptions());
  d.keys << comboKeys(QStringLiteral("cmbTipRaport"), {"LaData"}, {});
  d.keys << dateKeys(QStringLiteral("LaData"), {"cmbTipPlata"});
  d.keys << comboKeys(QStringLiteral("cmbTipPlata"), {"txtTipClient"}, {"cmbTipRaport"});
  d.keys << comboKeys(QStringLiteral("CmbValuta"), {"Raport"}, {"txtCodBanca"});
  const QList<int> tabRightDown = {key::Tab, key::Right, key::Down}, tabRight = {key::Tab, key::Right},
                   leftUp = {key::Left, key::Up};
  d.keys << buttonKeys(QStringLiteral("Raport"), tabRightDown, {"cmbVizual"}, leftUp, {"CmbValuta"});
  d.keys << buttonKeys(QStringLiteral("cmbVizual"), tabRightDown, {"CBoxAvans"}, leftUp, {"Raport"});
  d.keys << buttonKeys(QStringLiteral("CBoxAvans"), tabRight, {"ckkExport"}, leftUp, {"Raport"});
  d.keys << buttonKeys(QStringLiteral("ckkExport"), tabRight, {"cmdExit"}, leftUp, {"CBoxAvans"});
  // The ring ends here: with no forward keys, Tab, Right and Down fall to the consuming rule of
  // buttonKeys.
  d.keys << buttonKeys(QStringLiteral("cmdExit"), {}, {}, leftUp, {"ckkExport"});
  d.keys << buttonKeys(QStringLiteral("cmdViz"), {key::Tab, key::Right, key::Down, key::Left, key::Up}, {"Command1"}, {}, {});
  setEditedCheck(d, AccountField, QStringLiteral("Filtrare Cont"), QStringLiteral("Filtare Cont"));
  d.options.withoutDepots = true;
  d.options.clientKinds = clientKinds();
  d.options.printFailureTold = true;
  d.options.explainsViewerErrors = true;
  d.options.runFailureTitled = true;
  return d;
}

// Each control names its parent frame, which is listed before it, and its position counts from
// that frame: txtCodAgent at 2160 lies inside Frame1, which itself starts at 5760 in frmEnable.
WindowLayout partnerLayout(const QString& reports) {
  WindowLayout l;
  l.reports = reports;
  QList<ControlDef>& c = l.controls;
  const quint32 green = 0x0000FF00;
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 0, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 60, 450, 11580, 5190};
  c << ControlDef{ControlKind::Label, "Label1(3)", "frmEnable", "Tip Raport :", 180, 435};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 1200, 390, 2295, 315};
  c << ControlDef{ControlKind::Label, "Label1(5)", "frmEnable", "La Data :", 3780, 435};
  c << ControlDef{ControlKind::DatePicker, "LaData", "frmEnable", {}, 4680, 390, 1320, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};
  c << ControlDef{ControlKind::Label, "Label1(1)", "frmEnable", "Tip Plata :", 6360, 435};
  c << ControlDef{ControlKind::Combo, "cmbTipPlata", "frmEnable", {}, 7320, 390, 2295, 315};
  c << partnerFrameControls();
  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 5760, 930, 5640, 3285, green, {}, 9, 1};
  c << ControlDef{ControlKind::Label, "Label1(10)", "Frame1", "Filtrare Agent:", 240, 390};
  c << ControlDef{ControlKind::TextBox, "txtCodAgent", "Frame1", {}, 2160, 330, 3135, 360};
  c << ControlDef{ControlKind::Label, "Label1(0)", "Frame1", "Filtrare Cont:", 240, 1220};
  c << ControlDef{ControlKind::TextBox, "txtCodBanca", "Frame1", {}, 2160, 1160, 3135, 360};
  c << ControlDef{ControlKind::Label, "Label1(7)", "Frame1", "Moneda:", 240, 1950};
  c << ControlDef{ControlKind::Combo, "CmbValuta", "Frame1", {}, 2160, 1890, 3135, 315};
  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 195, 4470, 2145, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 2505, 4470, 2145, 480};
  c << ControlDef{ControlKind::CheckBox, "CBoxAvans", "frmEnable", {}, 4860, 4530, 2250, 375};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", "frmEnable", "&Export Date", 7200, 4530, 1500, 375};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 9240, 4470, 2145, 480};
  c << waitAndPickControls();
  return l;
}

// These controls sit in frmEnable, so a layout that takes them has to define that frame.
// setSideCaptions rewrites four of them by name, so the names must agree in both places.
QList<ControlDef> partnerFrameControls() {
  const quint32 green = 0x0000FF00;
  return {ControlDef{ControlKind::Frame, "frmClient", "frmEnable", "Filtrare Clienti", 180, 930, 5385, 3285, green, {}, 9, 1},
          ControlDef{ControlKind::Label, "Label1(13)", "frmClient", "Tip Client:", 240, 510},
          ControlDef{ControlKind::TextBox, "txtTipClient", "frmClient", {}, 1830, 450, 3105, 360},
          ControlDef{ControlKind::Label, "Label1(12)", "frmClient", "Categorie Client :", 240, 1220},
          ControlDef{ControlKind::TextBox, "txtCatClient", "frmClient", {}, 1830, 1160, 3105, 360},
          ControlDef{ControlKind::Label, "Label1(9)", "frmClient", "Denumire Client:", 240, 1950},
          ControlDef{ControlKind::TextBox, "txtCodClient", "frmClient", {}, 1830, 1890, 3105, 360}};
}

// Also expects a frmEnable in the layout. The wait message, from 2520 to 8835 across, lies over
// both filter frames; the pick grid's frame and the two viewer buttons have no parent frame. The
// buttons adjoin: 5640 + 1770 = 7410, where the second one starts.
QList<ControlDef> waitAndPickControls() {
  return {ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 2520, 1920, 6315, 735},
          ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...", 120, 270,
                     6000, 285, 0x000000FF, 0x00C0C0C0, 12},
          ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 150, 100, 7170, 3435, 0x000000FF},
          ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 300, 315, 6750, 2850},
          ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 5640, 75, 1770, 345},
          ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 7410, 75, 1770, 345}};
}

// Removes all the rules of the named controls, their closing catch-all included, so a window can
// then append a full new set. The remaining rules keep their order, which the catch-all rules
// depend on.
void dropKeys(WindowDescriptor& d, const QStringList& controls) {
  d.keys.erase(std::remove_if(d.keys.begin(), d.keys.end(), [&](const KeyRule& k) { return controls.contains(k.control); }),
               d.keys.end());
}

// A chosen code counts only while its field holds text, so a code remaining in the slot after the
// field was emptied by hand does not filter.
PartnerFilters readFilters(FrameController& fc) {
  Controls& c = fc.controls();
  PartnerFilters f;
  f.type = c.text(TypeField);
  f.category = c.text(CategoryField);
  f.partnerCode = c.text(PartnerField).isEmpty() ? QString() : fc.chosen(PartnerSlot);
  f.agentCode = c.text(AgentField).isEmpty() ? QString() : fc.chosen(AgentSlot);
  f.account = c.text(AccountField);
  return f;
}

// The order is fixed: type, category, partner, agent, account. An empty value becomes "%", the
// LIKE pattern for any text; with only the partner code C01 set, the result is %, %, C01, %, %.
QVariantList filterArgs(const PartnerFilters& f) {
  QVariantList out;
  for (const QString& v : {f.type, f.category, f.partnerCode, f.agentCode, f.account})
    out << (v.isEmpty() ? QStringLiteral("%") : v);
  return out;
}

// Sets the texts for either side, so changing back from suppliers to clients restores the client
// captions.
void setSideCaptions(Controls& c, bool clients) {
  const QList<QPair<QString, QPair<QString, QString>>> captions = {
      {QStringLiteral("frmClient"), {QStringLiteral("Filtrare Clienti"), QStringLiteral("Filtrare Furnizori")}},
      {QStringLiteral("Label1(13)"), {QStringLiteral("Tip Client:"), QStringLiteral("Tip Furnizor")}},
      {QStringLiteral("Label1(12)"), {QStringLiteral("Categorie Client :"), QStringLiteral("Categorie Furnizor")}},
      {QStringLiteral("Label1(9)"), {QStringLiteral("Denumire Client:"), QStringLiteral("Denumire Furnizor")}}};
  for (const auto& [control, texts] : captions) c.setCaption(control, clients ? texts.first : texts.second);
}

// Readies the window for a side: old filters go first, since a type or code of one side means
// nothing on the other.
void loadAtDate(FrameController& fc, bool clients) {
  Controls& c = fc.controls();
  clearFilters(fc);
  c.setCaption(ctl::Form, (clients ? QStringLiteral("CLIENTI: ") : QStringLiteral("FURNIZORI: ")) + c.text(ctl::Criterion));
  setSideCaptions(c, clients);
  const DateRange r = financialYearRange(fc.year(), fc.workingDate());
  // Bounds before date, so that the new date is set against the limits of the current year and not
  // those left from an earlier load.
  c.setDateBounds(QStringLiteral("LaData"), r.minDate, r.maxDate);
  c.setDate(QStringLiteral("LaData"), r.to);
}

// The condition is evaluated each time the section is formatted, so the decimals can differ from
// row to row; when it is false the field is left untouched. Everything is captured by value
// because the handler runs after this call has returned.
void decimalsWhen(report::Report& r, const QString& section, const QString& numberField, int decimals,
                  std::function<bool(report::FormatContext&)> when) {
  r.onFormat(section, [numberField, decimals, when](report::FormatContext& f) {
    if (when(f)) f.object(numberField).decimals = decimals;
  });
}

}  // namespace frame::partner
