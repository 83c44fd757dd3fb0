/*
 * Turns one DocumentWindowConfig into a stock document window: key rules, combos, layout, load
 * steps and the filters a run hands to cfg.plan. At load the descriptor sets the sort and fills
 * the source depots and kind names; at a run readDocumentFilters takes a snapshot of the controls.
 * addPeriod and addKindConditions turn such a snapshot into SQL conditions, periodLine and
 * selectionLine into readable text. The condition helpers bind values as they go, so their
 * conditions must enter the statement in the order of the calls. A click in the report goes to
 * OpenClickedDocument, which reprints the document or shows the field.
 */
#include "reports/frame/stockdocuments.h"

#include "platform/report/document.h"
#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/stocklayout.h"
#include "reports/frame/texts.h"

namespace frame::docs {
namespace {

const QString kCriterion = ctl::Criterion;
const QString kDepots = ctl::Depots;

// A check list of depots: forward and back at its ends, Up and Down move the current entry, Delete goes
// back to the first entry, Space ticks.
QList<KeyRule> depotList(const QString& list, const FocusTarget& forward, const FocusTarget& backward) {
  // Keep the AtLast and AtFirst rules ahead of the Always rules for the same key: Down on the last
  // entry leaves the list, on any other it moves one entry down.
  return {{list, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, forward},
          {list, {key::Down}, When::AtLast, Act::Focus, forward},
          {list, {key::Left}, When::Always, Act::Focus, backward},
          {list, {key::Up}, When::AtFirst, Act::Focus, backward},
          {list, {key::Up}, When::Always, Act::EntryUp, {}},
          {list, {key::Down}, When::Always, Act::EntryDown, {}},
          {list, {key::Delete}, When::Always, Act::FirstEntry, {}},
          {list, {key::Space}, When::Always, Act::ToggleTick, {}}};
}

// A drop-down of the panel: forward and back at its ends, the rest left to it.
QList<KeyRule> dropDown(const QString& combo, const FocusTarget& forward, const FocusTarget& backward, bool deleteResets) {
  // Up and Down between the first and the last entry match no rule here, so the combo handles them
  // itself. With deleteResets, Delete returns to the first entry.
  QList<KeyRule> r;
  if (deleteResets) r << KeyRule{combo, {key::Delete}, When::Always, Act::FirstEntry, {}};
  r << KeyRule{combo, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, forward}
    << KeyRule{combo, {key::Down}, When::AtLast, Act::Focus, forward}
    << KeyRule{combo, {key::Left}, When::Always, Act::Focus, backward}
    << KeyRule{combo, {key::Up}, When::AtFirst, Act::Focus, backward};
  return r;
}

QList<KeyRule> keys(const DocumentWindowConfig& cfg) {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  const QList<int> press = {key::Enter, key::Space};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
  // An empty target swallows the key instead of moving the focus, as for Exit's forward keys. The
  // rule without keys comes last and swallows what the three before it did not name.
  auto button = [&](const QString& c, const FocusTarget& forward, const FocusTarget& backward) {
    return QList<KeyRule>{{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
                          {c, back, When::Always, backward.isEmpty() ? Act::Consume : Act::Focus, backward},
                          {c, press, When::Always, Act::Press, {}},
                          {c, {}, When::Always, Act::Consume, {}}};
  };
  // False as well when the kinds fill the Transferable combo: then no extra control stands in the
  // path.
  const bool kinds = cfg.kindsCombo == KindList;  // a kind list of its own between the print form and the flag
  QList<KeyRule> k;
  // The criterion is the first control of the path, so Left, and Up on its first entry, have
  // nowhere to go and are swallowed.
  k << KeyRule{kCriterion, fwd, When::Always, Act::Focus, {Totals}}
    << KeyRule{kCriterion, {key::Left}, When::Always, Act::Consume, {}}
    << KeyRule{kCriterion, {key::Up}, When::AtFirst, Act::Consume, {}}
    << KeyRule{kCriterion, {key::Down}, When::AtLast, Act::Consume, {}};
  // Sort is enabled only while Totals is clear, so From stands by as the second candidate.
  k << KeyRule{Totals, fwd, When::Always, Act::Focus, {Sort, From}}
    << KeyRule{Totals, {key::Left}, When::Always, Act::Focus, {kCriterion}};
  k << KeyRule{Sort, fwd, When::Always, Act::Focus, {From}} << KeyRule{Sort, {key::Left}, When::Always, Act::Focus, {Totals}}
    << KeyRule{Sort, {key::Up}, When::AtFirst, Act::Consume, {}} << KeyRule{Sort, {key::Down}, When::AtLast, Act::Consume, {}};
  k << KeyRule{From, {key::Tab, key::Enter}, When::Always, Act::Focus, {To}};
  // With source depots the path runs To, SourceDepots, depots; without them To leads straight to
  // the depots. The backward target of the depots list makes the same choice, so both directions
  // pass the same controls.
  const QString firstDepots = cfg.sourceDepots ? SourceDepots : kDepots;
  k << KeyRule{To, {key::Tab, key::Enter}, When::Always, Act::Focus, {firstDepots, Transferable}};
  if (cfg.sourceDepots) k << depotList(SourceDepots, {kDepots, ctl::Run}, {To});
  // Run is the second candidate because cfg.listsDisabled disables PrintForm and Transferable at
  // load.
  k << depotList(kDepots, {PrintForm, ctl::Run}, {cfg.sourceDepots ? SourceDepots : To});
  k << dropDown(PrintForm, {kinds ? KindList : Transferable}, {kDepots}, false);
  if (kinds) k << KeyRule{KindList, {key::Enter}, When::Always, Act::Focus, {Transferable}};
  k << dropDown(Transferable, {ctl::Run}, kinds ? FocusTarget{KindList} : FocusTarget{PrintForm, To}, true);
  k << button(ctl::Run, {ctl::ShowViewer}, {Transferable, kDepots}) << button(ctl::ShowViewer, {ctl::Exit}, {ctl::Run})
    << button(ctl::Exit, {}, {ctl::ShowViewer}) << button(ctl::BackToFilters, {ctl::PrinterSetup}, {ctl::PrinterSetup});
  return k;
}

// The names of the kinds of TipuriBonConsum with the window's EC, after an empty entry; none closes the
// window.
void fillKinds(FrameController& fc, const DocumentWindowConfig& cfg) {
  Controls& c = fc.controls();
  c.clearList(cfg.kindsCombo);
  c.addItem(cfg.kindsCombo, QString());
  Statement st;
  // GROUP BY yields each name once, even when several kinds with this EC share it.
  st.text = QStringLiteral("SELECT Descriere FROM TipuriBonConsum WHERE EC = ") + st.bind(cfg.kindsEc(fc.reportKind())) +
            QStringLiteral(" GROUP BY Descriere ORDER BY Descriere");
  const ado::RecordsetPtr rs = fc.services().openRecordset(st);
  // Without a kind the user is told and the window closes. onLoad calls this function last, so
  // none of its own steps follows on a closed form; keep it last.
  if (!rs || rs->EOF_()) {
    fc.services().message(cfg.noKinds, icon::Information, 0, text::Attention);
    fc.services().closeForm();
    return;
  }
  for (; !rs->EOF_(); rs->MoveNext()) c.addItem(cfg.kindsCombo, rs->fields().Item(0).Value().toString());
  rs->Close();
  // Selects the empty entry, so the kind name reads as empty and addKindConditions leaves it out
  // until the user picks one.
  c.setListIndex(cfg.kindsCombo, 0);
}

}  // namespace

WindowDescriptor documentWindowDescriptor(const DocumentWindowConfig& cfg) {
  WindowDescriptor d;
  d.designCaption = cfg.caption;
  // Wraps a fixed list as an entry source: the entries are held by value and the argument is
  // ignored.
  auto fixed = [](QStringList entries) { return [entries](const QString&) { return entries; }; };
  d.combos = {{kCriterion, fixed(cfg.criteria), true, false, {}, {}},
              {Sort, fixed(cfg.sorts), true, false, {}, {}},
              {PrintForm, fixed(cfg.printForms), true, false, {}, {}}};
  if (!cfg.transferable.isEmpty()) d.combos << ComboField{Transferable, fixed(cfg.transferable), true, false, {}, {}};
  // The source is null because onLoad fills this list, as it does the source depots. When
  // kindsCombo is Transferable, cfg.transferable must be empty, or the same combo would be
  // registered twice and its text read both as kind name and as flag.
  if (!cfg.kindsCombo.isEmpty()) d.combos << ComboField{cfg.kindsCombo, nullptr, true, false, {}, {}};
  if (cfg.sourceDepots) d.combos << ComboField{SourceDepots, nullptr, false, false, {}, {}};
  d.combos << ComboField{kDepots, nullptr, false, false, {}, {}};
  d.checks = {{Totals, {}, handlers::totalsEnablesSort(Totals, Sort, {})}};
  d.keys = keys(cfg);
  DatePair dates{From, To, true};
  dates.fromYearStart = true;
  d.dates = {dates};
  // The same flag makes readDocumentFilters skip these lists, so what they show does not reach the
  // run.
  if (cfg.listsDisabled) d.disabledOnLoad = {PrintForm, Transferable};
  d.kindCaptions = cfg.kindCaptions;
  // Without captions by kind, a single entry under the empty kind carries the window's own
  // caption.
  if (d.kindCaptions.isEmpty()) d.kindCaptions = {{QString(), cfg.caption, {}}};
  d.firstFocus = kCriterion;
  d.options.backToFiltersWaitsForViewer = cfg.filtersWaitForViewer;
  d.options.backToFiltersNeedsReport = cfg.filtersNeedReport;
  d.options.viewerSettings = cfg.viewerSettings;
  // The config is copied into this lambda and the plan's, so the descriptor does not depend on the
  // caller's object staying alive.
  d.onLoad = [cfg](FrameController& fc) {
    Controls& c = fc.controls();
    // The sort follows the totals box as it opens.
    c.setEnabled(Sort, c.value(Totals) == 0);
    if (cfg.sourceDepots) {
      // Cleared first, so that loading the window again does not list the depots twice.
      c.clearList(SourceDepots);
      for (const QString& depot : fc.services().readDepots()) c.addItem(SourceDepots, depot);
      if (c.listCount(SourceDepots) > 0) c.setListIndex(SourceDepots, 0);
    }
    if (!cfg.kindsCombo.isEmpty()) fillKinds(fc, cfg);
  };
  d.plan = [cfg](FrameController& fc) -> std::optional<RunPlan> { return cfg.plan(readDocumentFilters(fc, cfg)); };
  return d;
}

// Descriptor and layout must come from the same config: otherwise KindList or SourceDepots could
// have key rules but no control, or the reverse.
DocumentWindowTables documentWindowTables(const DocumentWindowConfig& config, const QString& reports) {
  return {config, documentWindowDescriptor(config), documentWindowLayout(config, reports)};
}

// An unknown name falls back to the first row, so the table must not be empty. The result refers
// into the table, which has to outlive it.
const Criterion& criterionOf(const QList<Criterion>& table, const QString& name) {
  for (const Criterion& c : table)
    if (c.name == name) return c;
  return table.first();
}

QStringList criterionNames(const QList<Criterion>& table) {
  QStringList names;
  for (const Criterion& c : table) names << c.name;
  return names;
}

// Both picked days count in full: for 1 to 31 March the conditions are >= 1 March and < 1 April,
// so a document dated 31 March 14:30 is included. The two markers are bound here, so any marker
// that stands earlier in the statement must be bound before this call.
void addPeriod(QStringList& where, Statement& st, const QString& dateColumn, const DocumentFilters& f) {
  where << dateColumn + QStringLiteral(" >= ") + st.bind(f.from);
  where << dateColumn + QStringLiteral(" < ") + st.bind(f.to.addDays(1));
}

// Empty filters add nothing, and neither does a flag other than "DA" or "NU". The flag is written
// as a literal without a marker: with a print form, "DA" and a kind name there are three
// conditions but only two bound values.
void addKindConditions(QStringList& where, Statement& st, const DocumentFilters& f) {
  if (!f.printForm.isEmpty()) where << QStringLiteral("TipuriBonConsum.[Forma Tiparire] = ") + st.bind(f.printForm);
  if (f.transferable == QLatin1String("DA")) where << QStringLiteral("TipuriBonConsum.[Transferabil] = 1");
  else if (f.transferable == QLatin1String("NU")) where << QStringLiteral("TipuriBonConsum.[Transferabil] = 0");
  if (!f.kindName.isEmpty()) where << QStringLiteral("TipuriBonConsum.[Descriere] = ") + st.bind(f.kindName);
}

// Gives "3, 12" for depots 3 and 12. An empty list gives an empty text, which would make an
// invalid IN (), so callers test for it first, as selectionLine does.
QString depotNumbers(const QList<int>& depots) {
  QStringList ids;
  for (const int d : depots) ids << QString::number(d);
  return ids.join(QStringLiteral(", "));
}

WindowLayout documentWindowLayout(const DocumentWindowConfig& cfg, const QString& reports) {
  WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = reports;
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, -15, -15, 14580, 9000};
  c << ControlDef{ControlKind::Frame, ctl::Filters, {}, {}, 0, 480, 11775, 6975};
  c << ControlDef{ControlKind::Label, "lblTipRaport", ctl::Filters, "Raport detaliat pe :", 195, 465};
  c << ControlDef{ControlKind::Combo, kCriterion, ctl::Filters, {}, 1800, 397, 2535, 360};
  // The totals box wide enough for "Totale " whole; the sort moved right to make room.
  c << ControlDef{ControlKind::CheckBox, Totals, ctl::Filters, cfg.totalsCaption, 4440, 390, 1020, 375};
  c << ControlDef{ControlKind::Label, "lblSortare", ctl::Filters, "Sortare:", 5520, 465};
  c << ControlDef{ControlKind::Combo, Sort, ctl::Filters, {}, 6255, 397, 1980, 360};
  c << ControlDef{ControlKind::Label, "lblPerioada", ctl::Filters, "Perioada:", 8475, 165};
  c << ControlDef{ControlKind::DatePicker, From, ctl::Filters, {}, 8475, 412, 1335, 330};
  c << ControlDef{ControlKind::Label, "lblLinie", ctl::Filters, "-", 9945, 465};
  c << ControlDef{ControlKind::DatePicker, To, ctl::Filters, {}, 10140, 412, 1335, 330};

