/*
 * Builds the SQL and the window description for a report on how orders fill the capacity of
 * production centres. The descriptor is made once; at each run its plan reads the order filters as
 * they stand, turns them into a statement and names the report and its chart hook. The statement
 * joins SELECTs with the same columns, all built on one shared Statement, so they must be built in
 * the order in which they are written.
 */
#include "reports/capacityload/capacity.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"

namespace capacityload {

namespace {

using frame::Act;
using frame::KeyRule;
using frame::When;
using frame::orders::OrderPart;
namespace key = frame::key;
namespace name = frame::orders::name;

const QString kCaption = QStringLiteral("Ocupare Capacitati de Productie");
const QString kExport = QStringLiteral("ckkExport");

// One part: the centre and product, the part's quantity and days, over the items of its orders.
QString part(frame::Statement& st, const frame::orders::OrderFilters& f, OrderPart p) {
  // Indexed by int(p), so the rows must follow the values of OrderPart. Each row fills one column
  // and puts 0 in the others, in the order CP, CCR, CCN, because UNION ALL matches columns by
  // position.
  static const QString quantities[] = {QStringLiteral(" 0 as CP,sum(C.Cants) as CCR,0 as CCN, "),
                                       QStringLiteral(" 0 as CP,0 as CCR,sum(C.Cants) as CCN, "),
                                       QStringLiteral(" sum(C.Cants) as CP,0 as CCR,0 as CCN, ")};
  // Units needed over the centre's tzi: 2 per product times 30 ordered, over a tzi of 20, gives 3.
  // The join repeats tzi on the rows of a group, so it is averaged, not summed.
  static const QString days[] = {
      QStringLiteral(" 0 as ZileCP, sum(O.cants*C.Cants)/avg(dbo.poft.tzi) as ZileCCR,0 as ZileCCN "),
      QStringLiteral(" 0 as ZileCP, 0 as ZileCCR,sum(O.cants*C.Cants)/avg(dbo.poft.tzi) as ZileCCN "),
      QStringLiteral(" sum(O.cants*C.Cants)/avg(dbo.poft.tzi) as ZileCP, 0 as ZileCCR,0 as ZileCCN ")};
  const int i = int(p);
  return QStringLiteral(" SELECT dbo.poft.cod as Cod,O.CodPF + ' ' + O.DenumirePF as Denumire, ") + quantities[i] + days[i] +
         QStringLiteral(" FROM ") + frame::orders::orderItemsCall(st, f, p) +
         QStringLiteral(" C INNER JOIN dbo.pstrfisat O ON C.CodS=O.CodPF INNER JOIN dbo.poft with(nolock) ON O.cods=dbo.poft.cod "
                        " WHERE o.tips='O' and o.nivel=1 GROUP BY dbo.poft.cod,O.CodPF + ' ' + O.DenumirePF "
                        "HAVING sum(O.cants*C.Cants)/avg(dbo.poft.tzi)>0");
}

QList<KeyRule> buttonKeys() {
  const QString run = frame::ctl::Run, show = frame::ctl::ShowViewer, exit = frame::ctl::Exit, depot = name::Depot;
  struct Row {
    QString control, forward, left;
    bool pressed;  // Enter and Space press it (a button); else they are the control's (the box ticks)
  };
  QList<KeyRule> k;
  // Tab and Right go from the run button to the exit button, where the empty target makes them
  // consumed and the focus stays. Left goes back the same way and leaves the run button for the
  // depot.
  for (const Row& r : QList<Row>{{run, show, depot, true}, {show, kExport, run, true}, {kExport, exit, show, false},
                                 {exit, {}, kExport, true}}) {
    k << KeyRule{r.control, {key::Enter, key::Space}, When::Always, r.pressed ? Act::Press : Act::Pass, {}}
      << KeyRule{r.control, {key::Tab, key::Right}, When::Always, r.forward.isEmpty() ? Act::Consume : Act::Focus, {r.forward}}
      << KeyRule{r.control, {key::Left}, When::Always, Act::Focus, {r.left}}
      << KeyRule{r.control, {key::Up}, When::Always, Act::Focus, {depot}}
      << KeyRule{r.control, {}, When::Always, Act::Consume, {}};
  }
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = kCaption;
  d.kindCaptions = {{QString(), kCaption, {}}};
  frame::orders::addOrderFilters(d, {});
  d.keys << buttonKeys();
  d.checks = {{kExport, {}, {}}};
  d.firstFocus = name::ProductType;
  d.options.withoutDepots = true;        // the depot is a lookup field
  d.options.exportResetsOptions = true;  // export starts from empty options
  d.options.viewerPrints = true;         // the viewer prints by itself
  d.options.backToFiltersFocus = name::Depot;
  // Called at run time, so the filters and the export box are read then, not when the shared
  // descriptor is built.
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::RunPlan plan;
    plan.statement = reportStatement(frame::orders::readOrderFilters(fc.lookupContext()));
    plan.reportObject = QStringLiteral("CROp");
    plan.exportButton = fc.controls().value(kExport) == 1;
    plan.prepare = [](report::Report& r) { r.onFormat(QStringLiteral("Section8"), formatChartSection); };
    return plan;
  };
  return d;
}

}  // namespace

frame::Statement reportStatement(const frame::orders::OrderFilters& f) {
  frame::Statement st;
  QString text;
  // clientKind 0 takes both client parts, 1 the reserved alone, 2 the unreserved alone; with
  // production added, kind 0 gives three SELECTs, kinds 1 and 2 give two.
  if (f.clientKind == 0 || f.clientKind == 1) text += part(st, f, OrderPart::Reserved);
  if (f.clientKind == 0 || f.clientKind == 2) {
    if (!text.isEmpty()) text += QStringLiteral(" UNION ALL ");
    text += part(st, f, OrderPart::Unreserved);
  }
  text += QStringLiteral(" UNION ALL ") + part(st, f, OrderPart::Production);
  // The ordering belongs to the whole union, so it is added once, after the last part.
  st.text = text + QStringLiteral(" order by cod, denumire ");
  return st;
}

// The chart's frame is the section's height less 100 twips, in whole twips.
void formatChartSection(report::FormatContext& f) {
  constexpr double kTwipsPerMm = 1440.0 / 25.4;
  // Half a twip is added so that int() rounds to the nearest: 50 mm is 2834.6 twips, taken as
  // 2835; less 100 that leaves 2735 twips, or 48.24 mm, for the frame.
  const int sectionTwips = int(f.sectionState().height * kTwipsPerMm + 0.5);
  report::ObjectState& frame = f.object(QStringLiteral("ChenarGrafic"));
  frame.rect.setHeight((sectionTwips - 100) / kTwipsPerMm);
}

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace capacityload
