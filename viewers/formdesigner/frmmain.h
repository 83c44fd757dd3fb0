#pragma once
// frmMain: the print template editor. The report designer fills the window above one row of four
// buttons: a new report, open a template of the Rapoarte folder, preview the report as it is
// edited (frmRaport), close. Saving is the designer's own (its toolbar). New, open and closing ask
// "Salvati modificarile?" while edits are unsaved.
#include "platform/forms/form.h"

#include <QPointer>
#include <QString>

namespace ado { class Error; }
namespace forms {
class CommandButton;
class CommonDialog;
}
namespace outside { class MessageService; }
namespace report::designer { class Designer; }

namespace formdesigner {

class FrmRaport;

class FrmMain : public forms::Form {
  Q_OBJECT
public:
  explicit FrmMain(QWidget* parent = nullptr);
  ~FrmMain() override;

  // The application folder of the call (without a closing separator).
  void setAppPath(const QString& appPath) { appPath_ = appPath; }
  const QString& appPath() const { return appPath_; }

  report::designer::Designer* designer() const { return CRDesignerCtrl1; }
  forms::CommandButton* button(const QString& name) const;
  forms::CommonDialog* dialog() const { return CommonDialog1; }
  FrmRaport* preview() const { return frmRaport_; }
  const QString& lastErrorText() const { return lastError_; }
  const QString& lastErrorSource() const { return lastSource_; }

  // ---- the handlers
  void NewReport();      // cmdNew
  void OpenReport();     // cmdOpen
  void PreviewReport();  // cmdV
  void FitControls();    // on load and on every resize
  // The error message: "Error # ", the number, a blank and the description, critical icon, titled
  // with the error's source.
  void ShowError(long number, const QString& description, const QString& source);

private:
  // With unsaved edits: "Salvati modificarile?" (Da saves, Nu drops them); false when the user
  // chose Anulare or the save did not happen.
  bool editsSettled();
  void updateCaption();
  void unloaded();
  outside::MessageService* messages();
  FrmRaport* loadPreview();

  report::designer::Designer* CRDesignerCtrl1 = nullptr;
  forms::CommandButton* cmdNew = nullptr;
  forms::CommandButton* cmdOpen = nullptr;
  forms::CommandButton* cmdV = nullptr;
  forms::CommandButton* cmdExit = nullptr;
  forms::CommonDialog* CommonDialog1 = nullptr;
  QPointer<FrmRaport> frmRaport_;
  QPointer<outside::MessageService> messages_;
  QString appPath_;
  QString lastError_, lastSource_;
};

}  // namespace formdesigner
