#include "reports/daybook/window.h"

#include "platform/forms/buttons.h"
#include "reports/frame/controller.h"
#include "reports/frame/ledgerwindow.h"
#include "reports/frame/texts.h"

namespace daybook {

namespace {

using frame::Act;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;
namespace ctl = frame::ctl;

const QString kFrom = QStringLiteral("Deladata"), kTo = QStringLiteral("Ladata"), kClass8 = QStringLiteral("chk8");

QList<KeyRule> keys() {
  const QList<int> dateKeys = {key::Tab, key::Enter};
  const QList<int> press = {key::Enter, key::Space};
  return {{kFrom, dateKeys, When::Always, Act::Focus, {kTo}},
          {kTo, dateKeys, When::Always, Act::Focus, {ctl::Run}},
          // The run button has no forward move.
          {ctl::Run, press, When::Always, Act::Press, {}},
          {ctl::Run, {key::Left, key::Up}, When::Always, Act::Focus, {kTo}},
          {ctl::Run, {}, When::Always, Act::Consume, {}},
          {kClass8, {key::Tab, key::Right}, When::Always, Act::Focus, {ctl::Exit}},
          // Up goes where it goes from the close button: to the end date.
          {kClass8, {key::Up}, When::Always, Act::Focus, {kTo}},
          {ctl::Exit, press, When::Always, Act::Press, {}},
          {ctl::Exit, {key::Left}, When::Always, Act::Focus, {kClass8}},
          {ctl::Exit, {key::Up}, When::Always, Act::Focus, {kTo}},
          {ctl::Exit, {}, When::Always, Act::Consume, {}}};
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Registru Jurnal");
  d.kindCaptions = {{QString(), QStringLiteral("Registrul Jurnal"), {}}};
  d.checks = {{kClass8, {}, {}}};
  d.keys = keys();
  frame::DatePair dates{kFrom, kTo, true};
  // Both pickers hold the financial year; the start opens on 1 January.
  dates.range = [](int year, const QDate& working) {
    const QDate jan1(year, 1, 1), dec31(year, 12, 31);
    return frame::PairRange{{jan1, dec31, jan1}, {jan1, dec31, openingEnd(working, year)}};
  };
  d.dates = {dates};
  d.firstFocus = kFrom;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::Controls& c = fc.controls();
    Filters f;
    f.from = c.date(kFrom);
    f.to = c.date(kTo);
    f.class8 = c.value(kClass8) == 1;
    return composePlan(f, fc.soc());
  };
  d.options.companyIsName = true;
  d.options.withoutDepots = true;
  d.options.quietRun = true;
  d.options.viewerPrints = true;
  // The ledger windows' settings without the group tree, and the drill-down option left as it is.
  for (const auto& setting : frame::ledger::viewerSettings(true))
    if (setting.first != 264) d.options.viewerSettings << setting;
  return d;
}

frame::WindowLayout makeLayout() {
  using frame::ControlDef;
  using frame::ControlKind;
  frame::WindowLayout l;
  l.reports = QStringLiteral(":/daybook/reports/");
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, 0, 0, 14580, 9000};
  c << ControlDef{ControlKind::Frame, ctl::Filters, {}, {}, 60, 450, 6705, 2160};
  c << ControlDef{ControlKind::Frame, "frmProduse", ctl::Filters, "Date de Filtrare", 120, 120, 4200, 1000, 0x0000C000,
                  {}, 9, 1};
  // The two dates one under the other: side by side "La Data:" ran under the second date, and the
  // frame has no room beside the run button for both labels and two whole dates.
  c << ControlDef{ControlKind::Label, "lblDeLaData", "frmProduse", "De La Data:", 120, 300};
  c << ControlDef{ControlKind::DatePicker, kFrom, "frmProduse", {}, 1080, 240, 1215, 330};
  c << ControlDef{ControlKind::Label, "lblLaData", "frmProduse", "La Data:", 120, 660};
  c << ControlDef{ControlKind::DatePicker, kTo, "frmProduse", {}, 1080, 600, 1215, 330};
  c << ControlDef{ControlKind::Button, ctl::Run, ctl::Filters, "  &Raporteaza ", 4440, 180, 2055, 480};
  c << ControlDef{ControlKind::CheckBox, kClass8, ctl::Filters, "Inclusiv Clasa 8", 240, 1260, 2000, 375};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", ctl::Filters, "Doar Inregistrari Validate", 240, 1680, 3600, 375};
  c << ControlDef{ControlKind::Button, ctl::Exit, ctl::Filters, "  &Iesire ", 4440, 1200, 2055, 480};
  c << ControlDef{ControlKind::Frame, ctl::WaitFrame, ctl::Filters, {}, 240, 660, 6015, 615, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, frame::text::Querying, 60, 210, 5900, 285, 0x000000FF,
                  0x00C0C0C0, 12, 1};
  c << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, "&Seteaza Imprimanta", 5640, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "Command2", {}, "&Iesire", 7410, 75, 1770, 345};
  return l;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  // The validated-only box takes no part in the register.
  for (const QString& hidden : {ctl::WaitFrame, QStringLiteral("ckkExport")}) controls().setVisible(hidden, false);
  if (auto* close = as<forms::CommandButton>(QStringLiteral("Command2")))
    connect(close, &forms::CommandButton::Click, this, [this] { CloseForm(); });
}

}  // namespace daybook
