/*
 * Describes the ledger windows as data and moves values between their controls and the filter
 * structures. windowDescriptor gathers lookups, key rules, combos, date ranges and callbacks, and
 * windowLayout places the controls; the two meet only through control names, so a change to a
 * control usually touches both. The callbacks run later against a FrameController or a lookup
 * context. The trial balance has one account box and a journal combo, while the other windows have
 * two account boxes and a journal check list, which is what readFilters and applyPresets expect.
 */
#include "reports/frame/ledgerwindow.h"

#include "reports/frame/company.h"

#include "platform/ado/ado.h"
#include "reports/frame/controller.h"
#include "reports/frame/currencies.h"
#include "reports/frame/ledgerlookups.h"
#include "reports/frame/texts.h"

namespace frame::ledger {

namespace {

const QString kAttentionLower = QStringLiteral("Atentie!");

// Copies the context into the plain fields that the statement builders read. The account box has
// another name in the trial balance, hence the flag. A list index of -1 (nothing selected) becomes
// 0 for the operation; the currency row needs no such step, because the builder only asks whether
// it is above 1.
LookupFields fieldsOf(const LookupContext& ctx, bool trialBalance) {
  LookupFields f;
  f.grupa = ctx.text(name::Grupa);
  f.subgrupa = ctx.text(name::Subgrupa);
  f.account = ctx.text(trialBalance ? name::SingleAccount : name::Account);
  f.operatie = qMax(0, ctx.listIndex(name::Operatie));
  f.counterAccount = ctx.text(name::Counter);
  f.to = ctx.dates.value(name::To);
  f.year = ctx.year;
  f.currencyRow = ctx.listIndex(name::Currency);
  f.currencyText = ctx.text(name::Currency);
  f.tickedJournals = ctx.ticked.value(name::Journals);
  f.class8 = ctx.values.value(name::Class8) == 1;
  return f;
}

// The fields form a chain from class to subclass to account, and `dependents` names the fields
// further down it. The moves between these text boxes are given here as `next` and `previous`,
// which is why keys() has no rules for them.
QList<LookupField> lookups(Window w) {
  const bool tb = w == Window::TrialBalance;
  const QString account = tb ? name::SingleAccount : name::Account;
  const QStringList accounts = tb ? QStringList{name::SingleAccount} : QStringList{name::Account, name::Counter};
  QList<LookupField> l;
  auto add = [&](LookupField f, Statement (*build)(const LookupFields&)) {
    // The statement is built when the callback runs, so it uses the field texts of that moment.
    // `build` and `tb` are captured by value because the callback outlives this function.
    f.statement = [build, tb](const LookupContext& ctx) { return build(fieldsOf(ctx, tb)); };
    l << f;
  };
  add({.name = name::Grupa, .listKey = "Grupe Conturi", .caption = "Clase Conturi",
       .dependents = QStringList{name::Subgrupa} + accounts, .focusAfterChoice = name::Subgrupa,
       .next = {name::Subgrupa}, .previous = {name::To}},
      classLookup);
  add({.name = name::Subgrupa, .listKey = "Subgrupe Conturi", .caption = "Subclase Conturi", .dependents = accounts,
       .focusAfterChoice = account, .next = {tb ? name::Operatie : name::Journals}, .previous = {name::Grupa}},
      subclassLookup);
  add({.name = account, .listKey = "Conturi", .caption = "Conturi", .focusAfterChoice = tb ? name::Currency : name::Counter,
       .next = {tb ? name::Currency : name::Counter}, .previous = {name::Operatie}},
      accountLookup);
  if (!tb) {
    LookupField counter{.name = name::Counter, .listKey = "Conturi Corespondente", .caption = "Conturi Corespondente",
                        .focusAfterChoice = name::Currency, .next = {name::Currency}, .previous = {name::Account}};
    counter.statement = [](const LookupContext& ctx) {
      // The check below refuses the lookup before a journal value past its limit gets here.
      return counterAccountLookup(fieldsOf(ctx, false)).value_or(Statement{});
    };
    // More journals ticked than the function takes: said, and the focus to the journal list.
    counter.check = [](FrameController& fc) {
      // The check gets the controller and not a lookup context, so it collects the ticked journals
      // from the control itself. The test below asks whether checkedJournalValue returned a value
      // at all; an empty string would still pass.
      QStringList ticked;
      Controls& c = fc.controls();
      for (int i = 0; i < c.listCount(name::Journals); ++i)
        if (c.ticked(name::Journals, i)) ticked << c.listItem(name::Journals, i);
      if (checkedJournalValue(ticked)) return true;
      fc.services().message(kTooManyJournals, icon::Information, 0, kAttentionLower);
      c.setFocus(name::Journals);
      return false;
    };
    // Appended directly, because `add` takes builders that return a Statement, while
    // counterAccountLookup returns an optional one.
    l << counter;
  }
  return l;
}

const QList<int> kForward = {key::Tab, key::Enter, key::Right};
// Date pickers leave out Right, so these rules do not take that arrow away from moving inside the
// date.
const QList<int> kDateKeys = {key::Tab, key::Enter};

// A combo: forward with Tab, Enter, Right or Down on its last entry; backward with Left or Up on its first.
QList<KeyRule> comboRules(const QString& c, const QString& forward, const QString& backward) {
  return {{c, kForward, When::Always, Act::Focus, {forward}},
          {c, {key::Down}, When::AtLast, Act::Focus, {forward}},
          {c, {key::Left}, When::Always, Act::Focus, {backward}},
          {c, {key::Up}, When::AtFirst, Act::Focus, {backward}}};
}

// A button: Enter and space click it, every other key is swallowed.
QList<KeyRule> buttonRules(const QString& c, const QString& forward, const QString& backward) {
  // With an empty `forward` the forward keys are consumed instead of moving the focus; the Exit
  // buttons use this to end the chain. The rule without keys stands for the remaining keys and
  // belongs after the specific ones.
  const QList<int> next = {key::Tab, key::Right, key::Down};
  return {{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, {forward}},
          {c, {key::Left, key::Up}, When::Always, Act::Focus, {backward}},
          {c, {key::Enter, key::Space}, When::Always, Act::Press, {}},
          {c, {}, When::Always, Act::Consume, {}}};
}

QList<KeyRule> checkRules(const QString& c, const QString& forward, const QString& backward, bool escCloses) {
  QList<KeyRule> k = {{c, {key::Tab, key::Enter, key::Right, key::Down}, When::Always, Act::Focus, {forward}},
                      {c, {key::Left, key::Up}, When::Always, Act::Focus, {backward}}};
  // With `escCloses` set no Esc rule is added, and the key is left to the frame's own handling.
  if (!escCloses) k << KeyRule{c, {key::Esc}, When::Always, Act::Pass, {}};
  return k;
}

QList<KeyRule> keys(Window w) {
  QList<KeyRule> k;
  // Forward order of the trial balance: kind, opening, start, end, class, subclass, operation,
  // account, currency, journal, run, viewer, the three check boxes, exit. The kind combo is the
  // first control, so its backward keys are consumed. A control inserted here needs the rules of
  // both neighbours changed, since each names its targets itself.
  if (w == Window::TrialBalance) {
    k << KeyRule{name::Kind, kForward, When::Always, Act::Focus, {name::Opening}}
      << KeyRule{name::Kind, {key::Down}, When::AtLast, Act::Focus, {name::Opening}}
      << KeyRule{name::Kind, {key::Left}, When::Always, Act::Consume, {}}
      << KeyRule{name::Kind, {key::Up}, When::AtFirst, Act::Consume, {}};
    k << comboRules(name::Opening, name::From, name::Kind);
    k << KeyRule{name::From, kDateKeys, When::Always, Act::Focus, {name::To}}
      << KeyRule{name::To, kDateKeys, When::Always, Act::Focus, {name::Grupa}};
    k << comboRules(name::Operatie, name::SingleAccount, name::Subgrupa);
    k << comboRules(name::Currency, name::Journals, name::SingleAccount);
    k << comboRules(name::Journals, ctl::Run, name::Currency);
    k << buttonRules(ctl::Run, ctl::ShowViewer, name::Journals) << buttonRules(ctl::ShowViewer, name::Class8, ctl::Run);
    k << checkRules(name::Class8, name::ClassTotals, ctl::ShowViewer, true)
      << checkRules(name::ClassTotals, name::SubclassTotals, name::Class8, true)
      << checkRules(name::SubclassTotals, ctl::Exit, name::ClassTotals, true);
    k << buttonRules(ctl::Exit, {}, name::SubclassTotals);
    return k;
  }
  // Forward order of the other windows: start, end, class, subclass, journals, operation, account,
  // corresponding account, currency, class 8, run, viewer, exit. The journal summary puts the side
  // list between currency and class 8, so both of these pick their neighbour by `summary`.
  const bool summary = w == Window::JournalSummary;
  k << KeyRule{name::From, kDateKeys, When::Always, Act::Focus, {name::To}}
    << KeyRule{name::To, kDateKeys, When::Always, Act::Focus, {name::Grupa}};
  // The journal list: Enter, Right, or Down on its last entry forward; Left, or Up on its first back.
  k << KeyRule{name::Journals, {key::Enter, key::Right}, When::Always, Act::Focus, {name::Operatie}}
    << KeyRule{name::Journals, {key::Down}, When::AtLast, Act::Focus, {name::Operatie}}
    << KeyRule{name::Journals, {key::Left}, When::Always, Act::Focus, {name::Subgrupa}}
    << KeyRule{name::Journals, {key::Up}, When::AtFirst, Act::Focus, {name::Subgrupa}};
  k << comboRules(name::Operatie, name::Account, name::Journals);
  k << comboRules(name::Currency, summary ? name::Side : name::Class8, name::Counter);
  if (summary) k << comboRules(name::Side, name::Class8, name::Currency);
  // Esc on the check box is left to the box in these windows.
  k << checkRules(name::Class8, ctl::Run, summary ? name::Side : name::Currency, false);
  k << buttonRules(ctl::Run, ctl::ShowViewer, name::Class8) << buttonRules(ctl::ShowViewer, ctl::Exit, ctl::Run)
    << buttonRules(ctl::Exit, {}, ctl::ShowViewer);
  return k;
}

// Clearing first keeps a second load from doubling the entries. The fixed entries come before
// those read from the database, so their row numbers stay the same whatever currencies exist;
// counterAccountLookup depends on this when it compares the row with 1.
void fillCurrencies(FrameController& fc, const QStringList& fixed) {
  Controls& c = fc.controls();
  c.clearList(name::Currency);
  for (const QString& item : fixed + readCurrencies(fc.services())) c.addItem(name::Currency, item);
  c.setListIndex(name::Currency, 0);
}

ComboField combo(const QString& n, QStringList entries, bool highlight = true) {
  ComboField cb;
  cb.name = n;
  // An empty list leaves the callback unset: the currency combo is declared this way and gets its
  // rows from fillCurrencies in onLoad. Otherwise the callback ignores its argument and returns
  // the captured copy.
  if (!entries.isEmpty()) cb.entries = [entries](const QString&) { return entries; };
  cb.highlight = highlight;
  return cb;
}

}  // namespace

// The pairs are kept as an ordered list, not a map, because their order matters. Only the value of
// 253 depends on the window: false for the trial balance, true for the others.
QList<QPair<int, bool>> viewerSettings(bool trialBalance) {
  return {{365, true},  {263, true},  {254, true},  {364, true},  {259, false},         {262, false},
          {258, true},  {253, !trialBalance},       {370, false}, {261, false},         {260, true},
          {367, false}, {264, false}, {255, true},  {340, true},  {257, true}};
}

// Fills in what differs between the trial balance and the other windows first, then the options
// and dates common to both. The callbacks hold copies of what they need from `config`, so the
// descriptor does not depend on the caller's object staying alive.
WindowDescriptor windowDescriptor(const LedgerConfig& config) {
  const bool tb = config.window == Window::TrialBalance;
  WindowDescriptor d;
  d.designCaption = config.designCaption;
  d.lookups = lookups(config.window);
  d.keys = keys(config.window);
  const QStringList operations = {QStringLiteral("Egal cu ..."), QStringLiteral("Incepe cu ...")};
  if (tb) {
    ComboField kind = combo(name::Kind, {QStringLiteral("Balanta Sintetica"), QStringLiteral("Balanta Analitica")});
    // "Totaluri subclasa" belongs to the analytic balance: unticked and locked on the synthetic one.
    kind.onChange = [](FrameController& fc) {
      Controls& c = fc.controls();
      const bool synthetic = c.listIndex(name::Kind) == 0;
      // Unticked before it is locked. Going back to the analytic balance unlocks the box but does
      // not restore an earlier tick.
      if (synthetic) c.setValue(name::SubclassTotals, 0);
      c.setLocked(name::SubclassTotals, synthetic);
    };
    // The journal combo starts with an empty row, so the first journal is row 1 here; in the check
    // list of the other windows it is row 0.
    d.combos = {combo(name::Operatie, operations), combo(name::Journals, QStringList{QString()} + journals()),
                combo(name::Currency, {}), kind,
                combo(name::Opening, {QStringLiteral("cu Rulaje Initiale"), QStringLiteral("cu Solduri Initiale")})};
    d.checks = {{name::Class8, {}, {}}, {name::ClassTotals, {}, {}}, {name::SubclassTotals, {}, {}}};
    d.editedCheck = {{name::Grupa, "Clasa"}, {name::Subgrupa, "Subclasa"}, {name::SingleAccount, "Cont"}};
    d.firstFocus = name::Kind;
    d.onLoad = [](FrameController& fc) {
      fillCurrencies(fc, {QStringLiteral("Echivalent ROL"), QStringLiteral("ROL")});
      fc.controls().setVisible(name::Heading, false);
      fc.controls().setVisible(QStringLiteral("lblBalanta"), true);
    };
    d.options.pickFramePlace = QPoint(70, 400);
    d.options.exportResetsOptions = true;
  } else {
    d.combos = {combo(name::Operatie, operations), combo(name::Journals, journals(), false), combo(name::Currency, {})};
    if (config.window == Window::JournalSummary)
      d.combos << combo(name::Side, {QStringLiteral("De Debit"), QStringLiteral("De Credit")});
    d.checks = {{name::Class8, {}, {}}};
    d.editedCheck = {{name::Grupa, "Clasa"},
                     {name::Subgrupa, "Subclasa"},
                     {name::Account, "Cont"},
                     {name::Counter, "Cont Corespondent"}};
    d.firstFocus = name::From;
    d.onLoad = [](FrameController& fc) {
      fillCurrencies(fc, fixedCurrencies());
      fc.controls().move(name::Heading, 480, 400);
    };
    d.presets = [config](FrameController& fc) { return applyPresets(fc, config); };
    // The same point as the filter panel's left and top in windowLayout; move them together.
    d.options.pickFramePlace = QPoint(0, config.window == Window::JournalSummary ? 600 : 480);
    d.options.backToFiltersNeedsReport = true;
    d.options.backToFiltersWaitsForViewer = true;
    d.options.viewerPrints = config.viewerPrints;
  }
  // Without a caption from the load, kindCaptions stays empty and the design caption remains.
  if (!config.caption.isEmpty()) d.kindCaptions = {{QString(), config.caption, {}}};
  const auto fromBounds = config.fromBounds, toBounds = config.toBounds;
  DatePair dates{name::From, name::To, true};
  // The start opens on 1 January of the financial year. The end opens on the working date if its
  // bounds hold that date, otherwise on 1 January as well: for year 2024 a working date of 15
  // March 2024 is kept when toBounds(2024) covers it.
  dates.range = [fromBounds, toBounds](int year, const QDate& working) {
    const DateBounds f = fromBounds(year), t = toBounds(year);
    const QDate jan1(year, 1, 1);
    return PairRange{{f.min, f.max, jan1}, {t.min, t.max, t.holds(working) ? working : jan1}};
  };
  d.dates = {dates};
  d.options.companyIsName = true;
  d.options.withoutDepots = true;
  d.options.backToFiltersFocus = name::From;
  d.options.viewerSettings = viewerSettings(tb);
  d.plan = config.plan;
  return d;
}

// Reads the controls at the moment of the call. It uses the two account boxes and the ticks of the
// check list, so it fits the sheet and journal summary layouts, not the trial balance. Missing
// selections (-1) become row 0, and with no journal ticked the list stays empty.
LedgerFilters readFilters(FrameController& fc) {
  Controls& c = fc.controls();
  LedgerFilters f;
  f.account.from = c.date(name::From);
  f.account.to = c.date(name::To);
  f.account.account = c.text(name::Account);
  f.account.operatie = qMax(0, c.listIndex(name::Operatie));
  f.account.counterAccount = c.text(name::Counter);
  f.account.grupa = c.text(name::Grupa);
  f.account.subgrupa = c.text(name::Subgrupa);
  f.account.class8 = c.value(name::Class8) == 1;
  f.currencyRow = qMax(0, c.listIndex(name::Currency));
  f.currencyText = c.text(name::Currency);
  for (int i = 0; i < c.listCount(name::Journals); ++i)
    if (c.ticked(name::Journals, i)) f.tickedJournals << c.listItem(name::Journals, i);
  return f;
}

QString companyName(FrameController& fc) { return readCompany(fc.services(), fc.loadArgs().companyId).name; }

PresetOutcome applyPresets(FrameController& fc, const LedgerConfig& config) {
  const LoadArgs& a = fc.loadArgs();
  // Without an account the entry brings no presets, and its dates, which may be placeholders, are
  // not looked at.
  if (a.account.isEmpty()) return PresetOutcome::None;
  Controls& c = fc.controls();
  Entry e;
  e.programDate = a.date;
  e.tip = a.tip;
  e.account = a.account;
  e.from = a.from;
  e.to = a.to;
  e.currencyRow = a.currencyRow;
  e.journalRow = a.journalRow;
  QString error;
  // Validation comes before the first control is changed, so a refusal leaves the filters as they
  // were. The lists' current counts are the limits for the entry's rows, so the currency and
  // journal lists must be filled before this runs.
  const std::optional<Presets> p = presets(e, fc.year(), config.fromBounds(fc.year()), QDate(fc.year(), 1, 1),
                                           config.toBounds(fc.year()), c.listCount(name::Currency),
                                           c.listCount(name::Journals), &error);
  if (!p) {
    fc.services().message(error, icon::Information, 0, fc.caption());
    return PresetOutcome::Refused;
  }
  c.setListIndex(name::Operatie, p->operatie);
  c.setText(name::Account, p->account);
  // Comes after setText, so that the preset account does not count as an edit by the user.
  c.setDataChanged(name::Account, false);
  c.setListIndex(name::Journals, p->journalRow);
  c.setListIndex(name::Currency, p->currencyRow);
  // The box is only ticked here; when the preset does not ask for class 8 it keeps its state.
  if (p->class8) c.setValue(name::Class8, 1);
  // The end first: the start may lie after the end the picker opened with.
  c.setDate(name::To, p->to);
  c.setDate(name::From, p->from);
  return PresetOutcome::RunAtOnce;
}

// Builds the control list for one window. Positions count from the parent named in the third
// field, and a parent is listed before its children. The viewer, the grid and the two viewer
// buttons are common; the rest is laid out separately for the trial balance and for the sheet
// windows.
WindowLayout windowLayout(Window w, const QString& reports) {
  WindowLayout l;
  l.reports = reports;
  QList<ControlDef>& c = l.controls;
  const QString panel = ctl::Filters;
  // Colours carry red in the lowest byte and blue in the third, so 0x000000FF is red, not blue.
  const quint32 red = 0x000000FF, white = 0x00FFFFFF, brightGreen = 0x0000FF00;
  const QString dateFormat = QStringLiteral("dd/MMM/yyyy");
  auto label = [&](const QString& n, const QString& text, int left, int top) {
    c << ControlDef{ControlKind::Label, n, panel, text, left, top};
  };
  auto date = [&](const QString& n, int left, int top) {
    ControlDef d{ControlKind::DatePicker, n, panel, {}, left, top, 1335, 330};
    d.dateFormat = dateFormat;
    c << d;
  };
  c << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, 0, 0, 14580, 9000};
  if (w == Window::TrialBalance) {
    // The lines that follow give an end point where other controls give a width and height: Line3
    // runs from (9345, 0) to (9345, 3495), the right edge just inside the panel's width of 9360.
    c << ControlDef{ControlKind::Frame, panel, {}, {}, 70, 400, 9360, 3495};
    // The panel's white outline.
    c << ControlDef{ControlKind::Line, "Line1", panel, {}, 0, 0, 9360, 0, white}
      << ControlDef{ControlKind::Line, "Line2", panel, {}, 0, 0, 0, 3495, white}
      << ControlDef{ControlKind::Line, "Line3", panel, {}, 9345, 0, 9345, 3495, white}
      << ControlDef{ControlKind::Line, "Line4", panel, {}, 0, 3480, 9360, 3480, white};
    c << ControlDef{ControlKind::Label, "lblBalanta", panel, "Tip Balanta :", 420, 300, 0, 0, brightGreen, {}, 9.75, 1};
    c << ControlDef{ControlKind::Combo, name::Kind, panel, {}, 1695, 255, 2400, 360};
    c << ControlDef{ControlKind::Combo, name::Opening, panel, {}, 4200, 255, 2040, 360};
    label("lblDeLaData", "De La Data :", 420, 1050);
    date(name::From, 1560, 1005);
    label("lblLaData", "La Data :", 3060, 1050);
    date(name::To, 3900, 1005);
    label("lblGrupa", "Clasa:", 420, 1740);
    c << ControlDef{ControlKind::TextBox, name::Grupa, panel, {}, 1080, 1680, 1875, 360};
    label("lblSubgrupa", "Subclasa:", 3420, 1740);
    c << ControlDef{ControlKind::TextBox, name::Subgrupa, panel, {}, 4350, 1680, 1875, 360};
    label("lblCont", "Cont:", 420, 2325);
    c << ControlDef{ControlKind::Combo, name::Operatie, panel, {}, 1080, 2265, 1875, 360};
    c << ControlDef{ControlKind::TextBox, name::SingleAccount, panel, {}, 3120, 2265, 3105, 360};
    label("lblDeviza", "Deviza:", 420, 2940);
    c << ControlDef{ControlKind::Combo, name::Currency, panel, {}, 1095, 2880, 2625, 360};
    label("lblJurnal", "Jurnal:", 4320, 2940);
    c << ControlDef{ControlKind::Combo, name::Journals, panel, {}, 5040, 2880, 1200, 360};
    c << ControlDef{ControlKind::Button, ctl::Run, panel, "  &Raporteaza", 6720, 270, 2430, 480};
    c << ControlDef{ControlKind::Button, ctl::ShowViewer, panel, "&VIzualizeaza Raport", 6705, 855, 2430, 480};
    c << ControlDef{ControlKind::CheckBox, name::Class8, panel, "Inclusiv clasa 8", 6720, 1421, 2430, 375};
    c << ControlDef{ControlKind::CheckBox, name::ClassTotals, panel, "Totaluri clasa", 6720, 1882, 2430, 375};
    c << ControlDef{ControlKind::CheckBox, name::SubclassTotals, panel, "Totaluri subclasa", 6720, 2343, 2430, 375};
    c << ControlDef{ControlKind::Button, ctl::Exit, panel, "  &Iesire", 6705, 2805, 2430, 480};
    // Lies below the panel's height of 3495 and is hidden by onLoad, which shows lblBalanta in its
    // place.
    c << ControlDef{ControlKind::Label, name::Heading, panel, "Date de filtrare", 1080, 3720, 5865, 360, red, {}, 11.25, 1};
    c << ControlDef{ControlKind::Frame, ctl::WaitFrame, panel, {}, 1620, 1320, 6015, 735, {}, 0x00C0C0C0};
    c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, text::Querying, 60, 240, 6000, 285, red,
                    0x00C0C0C0, 12, 1};
    c << ControlDef{ControlKind::Frame, ctl::GridFrame, {}, "Alege Produse", 1320, 5040, 7170, 3435, red};
  } else {
    const bool summary = w == Window::JournalSummary;
    l.formName = summary ? QStringLiteral("regJurnalS") : ctl::Form;
    // The journal summary's panel starts 120 lower than the sheet's; pickFramePlace in
    // windowDescriptor uses the same two values.
    c << ControlDef{ControlKind::Frame, panel, {}, {}, 0, summary ? 600 : 480, 9390, 4575};
    c << ControlDef{ControlKind::Label, name::Heading, panel, "Date de filtrare", 480, 360, 5865, 360, red, {}, 8.25, 1};
    c << ControlDef{ControlKind::Line, "Line1", panel, {}, 210, 735, 6495, 735, 0x0000C000, {}, 0, 2};
    label("lblDeLaData", "De La Data :", 480, 1050);
    date(name::From, 1560, 1005);
    label("lblLaData", "La Data :", 3060, 1050);
    date(name::To, 3900, 1005);
    label("lblGrupa", "Clasa:", 480, 1620);
    c << ControlDef{ControlKind::TextBox, name::Grupa, panel, {}, 1560, 1571, 1665, 360};
    label("lblSubgrupa", "Subclasa:", 480, 2220);
    c << ControlDef{ControlKind::TextBox, name::Subgrupa, panel, {}, 1560, 2167, 1665, 360};
    c << ControlDef{ControlKind::Label, "lblJurnal", panel, "Jurnal:      (implicit toate)       ", 3360, 1440, 1250, 540};
    // Shares its name with the trial balance's combo but is a check list, so here several journals
    // can be chosen and are read by their ticks.
    c << ControlDef{ControlKind::CheckList, name::Journals, panel, {}, 4650, 1440, 1815, 1080};
    label("lblCont", "Cont:", 480, 2820);
    c << ControlDef{ControlKind::Combo, name::Operatie, panel, {}, 1560, 2760, 1665, 360};
    c << ControlDef{ControlKind::TextBox, name::Account, panel, {}, 3360, 2760, 3105, 360};
    label("lblContCorespondent", "Cont Corespondent:", 1560, 3420);
    c << ControlDef{ControlKind::TextBox, name::Counter, panel, {}, 3360, 3360, 3105, 360};
    label("lblDeviza", "Deviza:", 480, 4020);
    c << ControlDef{ControlKind::Combo, name::Currency, panel, {}, 1560, 3960, 1665, 360};
    if (summary) {
      label("lblOperatii", "Cu Operatii", 3480, 4020);
      c << ControlDef{ControlKind::Combo, name::Side, panel, {}, 4650, 3960, 1815, 360};
      // The side list takes the room next to the currency, so the box moves right, to 6968 instead
      // of 4080.
      c << ControlDef{ControlKind::CheckBox, name::Class8, panel, "Inclusiv clasa 8", 6968, 3900, 1935, 495};
    } else {
      c << ControlDef{ControlKind::CheckBox, name::Class8, panel, "Inclusiv clasa 8", 4080, 3900, 1815, 495};
    }
    c << ControlDef{ControlKind::Button, ctl::Run, panel, "  &Raporteaza", 6705, 990, 2430, 480};
    c << ControlDef{ControlKind::Button, ctl::ShowViewer, panel, "&VIzualizeaza Raport", 6705, 1575, 2430, 480};
    c << ControlDef{ControlKind::Button, ctl::Exit, panel, "  &Iesire", 6720, 2685, 2430, 480};
    c << ControlDef{ControlKind::Frame, ctl::WaitFrame, panel, {}, summary ? 1680 : 1560, summary ? 2040 : 1800, 6015, 615,
                    {}, 0x00C0C0C0};
    c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, text::Querying, 60, 210, 6000, 285, red, 0x00C0C0C0, 12};
    c << ControlDef{ControlKind::Frame, ctl::GridFrame, {}, "Alege Produse", 1020, 5040, 7170, 3435, red};
  }
  c << ControlDef{ControlKind::Grid, ctl::Grid, ctl::GridFrame, {}, 300, 315, 6750, 2850};
  // The two viewer buttons adjoin: 5640 plus the width 1770 gives 7410, the left of the next one.
  c << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, "&Seteaza Imprimanta", 5640, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, "Filtreaza &Date", 7410, 75, 1770, 345};
  return l;
}

LedgerWindow::LedgerWindow(const WindowDescriptor& descriptor, Window window, const QString& reports, QWidget* parent)
    : ReportWindow(descriptor, windowLayout(window, reports), parent) {
  // The base constructor has already received the layout, so the controls can be addressed by name
  // here.
  for (const QString& hidden : {ctl::GridFrame, ctl::WaitFrame}) controls().setVisible(hidden, false);
}

}  // namespace frame::ledger
