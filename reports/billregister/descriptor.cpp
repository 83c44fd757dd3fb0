#include "reports/billregister/descriptor.h"

#include "reports/billregister/run.h"
#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"

namespace billregister {
namespace {

using frame::partner::buttonKeys;
namespace key = frame::key;

const QString Advance = QStringLiteral("CBoxAvans");
const QString Date = QStringLiteral("LaData");
const QString Export = QStringLiteral("ckkExport");

bool clientSide(const QString& kind) { return kind == ClientKind; }

// Captions by side and the as-of date; the advance box unticked, captioned by side.
void fill(frame::FrameController& fc) {
  const bool clients = clientSide(fc.reportKind());
  frame::partner::loadAtDate(fc, clients);
  frame::Controls& c = fc.controls();
  c.setCaption(Advance, clients ? QStringLiteral("Credite repartizate in avans") : QStringLiteral("Debite repartizate in avans"));
  c.setValue(Advance, 0);
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = frame::partner::partnerDescriptor();
  // The advance box stands where the settlement window has its payment kind.
  frame::partner::dropKeys(d, {Date, QStringLiteral("cmbTipPlata"), frame::ctl::ShowViewer, Advance, Export});
  const QList<int> tabRightDown = {key::Tab, key::Right, key::Down}, tabRight = {key::Tab, key::Right},
                   leftUp = {key::Left, key::Up};
  d.keys << frame::partner::dateKeys(Date, {Advance});
  d.keys << buttonKeys(Advance, tabRight, {frame::partner::TypeField}, leftUp, {Date});
  d.keys << buttonKeys(frame::ctl::ShowViewer, tabRightDown, {Export}, leftUp, {frame::ctl::Run});
  d.keys << buttonKeys(Export, tabRight, {frame::ctl::Exit}, leftUp, {frame::ctl::ShowViewer});
  frame::partner::setMoves(d.lookups, {{frame::partner::TypeField, {frame::partner::CategoryField},
                                        {Advance, frame::ctl::Criterion}, frame::partner::CategoryField}});
  d.combos << frame::ComboField{frame::ctl::Criterion,
                                [](const QString&) { return QStringList{QStringLiteral("Balanta Detaliata ")}; }, true,
                                false, {}, {}};
  d.combos << frame::ComboField{"CmbValuta",
                                [](const QString&) {
                                  return QStringList{QStringLiteral("Moneda document"), QStringLiteral("Echivalent ROL")};
                                },
                                true, false, {}, {}};
  d.checks << frame::CheckField{Advance, {}, {}};
  d.checks << frame::CheckField{Export, {}, {}};
  d.onLoad = fill;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    return runPlan(readBalance(fc), fc.controls().value(Export) == 1);
  };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = [] {
    frame::WindowLayout w = frame::partner::partnerLayout(QStringLiteral(":/billregister/reports/"));
    w.controls.erase(std::remove_if(w.controls.begin(), w.controls.end(),
                                    [](const frame::ControlDef& c) {
                                      return c.name == QLatin1String("cmbTipPlata") || c.name == QLatin1String("Label1(1)");
                                    }),
                     w.controls.end());
    for (frame::ControlDef& c : w.controls) {
      if (c.name == Advance) {
        c.left = 6240;
        c.top = 390;
        c.width = 3300;
        c.height = 330;
      }
      if (c.name == Export) c.left = 4860;
    }
    return w;
  }();
  return l;
}

}  // namespace billregister
