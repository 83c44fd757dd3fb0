#include "reports/frame/monthwindow.h"
#include "reports/frame/dates.h"

#include "platform/forms/decor.h"
#include "reports/frame/texts.h"

namespace frame {

namespace {

const QString kMonth = QStringLiteral("cmbLuna");
const QString kExport = QStringLiteral("ckkExport");
const QString kMessage = QStringLiteral("lblMesaj");
const QString kMessageFrame = QStringLiteral("Shape1");
const QString kViewer = QStringLiteral("CRViewer1");

QList<KeyRule> keys() {
  const QList<int> press = {key::Enter, key::Space};
  QList<KeyRule> k;
  k << KeyRule{kMonth, {key::Tab, key::Right, key::Enter}, When::Always, Act::Focus, {ctl::Run}}
    << KeyRule{kMonth, {key::Down}, When::AtLast, Act::Focus, {ctl::Run}}
    << KeyRule{kMonth, {key::Left}, When::Always, Act::Consume, {}}
    << KeyRule{kMonth, {key::Up}, When::AtFirst, Act::Consume, {}};
  k << KeyRule{ctl::Run, {key::Tab, key::Right, key::Down}, When::Always, Act::Focus, {ctl::Exit}}
    << KeyRule{ctl::Run, {key::Left, key::Up}, When::Always, Act::Focus, {kMonth}}
    << KeyRule{ctl::Run, press, When::Always, Act::Press, {}};
  k << KeyRule{ctl::Exit, {key::Tab, key::Right, key::Down}, When::Always, Act::Focus, {kMonth}}
    << KeyRule{ctl::Exit, {key::Left, key::Up}, When::Always, Act::Focus, {ctl::Run}}
    << KeyRule{ctl::Exit, press, When::Always, Act::Press, {}};
  return k;
}

}  // namespace

WindowDescriptor monthWindowDescriptor(const MonthWindowConfig& config) {
  WindowDescriptor d;
  d.designCaption = config.caption;
  d.combos = {{kMonth, nullptr, false, false, {}, {}}};
  d.checks = {{kExport, {}, {}}};
  d.keys = keys();
  d.firstFocus = kMonth;
  d.options.withoutDepots = true;
  d.options.showsEmptyReport = true;  // a month without lines shows its empty report
  d.options.viewer = kViewer;
  d.options.backToFiltersCloses = true;  // cmdViz is the viewer's exit button
  d.onLoad = [count = config.count](FrameController& fc) {
    Controls& c = fc.controls();
    for (const QString& name : {ctl::Run, kExport, kMonth}) c.setEnabled(name, true);
    c.setVisible(kMessage, false);
    c.setVisible(kMessageFrame, false);
    c.clearList(kMonth);
    const MonthCount n = count ? count(fc) : MonthCount{};
    if (n.months <= 0) {
      for (const QString& name : {ctl::Run, kExport, kMonth}) c.setEnabled(name, false);
      c.setCaption(kMessage, n.message);
      c.setVisible(kMessage, true);
      c.setVisible(kMessageFrame, true);
      if (n.months < 0) c.setFocus(ctl::Exit);
      return;
    }
    for (int i = 0; i < qMin(n.months, 12); ++i) c.addItem(kMonth, monthNames()[i]);
    c.setListIndex(kMonth, 0);
  };
  d.plan = [plan = config.plan](FrameController& fc) -> std::optional<RunPlan> {
    Controls& c = fc.controls();
    const int index = c.listIndex(kMonth);
    if (index < 0 || index > 11) throw ado::Error(5, QStringLiteral("Alegeti luna pentru care doriti raportul!"));
    RunPlan p = plan(fc, index + 1, c.listItem(kMonth, index));
    p.exportButton = c.value(kExport) == 1;
    p.groupTree = false;
    return p;
  };
  return d;
}

WindowLayout monthWindowLayout(const MonthWindowConfig& config) {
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
      {ControlKind::Button, ctl::Run, panel, QStringLiteral("  Raporteaza"), 4140, 315, 2145, 480},
      {ControlKind::Button, ctl::Exit, panel, QStringLiteral("  Iesire"), 4140, 960, 2145, 480},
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
  if (auto* message = as<forms::Label>(kMessage)) message->setAlignment(2);  // centred
  for (const QString& hidden : {ctl::WaitFrame, kMessage, kMessageFrame}) controls().setVisible(hidden, false);
}

void MonthWindow::Incarca(const QString& Soc, int IdSoc) {
  controller().setValue(QStringLiteral("IdSoc"), IdSoc);
  ReportWindow::Incarca(QString(), QDate(), Soc);
}

}  // namespace frame
