#pragma once
// The report viewer control (the windows' `CRW`): shows a report object's pages, with a toolbar for
// printing, export, refresh, navigation and zoom, and a group tree.
//
// viewReport() returns at once; the viewer then raises BusyStarted, reads the data, shows the first
// page as soon as it is laid out, lays out the rest and raises BusyEnded. BusyStarted and BusyEnded
// always come after the call has returned, also when the data fails: ReportError comes first then.
//
// By-reference flags: a handler that sets UseDefault to false stops the viewer's own action (the
// print dialog, the export dialog, the error message, the jump to a group).
#include "platform/com/exportable.h"
#include "platform/report/document.h"

#include <QHash>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class Report;
class Layout;
class PageView;

class Viewer : public QWidget, public com::Exportable {
  Q_OBJECT
  Q_INTERFACES(com::Exportable)
public:
  // The Boolean display options, by the identifiers the windows set them with.
  enum Option {
    GroupTree = 253,        // the group tree is shown (when the report has groups)
    Toolbar = 254,
    Navigation = 255,       // first, previous, next, last page
    ZoomControl = 257,
    RefreshButton = 258,
    PageIndicator = 260,    // "Pagina n din m"
    GroupTreeButton = 262,  // the button that shows and hides the group tree
    PrintButton = 263,
    DrillDown = 264,        // a double click or Enter in the group tree raises DrillDownRequested
    Progress = 364,         // "Se pregateste pagina n ..." while the report is laid out
    ExportButton = 365,
  };

  explicit Viewer(QWidget* parent = nullptr);
  ~Viewer() override;

  void setReportSource(std::shared_ptr<Report> report);
  std::shared_ptr<Report> reportSource() const { return report_; }

  void viewReport();
  // Lays the report out again (after a colour or printer change) without reading the data again;
  // with `readData` true the data is read again. Raises the busy events like viewReport.
  void refresh(bool readData = false);
  bool busy() const override { return busy_; }
  // The server's SQLSTATE of the last failed read ("22012": a division by zero), empty when the
  // failure was not the server's; read in a ReportError handler.
  QString errorState() const { return errorState_; }
  // The last failed read's text is the program's own sentence (a refusal, a message the database's own functions
  // raise), which a window shows without the error's number; read in a ReportError handler.
  bool errorOwn() const { return errorOwn_; }

  // Options by identifier; identifiers without a feature behind them are kept and read back.
  void setOption(int id, bool on);
  bool option(int id) const;
  void setExportButton(bool on) { setOption(ExportButton, on); }

  int zoom() const { return zoom_; }
  void setZoom(int percent);
  // Zooms so that the page's width, or the whole page, fits the page area, and keeps it fitting
  // while the viewer changes size (until another zoom is chosen).
  enum class Fit { None, PageWidth, WholePage };
  void setZoomFit(Fit fit);
  Fit zoomFit() const { return fit_; }
  int currentPage() const { return page_ + 1; }
  int pageCount() const;
  void showPage(int number);  // 1-based
  void showNextPage();
  void showPreviousPage();

  // What is shown (null before the first report).
  std::shared_ptr<const Document> document() const { return doc_; }
  // The page area and the pixel of a point (mm) of the current page in it, for input simulation.
  QWidget* pageWidget() const;
  QPoint pagePoint(QPointF mm) const;

  // Headless export of what is shown, the format chosen by the file's ending.
  bool hasContent() const override { return doc_ != nullptr; }
  void exportTo(const QString& path) override;
  // Tells the user where an export went ("Exportat: <full path>"); nothing for an empty path.
  void showExported(const QString& path);

  QAction* printAction() const { return printAction_; }
  QAction* exportAction() const { return exportAction_; }

  // The paging keys (PageDown/PageUp, the arrows, Home/End and Ctrl+Home/End) for the page area,
  // also when the focus stands on a button of the window around the viewer; true when taken.
  bool pageKey(int key, Qt::KeyboardModifiers modifiers);
  // Ctrl+Down/Ctrl+Up select the next/previous field (a click selects the clicked one); Enter raises
  // FieldClicked for the selected field, as a click on it does. True when taken.
  bool fieldKey(int key, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
  void PrintButtonClicked(bool& UseDefault);
  void ExportButtonClicked(bool& UseDefault);
  // x, y: the click in the page area's pixels; info: the clicked line's fields.
  void FieldClicked(double x, double y, const report::ClickInfo& info, bool& UseDefault);
  void DrillDownRequested(const QStringList& groupPath, int level, bool& UseDefault);
  void ReportError(const QString& text, long number, bool& UseDefault);
  void BusyStarted(int reserved);
  void BusyEnded(int reserved);
  void FirstPageShown();
  // Esc in the page area: the window goes back to what it showed before the report.
  void EscapePressed();

private:
  friend class PageView;
  void load(bool readData);
  void start(int generation, bool readData);
  void continueLayout(int generation);
  void fail(long number, const QString& text);
  void finishLoad();
  void applyOptions();
  void updateIndicator();
  void buildGroupTree();
  void drillDown(QTreeWidgetItem* item);  // a group of the tree: DrillDownRequested, by default its page
  void fitGroupTree();  // widens the tree's pane to its longest name (up to a third of the viewer)
  void printClicked();
  void exportClicked();
  void pageClicked(QPointF pixel, QPointF mm);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void applyFit();

  std::shared_ptr<Report> report_;
  std::shared_ptr<Report> laying_;     // the report being laid out, kept while its layout runs
  std::unique_ptr<Layout> layout_;
  std::shared_ptr<Document> doc_;      // shown
  std::shared_ptr<Document> pending_;  // being laid out
  bool busy_ = false;
  QString errorState_;
  bool errorOwn_ = false;
  int generation_ = 0;
  int page_ = 0;
  int selectedPage_ = -1;  // the selected field's page (-1: none) and place in mm
  QRectF selectedRect_;
  int zoom_ = 100;
  int treeWidth_ = 0;  // what the group tree needs to show its longest name whole
  Fit fit_ = Fit::None;
  QHash<int, bool> options_;

  QToolBar* toolbar_ = nullptr;
  QAction *printAction_ = nullptr, *exportAction_ = nullptr, *refreshAction_ = nullptr, *treeAction_ = nullptr;
  QAction *firstAction_ = nullptr, *prevAction_ = nullptr, *nextAction_ = nullptr, *lastAction_ = nullptr;
  QAction *indicatorAction_ = nullptr, *zoomAction_ = nullptr, *progressAction_ = nullptr;
  QLabel* indicator_ = nullptr;
  QLabel* progress_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  PageView* view_ = nullptr;
};

}  // namespace report
