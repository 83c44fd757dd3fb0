#pragma once
// The print viewer window: one report viewer control filling the window and two buttons laid over
// its top right corner, the printer set-up button and the close button. Every print viewer shows its
// document in one of four kinds of it:
//
//   kind        viewer      printer set-up   close      buttons
//   RptStoc     CRW         Command1         Command2   1770 x 345 twips, Arial 9
//   RptFactura  CRViewer1   Command1         cmdViz     1770 x 345 twips, Arial 9
//   RptAviz     CRViewer1   Command1         cmdExit    1770 x 345 twips, Arial 9
//   RptNir      CRViewer1   CmdSetupP        cmdExit    1920 x 330 twips, the window's font
//
// The frame's handlers (fitting, closing, printer set-up, the viewer's print button, the end of the
// viewer's loading, a clicked field, the export button) are here; each viewer adds its entry method
// and chooses the handlers its window carries.
#include "platform/forms/form.h"
#include "platform/report/document.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace ado { class Error; }
namespace forms { class CommandButton; }
namespace outside { class MessageService; }
namespace report {
class Report;
class Viewer;
}

namespace viewers {

enum class FrameKind { RptStoc, RptFactura, RptAviz, RptNir };

class PrintWindow : public forms::Form {
  Q_OBJECT
public:
  explicit PrintWindow(FrameKind kind, QWidget* parent = nullptr);
  ~PrintWindow() override;

  FrameKind kind() const { return kind_; }
  report::Viewer* viewer() const { return viewer_; }
  forms::CommandButton* printerButton() const { return setup_; }
  forms::CommandButton* closeButton() const { return close_; }
  // The report being shown or printed (none before the first call and after unloading).
  const std::shared_ptr<report::Report>& report() const { return report_; }
  // RptStoc: False while a call sets the report up, True once it was printed or handed to the viewer.
  bool reportShown() const { return reportShown_; }

  // ---- the frame's handlers
  // On every resize: the viewer fills the window, the buttons go to its top right corner.
  void FitViewerToForm();
  // The close button: unloads the window, which releases what it holds.
  void CloseWindow();
  // The printer set-up button: the printer set-up dialog of the report shown, owned by the window,
  // then the viewer lays the report out again; nothing while the viewer loads (RptStoc: also
  // nothing before a report was shown).
  void ShowPrinterSetup();
  // The viewer's loading has ended.
  void ViewerReady();
  // The viewer's print button, in the form the window carries (see PrintHandler).
  void PrintReport(bool& UseDefault);
  // A clicked field: its value in a message (icon 64, the caption as title); errors are ignored.
  void ShowFieldValue(const report::ClickInfo& info);
  // The export button: the export options of the report, then the export; failures are shown.
  void ExportReport(bool& UseDefault);

  // The window shown maximised (modeless) with the report in its viewer, the viewer's print and export
  // buttons on.
  void showReport();

protected:
  enum class PrintHandler {
    None,           // the viewer prints by itself
    AskUser,        // print with the print dialog
    WhiteSection6,  // the same with the report's section 6 white on paper
  };
  // Connects the viewer's print button to PrintReport in the given form.
  void setPrintHandler(PrintHandler handler);
  // Connects the viewer's field clicks to ShowFieldValue.
  void handleFieldClicks();
  // Connects the viewer's export button to ExportReport.
  void handleExportButton();

  // The window's message service, created on first need; newMessageService() replaces it.
  outside::MessageService* messages();
  void newMessageService();
  int message(const QString& prompt, int icon, int buttons, const QString& title);
  // A print that failed: 5 (no usable printer) opens the printer set-up; any other error is shown
  // as its number, " - " and its description.
  void printFailed(const ado::Error& e);

  // What the window releases when it unloads; viewers that keep more extend it.
  virtual void released();

  std::shared_ptr<report::Report> report_;
  bool reportShown_ = false;

private:
  FrameKind kind_;
  report::Viewer* viewer_ = nullptr;
  forms::CommandButton* setup_ = nullptr;
  forms::CommandButton* close_ = nullptr;
  PrintHandler printHandler_ = PrintHandler::None;
  bool printConnected_ = false;
  QPointer<outside::MessageService> messages_;
};

}  // namespace viewers
