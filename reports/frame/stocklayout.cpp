/*
 * Describes the stock windows as plain data and adapts run plans for printing stock lists. A
 * window's own places and fields go into StockWindowPlaces, stockWindowLayout turns them into one
 * ordered list of controls, and the resulting layout is what a StockWindow is built from. Each
 * control names its parent and is placed relative to it, so moving a panel moves its contents.
 * stockListPrint is separate: it only edits the RunPlan it is given and touches no window.
 */
#include "reports/frame/stocklayout.h"

#include "platform/report/report.h"

namespace frame {

// Everything is appended to what the plan already holds, so calling this twice on one plan repeats
// the texts and suppressed names. With `values` and `grouped` both true only the three subtitles
// are added.
void stockListPrint(RunPlan& plan, bool values, bool grouped, const QString& heading) {
  for (const QString& subtitle : {QStringLiteral("SubtitluProduse"), QStringLiteral("SubtitluGrupe"), QStringLiteral("SubtitluUM")})
    plan.texts << qMakePair(subtitle, heading);
  // Quantities drop the table by group even when a grouping is chosen: `values` false and
  // `grouped` true still suppresses it.
  if (!grouped || !values) plan.suppressed << QStringLiteral("TabelGrupe");
  if (values) return;
  plan.suppressed << QStringLiteral("TextTotalGrupa") << QStringLiteral("TotalGrupa") << QStringLiteral("TextTotalGeneral")
                  << QStringLiteral("TotalGeneral");
  // The earlier hook is copied into the lambda before the assignment replaces it, so both run. It
  // goes first, which lets the three decimals set here win over whatever it set.
  plan.prepare = [before = plan.prepare](report::Report& r) {
    if (before) before(r);
    r.object(QStringLiteral("Stoc")).decimals = 3;
    for (const QString& table : {QStringLiteral("Crosstab1"), QStringLiteral("Crosstab3")}) {
      report::CrosstabDef& x = r.object(table).crosstab;
      x.decimals = 3;
      x.totalRow = false;
    }
  };
}

// Overwrites the format of the date pickers already in the list; one appended afterwards keeps its
// own format.
void fourDigitYears(WindowLayout& l) {
  for (ControlDef& c : l.controls)
    if (c.kind == ControlKind::DatePicker) c.dateFormat = QStringLiteral("dd/MMM/yyyy");
}

WindowLayout stockWindowLayout(const StockWindowPlaces& p) {
  constexpr quint32 kGreen = 0x0000C000, kBrightGreen = 0x0000FF00, kBlack = 0x00000000, kGrey = 0x00C0C0C0;
  WindowLayout l;
  l.width = 12060;
  l.height = 8775;
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, 0, 0, 12060, 8775};
  c << ControlDef{ControlKind::Frame, ctl::Filters, {}, {}, 0, p.panelTop, p.panelWidth, p.panelHeight, {}, kBlack};
  c << ControlDef{ControlKind::Frame, "frmProduse", ctl::Filters, "Date de Filtrare", 225, p.filtersTop, 11160,
                  p.filtersHeight, kBrightGreen, kBlack, 9, 1};
  // The label's name drops the first three letters of the field's name, whatever they are:
  // "cmbTip" gives "lblTip", but "DeLaData" gives "lblaData". Two fields that differ only in those
  // letters would share a label name. The 60 added to the top sets the caption slightly below the
  // field's upper edge.
  for (const StockField& f : p.fields) {
    // The depot list's caption ("Cod Depozit: (implicit toate)") stands on two lines in the room left
    // of the list, never under it; the other captions on one line.
    const bool twoLines = f.name == ctl::Depots;
    // For a depot list at 7920 with its label at 5880 the caption gets 7920 - 5880 - 60 = 1980 of
    // width, which ends it 60 short of the list.
    if (!f.label.isEmpty())
      c << ControlDef{ControlKind::Label, "lbl" + f.name.mid(3), "frmProduse", f.label, f.labelLeft, f.top + 60,
                      twoLines ? f.left - f.labelLeft - 60 : 0, twoLines ? 540 : 0, kGreen, {}, 9};
    c << ControlDef{f.kind, f.name, "frmProduse", {}, f.left, f.top, f.width, f.height, kBrightGreen, kBlack};
  }
  c << ControlDef{ControlKind::Button, ctl::Run, ctl::Filters, "  &Raporteaza", 210, p.buttonsTop, p.buttonWidth, 480};
  // Follows the width of the first button: with 2145 that one ends at 210 + 2145 = 2355 and this
  // one starts at 2535, a gap of 180 at any width.
  c << ControlDef{ControlKind::Button, ctl::ShowViewer, ctl::Filters, "&VIzualizeaza Raport", 390 + p.buttonWidth,
                  p.buttonsTop, p.buttonWidth, 480};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", ctl::Filters, "Export Date", p.exportLeft, p.buttonsTop + 45, p.exportWidth, 375,
                  kGreen, kBlack};
  // Tops in `row` count from the button row, not from the panel, and the label becomes the
  // control's own caption instead of a separate label.
  for (const StockField& f : p.row)
    c << ControlDef{f.kind, f.name, ctl::Filters, f.label, f.left, p.buttonsTop + f.top, f.width, f.height, kGreen, kBlack};
  c << ControlDef{ControlKind::Button, ctl::Exit, ctl::Filters, "  &Iesire", 9120, p.buttonsTop, 2145, 480};
  c << ControlDef{ControlKind::Frame, ctl::WaitFrame, ctl::Filters, {}, p.waitLeft, p.waitTop, 6315, 735, {}, kGrey};
  c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, "Asteptati va rog ! Se interogheaza baza de date ...",
                  120, 270, 6000, 285, 0x000000FF, kGrey, 12};
  // The pick grid has no parent, so it stays usable while the filter panel is disabled during a
  // choice.
  c << ControlDef{ControlKind::Frame, ctl::GridFrame, {}, "Alege Produse", 1470, 5535, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, ctl::Grid, ctl::GridFrame, {}, 300, 315, 6750, 2850};
  c << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, "&Seteaza Imprimanta", 5640, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, "Filtreaza &Date", 7410, 75, 1770, 345};
  // Has to follow both loops, since either list may bring date pickers.
  fourDigitYears(l);
  return l;
}

