#pragma once
// The controls every stock window lays out alike: the viewer, the filter panel with its frame
// "Date de Filtrare", labelled fields in two columns, the depot list, the button row with its check
// boxes, the wait notice, the pick grid and the viewer's buttons. A window lists its own fields and
// places; the looks are those of the stock windows (grey window, black frames, green labels).
#include "reports/frame/reportwindow.h"

namespace frame {

struct StockField {
  ControlKind kind;
  QString name;
  QString label;
  int left, top, width, height;  // inside frmProduse
  int labelLeft = 120;
};

struct StockWindowPlaces {
  int panelTop = 405, panelWidth = 11535, panelHeight = 5280;  // frmEnable
  int filtersTop = 375, filtersHeight = 4005;                 // frmProduse inside the panel
  int buttonsTop = 4590;                                      // the button row inside the panel
  int buttonWidth = 2145;                                     // "Raporteaza" and "VIzualizeaza Raport"
  int exportLeft = 4800, exportWidth = 1740;                  // "Export Date" in the button row, whole
  int waitLeft = 2873, waitTop = 2280;                        // fraMesaj inside the panel
  QList<StockField> fields;                                   // inside frmProduse
  QList<StockField> row;                                      // check boxes and lists of the button row
};

WindowLayout stockWindowLayout(const StockWindowPlaces& p);
// The stock and commercial windows' date pickers show the year whole ("31/dec./2026"), so that the dates
// around a year's end read without doubt.
void fourDigitYears(WindowLayout& l);
// The product sheet and consignment windows: the two dates ("dd/MMM/yyyy"), the report form, the category,
// the product fields and the depot check list in two columns, "Stocuri Zero" in the button row; `reports`
// is the resource folder of the window's report objects.
WindowLayout catalogueWindowLayout(const QString& reports);

// The print of a stock list (the layout CRStocuriCurenteVal, shared by the stock at a date and the current
// stock): values with two decimals and their totals; quantities with three decimals and no total that adds
// different units (the group and general totals, the table by group and the tables' total rows left out; each
// product's and each unit's total over the depots stays). The table by group only with a grouping. Each table
// prints on pages of its own under its title and `heading` (what the list covers).
void stockListPrint(RunPlan& plan, bool values, bool grouped, const QString& heading);

// A stock window: the pick grid and the wait notice hidden until they are needed; its load keeps the
// company id ("IdSoc") and the application folder ("Cale") for the statements and the reprints.
class StockWindow : public ReportWindow {
  Q_OBJECT
public:
  StockWindow(const WindowDescriptor& descriptor, const WindowLayout& layout, QWidget* parent = nullptr);
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& strPath = {});
};

}  // namespace frame
