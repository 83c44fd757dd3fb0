/*
 * Describes four fixed-asset report windows (register, transactions, depreciation plan, inventory)
 * as tables the report frame works from, and ties them to a window class. For each variant, make
 * builds the behaviour (lookups, lists, key moves, hooks) and makeLayout the controls; both refer
 * to controls by the same names, which must agree. While filters are being chosen, the lookup
 * functions turn the fields so far into list statements. At a run the plan hook calls planOf,
 * which reads the filters again and returns the statement, report object and texts. The variant
 * decides the order of the filter chain and whether sections are ticked or picked from a list.
 */
#include "reports/assets/window.h"

#include "platform/ado/ado.h"
#include "reports/assets/statements.h"
#include "reports/frame/company.h"
#include "reports/frame/dates.h"
#include "reports/frame/texts.h"

namespace assets {

namespace {

using frame::Act;
using frame::ControlDef;
using frame::ControlKind;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;
namespace ctl = frame::ctl;

// These strings join the layout, the descriptor and the code that reads the controls. Go by the
// constant, not the string: txtTipProdus is laid out as a drop-down list, and txtSubGrupaProdus
// holds the account.
const QString kKind = QStringLiteral("cmbTip");
const QString kState = QStringLiteral("cmbCategorie");
const QString kMethod = QStringLiteral("txtTipProdus");
const QString kGroup = QStringLiteral("txtGrupaProdus");
const QString kAccount = QStringLiteral("txtSubGrupaProdus");
const QString kAsset = QStringLiteral("txtCodProdus");
const QString kSections = ctl::Depots;
const QString kExport = QStringLiteral("ckkExport");
const QString kPeriodKind = ctl::Criterion;
const QString kMonth = QStringLiteral("cmbLuna");
// A slot for the chosen code, not a control: the asset lookup fills it and readFilter reads it
// back.
const QString kAssetCode = QStringLiteral("AssetCode");
// A value set by Incarca and read by companyName; it must be there before a plan or inventory run.
const QString kCompanyId = QStringLiteral("IdSoc");

// Decides between a tick list and a drop-down list of sections. The layout, the entry for all
// sections, the empty check at load, the keys and readFilter rely on this one answer, so a new
// variant has to fit them together.
bool ticksSections(Variant v) { return v == Variant::Register || v == Variant::Events; }

// The filters as the window holds them at the click: a list's entry 0 and an empty field set nothing.
AssetFilter readFilter(frame::FrameController& fc, Variant v) {
  frame::Controls& c = fc.controls();
  // Above zero leaves out both entry 0 and an index of -1, which a list without a selection has.
  auto entry = [&](const QString& name) { return c.listIndex(name) > 0 ? c.text(name) : QString(); };
  AssetFilter f;
  f.kind = entry(kKind);
  f.state = entry(kState);
  f.method = entry(kMethod);
  f.group = c.text(kGroup);
  f.account = c.text(kAccount);
  // The field shows the asset's text while the filter needs its code, so the code comes from the
  // slot. An emptied field wins over a code still kept there.
  f.assetCode = c.text(kAsset).isEmpty() ? QString() : fc.chosen(kAssetCode);
  // A tick list has no entry for all sections, so the loop starts at 0. With nothing ticked the
  // list of sections stays empty, which the window's label announces as all of them.
  if (ticksSections(v)) {
    for (int i = 0; i < c.listCount(kSections); ++i)
      if (c.ticked(kSections, i)) f.sections << c.listItem(kSections, i);
  } else if (c.listIndex(kSections) > 0) {
    // Entry 0 stands for all sections and adds nothing; a pick adds exactly one.
    f.sections << c.text(kSections);
  }
  return f;
}

// The kind, state and method as the lookup finds them at its Enter.
void contextFilter(const frame::LookupContext& ctx, AssetFilter& f) {
  // The same rule as in readFilter, but read through the lookup's context, so a list and the later
  // report are filtered alike.
  auto entry = [&](const QString& name) { return ctx.listIndex(name) > 0 ? ctx.text(name) : QString(); };
  f.kind = entry(kKind);
  f.state = entry(kState);
  f.method = entry(kMethod);
}

// The lookups read the chain above them: the group the kind, state and method; the account those and the
// group; the asset those, the group and the account (and the inventory window's section).
frame::Statement groupList(const frame::LookupContext& ctx) {
  AssetFilter f;
  contextFilter(ctx, f);
  // The account is passed too, since the inventory window asks for it before the group and its
  // groups should then follow it.
  f.account = ctx.text(kAccount);
  return groupLookup(ctx.soc, f, ctx.text(kGroup));
}
// One function serves both orders of the chain. Where the group comes first it narrows the
// accounts; in the inventory window it comes later and is passed as it stands, often empty.
frame::Statement accountList(const frame::LookupContext& ctx) {
  AssetFilter f;
  contextFilter(ctx, f);
  f.group = ctx.text(kGroup);
  return accountLookup(ctx.soc, f, ctx.text(kAccount));
}
// bySection is true for the inventory window alone, where the section is picked before the asset.
// Elsewhere the section comes later and must not narrow the list.
frame::Statement assetList(const frame::LookupContext& ctx, bool bySection) {
  AssetFilter f;
  contextFilter(ctx, f);
  f.group = ctx.text(kGroup);
  f.account = ctx.text(kAccount);
  // With the entries all, PROD and SED, index 2 gives SED, while index 0 gives a null string,
  // meaning no section.
  const QString section = bySection && ctx.listIndex(kSections) > 0 ? ctx.text(kSections) : QString();
  return assetLookup(ctx.soc, f, ctx.text(kAsset), section);
}

// Kind and state always put the lists after them back and empty the lookups: a pick made before a change
// of the kind or the state may contradict it.
void resetAfter(frame::FrameController& fc, const QStringList& lists) {
  // A list without entries has no entry 0 to select, so it is passed over.
  for (const QString& l : lists)
    if (fc.controls().listCount(l) > 0) fc.controls().setListIndex(l, 0);
  // The code slot is not touched here; readFilter ignores it as long as the asset field is empty.
  for (const QString& f : {kGroup, kAccount, kAsset}) fc.controls().setText(f, QString());
}

// Runs at load and on each change of the period kind, so it has to bring the month list to the
// right state from whatever it held before.
void fillMonths(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  // Emptied first in both cases: going from monthly to yearly and back would otherwise leave 24
  // entries.
  c.clearList(kMonth);
  if (c.listIndex(kPeriodKind) == 1) {
    for (const QString& m : frame::monthNames()) c.addItem(kMonth, m);
    // January is selected at once. The list has no empty entry, so index plus one is the month
    // number that planOf uses.
    c.setListIndex(kMonth, 0);
    c.setEnabled(kMonth, true);
  } else {
    // Disabled and empty for a yearly plan; the key rules that name the month first then go on to
    // their second target.
    c.setEnabled(kMonth, false);
  }
}

// Asked anew at each run that needs it, for the company whose id Incarca stored.
QString companyName(frame::FrameController& fc) {
  return frame::readCompany(fc.services(), fc.value(kCompanyId).toInt()).name;
}

// Turns the state of the window into one run: what to query, which report to open and what to
// write into it. The filters are read once at the top, so the plan's message and its statement
// work from the same choice. Each case sets both the statement and the report object.
std::optional<frame::RunPlan> planOf(frame::FrameController& fc, Variant v) {
  frame::Controls& c = fc.controls();
  const AssetFilter f = readFilter(fc, v);
  frame::RunPlan plan;
  plan.exportButton = c.value(kExport) != 0;
  switch (v) {
    case Variant::Register:
      plan.statement = registerStatement(fc.soc(), f);
      plan.reportObject = QStringLiteral("CRListaMF");
      break;
    case Variant::Events: {
      // The two pickers exist in the transactions window only, so they are read inside this case.
      // The same two dates filter the statement and word the period text.
      const QDate from = c.date(QStringLiteral("DeLaData")), to = c.date(QStringLiteral("LaData"));
      plan.statement = transactionsStatement(fc.soc(), from, to, f);
      plan.reportObject = QStringLiteral("CRTranMF");
      plan.texts = {{QStringLiteral("Perioada"), periodText(from, to)}};
      break;
    }
    case Variant::Plan: {
      // Month 0 means the whole year. A monthly plan with list index 1 gives month 2, February.
      const int month = c.listIndex(kPeriodKind) == 1 ? c.listIndex(kMonth) + 1 : 0;
      // The assets whose method the schedule does not compute are named once.
      QStringList codes;
      // The end is tested before the first read, so an empty result gives no codes and no message.
      // Only the first column is used.
      for (ado::RecordsetPtr rs = fc.services().openRecordset(uncomputedStatement(fc.soc(), fc.year(), month, f)); !rs->EOF_();
           rs->MoveNext())
        codes << rs->fields()[0].Value().toString();
      // Told before the plan is returned, so the user reads it ahead of the report. It informs and
      // does not cancel the run.
      if (!codes.isEmpty()) fc.services().message(uncomputedMessage(codes), frame::icon::Information, 0, QStringLiteral("Atentie!"));
      plan.statement = planStatement(fc.soc(), fc.year(), month, f);
      plan.reportObject = QStringLiteral("CRPlanAm");
      plan.texts = planTexts(fc.year(), month);
      // The spacing is tied to the names planTexts returned, so a text added there gets it too,
      // unless it is called Text1.
      for (const auto& [name, text] : plan.texts)
        if (name != QLatin1String("Text1")) plan.lineSpacing << qMakePair(name, 0.75);
      // The company's name is a value of the report, never part of a formula.
      plan.unbound = {{QStringLiteral("Soc"), companyName(fc)}};
      break;
    }
    case Variant::Count:
      // This statement takes the company's name itself, so the name is read before the query and a
      // failure to read it ends the run early. The section goes in as an argument of its own
      // besides the filter, null when entry 0 stands.
      plan.statement = inventoryStatement(fc.soc(), companyName(fc), fc.year(), fc.workingDate(),
                                          c.listIndex(kSections) > 0 ? c.text(kSections) : QString(), f);
      plan.reportObject = QStringLiteral("CRListaInventar");
      // The stock list's record, worded for fixed assets.
      plan.texts = {{QStringLiteral("HCod"), QStringLiteral("Nr. inventar")},
                    {QStringLiteral("HDenumire"), QStringLiteral("Denumirea mijlocului fix")}};
      // The subtitle is passed as an unbound value, the same way the plan passes the company's
      // name.
      plan.unbound = {{QStringLiteral("Subtitlu"), QStringLiteral("a mijloacelor fixe si obiectelor de inventar")}};
      break;
  }
  return plan;
}

// The moves along run, show viewer, export and exit. The parameter is the last filter above the
// row, where Up leads from each of the four; Left from the run button leads there too. Exit has no
// forward rule, so the row ends there.
QList<KeyRule> buttonRow(const QString& before) {
  return {KeyRule{ctl::Run, {key::Tab, key::Right}, When::Always, Act::Focus, {ctl::ShowViewer}},
          KeyRule{ctl::Run, {key::Left, key::Up}, When::Always, Act::Focus, {before}},
          KeyRule{ctl::ShowViewer, {key::Tab, key::Right}, When::Always, Act::Focus, {kExport}},
          KeyRule{ctl::ShowViewer, {key::Left}, When::Always, Act::Focus, {ctl::Run}},
          KeyRule{ctl::ShowViewer, {key::Up}, When::Always, Act::Focus, {before}},
          KeyRule{kExport, {key::Tab, key::Right}, When::Always, Act::Focus, {ctl::Exit}},
          KeyRule{kExport, {key::Left}, When::Always, Act::Focus, {ctl::ShowViewer}},
          KeyRule{kExport, {key::Up}, When::Always, Act::Focus, {before}},
          KeyRule{ctl::Exit, {key::Left}, When::Always, Act::Focus, {kExport}},
          KeyRule{ctl::Exit, {key::Up}, When::Always, Act::Focus, {before}}};
}

// A drop-down list of the chain: forward and back keys, Delete back to the empty entry.
QList<KeyRule> listKeys(const QString& list, const frame::FocusTarget& next, const frame::FocusTarget& previous) {
  // Down leaves the list only on its last entry, and Up only on its first; in between no rule
  // matches and the arrows stay with the list. In a list of three entries, Down moves the focus on
  // from index 2 alone.
  QList<KeyRule> r{KeyRule{list, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, next},
                   KeyRule{list, {key::Down}, When::AtLast, Act::Focus, next},
                   KeyRule{list, {key::Delete}, When::Always, Act::FirstEntry, {}}};
  // The first list of a window has nothing before it, so Left and, on the first entry, Up are
  // swallowed instead of moving the focus.
  if (previous.isEmpty())
    r << KeyRule{list, {key::Left}, When::Always, Act::Consume, {}} << KeyRule{list, {key::Up}, When::AtFirst, Act::Consume, {}};
  else
    r << KeyRule{list, {key::Left}, When::Always, Act::Focus, previous}
      << KeyRule{list, {key::Up}, When::AtFirst, Act::Focus, previous};
  return r;
}

// Builds the behaviour of one variant. The lambdas capture the variant by value because the
// descriptor outlives this call.
frame::WindowDescriptor make(Variant v) {
  frame::WindowDescriptor d;
  const bool count = v == Variant::Count;
  d.designCaption = v == Variant::Register ? QStringLiteral("Lista Mijloace Fixe")
                    : v == Variant::Events ? QStringLiteral("Tranzactii Mijloace Fixe")
                    : v == Variant::Plan   ? QStringLiteral("Plan Amortizare Mijloace Fixe")
                                           : QStringLiteral("Inventar Mijloace Fixe");
  // Drop-down lists get an entry for all sections at index 0, tick lists do not. readFilter and
  // onLoad count on exactly this.
  d.options.depotsAllEntry = !ticksSections(v);
  d.firstFocus = v == Variant::Plan ? kPeriodKind : kKind;

  // The chain of the inventory window puts the account before the group and the section before the asset.
  const QString afterMethod = count ? kAccount : kGroup;
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  if (count) {
    // Order: account, group, section, asset. Choosing an account empties the group and the asset,
    // which may not belong to it, and moves to the group. The group leads to the section and not
    // to the asset, because the section still narrows the asset list.
    d.lookups << frame::LookupField{kAccount, "Subgrupa Produs", "Subgrupa Produs", {}, 1, {}, {kGroup, kAsset}, {}, true,
                                    {kGroup, kAsset}, kGroup, {kGroup}, {kMethod}, accountList}
              << frame::LookupField{kGroup, "Grupa Produs", "Grupa Produs", {}, 1, {}, {kAsset}, {}, true, {kAsset}, kSections,
                                    {kSections}, {kAccount}, groupList}
              << frame::LookupField{kAsset, "Coduri Produse", "Coduri Produse", {}, 2, kAssetCode, {}, {}, true, {}, ctl::Run,
                                    {ctl::Run}, {kSections},
                                    [](const frame::LookupContext& ctx) { return assetList(ctx, true); }};
  } else {
    // Order: group, account, asset, section. A choice empties the links after it. Forward from the
    // asset there are two targets, the run button standing in when the section list cannot take
    // the focus.
    d.lookups << frame::LookupField{kGroup, "Grupa Produs", "Grupa Produs", {}, 1, {}, {kAccount, kAsset}, {}, true,
                                    {kAccount, kAsset}, kAccount, {kAccount}, {kMethod}, groupList}
              << frame::LookupField{kAccount, "Subgrupa Produs", "Subgrupa Produs", {}, 1, {}, {kAsset}, {}, true, {kAsset},
                                    kAsset, {kAsset}, {kGroup}, accountList}
              << frame::LookupField{kAsset, "Coduri Produse", "Coduri Produse", {}, 2, kAssetCode, {}, {}, true, {}, kSections,
                                    {kSections, ctl::Run}, {kAccount},
                                    [](const frame::LookupContext& ctx) { return assetList(ctx, false); }};
  }
  // The filter receives an entry's text and not its index, so rewording an entry changes what the
  // statements are given. The kind resets the state and the method, the state only the method;
  // both then empty the lookups.
  d.combos << frame::ComboField{kKind, [](const QString&) { return QStringList{"", "Mijloc Fix", "Obiect De Inventar"}; }, true,
                                false, {}, [](frame::FrameController& fc) { resetAfter(fc, {kState, kMethod}); }}
           << frame::ComboField{kState,
                                [](const QString&) { return QStringList{"", "In curs de amortizare", "Amortizat integral"}; },
                                true, false, {}, [](frame::FrameController& fc) { resetAfter(fc, {kMethod}); }}
           << frame::ComboField{kMethod,
                                [](const QString&) {
                                  return QStringList{"", "Liniara", "Degresiva fara uzura", "Degresiva cu uzura", "Accelerata"};
                                },
                                true, false, {kGroup, kAccount, kAsset}, {}};
  // Only here does a change of section empty the asset, since only here was the asset list
  // narrowed by it. The other windows keep the asset.
  if (count) d.combos << frame::ComboField{kSections, nullptr, true, false, {kAsset}, {}};
  if (v == Variant::Plan) {
    // The positions matter: fillMonths and planOf both test for index 1 to recognise the monthly
    // plan, so an entry put before it would break them.
    d.combos << frame::ComboField{kPeriodKind, [](const QString&) { return QStringList{"Anual", "Lunar"}; }, true, false, {},
                                  fillMonths}
             << frame::ComboField{kMonth, nullptr, true, false, {}, {}};
  }
  // The names by which a refusal calls the fields; they match the labels of makeLayout, without
  // the colon.
  d.editedCheck = {{kGroup, "Grupa Mijloc Fix"}, {kAccount, "Cont Imobilizare"}, {kAsset, "Mijloc Fix"}};
  // Ties the asset's text to its code, so that a code does not outlive the text it was chosen
  // with.
  d.staleChoices = {{kAsset, kAssetCode}};
  // The names are those of the two pickers makeLayout places for this variant and planOf reads at
  // the run.
  if (v == Variant::Events) d.dates = {{.from = "DeLaData", .to = "LaData", .upperBound = false, .fromYearStart = true}};

  // Keys of the lists, the sections and the button row.
  const frame::FocusTarget beforeKind = v == Variant::Plan ? frame::FocusTarget{kMonth, kPeriodKind} : frame::FocusTarget{};
  if (v == Variant::Plan) {
    // The first target that can take the focus is used: from the period kind that is the month for
    // a monthly plan, and the asset kind for a yearly one, when the month is disabled.
    d.keys << listKeys(kPeriodKind, {kMonth, kKind}, {}) << listKeys(kMonth, {kKind}, {kPeriodKind});
    d.keys << KeyRule{kPeriodKind, {key::Delete}, When::Always, Act::FirstEntry, {}};
  }
  if (v == Variant::Events)
    d.keys << KeyRule{"DeLaData", {key::Enter}, When::Always, Act::Focus, {"LaData"}}
           << KeyRule{"LaData", {key::Enter}, When::Always, Act::Focus, {kKind}};
  // Outside the plan beforeKind is empty, which makes listKeys swallow the backward keys here. The
  // method has rules of its own without Up, Down or Delete, and its next field depends on the
  // window's chain.
  d.keys << listKeys(kKind, {kState, kMethod}, beforeKind) << listKeys(kState, {kMethod}, {kKind})
         << KeyRule{kMethod, {key::Enter, key::Right, key::Tab}, When::Always, Act::Focus, {afterMethod}}
         << KeyRule{kMethod, {key::Left}, When::Always, Act::Focus, {kState}};
  if (count) {
    d.keys << KeyRule{kSections, {key::Enter, key::Tab}, When::Always, Act::Focus, {kAsset}}
           << KeyRule{kSections, {key::Left}, When::Always, Act::Focus, {kGroup}};
    // The asset is the last filter of this window, so the button row leads back to it; in the
    // other windows that is the section list.
    d.keys << buttonRow(kAsset);
  } else if (ticksSections(v)) {
    // Up and Down have two rules each with opposite conditions, so one of the pair applies at a
    // time: step to the neighbouring entry, or leave the list at its end. On the last entry Down
    // goes to the run button.
    d.keys << KeyRule{kSections, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, {ctl::Run}}
           << KeyRule{kSections, {key::Down}, When::AtLast, Act::Focus, {ctl::Run}}
           << KeyRule{kSections, {key::Left}, When::Always, Act::Focus, {kAsset}}
           << KeyRule{kSections, {key::Up}, When::AtFirst, Act::Focus, {kAsset}}
           << KeyRule{kSections, {key::Up}, When::NotAtFirst, Act::EntryUp, {}}
           << KeyRule{kSections, {key::Down}, When::NotAtLast, Act::EntryDown, {}}
           << KeyRule{kSections, {key::Delete}, When::Always, Act::FirstEntry, {}};
    d.keys << buttonRow(kSections);
  } else {
    // The plan's section list is an ordinary drop-down list, so the common rules are enough.
    d.keys << listKeys(kSections, {ctl::Run}, {kAsset});
    d.keys << buttonRow(kSections);
  }
  // The same control as the first focus, so coming back from the report starts the chain again at
  // its beginning.
  d.options.backToFiltersFocus = v == Variant::Plan ? kPeriodKind : kKind;
  d.onLoad = [v](frame::FrameController& fc) {
    frame::Controls& c = fc.controls();
    // No sections means 0 entries in a tick list but 1 in a drop-down list, where the entry for
    // all is present. Two sections in the plan window make 3 and pass.
    if (c.listCount(kSections) == (ticksSections(v) ? 0 : 1)) {
      fc.services().message(QStringLiteral("Nu aveti creata nici o sectie!"), frame::icon::Information, 0,
                            QStringLiteral("Atentie!"));
      // The form is closed and the hook left at once, so nothing below prepares a window that is
      // going away.
      fc.services().closeForm();
      return;
    }
    // Puts the month list in step with the period kind from the start, before the user has changed
    // anything.
    if (v == Variant::Plan) fillMonths(fc);
  };
  d.plan = [v](frame::FrameController& fc) { return planOf(fc, v); };
  return d;
}

// The window's controls, in twips as the design places them.
struct Place {
  const char* name;
  int left, top, width, height;
};

// Places the controls of one variant. A frame is listed before the controls that name it as their
// parent, and the names must be those the descriptor uses.
frame::WindowLayout makeLayout(Variant v) {
  frame::WindowLayout l;
  l.reports = QStringLiteral(":/assets/reports/");
  QList<ControlDef>& c = l.controls;
  const bool count = v == Variant::Count;
  // The panel's height and the buttons' top go together: 3900 plus a button height of 480 is 4380
  // within 4610, and 4500 plus 480 is 4980 within 5160.
  const int panelHeight = count ? 4610 : 5160;
  const int buttonsTop = count ? 3900 : 4500;
  c << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, 0, 0, 14580, 9000};
  c << ControlDef{ControlKind::Frame, ctl::Filters, {}, {}, 60, 435, 11535, panelHeight, {}, 0};
  // The inner frame ends above the buttons: 360 plus 3285 is 3645 against 3900 in the inventory
  // window, and 375 plus 4005 is 4380 against 4500 where sections are ticked.
  c << ControlDef{ControlKind::Frame, QStringLiteral("frmProduse"), ctl::Filters, QStringLiteral("Date de Filtrare"),
                  ticksSections(v) ? 210 : 240, ticksSections(v) ? 375 : 360, 11160, count ? 3285 : 4005, 0x0000C000, {}, 9, 1};
  // Both helpers fix the parent to frmProduse, so the positions given below are meant inside that
  // frame.
  auto label = [&](const QString& name, const QString& text, int left, int top, int width, int height) {
    c << ControlDef{ControlKind::Label, name, QStringLiteral("frmProduse"), text, left, top, width, height, 0x0000C000, {}, 9};
  };
  auto field = [&](ControlKind kind, const QString& name, int left, int top, int width, int height) {
    c << ControlDef{kind, name, QStringLiteral("frmProduse"), {}, left, top, width, height};
  };
  const ControlKind sectionKind = ticksSections(v) ? ControlKind::CheckList : ControlKind::Combo;
  switch (v) {
    case Variant::Register:
    case Variant::Events: {
      // The date row of the transactions window takes the top of the frame and pushes the fields
      // under it down: the kind moves from 495 to 1215. The group stays at 3360 in both windows.
      const bool ev = v == Variant::Events;
      if (ev) {
        label("Label5", "De La Data :", 360, 525, 1020, 225);
        field(ControlKind::DatePicker, "DeLaData", 1425, 480, 1560, 330);
        label("Label6", "La Data :", 3195, 540, 735, 225);
        field(ControlKind::DatePicker, "LaData", 4065, 495, 1560, 330);
      }
      label("Label1", "Tip Mijloc Fix:", 135, ev ? 1238 : 518, 1935, 315);
      field(ControlKind::Combo, kKind, 2115, ev ? 1215 : 495, 3615, 360);
      label("Label3", "Stare Mijloc Fix:", 120, ev ? 1965 : 1473, 1935, 315);
      field(ControlKind::Combo, kState, 2115, ev ? 1935 : 1450, 3615, 360);
      label("Label4", "Tip Amortizare:", 120, ev ? 2670 : 2428, 1695, 315);
      field(ControlKind::Combo, kMethod, 2115, ev ? 2640 : 2405, 3615, 360);
      label("Label7", "Grupa Mijloc Fix:", 165, 3383, 1695, 315);
      field(ControlKind::TextBox, kGroup, 2115, 3360, 3615, 360);
      label("Label8", "Cont Imobilizare:", 6285, ev ? 1238 : 518, 1575, 315);
      field(ControlKind::TextBox, kAccount, 7890, ev ? 1215 : 495, 3105, 360);
      label("Label9", "Mijloc Fix:", 6285, ev ? 1838 : 1473, 1575, 315);
      field(ControlKind::TextBox, kAsset, 7890, ev ? 1815 : 1450, 3105, 360);
      label("Label10", "Locatie:         (implicit toate)", 6285, 2790, 1575, 540);
      // The tick list is 1320 high against 360 for a drop-down list, and ends at 3720 inside a
      // frame of 4005.
      field(sectionKind, kSections, 7890, 2400, 3105, 1320);
      break;
    }
    // The left fields are 750 apart, from 360 to 3360, and the right ones 1000 apart over the same
    // span. Most labels sit 23 below the top of their field.
    case Variant::Plan:
      label("Label11", "Tip Raport:", 165, 383, 1935, 315);
      field(ControlKind::Combo, kPeriodKind, 2100, 360, 3615, 360);
      label("Label12", "Luna:", 6285, 383, 1095, 315);
      field(ControlKind::Combo, kMonth, 7890, 360, 3105, 360);
      label("Label1", "Tip Mijloc Fix:", 165, 1133, 1935, 315);
      field(ControlKind::Combo, kKind, 2100, 1110, 3615, 360);
      label("Label8", "Cont Imobilizare:", 6285, 1383, 1575, 315);
      field(ControlKind::TextBox, kAccount, 7890, 1360, 3105, 360);
      label("Label3", "Stare Mijloc Fix:", 165, 1883, 1935, 315);
      field(ControlKind::Combo, kState, 2100, 1860, 3615, 360);
      label("Label9", "Mijloc Fix:", 6285, 2383, 1575, 315);
      field(ControlKind::TextBox, kAsset, 7890, 2360, 3105, 360);
      label("Label4", "Tip Amortizare:", 165, 2633, 1695, 315);
      field(ControlKind::Combo, kMethod, 2100, 2610, 3615, 360);
      label("Label7", "Grupa Mijloc Fix:", 165, 3383, 1695, 315);
      field(ControlKind::TextBox, kGroup, 2100, 3360, 3615, 360);
      label("Label10", "Locatie: ", 6285, 3413, 1575, 255);
      field(sectionKind, kSections, 7890, 3360, 3105, 360);
      break;
    // Read row by row from left to right, the fields follow the focus order: kind, state, method,
    // account, group, section, asset. A change of one should bring the other along.
    case Variant::Count:
      label("Label1", "Tip Mijloc Fix:", 165, 420, 1935, 315);
      field(ControlKind::Combo, kKind, 2100, 390, 3615, 360);
      label("Label3", "Stare Mijloc Fix:", 6165, 413, 1935, 315);
      field(ControlKind::Combo, kState, 7890, 390, 3105, 360);
      label("Label4", "Tip Amortizare:", 165, 1153, 1695, 315);
      field(ControlKind::Combo, kMethod, 2100, 1130, 3615, 360);
      label("Label8", "Cont Imobilizare:", 6165, 1153, 1575, 315);
      field(ControlKind::TextBox, kAccount, 7890, 1125, 3105, 360);
      label("Label7", "Grupa Mijloc Fix:", 165, 1893, 1695, 315);
      field(ControlKind::TextBox, kGroup, 2100, 1870, 3615, 360);
      label("Label10", "Locatie: ", 6165, 1923, 1575, 255);
      field(sectionKind, kSections, 7890, 1870, 3105, 360);
      label("Label9", "Mijloc Fix:", 165, 2640, 1575, 315);
      field(ControlKind::TextBox, kAsset, 2100, 2640, 3615, 360);
      break;
  }
  // The four controls run from left to right in the order buttonRow moves through them.
  c << ControlDef{ControlKind::Button, ctl::Run, ctl::Filters, QStringLiteral("  &Raporteaza"), 210, buttonsTop, 2145, 480};
  c << ControlDef{ControlKind::Button, ctl::ShowViewer, ctl::Filters, QStringLiteral("&VIzualizeaza Raport"), 2535, buttonsTop,
                  2145, 480};
  c << ControlDef{ControlKind::CheckBox, kExport, ctl::Filters, QStringLiteral("Export Date"), 6240, buttonsTop + 60, 1575, 375,
                  0x0000C000, 0};
  c << ControlDef{ControlKind::Button, ctl::Exit, ctl::Filters, QStringLiteral("  &Iesire"), 9240, buttonsTop, 2145, 480};
  // The waiting message lies inside the filter panel, over the fields, so its place is set per
  // variant to suit the panel.
  const QPoint wait = v == Variant::Plan ? QPoint(2760, 2160) : v == Variant::Count ? QPoint(2640, 1680)
                      : v == Variant::Events ? QPoint(2520, 2040) : QPoint(2520, 1920);
  c << ControlDef{ControlKind::Frame, ctl::WaitFrame, ctl::Filters, {}, wait.x(), wait.y(), 6315, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, frame::text::Querying, 120, 270, 6000, 285, 0x000000FF,
                  0x00C0C0C0, 12};
  // The frame of the lookup list has no parent panel and begins near the lower edge of the
  // filters, which is why its top follows the variant: 435 plus 4610 is 5045, against a top of
  // 5040.
  c << ControlDef{ControlKind::Frame, ctl::GridFrame, {}, QStringLiteral("Alege Produse"), count ? 240 : 1470, count ? 5040 : 5535,
                  7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, ctl::Grid, ctl::GridFrame, {}, 300, 315, 6750, 2850};
  // The two buttons adjoin: 5640 plus a width of 1770 is 7410, the left of the second.
  c << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, QStringLiteral("&Seteaza Imprimanta"), 5640, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, QStringLiteral("Filtreaza &Date"), 7410, 75, 1770, 345};
  return l;
}

}  // namespace

