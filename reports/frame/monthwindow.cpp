/*
 * Turns one MonthWindowConfig into the two tables a month report window is made of: the descriptor
 * with its behaviour and the layout with its places. whiteOutline chooses between two designs in
 * both, so the two tables of a window must come from the same config. When the window loads,
 * onLoad fills the month list and picks an entry; when a report is run, plan turns the chosen
 * entry into a month number, hands it to the config's own plan and adds the viewer options. The
 * two Incarca entries pass the company, and one of them the working date, to the base window.
 */
#include "reports/frame/monthwindow.h"
#include "reports/frame/dates.h"
#include "reports/frame/ledgerwindow.h"

#include "platform/forms/decor.h"
#include "reports/frame/texts.h"

namespace frame {

namespace {

const QString kMonth = QStringLiteral("cmbLuna");
const QString kExport = QStringLiteral("ckkExport");
const QString kMessage = QStringLiteral("lblMesaj");
const QString kMessageFrame = QStringLiteral("Shape1");
const QString kViewer = QStringLiteral("CRViewer1");

// The chain month list, run button, (cmbVizual,) exit button and round again.
QList<KeyRule> keys(bool viewerButton) {
  const QList<int> press = {key::Enter, key::Space};
  // The neighbours of the optional button. Without it the run and exit buttons point at each
  // other, so no rule sends the focus to a control that the layout leaves out.
  const QString afterRun = viewerButton ? ctl::ShowViewer : ctl::Exit;
  const QString beforeExit = viewerButton ? ctl::ShowViewer : ctl::Run;
  QList<KeyRule> k;
  // Up and Down stay with the list while there is an entry to move to. Down leaves only from the
  // last entry, and Up on the first one is swallowed, as Left is, so the focus cannot leave the
  // list backwards.
  k << KeyRule{kMonth, {key::Tab, key::Right, key::Enter}, When::Always, Act::Focus, {ctl::Run}}
    << KeyRule{kMonth, {key::Down}, When::AtLast, Act::Focus, {ctl::Run}}
    << KeyRule{kMonth, {key::Left}, When::Always, Act::Consume, {}}
    << KeyRule{kMonth, {key::Up}, When::AtFirst, Act::Consume, {}};
  k << KeyRule{ctl::Run, {key::Tab, key::Right, key::Down}, When::Always, Act::Focus, {afterRun}}
    << KeyRule{ctl::Run, {key::Left, key::Up}, When::Always, Act::Focus, {kMonth}}
    << KeyRule{ctl::Run, press, When::Always, Act::Press, {}};
  if (viewerButton)
    k << KeyRule{ctl::ShowViewer, {key::Tab, key::Right, key::Down}, When::Always, Act::Focus, {ctl::Exit}}
      << KeyRule{ctl::ShowViewer, {key::Left, key::Up}, When::Always, Act::Focus, {ctl::Run}}
      << KeyRule{ctl::ShowViewer, press, When::Always, Act::Press, {}};
  k << KeyRule{ctl::Exit, {key::Tab, key::Right, key::Down}, When::Always, Act::Focus, {kMonth}}
    << KeyRule{ctl::Exit, {key::Left, key::Up}, When::Always, Act::Focus, {beforeExit}}
    << KeyRule{ctl::Exit, press, When::Always, Act::Press, {}};
  return k;
}

}  // namespace

MonthWindowConfig payrollMonthConfig(const QString& caption, const QString& reports,
                                     std::function<Statement(int month, const QString& monthName)> statement,
                                     std::function<QString(const QString& monthName, int year)> title) {
  MonthWindowConfig s;
  // Both functions are captured by value, since the plan is called long after this function's
  // arguments are gone.
  s.plan = [statement, title](FrameController& fc, int month, const QString& monthName) {
    RunPlan p;
    p.statement = statement(month, monthName);
    p.reportObject = QStringLiteral("CRImpozitar");
    p.texts << qMakePair(QStringLiteral("Titlu"), title(monthName, fc.year()));
    p.unbound << qMakePair(QStringLiteral("Societate"), QVariant(ledger::companyName(fc)));
    return p;
  };
  s.caption = caption;
  s.reports = reports;
  s.exportBox = false;
  s.whiteOutline = true;
  s.viewerButton = true;
  s.atWorkingMonth = true;
  return s;
}

WindowDescriptor monthWindowDescriptor(const MonthWindowConfig& config) {
  WindowDescriptor d;
  d.designCaption = config.caption;
  d.combos = {{kMonth, nullptr, false, false, {}, {}}};
  if (config.exportBox) d.checks = {{kExport, {}, {}}};
  d.keys = keys(config.viewerButton);
  d.firstFocus = kMonth;
  d.options.withoutDepots = true;
  d.options.showsEmptyReport = true;  // a month without lines shows its empty report
  if (config.whiteOutline) {
    // cmdViz brings the month back once the viewer is idle.
    d.options.backToFiltersWaitsForViewer = true;
    d.options.backToFiltersFocus = kMonth;
    d.options.companyIsName = true;  // the company's name is read by its id, the argument is not used
  } else {
    d.options.viewer = kViewer;
    d.options.backToFiltersCloses = true;  // cmdViz is the viewer's exit button
  }
  QStringList enabled = {ctl::Run, kMonth};
  if (config.exportBox) enabled << kExport;
  // In the outlined design Shape1 is the white outline itself and there is no lblMesaj. Running
  // the message code there would hide the outline.
  const bool messageLine = !config.whiteOutline;
  // Captures copies of the settings it needs and not the config, which may no longer exist when a
  // window loads.
  d.onLoad = [count = config.count, enabled, messageLine, atWorkingMonth = config.atWorkingMonth](FrameController& fc) {
    Controls& c = fc.controls();
    // A window can be loaded again, and an earlier load that offered no month left these controls
    // disabled.
    for (const QString& name : enabled) c.setEnabled(name, true);
    if (messageLine) {
      c.setVisible(kMessage, false);
      c.setVisible(kMessageFrame, false);
    }
    c.clearList(kMonth);
    // Without a count function the default MonthCount applies: twelve months and no message.
    const MonthCount n = count ? count(fc) : MonthCount{};
    if (n.months <= 0) {
      for (const QString& name : enabled) c.setEnabled(name, false);
      if (messageLine) {
        c.setCaption(kMessage, n.message);
        c.setVisible(kMessage, true);
        c.setVisible(kMessageFrame, true);
      }
      // Only a negative count moves the focus to the exit button; with 0 the focus is left alone.
      if (n.months < 0) c.setFocus(ctl::Exit);
      return;
    }
    // Caps the count at twelve, so a larger one cannot index past December in monthNames().
    const int months = qMin(n.months, 12);
    for (int i = 0; i < months; ++i) c.addItem(kMonth, monthNames()[i]);
    // List entries count from 0: a working date in March gives 3 - 1 = 2. Without a valid date the
    // result is 0, January.
    const int working = fc.workingDate().isValid() ? fc.workingDate().month() - 1 : 0;
    // A working month that is not offered falls back to the first entry: with two months offered,
    // March (2) is not below 2, so January is chosen.
    c.setListIndex(kMonth, atWorkingMonth && working < months ? working : 0);
  };
  d.plan = [plan = config.plan, exportBox = config.exportBox](FrameController& fc) -> std::optional<RunPlan> {
    Controls& c = fc.controls();
    const int index = c.listIndex(kMonth);
    // The index is -1 when the list is empty or nothing is chosen; the run then stops with this
    // message before the config's plan is called. A valid index plus 1 is the month number.
    if (index < 0 || index > 11) throw ado::Error(5, QStringLiteral("Alegeti luna pentru care doriti raportul!"));
    RunPlan p = plan(fc, index + 1, c.listItem(kMonth, index));
    // These two settings are written after the config's plan has run, so whatever it put in them
    // is replaced. Without an export box the export button is on; with one it follows the tick.
    p.exportButton = !exportBox || c.value(kExport) == 1;
    p.groupTree = false;
    return p;
  };
  return d;
}

namespace {

// The payroll month window: the outlined panel with the month, the run, view and exit buttons.
WindowLayout payrollMonthLayout(const MonthWindowConfig& config) {
  // Colours are written blue, green, red from the high byte down, so red is the lowest byte.
  constexpr quint32 green = 0x0000FF00, labelGreen = 0x0000C000, red = 0x000000FF, black = 0, white = 0x00FFFFFF;
  const QString panel = ctl::Filters;
  WindowLayout l;
  l.reports = config.reports;
  l.controls = {
      {ControlKind::Viewer, ctl::Viewer, {}, {}, 0, 0, 14610, 9390},
      {ControlKind::Frame, panel, {}, {}, 240, 840, 7080, 1730, {}, black},
      {ControlKind::Shape, QStringLiteral("Shape1"), panel, {}, 30, 30, 7020, 1650, white},
      {ControlKind::Label, QStringLiteral("Label4"), panel, QStringLiteral("Luna:"), 360, 420, 0, 0, labelGreen, {}, 9, 1},
      {ControlKind::Combo, kMonth, panel, {}, 1125, 360, 2265, 360, green, black},
  };
  if (config.exportBox)
    l.controls << ControlDef{ControlKind::CheckBox, kExport, panel, QStringLiteral("Export Date"), 3600, 360, 2055, 375,
                             green, black};
  l.controls << ControlDef{ControlKind::Button, ctl::Run, panel, QStringLiteral("  &Raporteaza"), 210, 1020, 2145, 480};
  if (config.viewerButton)
    l.controls << ControlDef{ControlKind::Button, ctl::ShowViewer, panel, QStringLiteral("&VIzualizeaza Raport"), 2505, 1020,
                             2145, 480};
  l.controls << ControlDef{ControlKind::Button, ctl::Exit, panel, QStringLiteral("  &Iesire"), 4800, 1020, 2145, 480}
             << ControlDef{ControlKind::Frame, ctl::WaitFrame, panel, {}, 360, 120, 6315, 735, {}, black}
             << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, text::Querying, 240, 240, 5835, 285, red, {}, 12, 1}
             << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, QStringLiteral("&Seteaza Imprimanta"), 10570, 75,
                           1770, 345, {}, {}, 9}
             << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, QStringLiteral("Filtreaza &Date"), 12340, 75,
                           1770, 345, {}, {}, 9};
  return l;
}

}  // namespace