  c << ControlDef{ControlKind::Frame, "Frame1", ctl::Filters, "ALte Filtrari", 200, 950, 11375, 5000};
  // `top` carries the current row down the frame, so an optional row shifts those after it. With
  // source depots and a kind list the rows start at 300, 1550, 2800, 3350 and 3900; with neither,
  // at 300, 1550 and 2100.
  int top = 300;
  if (cfg.sourceDepots) {
    c << ControlDef{ControlKind::Label, "lblDeLaDepozit", "Frame1", "  De la depozitul:     (implicit toate)", 120, top + 60, 2400, 540};
    c << ControlDef{ControlKind::CheckList, SourceDepots, "Frame1", {}, 2700, top, 8400, 1080};
    top += 1250;
  }
  c << ControlDef{ControlKind::Label, "lblDepozit", "Frame1", cfg.depotsLabel, 120, top + 60, 2400, 540};
  c << ControlDef{ControlKind::CheckList, kDepots, "Frame1", {}, 2700, top, 8400, 1080};
  top += 1250;
  c << ControlDef{ControlKind::Label, "lblSelectie", "Frame1", "Forma tiparire:", 120, top + 60};
  c << ControlDef{ControlKind::Combo, PrintForm, "Frame1", {}, 2700, top, 3600, 360};
  top += 550;
  if (cfg.kindsCombo == KindList) {
    c << ControlDef{ControlKind::Label, "lblTipD", "Frame1", cfg.kindsLabel, 120, top + 60};
    c << ControlDef{ControlKind::Combo, KindList, "Frame1", {}, 2700, top, 5400, 360};
    top += 550;
  }
  // When the kinds share this combo, it takes their label in place of the flag's.
  c << ControlDef{ControlKind::Label, "lblTransferabil", "Frame1",
                  cfg.kindsCombo == Transferable ? cfg.kindsLabel : cfg.transferableLabel, 120, top + 60, 2500, 540};
  c << ControlDef{ControlKind::Combo, Transferable, "Frame1", {}, 2700, top, 5400, 360};

