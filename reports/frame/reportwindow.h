#pragma once
// The report window RptStoc on the forms kit: its controls built from a layout table at the
// design's geometry and look, the frame's handlers (controller.h) wired to their events, and the
// report viewer CRW with printing, export, the field-click message, the printer set-up and the fit
// to the window. A module derives its own window type (one window per module and process) and gives
// it its descriptor and layout.
#include "platform/forms/form.h"
#include "reports/frame/controller.h"

#include <QHash>
#include <QPointer>
#include <memory>
#include <optional>

namespace outside { class MessageService; }
namespace report {
class Report;
class Viewer;
struct ClickInfo;
}

namespace frame {

enum class ControlKind { Frame, Label, TextBox, Combo, CheckList, CheckBox, DatePicker, Button, ViewerButton, Grid, Viewer,
                         NumericField,
                         SortedList /* a plain list box that keeps its entries in text order */,
                         Line /* from left,top to width,height (the end point); fore: colour; bold: pixels */,
                         Shape /* a rectangle; fore: its border colour */ };

// One control of the window: kind, name, container (empty: the form), caption, place in twips
// (a label without a width is sized to its text) and what it changes of its kind's look.
struct ControlDef {
  ControlKind kind;
  QString name;
  QString container;
  QString caption;
  int left = 0, top = 0, width = 0, height = 0;
  std::optional<quint32> fore = {}, back = {};
  double fontSize = 0;  // 0: the kind's
  int bold = -1;        // -1: the kind's
  QString dateFormat = {};  // date pickers: the custom format; empty: "dd/MMM/yy"
};

struct WindowLayout {
  int width = 14610, height = 9390;  // the design's inside size, twips
  QList<ControlDef> controls;       // in creation order: later controls lie over earlier ones
  QString reports;                   // resource folder of the report objects (":/tradebook/reports/")
  QString formName = ctl::Form;      // the window's own name ("regJurnalS")
};

// The controls a window of the sales frame starts with: the viewer, the filter panel frmEnable of
// `panelWidth` by `panelHeight` and in it the criterion, the totals box and the sort list.
void addOpeningControls(QList<ControlDef>& c, int panelWidth, int panelHeight);
// The controls a window of the sales frame ends with, after its filters: in frmEnable the buttons
// Raport, cmbVizual and cmdExit (at `exitLeft`) at `buttonsTop` and the wait notice fraMesaj at `notice`;
// then the pick frame and the two buttons over the viewer.
void addClosingControls(QList<ControlDef>& c, int buttonsTop, int exitLeft, QPoint notice);

// Executes a report's command as its plan asks: with `zeroRatesAsLines` the server is told, for this
// statement only, that the partner readers leave out the partners of a zero-rate document (their error
// lines say why) instead of stopping (catastif.curs_zero, db/company/objects/openitems.sql).
ado::RecordsetPtr readZeroRatesAsLines(ado::Connection* connection, ado::Command& command, bool zeroRatesAsLines);
// A statement as a text command on `connection`, its values as parameters in order.
std::shared_ptr<ado::Command> commandOf(ado::Connection* connection, const Statement& statement);

class ReportWindow : public forms::Form, public Services {
  Q_OBJECT
public:
  ReportWindow(const WindowDescriptor& descriptor, const WindowLayout& layout, QWidget* parent = nullptr);
  ~ReportWindow() override;

  // The host's connection (set before Incarca); the window never closes it.
  ado::Connection* Priza = nullptr;
  void Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& Soc);
  // The same with the whole of an entry's arguments (the ledger windows).
  void Incarca(const LoadArgs& args);
  void CloseForm();

  FrameController& controller() { return fc_; }
  Controls& controls() { return *adapter_; }
  QWidget* control(const QString& name) const { return controls_.value(name); }
  template <class T>
  T* as(const QString& name) const {
    return dynamic_cast<T*>(control(name));
  }
  report::Viewer* viewer() const { return viewer_; }
  std::shared_ptr<report::Report> currentReport() const { return report_; }

  // The viewer's events and the printer set-up button.
  void PrintReport(bool& useDefault);
  void ExportReport(bool& useDefault);
  // The click on a field of the report; a window with a drill-down of its own replaces it.
  virtual void ShowFieldValue(const report::ClickInfo& info);
  void ShowPrinterSetup() { fc_.click(ctl::PrinterSetup); }
  void FitViewerToForm();

  // Services
  int message(const QString& prompt, int icon, int buttons, const QString& title) override;
  ado::RecordsetPtr openRecordset(const Statement& st) override;
  void bindGrid(const ado::RecordsetPtr& rs) override;
  int readYear() override;
  ado::Connection* connection() const override { return Priza; }
  QString companySchema() const override;
  QStringList readDepots() override;
  void showWindow() override;
  void closeForm() override { CloseForm(); }
  void showReport(const RunPlan& plan) override;
  bool viewerBusy() const override;
  bool reportEmpty() const override;
  void printerSetup() override;

protected:
  // A click on a field of the shown report; the frame shows the clicked line's last value.
  virtual void fieldClicked(const report::ClickInfo& info) { ShowFieldValue(info); }
  // Gives a run's report object its data: the statement as a command on Priza, read when the
  // viewer shows the report.
  virtual void bindData(report::Report& report, const Statement& statement);
  // The statement as a text command on Priza, its values as parameters in order.
  std::shared_ptr<ado::Command> makeCommand(const Statement& statement) const;
  // Whether the run being bound lists zero-rate documents as lines (RunPlan::zeroRatesAsLines).
  bool zeroRatesAsLines() const { return zeroRatesAsLines_; }

private:
  bool zeroRatesAsLines_ = false;
  void build(const WindowLayout& layout);
  void wire();
  void released();
  QWidget* must(const QString& name) const;

  friend class WidgetControls;
  const WindowDescriptor& d_;
  QString reports_;
  QHash<QString, QWidget*> controls_;
  std::unique_ptr<Controls> adapter_;  // the controls by name, for the handlers
  FrameController fc_;
  report::Viewer* viewer_ = nullptr;
  std::shared_ptr<report::Report> report_;
  ado::RecordsetPtr formRecordset_;
  QPointer<outside::MessageService> messages_;
};

}  // namespace frame
