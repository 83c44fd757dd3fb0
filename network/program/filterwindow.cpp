/*
 * Describes the filter window as data and keeps its picked codes in step with the program. A
 * descriptor for behaviour and a layout for geometry are each built once and given to the report
 * frame, which creates the controls before this constructor's body adjusts them. Changes in the
 * fields and the pick list then copy the chosen codes into Program. load fills the fields on its
 * first call, and filters reads them back with the codes taken from Program.
 */
#include "network/program/filterwindow.h"

#include <algorithm>

#include "network/program/program.h"
#include "platform/com/guard.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"

namespace network {

namespace {

using frame::ControlDef;
using frame::ControlKind;
namespace name = frame::orders::name;

constexpr quint32 kOuterCaption = 0x000000FF, kInnerCaption = 0x0000FF00, kLabelGreen = 0x0000C000;

frame::WindowDescriptor makeFilterDescriptor() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Filtreaza Date");
  d.kindCaptions = {{QString(), d.designCaption, {}}};
  // Has to run before the loops below, which walk the lookups, combos and date pairs it adds.
  frame::orders::addOrderFilters(d, {.productionKinds = true, .deliveryMonthAhead = true});
  // The window closes only by its menu: Esc closes the pick list and nothing else.
  for (frame::LookupField& f : d.lookups) f.escCloses = false;
  for (const frame::ComboField& c : d.combos) d.options.escPasses << c.name;
  for (const frame::DatePair& p : d.dates) d.options.escPasses << p.from << p.to;
  d.firstFocus = name::ProductType;
  d.options.withoutDepots = true;   // the depot is a lookup field
  d.options.shiftTabForward = true; // the keys do not look at Shift
  d.options.nothingFound = QStringLiteral("Nu s-au gasit inregistrari!");
  return d;
}

// One row of the layout: a label and its field, the label ending 50 twips before the field and beginning
// 1900 twips before it, or at the frame's edge where the field stands nearer to it.
struct FilterField {
  QString name, label;
  int left, top, width;
};

frame::WindowLayout makeFilterLayout() {
  frame::WindowLayout l;
  // The constructor sets the client size to the same two figures, so they must be changed
  // together.
  l.width = 11655;
  l.height = 7485;
  l.formName = QStringLiteral("frmFiltreaza");
  QList<ControlDef>& c = l.controls;
  // An empty `in` puts the frame on the window itself and gives it the outer caption colour; a
  // frame within another gets the inner one.
  const auto frameOf = [&c](const QString& nm, const QString& in, const QString& caption, int left, int top, int w, int h) {
    c << ControlDef{ControlKind::Frame, nm, in, caption, left, top, w, h, in.isEmpty() ? kOuterCaption : kInnerCaption};
  };
  const auto fields = [&c](const QString& in, const QList<FilterField>& list) {
    for (const FilterField& f : list) {
      // A field at 7905 gets its label at 6005 with a width of 1850. One at 1755 would put it at
      // -145, so the label starts at 60 and is 1645 wide.
      const int left = std::max(60, f.left - 1900);
      // The field's three-letter prefix is replaced by "lbl" to name its label.
      c << ControlDef{ControlKind::Label, "lbl" + f.name.mid(3), in, f.label, left, f.top + 45, f.left - 50 - left, 300, kLabelGreen};
      // The two kind fields are the fixed lists; a new list field must be added to this test or it
      // becomes a text box.
      const bool combo = f.name == name::ClientKind || f.name == name::ProductionKind;
      c << ControlDef{combo ? ControlKind::Combo : ControlKind::TextBox, f.name, in, {}, f.left, f.top, f.width, 360};
    }
  };
  // Lays out a label, two pickers and a dash on one line. With left at 1755 the label starts at
  // 105, the first picker covers 1755 to 3090, the dash 3135 to 3255 and the second picker 3420 to
  // 4755.
  const auto dates = [&c](const QString& in, const QString& label, const QString& from, const QString& to, int left, int top) {
    c << ControlDef{ControlKind::Label, "lbl" + from, in, label, left - 1650, top + 30, 1600, 300, kLabelGreen};
    c << ControlDef{ControlKind::DatePicker, from, in, {}, left, top, 1335, 330};
    c << ControlDef{ControlKind::Label, "lbl" + to, in, "-", left + 1380, top + 30, 120, 300, kLabelGreen};
    c << ControlDef{ControlKind::DatePicker, to, in, {}, left + 1665, top, 1335, 330};
  };
  frameOf("frmProduse", {}, "Filtrare Produse", 45, 120, 11535, 1455);
  fields("frmProduse", {{name::ProductType, "Tip de Produse:", 2160, 375, 3615},
                        {name::ProductGroup, "Grupa de Produse:", 2160, 915, 3615},
                        {name::ProductSubgroup, "Subgrupa de Produse:", 7905, 360, 3375},
                        {name::Product, "Denumire  Produs:", 7905, 915, 3375}});
  frameOf("frmCC", {}, "Filtrare Comenzi Clienti", 45, 1890, 11535, 3795);
  frameOf("frmClient", "frmCC", "Filtrare Clienti", 120, 360, 5295, 1935);
  fields("frmClient", {{name::ClientType, "Tip Client:", 1755, 330, 3345},
                       {name::ClientCategory, "Categorie Client :", 1755, 892, 3345},
                       {name::Client, "Denumire Client:", 1755, 1455, 3345}});
  frameOf("Frame1", "frmCC", "Alte Filtrari", 5520, 360, 5835, 1920);
  fields("Frame1", {{name::Agent, "Filtrare Agent:", 2160, 555, 3495}, {name::Depot, "Depozit:", 2160, 1200, 3495}});
  frameOf("Frame3", "frmCC", "Filtrare Comenzi", 120, 2400, 11250, 1215);
  dates("Frame3", "Data emiterii intre:", name::ClientIssuedFrom, name::ClientIssuedTo, 1755, 240);
  dates("Frame3", "Data livrarii intre:", name::ClientDueFrom, name::ClientDueTo, 1755, 735);
  fields("Frame3", {{name::ClientKind, "Tip Comenzi:", 7515, 240, 3585}, {name::ClientOrder, "Comanda:", 7515, 720, 3585}});
  frameOf("frmCP", {}, "Filtrare Comenzi de Productie Aflate in Executie", 45, 6000, 11535, 1275);
  dates("frmCP", "Data emiterii intre:", name::ProductionIssuedFrom, name::ProductionIssuedTo, 1875, 300);
  dates("frmCP", "Data livrarii intre:", name::ProductionDueFrom, name::ProductionDueTo, 1875, 780);
  fields("frmCP", {{name::ProductionKind, "Tip Comenzi:", 7680, 285, 3495}, {name::ProductionOrder, "Comanda:", 7680, 765, 3495}});
  // The pick list, below the visible area until a lookup opens it over the product frame.
  frameOf(frame::ctl::GridFrame, {}, "Alege Produse", 0, 8000, 7170, 3435);
  c << ControlDef{ControlKind::Grid, frame::ctl::Grid, frame::ctl::GridFrame, {}, 120, 240, 6750, 3090};
  return l;
}

const frame::WindowLayout& filterLayout() {
  static const frame::WindowLayout l = makeFilterLayout();
  return l;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for any
// window that holds it.
const frame::WindowDescriptor& filterDescriptor() {
  static const frame::WindowDescriptor d = makeFilterDescriptor();
  return d;
}

frmFiltreaza::frmFiltreaza() : frame::ReportWindow(filterDescriptor(), filterLayout()) {
  setBorderStyle(forms::vbBSNone);
  setMinButton(false);
  setMaxButton(false);
  setBackColor(0x000000);
  setClientSize(11655, 7485);
  controls().setVisible(frame::ctl::GridFrame, false);
  // The kind lists (drop-down lists: no typed text) show their button only while they have the focus.
  for (const QString& k : {name::ClientKind, name::ProductionKind}) {
    // The cast relies on the layout having made both kind fields combo boxes.
    auto* cb = as<forms::ComboBox>(k);
    cb->setShowDropButtonWhen(1);
  }
  menus = new forms::MenuBar(this);
  menal = menus->add(QStringLiteral("menal"), QStringLiteral("O&rderNetwork"));
  sqs = menus->add(QStringLiteral("sqs"), QString());
  meis = menus->add(QStringLiteral("meis"), QStringLiteral("&Iesire"));
  // After the frame's own handlers (connected first): the program's codes follow the window's.
  for (const QString& f : {name::Product, name::Client, name::Agent, name::Depot})
    connect(as<forms::TextBox>(f), &forms::TextBox::Change, this, [this] { syncChosenCodes(); });
  // A code can be picked from the list by key or by click, so both events copy the codes.
  auto* grid = as<forms::FlexGrid>(frame::ctl::Grid);
  connect(grid, &forms::FlexGrid::KeyPress, this, [this](int&) { syncChosenCodes(); });
  connect(grid, &forms::FlexGrid::Click, this, [this] { syncChosenCodes(); });
}

void frmFiltreaza::load(ado::Connection* conn, const QDate& workingDate) {
  // Set on each call, before the early return, so a later load can bring another connection while
  // the fields keep their contents.
  Priza = conn;
  if (filled_) return;
  // Set before the filling starts, so a load called again during it returns at once.
  filled_ = true;
  for (const QString& slot : {name::ProductSlot, name::ClientSlot, name::AgentSlot, name::DepotSlot})
    controller().setChosen(slot, QString());
  // Copies the emptied codes straight away, so Program holds none from before even if filling the
  // fields raises no Change event.
  syncChosenCodes();
  Incarca(QString(), workingDate, QString());
}

void frmFiltreaza::showWindow() {
  Show();
  Refresh();
}

// Overwrites all four codes each time, so clearing a pick in the window clears it in Program too.
void frmFiltreaza::syncChosenCodes() {
  Program& p = Program::instance();
  p.ChosenProductCode = controller().chosen(name::ProductSlot);
  p.ChosenClientCode = controller().chosen(name::ClientSlot);
  p.ChosenAgentCode = controller().chosen(name::AgentSlot);
  p.ChosenDepotCode = controller().chosen(name::DepotSlot);
}

// Reads all filters from the fields, then replaces the four codes with Program's copies. Whether a
// client was typed stays as read, and choiceFrom drops the client code when none was.
frame::orders::OrderFilters frmFiltreaza::filters() {
  frame::orders::OrderFilters f = frame::orders::readOrderFilters(controller().lookupContext());
  const Program& p = Program::instance();
  f.productCode = p.ChosenProductCode;
  f.clientCode = p.ChosenClientCode;
  f.agentCode = p.ChosenAgentCode;
  f.depotCode = p.ChosenDepotCode;
  return f;
}

}  // namespace network