  c << ControlDef{ControlKind::Button, ctl::Run, ctl::Filters, "  &Raporteaza", 360, 6240, 2715, 480};
  c << ControlDef{ControlKind::Button, ctl::ShowViewer, ctl::Filters, "&VIzualizeaza Raport", 3240, 6240, 2715, 480};
  c << ControlDef{ControlKind::Button, ctl::Exit, ctl::Filters, "  &Iesire", 7680, 6240, 2715, 480};

  c << ControlDef{ControlKind::Frame, ctl::WaitFrame, ctl::Filters, {}, 2760, 3000, 6315, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, "Asteptati va rog ! Se interogheaza baza de date ...", 240,
                  270, 5220, 270, 0x000000FF, 0x00C0C0C0, 12};
  // The frame's pick grid, never opened: these windows have no lookup fields.
  c << ControlDef{ControlKind::Frame, ctl::GridFrame, {}, {}, 360, 10440, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, ctl::Grid, ctl::GridFrame, {}, 240, 240, 6750, 2850};
  c << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, "&Seteaza Imprimanta", 5640, 60, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, "Filtreaza &Date", 7410, 60, 1770, 345};
  fourDigitYears(l);
  return l;
}

// Returns the ticked depots in list order. An empty result means that none is ticked or none has a
// readable number, and selectionLine words it as "toate".
QList<int> tickedDepotsOf(Controls& c, const QString& list) {
  QList<int> depots;
  for (int i = 0; i < c.listCount(list); ++i) {
    if (!c.ticked(list, i)) continue;
    bool ok = false;
    // The number is what stands before the first " - ": "12 - Central - Nord" gives 12. A ticked
    // entry that does not start with a number is left out.
    const int depot = c.listItem(list, i).section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
    if (ok) depots << depot;
  }
  return depots;
}