WindowLayout catalogueWindowLayout(const QString& reports) {
  StockWindowPlaces p;
  // The numbers are left, top, width, height and the label's left; where the last is missing the
  // label starts at 120, which is the left column.
  p.fields = {{ControlKind::DatePicker, "DeLaData", "De La Data :", 1260, 510, 1560, 330, 195},
              {ControlKind::DatePicker, "LaData", "La Data :", 3900, 525, 1560, 330, 3030},
              {ControlKind::Combo, "cmbTip", "Tip raport:", 7920, 510, 3105, 360, 5880},
              {ControlKind::Combo, "cmbCategorie", "Categorie de Produse:", 2160, 1200, 3615, 360},
              {ControlKind::TextBox, "txtSubGrupaProdus", "Subgrupa de Produse:", 7920, 1200, 3105, 360, 5880},
              {ControlKind::TextBox, "txtTipProdus", "Tip de Produse:", 2160, 1920, 3615, 360},
              {ControlKind::TextBox, "txtCodProdus", "Denumire  Produs:", 7920, 1920, 3105, 360, 5880},
              {ControlKind::TextBox, "txtGrupaProdus", "Grupa de Produse:", 2160, 2640, 3615, 360},
              {ControlKind::CheckList, "cmbDepozit", "Cod Depozit:     (implicit toate)", 7920, 2520, 3105, 1200, 5880}};
  // Fits between its neighbours: "Export Date" ends at 4800 + 1740 = 6540 and the exit button
  // starts at 9120, while this box spans 6720 to 8520.
  p.row = {{ControlKind::CheckBox, "chkStoc", "Stocuri Zero", 6720, 45, 1800, 375}};
  WindowLayout l = stockWindowLayout(p);
  l.reports = reports;
  return l;
}

StockWindow::StockWindow(const WindowDescriptor& descriptor, const WindowLayout& layout, QWidget* parent)
    : ReportWindow(descriptor, layout, parent) {
  for (const QString& hidden : {ctl::GridFrame, ctl::WaitFrame}) controls().setVisible(hidden, false);
}

// Both values are stored before the base class loads, so that anything the load runs can already
// read them. Without a path, "Cale" is set to an empty string.
void StockWindow::Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& strPath) {
  controller().setValue(QStringLiteral("IdSoc"), IdSoc);
  controller().setValue(QStringLiteral("Cale"), strPath);
  LoadArgs args;
  args.date = DataProgram;
  args.company = Soc;
  args.companyId = IdSoc;
  ReportWindow::Incarca(args);
}

}  // namespace frame
