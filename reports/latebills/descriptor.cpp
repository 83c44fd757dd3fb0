#include "reports/latebills/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"
#include "reports/latebills/run.h"

namespace latebills {
namespace {

using frame::partner::buttonKeys;
using frame::partner::comboKeys;
namespace key = frame::key;

const QString Order = QStringLiteral("cmbOrdonareRaport");
const QString Vat = QStringLiteral("CkkTVA");

bool clientSide(const QString& kind) { return kind == ClientKind; }

// Captions by side, the as-of date, the VAT box unticked.
void fill(frame::FrameController& fc) {
  frame::partner::loadAtDate(fc, clientSide(fc.reportKind()));
  fc.controls().setValue(Vat, 0);
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = frame::partner::partnerDescriptor();
  // The order list stands where the settlement window has its payment kind, the VAT box where it has
  // the advances: their keys are this window's.
  const QStringList own = {QStringLiteral("LaData"), QStringLiteral("cmbTipPlata"), QStringLiteral("cmbVizual"),
                           QStringLiteral("CBoxAvans"), QStringLiteral("ckkExport")};
  frame::partner::dropKeys(d, own);
  const QList<int> tabRightDown = {key::Tab, key::Right, key::Down}, tabRight = {key::Tab, key::Right},
                   leftUp = {key::Left, key::Up};
  d.keys << frame::partner::dateKeys(QStringLiteral("LaData"), {Order});
  d.keys << comboKeys(Order, {frame::partner::TypeField}, {QStringLiteral("LaData")});
  d.keys << buttonKeys(QStringLiteral("cmbVizual"), tabRightDown, {Vat}, leftUp, {frame::ctl::Run});
  d.keys << buttonKeys(Vat, tabRight, {QStringLiteral("ckkExport")}, leftUp, {QStringLiteral("cmbVizual")});
  d.keys << buttonKeys(QStringLiteral("ckkExport"), tabRight, {frame::ctl::Exit}, leftUp, {Vat});
  frame::partner::setMoves(d.lookups, {{frame::partner::TypeField, {frame::partner::CategoryField}, {Order},
                                        frame::partner::CategoryField}});
  d.combos << frame::ComboField{frame::ctl::Criterion,
                                [](const QString&) { return QStringList{QStringLiteral("Balanta - facturi restante")}; },
                                true, false, {}, {}};
  d.combos << frame::ComboField{Order,
                                [](const QString& kind) {
                                  return clientSide(kind)
                                             ? QStringList{QStringLiteral("Denumire Client"), QStringLiteral("Cod Client")}
                                             : QStringList{QStringLiteral("Denumire Furnizor"), QStringLiteral("Cod Furnizor")};
                                },
                                true, false, {}, {}};
  d.combos << frame::ComboField{"CmbValuta",
                                [](const QString&) {
                                  return QStringList{QStringLiteral("Moneda document"), QStringLiteral("Echivalent ROL")};
                                },
                                true, false, {}, {}};
  d.checks << frame::CheckField{Vat, {}, {}};
  d.checks << frame::CheckField{"ckkExport", {}, {}};
  d.onLoad = fill;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    return runPlan(readOverdue(fc), fc.controls().value(QStringLiteral("ckkExport")) == 1);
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
    frame::WindowLayout w = frame::partner::partnerLayout(QStringLiteral(":/latebills/reports/"));
    for (frame::ControlDef& c : w.controls) {
      if (c.name == QLatin1String("cmbTipPlata")) c.name = Order;
      if (c.name == QLatin1String("Label1(1)")) {
        c.caption = QStringLiteral("Ordonare Raport dupa:");
        c.left = 6060;
      }
      if (c.name == QLatin1String("CBoxAvans")) {
        c.name = Vat;
        c.caption = QStringLiteral("Evidentiaza TVA");
      }
    }
    return w;
  }();
  return l;
}

}  // namespace latebills
