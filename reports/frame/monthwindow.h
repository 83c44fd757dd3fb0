#pragma once
// The month window frmDescPUMP of the month-end stock reports: one month list, the export box, the
// report and exit buttons, the wait notice and a message line under a green rectangle, over the
// viewer CRViewer1. Each module gives its caption, the places that differ, how many months it offers
// and its run; the behaviour is the report frame's.
#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/frame/reportwindow.h"

#include <QPoint>

namespace frame {


// How many months a window offers, and what its message line says when it offers none.
struct MonthCount {
  int months = 12;        // 1 to 12; 0: none yet; -1: blocked (focus on the exit button)
  QString message = {};   // the message line's text when no month is offered
};

struct MonthWindowConfig {
  QString caption;                       // the window's caption at opening
  QPoint monthPlace{480, 840};           // cmbLuna, twips inside the panel
  QPoint exportPlace{435, 1200};         // ckkExport
  QPoint waitPlace{240, 600};            // fraMesaj
  // The months offered; null: every month. Throws ado::Error when it cannot read what it needs.
  std::function<MonthCount(FrameController&)> count = {};
  // The run for the chosen month (1 to 12) and its name.
  std::function<RunPlan(FrameController&, int month, const QString& monthName)> plan;
  QString reports;                       // resource folder of the report objects

  // Named options of the payroll month window RptStoc (insured persons, tax grid); off by default.
  bool exportBox = true;        // "Export Date" in the panel; false: the viewer always offers its export
  // The panel of 7080 x 1730 outlined in white, "Luna:" before the list, no message line, the viewer CRW
  // (cmdViz "Filtreaza &Date" brings the panel back once the viewer is idle) and twelve months always.
  bool whiteOutline = false;
  bool viewerButton = false;    // "VIzualizeaza Raport" (cmbVizual) between the run and the exit buttons
  bool atWorkingMonth = false;  // the list opens on the working date's month
};

// The payroll month window's config: its caption, report folder, the month's statement (by the month's
// number and name) and the report's title (by the month's name and the financial year of An). The run
// binds the statement to "CRImpozitar", writes the title into "Titlu" and the company's registered name
// (by the entry's company id) into "Societate", as a value.
MonthWindowConfig payrollMonthConfig(const QString& caption, const QString& reports,
                                     std::function<Statement(int month, const QString& monthName)> statement,
                                     std::function<QString(const QString& monthName, int year)> title);

WindowDescriptor monthWindowDescriptor(const MonthWindowConfig& config);
WindowLayout monthWindowLayout(const MonthWindowConfig& config);

// A module's month window as the frame's tables, made once from its config.
struct MonthWindowTables {
  explicit MonthWindowTables(const MonthWindowConfig& config)
      : descriptor(monthWindowDescriptor(config)), layout(monthWindowLayout(config)) {}
  WindowDescriptor descriptor;
  WindowLayout layout;
};

// The month window: the wait notice and the message line hidden until they are needed. Its load keeps
// the company id ("IdSoc") for the statements.
class MonthWindow : public ReportWindow {
  Q_OBJECT
public:
  explicit MonthWindow(const MonthWindowTables& tables, QWidget* parent = nullptr);
  void Incarca(const QString& Soc, int IdSoc);
  // The payroll entry: the working date too (the month the list opens on).
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc);
};

// DescarcaPUMP of a month-end module: its one window W opened (or loaded again) on the host's connection;
// nothing reaches the host.
template <class W>
void openMonthWindow(ado::Connection* nConn, const QString& Soc, int IdSoc) {
  com::guard([&] {
    W* w = com::SingleWindow<W>::open();
    w->Priza = nConn;
    w->Incarca(Soc, IdSoc);
  });
}

// Apel of a payroll month module: its one window W opened (or loaded again) on the host's connection at the
// working date; nothing reaches the host.
template <class W>
void openMonthWindow(ado::Connection* bConn, const QDate& DataProgram, const QString& Soc, int IdSoc) {
  com::guard([&] {
    W* w = com::SingleWindow<W>::open();
    w->Priza = bConn;
    w->Incarca(DataProgram, Soc, IdSoc);
  });
}

}  // namespace frame