DocumentFilters readDocumentFilters(FrameController& fc, const DocumentWindowConfig& cfg) {
  Controls& c = fc.controls();
  DocumentFilters f;
  f.reportKind = fc.reportKind();
  f.criterion = c.text(kCriterion);
  f.totals = c.value(Totals) == 1;
  f.sort = c.text(Sort);
  f.from = c.date(From);
  f.to = c.date(To);
  f.depots = tickedDepotsOf(c, kDepots);
  if (cfg.sourceDepots) f.sourceDepots = tickedDepotsOf(c, SourceDepots);
  // Disabled lists keep their fields empty, so addKindConditions and selectionLine pass over them.
  if (!cfg.listsDisabled) {
    f.printForm = c.text(PrintForm);
    if (!cfg.kindsCombo.isEmpty()) f.kindName = c.text(cfg.kindsCombo);
    if (!cfg.transferable.isEmpty()) f.transferable = c.text(Transferable);
  }
  return f;
}

// Shows both days as picked, for example "= 01/03/2024 - 31/03/2024 ="; the extra day addPeriod
// puts on the upper bound does not appear.
QString periodLine(const QDate& from, const QDate& to) {
  return QStringLiteral("= %1 - %2 =").arg(from.toString(QStringLiteral("dd/MM/yyyy")), to.toString(QStringLiteral("dd/MM/yyyy")));
}