WindowLayout monthWindowLayout(const MonthWindowConfig& config) {
  // This test must stay the same as the one in monthWindowDescriptor: the layout below names its
  // viewer CRViewer1, which the descriptor passes on only for the design without the outline.
  if (config.whiteOutline) return payrollMonthLayout(config);
  constexpr quint32 green = 0x0000FF00, labelGreen = 0x0000C000, red = 0x000000FF, black = 0, border = 0x00008000;
  const QString panel = ctl::Filters;
  WindowLayout l;
  l.width = 11400;
  l.height = 8550;
  l.formName = QStringLiteral("frmDescPUMP");
  l.reports = config.reports;
  l.controls = {
      {ControlKind::Viewer, kViewer, {}, {}, 0, 0, 11925, 8445},
      {ControlKind::Frame, panel, {}, {}, 15, 375, 6555, 2115, {}, black},
      {ControlKind::Label, QStringLiteral("Label1"), panel, QStringLiteral("Luna pentru care se doreste raportul:"), 465, 525,
       0, 0, labelGreen, {}, 9, 0},
      {ControlKind::Combo, kMonth, panel, {}, config.monthPlace.x(), config.monthPlace.y(), 3045, 360, green, black},
      {ControlKind::CheckBox, kExport, panel, QStringLiteral("Export Date"), config.exportPlace.x(), config.exportPlace.y(), 2055,
       375, green, black},
      {ControlKind::Button, ctl::Run, panel, QStringLiteral("  &Raporteaza"), 4140, 315, 2145, 480},
      {ControlKind::Button, ctl::Exit, panel, QStringLiteral("  &Iesire"), 4140, 960, 2145, 480},
      {ControlKind::Shape, kMessageFrame, panel, {}, 105, 1680, 6345, 345, border},
      {ControlKind::Label, kMessage, panel, {}, 180, 1740, 6195, 225, red, black, 9, 1},
      {ControlKind::Frame, ctl::WaitFrame, panel, {}, config.waitPlace.x(), config.waitPlace.y(), 6120, 735, {}, black},
      {ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, text::Querying, 240, 240, 5595, 285, red, {}, 12, 1},
      {ControlKind::ViewerButton, ctl::PrinterSetup, {}, QStringLiteral("&Seteaza Imprimanta"), 7080, 0, 1770, 345, {}, {},
       9},
      {ControlKind::ViewerButton, ctl::BackToFilters, {}, QStringLiteral("&Iesire"), 8850, 0, 1770, 345, {}, {}, 9},
  };
  return l;
}

MonthWindow::MonthWindow(const MonthWindowTables& tables, QWidget* parent)
    : ReportWindow(tables.descriptor, tables.layout, parent) {
  controls().setVisible(ctl::WaitFrame, false);
  // The outlined design has no message label, so the cast gives null there and Shape1, its
  // outline, stays visible. In the other design the label and its rectangle are hidden together.
  if (auto* message = as<forms::Label>(kMessage)) {
    message->setAlignment(2);  // centred
    for (const QString& hidden : {kMessage, kMessageFrame}) controls().setVisible(hidden, false);
  }
}

void MonthWindow::Incarca(const QString& Soc, int IdSoc) {
  // Stored before the base load, so that code run by the load can already read the company id.
  controller().setValue(QStringLiteral("IdSoc"), IdSoc);
  ReportWindow::Incarca(QString(), QDate(), Soc);
}

void MonthWindow::Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc) {
  controller().setValue(QStringLiteral("IdSoc"), IdSoc);
  LoadArgs args;
  args.date = DataProgram;
  args.company = Soc;
  // The id goes into the arguments as well as into the IdSoc value, because the payroll design
  // finds the company's name by its id.
  args.companyId = IdSoc;
  ReportWindow::Incarca(args);
}

}  // namespace frame
