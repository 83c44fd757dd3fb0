#include "reports/agingbalances/run.h"
#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"
#include "reports/frame/texts.h"

namespace agingbalances {
namespace {

using frame::partner::buttonKeys;
using frame::partner::comboKeys;
namespace key = frame::key;

bool clientSide(const QString& kind) { return kind == ClientKind; }

void showLimits(frame::Controls& c, const Limits& l) {
  c.setNumber(Limit1, l.n1);
  c.setNumber(Limit2, l.n2);
  c.setCaption(Band2Label, QString::number(l.band2Label()));
  c.setCaption(Band3Label, QString::number(l.band3Label()));
}

Limits shownLimits(frame::Controls& c) { return Limits{c.number(Limit1), c.number(Limit2)}; }

// Captions by side and the day limits back to 10 and 20; the filter texts and chosen codes stay.
void fill(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const bool clients = clientSide(fc.reportKind());
  c.setCaption(frame::ctl::Form, (clients ? QStringLiteral("CLIENTI: ") : QStringLiteral("FURNIZORI: ")) +
                                     c.text(frame::ctl::Criterion));
  const bool clientCaptions = frame::partner::readsClients(fc.reportKind());
  frame::partner::setSideCaptions(c, clientCaptions);
  if (clientCaptions) c.setCaption(QStringLiteral("Label1(12)"), QStringLiteral("Categorie Client:"));
  showLimits(c, Limits{});
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = frame::partner::partnerDescriptor();
  const QStringList own = {QStringLiteral("cmbTipRaport"), QStringLiteral("LaData"), QStringLiteral("cmbTipPlata"),
                           QStringLiteral("CmbValuta"),    QStringLiteral("Raport"), QStringLiteral("cmbVizual"),
                           QStringLiteral("CBoxAvans"),    QStringLiteral("ckkExport")};
  frame::partner::dropKeys(d, own);
  const QList<int> forward = {key::Tab, key::Enter, key::Right, key::Down}, tabRightDown = {key::Tab, key::Right, key::Down},
                   tabRight = {key::Tab, key::Right}, leftUp = {key::Left, key::Up};
  d.keys << comboKeys(frame::ctl::Criterion, {Grouping}, {});
  d.keys << comboKeys(Grouping, {frame::partner::TypeField}, {frame::ctl::Criterion});
  d.keys << comboKeys(QStringLiteral("CmbValuta"), {Limit1}, {frame::partner::AccountField});
  for (const auto& [field, next, previous] :
       QList<std::tuple<QString, QString, QString>>{{Limit1, Limit2, QStringLiteral("CmbValuta")}, {Limit2, frame::ctl::Run, Limit1}}) {
    d.keys << frame::KeyRule{field, forward, frame::When::Always, frame::Act::Focus, {next}};
    d.keys << frame::KeyRule{field, leftUp, frame::When::Always, frame::Act::Focus, {previous}};
    d.keys << frame::KeyRule{field, {key::Esc}, frame::When::Always, frame::Act::Close, {}};
    d.keys << frame::KeyRule{field, {}, frame::When::Always, frame::Act::Pass, {}};
  }
  d.keys << buttonKeys(frame::ctl::Run, tabRightDown, {QStringLiteral("cmbVizual")}, leftUp, {Limit2});
  d.keys << buttonKeys(QStringLiteral("cmbVizual"), tabRightDown, {QStringLiteral("ckkExport")}, leftUp, {frame::ctl::Run});
  d.keys << buttonKeys(QStringLiteral("ckkExport"), tabRight, {frame::ctl::Exit}, leftUp, {QStringLiteral("cmbVizual")});
  frame::partner::setMoves(d.lookups, {{frame::partner::TypeField, {frame::partner::CategoryField}, {Grouping},
                                        frame::partner::CategoryField}});
  d.combos << frame::ComboField{frame::ctl::Criterion,
                                [](const QString& kind) {
                                  return QStringList{clientSide(kind) ? QStringLiteral("Expirare Solduri")
                                                                      : QStringLiteral("Facturi neplatite")};
                                },
                                true, false, {}, {}};
  d.combos << frame::ComboField{Grouping,
                                [](const QString& kind) {
                                  return QStringList{clientSide(kind) ? QStringLiteral("Client") : QStringLiteral("Furnizor"),
                                                     QStringLiteral("Valuta")};
                                },
                                true, false, {}, {}};
  d.combos << frame::ComboField{"CmbValuta", [](const QString&) { return QStringList{QStringLiteral("Moneda Document")}; },
                                true, false, {}, {}};
  d.checks << frame::CheckField{"ckkExport", {}, {}};
  d.onLostFocus << qMakePair(Limit1, std::function<void(frame::FrameController&)>([](frame::FrameController& fc) {
                     showLimits(fc.controls(), afterFirstLimit(shownLimits(fc.controls())));
                   }));
  d.onLostFocus << qMakePair(Limit2, std::function<void(frame::FrameController&)>([](frame::FrameController& fc) {
                     showLimits(fc.controls(), afterSecondLimit(shownLimits(fc.controls())));
                   }));
  d.onLoad = fill;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    // Any text of the grouping but the partner's reads as the currency grouping.
    if (fc.controls().listIndex(Grouping) != 0) fc.controls().setListIndex(Grouping, 1);
    return runPlan(readAgeing(fc), fc.controls().value(QStringLiteral("ckkExport")) == 1);
  };
  d.options.printWhiteColours = {frame::color::Yellow, frame::color::Green, 0x00DFDFDF};
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = [] {
    using frame::ControlDef;
    using frame::ControlKind;
    frame::WindowLayout w = frame::partner::partnerLayout(QStringLiteral(":/agingbalances/reports/"));
    const QStringList absent = {"Label1(5)", "LaData", "CBoxAvans"};
    w.controls.erase(std::remove_if(w.controls.begin(), w.controls.end(),
                                    [&](const ControlDef& c) { return absent.contains(c.name); }),
                     w.controls.end());
    int at = 0;
    for (int i = 0; i < w.controls.size(); ++i) {
      ControlDef& c = w.controls[i];
      if (c.name == QLatin1String("cmbTipPlata")) c.name = Grouping;
      if (c.name == QLatin1String("Label1(1)")) {
        // Where the date stood: room for the whole caption before its combo.
        c.caption = QStringLiteral("Grupare raport dupa:");
        c.left = 5280;
      }
      if (c.name == QLatin1String("Label1(7)")) c.caption = QStringLiteral("Tip Valuta:");
      if (c.name == QLatin1String("Frame1")) c.height = 2400;
      if (c.name == QLatin1String("ckkExport")) at = i;
    }
    // The day limits below the other filters.
    const quint32 green = 0x0000FF00;
    const QList<ControlDef> limits = {
        ControlDef{ControlKind::Frame, "fmePerioada", "frmEnable", "Filtrare Perioada", 5760, 3360, 5640, 1050, green, {}, 9, 1},
        ControlDef{ControlKind::Label, "Label3(0)", "fmePerioada", "Perioada 1:   mai mica decat", 240, 240},
        ControlDef{ControlKind::NumericField, Limit1, "fmePerioada", {}, 2880, 200, 720, 270},
        ControlDef{ControlKind::Label, "Label3(1)", "fmePerioada", "zile", 3720, 240},
        ControlDef{ControlKind::Label, "Label3(2)", "fmePerioada", "Perioada 2:   intre", 240, 510},
        ControlDef{ControlKind::Label, Band2Label, "fmePerioada", "10", 2880, 510, 720, 255},
        ControlDef{ControlKind::Label, "Label3(3)", "fmePerioada", "si", 3720, 510},
        ControlDef{ControlKind::NumericField, Limit2, "fmePerioada", {}, 4080, 470, 720, 270},
        ControlDef{ControlKind::Label, "Label3(4)", "fmePerioada", "zile", 4920, 510},
        ControlDef{ControlKind::Label, "Label3(5)", "fmePerioada", "Perioada3:    mai mare decat", 240, 780},
        ControlDef{ControlKind::Label, Band3Label, "fmePerioada", "20", 2880, 780, 720, 255},
        ControlDef{ControlKind::Label, "Label3(6)", "fmePerioada", "zile", 3720, 780}};
    for (int i = 0; i < limits.size(); ++i) w.controls.insert(at + 1 + i, limits[i]);
    return w;
  }();
  return l;
}

}  // namespace agingbalances