// Depots are always named, the other filters only when set: depots 3 and 12 with the flag "DA"
// give "Depozite: 3, 12; Transferabil: DA". With `transfers` the source and target depots are
// listed separately.
QString selectionLine(const DocumentFilters& f, bool transfers) {
  auto numbers = [](const QList<int>& depots) {
    return depots.isEmpty() ? QStringLiteral("toate") : depotNumbers(depots);
  };
  QStringList parts;
  if (transfers)
    parts << QStringLiteral("De la depozitele: ") + numbers(f.sourceDepots) << QStringLiteral("Catre depozitele: ") + numbers(f.depots);
  else
    parts << QStringLiteral("Depozite: ") + numbers(f.depots);
  if (!f.printForm.isEmpty()) parts << QStringLiteral("Forma de tiparire: ") + f.printForm;
  if (!f.kindName.isEmpty()) parts << QStringLiteral("Tip document: ") + f.kindName;
  if (!f.transferable.isEmpty()) parts << QStringLiteral("Transferabil: ") + f.transferable;
  return parts.join(QStringLiteral("; "));
}

// Style 103 is dd/mm/yyyy, for display only: as text, 31/01/2024 sorts after 01/02/2024. The
// column goes into the SQL as it stands, so it must come from code and not from user input.
QString shortDate(const QString& column) { return QStringLiteral("CONVERT(nvarchar(10), %1, 103)").arg(column); }