// Built once, at the first call, and kept for the life of the program, so references to it stay
// valid. The variant's number is the index, so the entries must stand in the order of the enum.
const frame::WindowDescriptor& windowDescriptor(Variant v) {
  static const frame::WindowDescriptor d[4] = {make(Variant::Register), make(Variant::Events), make(Variant::Plan),
                                               make(Variant::Count)};
  return d[int(v)];
}

// Same indexing as windowDescriptor; the two arrays must keep one order, or a window would get
// another one's controls.
const frame::WindowLayout& windowLayout(Variant v) {
  static const frame::WindowLayout l[4] = {makeLayout(Variant::Register), makeLayout(Variant::Events),
                                           makeLayout(Variant::Plan), makeLayout(Variant::Count)};
  return l[int(v)];
}

RptStoc::RptStoc(Variant v, QWidget* parent)
    : frame::ReportWindow(windowDescriptor(v), windowLayout(v), parent), variant_(v) {
  // The lookup list and the waiting message are part of the layout but start hidden. This runs
  // after the base constructor, which was handed the layout.
  for (const QString& hidden : {ctl::GridFrame, ctl::WaitFrame}) controls().setVisible(hidden, false);
}

// The company's id is stored before the load, so that it is in place for whatever follows, the
// company's name at a run included.
void RptStoc::Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc) {
  controller().setValue(QStringLiteral("IdSoc"), IdSoc);
  controller().load(QString(), DataProgram, Soc);
}

// The table name is the company's prefix joined directly to mf_Sectii. The query sets no order, so
// the sections come as the server returns them. An empty result is not an error here; onLoad deals
// with it.
QStringList RptStoc::readDepots() {
  frame::Statement st;
  st.text = QStringLiteral("SELECT sectie FROM ") + controller().soc() + QStringLiteral("mf_Sectii");
  QStringList sections;
  for (ado::RecordsetPtr rs = openRecordset(st); !rs->EOF_(); rs->MoveNext()) sections << rs->fields()[0].Value().toString();
  return sections;
}

// The year comes from the first row of An, read over the shared connection.
int RptStoc::readYear() {
  // The end is tested before the field, as there is no field to read without a row. A missing row
  // and a null year both throw, so a report never runs for year 0 made from a null.
  const ado::RecordsetPtr rs = Priza->Execute(QStringLiteral("SELECT An FROM An"));
  if (rs->EOF_() || rs->fields()[0].Value().isNull())
    throw ado::Error(3021, QStringLiteral("Societatea nu are anul financiar: tabela An este goala."));
  return rs->fields()[0].Value().toInt();
}

}  // namespace assets
