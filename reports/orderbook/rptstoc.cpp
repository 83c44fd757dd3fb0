/*
 * Describes the orders window as data and hooks the stock column into its reports. makeLayout
 * lists the controls with container, caption and position; windowLayout builds that list once and
 * hands it to the base class when an RptStoc is constructed. The names in the list are the link to
 * the rest of the module, since readFilters and the constructor look controls up by them. When a
 * report is given its data, bindData lets the base class work first and then adds the stock
 * handler.
 */
#include "reports/orderbook/rptstoc.h"

#include "reports/orderbook/descriptor.h"
#include "reports/orderbook/stock.h"

namespace orderbook {
namespace {

using frame::ControlKind;
using frame::ControlDef;

// ControlDef is filled by position: kind, name, container, caption, left, top, width, height, then
// optional extras. Left and top count from the container, so txtProducator at top 250 lies inside
// frmProduse although that frame itself starts at 950. A frame is listed before the controls that
// name it.
frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = QStringLiteral(":/orderbook/reports/");
  QList<ControlDef>& c = l.controls;
  // The viewer first: the parameter panel lies over it. Then the controls in their tab order, as far
  // as their containers allow.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 0, 14580, 9000};
  // Holds the filter fields and the run buttons. Moving it moves everything placed inside it.
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 0, 480, 11775, 7800};
  c << ControlDef{ControlKind::Label, "lblTipRaport", "frmEnable", "Raport detaliat pe :", 195, 465};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 1800, 405, 2535, 360};
  // readFilters treats the value 1 as ticked; the choice decides both the shape of the statement
  // and the report object.
  c << ControlDef{ControlKind::CheckBox, "chkTotale", "frmEnable", "Totale", 4680, 390, 900, 375};
  c << ControlDef{ControlKind::Label, "lblDataEmiterii", "frmEnable", "Data emiterii intre:", 6720, 240};
  // The issue dates are Deladata and Ladata; the delivery dates add an L to nearly the same names.
  // A mix-up would still compile and filter by the wrong range.
  c << ControlDef{ControlKind::DatePicker, "Deladata", "frmEnable", {}, 8475, 195, 1335, 330};
  c << ControlDef{ControlKind::Label, "lblLinieEmitere", "frmEnable", "-", 9945, 255};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "frmEnable", {}, 10140, 195, 1335, 330};
  c << ControlDef{ControlKind::Label, "lblDataLivrarii", "frmEnable", "Data livrarii intre", 6720, 645};
  c << ControlDef{ControlKind::DatePicker, "DeLaDataL", "frmEnable", {}, 8475, 600, 1335, 330};
  c << ControlDef{ControlKind::Label, "lblLinieLivrare", "frmEnable", "-", 9945, 660};
  c << ControlDef{ControlKind::DatePicker, "LaDataL", "frmEnable", {}, 10140, 600, 1335, 330};

  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Filtrare Produse", 150, 950, 6000, 3250};
  // One row describes a label and the field beside it, so the loops below add them in pairs and
  // keep the tab order of the table.
  struct Row {
    QString label, caption;
    int labelLeft, labelTop;
    QString field;
    int top;
  };
  const QList<Row> products = {
      {"lblProducator", "Producator:", 120, 300, "txtProducator", 250},
      {"lblCategorie", "Categorie de Produse:", 120, 800, "cmbCategorie", 750},
      {"lblTipProdus", "Tip de Produse:", 120, 1300, "txtTipProdus", 1250},
      {"lblGrupaProdus", "Grupa de Produse:", 120, 1800, "txtGrupaProdus", 1750},
      {"lblSubGrupaProdus", "Subgrupa de Produse:", 150, 2300, "txtSubGrupaProdus", 2250},
      {"lblCodProdus", "Denumire  Produs:", 150, 2800, "txtCodProdus", 2750},
  };
  for (const Row& r : products) {
    c << ControlDef{ControlKind::Label, r.label, "frmProduse", r.caption, r.labelLeft, r.labelTop};
    // The name prefix picks the control: cmbCategorie becomes a combo, and the txt fields become
    // text boxes. A new row must follow this naming to get the right kind.
    const ControlKind kind = r.field.startsWith("cmb") ? ControlKind::Combo : ControlKind::TextBox;
    c << ControlDef{kind, r.field, "frmProduse", {}, 2160, r.top, 3615, 360};
  }

  c << ControlDef{ControlKind::Frame, "frmClient", "frmEnable", "Filtrare Clienti", 6285, 950, 5250, 3250};
  // The partner fields are plain text boxes throughout, so this loop has no test of the prefix.
  // The same fields serve clients and suppliers.
  const QList<Row> partners = {
      {"lblTipClient", "Tip Client:", 120, 480, "txtTipClient", 450},
      {"lblCatClient", "Categorie Client :", 120, 1485, "txtCatClient", 1440},
      {"lblCodClient", "Denumire Client:", 120, 2580, "txtCodClient", 2535},
  };
  for (const Row& r : partners) {
    c << ControlDef{ControlKind::Label, r.label, "frmClient", r.caption, r.labelLeft, r.labelTop};
    c << ControlDef{ControlKind::TextBox, r.field, "frmClient", {}, 1755, r.top, 3345, 360};
  }

  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 150, 4300, 6000, 3360};
  c << ControlDef{ControlKind::Label, "lblDepozit", "Frame1", "    Depozitul:         (implicit toate)", 240, 570, 1650, 540};
  // Its rows read "number - name", and the number is parsed back out of the text. No tick means no
  // restriction, as the label beside it says.
  c << ControlDef{ControlKind::CheckList, "cmbDepozit", "Frame1", {}, 2145, 240, 3630, 1200};
  c << ControlDef{ControlKind::Label, "lblCodAgent", "Frame1", "Filtrare Agent:", 285, 1708};
  c << ControlDef{ControlKind::TextBox, "txtCodAgent", "Frame1", {}, 2145, 1635, 3630, 360};
  // The zeros and empty braces hold the places of fields left at their defaults, so that 9.75
  // lands in the right one.
  c << ControlDef{ControlKind::Label, "lblValuta", "Frame1", "Tip Valuta:", 285, 2260, 0, 0, {}, {}, 9.75};
  // The order of its entries carries meaning: 0 and 1 are fixed choices, and the entries from 2 on
  // are used as column names in the statement.
  c << ControlDef{ControlKind::Combo, "CmbValuta", "Frame1", {}, 2145, 2205, 3630, 360};

  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 7920, 4845, 2595, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 7920, 5475, 2595, 480};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 7920, 6360, 2595, 480};

  // Holds the notice shown while the database is queried. The constructor hides it, so the window
  // opens without it.
  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 3000, 3720, 6315, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...",
                   300, 270, 5220, 270, 0x000000FF, 0x00C0C0C0, 12};

  c << ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 120, 8400, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 240, 240, 6750, 2850};

  // The viewer buttons have no container, so they lie outside frmEnable and are placed in the
  // coordinates of the window.
  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 5640, 60, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 7410, 60, 1770, 345};
  // The rate source is the last of the tab order.
  c << ControlDef{ControlKind::Label, "lblCurs", "Frame1", "Evaluare la cursul:", 285, 2820, 0, 0, {}, {}, 9.75};
  c << ControlDef{ControlKind::Combo, "cmbCurs", "Frame1", {}, 2145, 2760, 3630, 360};
  return l;
}

}  // namespace

// The static local is built on the first call and lives until the program ends, so the returned
// reference stays valid for each window. It is a free function because the constructor needs the
// layout before the object exists.
const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  // Runs after the base constructor, which has been given the layout. The names must match the
  // entries in makeLayout.
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

// Called for both report objects. The handler is added just for a report with the stock column, so
// no test of the totals choice is needed here.
void RptStoc::bindData(report::Report& report, const frame::Statement& statement) {
  frame::ReportWindow::bindData(report, statement);
  addStockAfterOrders(report);
}

}  // namespace orderbook
