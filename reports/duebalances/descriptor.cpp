#include "platform/ado/ado.h"
#include "reports/duebalances/run.h"
#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/texts.h"

namespace duebalances {
namespace {

using frame::partner::buttonKeys;
using frame::partner::comboKeys;
namespace key = frame::key;

bool clientSide(const QString& kind) { return kind == ClientKind; }

// Captions and lists by side; the filter texts and chosen codes stay from an earlier load, so that a
// type set by hand narrows the report of the next partner the ageing report opens.
void fill(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const bool clients = clientSide(fc.reportKind());
  c.setCaption(frame::ctl::Form, (clients ? QStringLiteral("CLIENTI: ") : QStringLiteral("FURNIZORI: ")) +
                                     c.text(frame::ctl::Criterion));
  const bool clientCaptions = frame::partner::readsClients(fc.reportKind());
  frame::partner::setSideCaptions(c, clientCaptions);
}

// A partner code received from the entry: its name in the partner field, the code chosen, the report at
// once. A code that names no partner is told, and the window waits on its filters.
frame::PresetOutcome givenPartner(frame::FrameController& fc) {
  const QString code = fc.value(GivenPartner).toString();
  if (code.isEmpty()) return frame::PresetOutcome::None;
  frame::Statement st;
  st.text = clientSide(fc.reportKind())
                ? QStringLiteral("SELECT [denumire magazin] FROM dbo.magazine WITH (NOLOCK) WHERE magazin = ") + st.bind(code)
                : QStringLiteral("SELECT [denumire Furnizor] FROM dbo.Furnizori WITH (NOLOCK) WHERE Furnizor = ") + st.bind(code);
  ado::RecordsetPtr rs = fc.services().openRecordset(st);
  if (!rs || rs->EOF_()) {
    fc.services().message(QStringLiteral("Partenerul cu codul %1 nu a fost gasit.").arg(code), frame::icon::Critical, 0,
                          frame::text::Error);
    return frame::PresetOutcome::Refused;
  }
  frame::Controls& c = fc.controls();
  c.setText(frame::partner::PartnerField, rs->fields()[0].Value().toString());
  c.setDataChanged(frame::partner::PartnerField, false);
  fc.setChosen(frame::partner::PartnerSlot, code);
  return frame::PresetOutcome::RunAtOnce;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = frame::partner::partnerDescriptor();
  // No date, no payment kind, no advances box: the report kind leads to the partner type, the view button
  // to the export box.
  const QStringList own = {QStringLiteral("cmbTipRaport"), QStringLiteral("LaData"), QStringLiteral("cmbTipPlata"),
                           QStringLiteral("cmbVizual"), QStringLiteral("CBoxAvans"), QStringLiteral("ckkExport")};
  frame::partner::dropKeys(d, own);
  const QList<int> tabRightDown = {key::Tab, key::Right, key::Down}, tabRight = {key::Tab, key::Right},
                   leftUp = {key::Left, key::Up};
  d.keys << comboKeys(frame::ctl::Criterion, {frame::partner::TypeField}, {});
  d.keys << buttonKeys(QStringLiteral("cmbVizual"), tabRightDown, {QStringLiteral("ckkExport")}, leftUp, {frame::ctl::Run});
  d.keys << buttonKeys(QStringLiteral("ckkExport"), tabRight, {frame::ctl::Exit}, leftUp, {QStringLiteral("cmbVizual")});
  frame::partner::setMoves(d.lookups, {{frame::partner::TypeField, {frame::partner::CategoryField}, {frame::ctl::Criterion},
                                        frame::partner::CategoryField}});
  d.combos << frame::ComboField{frame::ctl::Criterion,
                                [](const QString& kind) {
                                  return QStringList{clientSide(kind) ? QStringLiteral("Expirare Solduri")
                                                                      : QStringLiteral("Facturi neplatite")};
                                },
                                true, false, {}, {}};
  d.combos << frame::ComboField{"CmbValuta", [](const QString&) { return QStringList{QStringLiteral("Moneda Document")}; },
                                true, false, {}, {}};
  d.checks << frame::CheckField{"ckkExport", {}, {}};
  d.onLoad = fill;
  d.presets = givenPartner;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    return runPlan(readDue(fc), fc.controls().value(QStringLiteral("ckkExport")) == 1);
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
    frame::WindowLayout w = frame::partner::partnerLayout(QStringLiteral(":/duebalances/reports/"));
    const QStringList absent = {"Label1(5)", "LaData", "Label1(1)", "cmbTipPlata", "CBoxAvans"};
    w.controls.erase(std::remove_if(w.controls.begin(), w.controls.end(),
                                    [&](const frame::ControlDef& c) { return absent.contains(c.name); }),
                     w.controls.end());
    for (frame::ControlDef& c : w.controls)
      if (c.name == QLatin1String("Label1(7)")) c.caption = QStringLiteral("Tip Valuta:");
    return w;
  }();
  return l;
}

}  // namespace duebalances