// Style 112 is yyyymmdd, whose text order is the date order: 20240131 comes before 20240201.
QString sortableDate(const QString& column) { return QStringLiteral("CONVERT(nvarchar(8), %1, 112)").arg(column); }

// The layout puts the pick grid at 10440, below the window's height of 9390, and the wait banner
// over the filters; both start hidden.
DocumentWindow::DocumentWindow(const WindowDescriptor& d, const WindowLayout& l, QWidget* parent) : ReportWindow(d, l, parent) {
  for (const QString& hidden : {ctl::GridFrame, ctl::WaitFrame}) controls().setVisible(hidden, false);
}

// The company id and the path are stored before the base class loads, so they are already there
// during the load; OpenClickedDocument reads them back for a reprint.
void DocumentWindow::Incarca(const QString& kind, const QDate& dataProgram, const QString& soc, int idSoc,
                             const QString& aplPath) {
  controller().setValue(QStringLiteral("IdSoc"), idSoc);
  controller().setValue(QStringLiteral("Cale"), aplPath);
  ReportWindow::Incarca(kind, dataProgram, soc);
}

// Only the last field of the click counts. A reprint needs three things together: a reprint kind
// other than 0, the detailed report on screen and a click on the number field, compared without
// regard to case. Any other click just shows the field's value.
void DocumentWindow::OpenClickedDocument(const report::ClickInfo& info) {
  try {
    if (info.fields.isEmpty()) return;
    const report::ClickedField& f = info.fields.last();
    QString name = f.name;
    name.remove(QStringLiteral("Field: @"));
    const std::shared_ptr<report::Report> shown = currentReport();
    // An empty detailedReport() makes this false, so such a window does not reprint.
    const bool detailed = shown && !detailedReport().isEmpty() && shown->definition().name == detailedReport();
    const int kind = reprintKind();
    if (kind == 0 || !detailed || name.compare(NumberField, Qt::CaseInsensitive) != 0) {
      ShowFieldValue(info);
      return;
    }
    ReprintContext ctx;
    ctx.connection = Priza;
    ctx.soc = controller().soc();
    ctx.idSoc = controller().value(QStringLiteral("IdSoc")).toInt();
    ctx.appPath = controller().value(QStringLiteral("Cale")).toString();
    ctx.dataProgram = controller().workingDate();
    // internalWinId() does not create a native window and is 0 while there is none. Windows
    // handles have 32 significant bits, so the cast loses nothing.
    ctx.windowHandle = static_cast<qint32>(internalWinId());
    ctx.caption = Caption();
    ctx.receiptDebitsKindAccount = true;
    ctx.tellsMissingDocument = true;
    ctx.typeWithoutFormText = QStringLiteral("Acest document a fost sters!");
    // The field's value comes first; its text serves only when there is no valid value.
    const QString number = (f.value.isValid() ? f.value.toString() : f.text).trimmed();
    // When no reprint comes of it, the click ends like any other, with the field's value shown.
    if (!askAndReprint(ctx, kind, number)) ShowFieldValue(info);
  } catch (...) {
    // The window stays as it was; the readers tell the user what failed.
  }
}

}  // namespace frame::docs
