#include "viewers/formdesigner/frmmain.h"

#include "platform/ado/error.h"
#include "platform/com/guard.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/convert.h"
#include "platform/forms/error.h"
#include "platform/forms/misc.h"
#include "platform/outside/messageservice.h"
#include "platform/report/designer/designer.h"
#include "platform/report/designer/model.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/formdesigner/frmraport.h"
#include "viewers/formdesigner/preview.h"

#include <QDir>
#include <QFileInfo>

namespace formdesigner {

namespace {
const QString kCaption = QStringLiteral("Configurare/Creare Rapoarte");
constexpr double kButtonWidth = 1935, kButtonHeight = 405;
}  // namespace

FrmMain::FrmMain(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setCaption(kCaption);
  setBackColor(0x000000);
  setClientSize(12000, 8400);

  CRDesignerCtrl1 = new report::designer::Designer(this);
  CRDesignerCtrl1->setObjectName(QStringLiteral("CRDesignerCtrl1"));
  const QFont arial = forms::vbFont(QStringLiteral("Arial"), 8.25);
  double left = 120;
  for (auto [button, name, caption] : {std::tuple{&cmdNew, "cmdNew", "Raport Noua"}, std::tuple{&cmdOpen, "cmdOpen", "Deschide Raport"},
                                       std::tuple{&cmdV, "cmdV", "Vizualizeaza"}, std::tuple{&cmdExit, "cmdExit", "Iesire"}}) {
    *button = new forms::CommandButton(QString::fromLatin1(name), QString::fromLatin1(caption), this);
    (*button)->setFont(arial);
    (*button)->Move(left, 0, kButtonWidth, kButtonHeight);
    left += kButtonWidth + 120;
  }
  CommonDialog1 = new forms::CommonDialog(this);
  CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));

  CRDesignerCtrl1->onError([this](const ado::Error& e) { ShowError(e.Number, e.Description, e.Source); });
  connect(CRDesignerCtrl1, &report::designer::Designer::stateChanged, this, &FrmMain::updateCaption);
  connect(cmdNew, &forms::CommandButton::Click, this, [this] { NewReport(); });
  connect(cmdOpen, &forms::CommandButton::Click, this, [this] { OpenReport(); });
  connect(cmdV, &forms::CommandButton::Click, this, [this] { PreviewReport(); });
  connect(cmdExit, &forms::CommandButton::Click, this, [this] { UnloadForm(); });  // CloseWindow
  connect(this, &forms::Form::Load, this, [this] {
    setWindowState(forms::vbMaximized);
    FitControls();
  });
  connect(this, &forms::Form::Resize, this, [this] { FitControls(); });
  connect(this, &forms::Form::Activate, this, [this] { raise(); });  // BringToFront
  connect(this, &forms::Form::QueryUnload, this, [this](int& Cancel, int) {
    if (!editsSettled()) Cancel = 1;
  });
  connect(this, &forms::Form::Unload, this, [this](int&) { unloaded(); });
}

FrmMain::~FrmMain() = default;

forms::CommandButton* FrmMain::button(const QString& name) const {
  for (forms::CommandButton* b : {cmdNew, cmdOpen, cmdV, cmdExit})
    if (b->objectName() == name) return b;
  return nullptr;
}

outside::MessageService* FrmMain::messages() {
  if (!messages_) messages_ = com::createObject<outside::MessageService>(QString::fromLatin1(com::kMessageServiceProgId), this);
  return messages_;
}

// The designer over the whole width, the buttons in one row under it. The window's inside stands
// in for the screen: a maximised window is smaller than the screen by its caption and the task bar,
// which would hide the buttons.
void FrmMain::FitControls() {
  const double width = ScaleWidth(), height = ScaleHeight();
  const double buttonHeight = cmdExit->height() * forms::Screen::TwipsPerPixelY();
  CRDesignerCtrl1->setGeometry(forms::twipsRect(0, 0, width, qMax(0.0, height - buttonHeight - 200)));
  for (forms::CommandButton* b : {cmdNew, cmdOpen, cmdV, cmdExit}) b->setTop(height - buttonHeight - 100);
}

void FrmMain::updateCaption() {
  QString caption = kCaption;
  if (!CRDesignerCtrl1->path().isEmpty()) caption += QStringLiteral(" - ") + QDir::toNativeSeparators(CRDesignerCtrl1->path());
  if (CRDesignerCtrl1->modified()) caption += QStringLiteral(" *");
  setCaption(caption);
}

void FrmMain::ShowError(long number, const QString& description, const QString& source) {
  lastError_ = QStringLiteral("Error # %1 %2").arg(number).arg(description);
  lastSource_ = source;
  messages()->Mesaj(lastError_, outside::mb::Critical, outside::mb::OkOnly, lastSource_);
}

bool FrmMain::editsSettled() {
  if (!CRDesignerCtrl1->modified()) return true;
  const int answer = messages()->Mesaj(QStringLiteral("Salvati modificarile?"), outside::mb::Question,
                                       outside::mb::YesNoCancel, kCaption);
  if (answer == outside::mb::Cancel) return false;
  if (answer == outside::mb::No) return true;
  try {
    return CRDesignerCtrl1->save();
  } catch (const ado::Error& e) {
    ShowError(e.Number, e.Description, e.Source);
    return false;
  }
}

void FrmMain::NewReport() {
  if (!editsSettled()) return;
  try {
    CRDesignerCtrl1->newReport();
  } catch (const ado::Error& e) {
    ShowError(e.Number, e.Description, e.Source);
  }
}

void FrmMain::OpenReport() {
  try {
    CommonDialog1->CancelError = true;
    CommonDialog1->Filter = QStringLiteral("Sabloane de raport |*.rpt");
    CommonDialog1->InitDir = appPath_ + QStringLiteral("/Rapoarte");
    CommonDialog1->DialogTitle = QStringLiteral("Deschide raport");
    if (!editsSettled()) return;
    CommonDialog1->ShowOpen();
    // A file that is no report leaves the current report as it was, in the editor and on screen.
    CRDesignerCtrl1->open(CommonDialog1->FileName);
    updateCaption();
    FrmRaport* preview = loadPreview();
    auto rpt = std::make_shared<report::Report>(std::make_shared<const report::Definition>(CRDesignerCtrl1->definition()));
    bindSample(*rpt, CRDesignerCtrl1->path());
    preview->viewer()->setReportSource(rpt);
  } catch (const forms::Error& e) {
    if (e.Number != forms::err::CancelSelected) ShowError(e.Number, e.Description, QStringLiteral("CommonDialog"));
  } catch (const ado::Error& e) {
    ShowError(e.Number, e.Description, e.Source);
  }
}

FrmRaport* FrmMain::loadPreview() {
  if (!frmRaport_) {
    frmRaport_ = new FrmRaport;
    frmRaport_->setAttribute(Qt::WA_DeleteOnClose);
  }
  frmRaport_->LoadForm();
  return frmRaport_;
}

void FrmMain::PreviewReport() {
  if (!CRDesignerCtrl1->hasReport()) return;
  try {
    FrmRaport* preview = loadPreview();
    // The edits as they are, saved or not.
    auto rpt = std::make_shared<report::Report>(std::make_shared<const report::Definition>(CRDesignerCtrl1->definition()));
    bindSample(*rpt, CRDesignerCtrl1->path());
    preview->viewer()->setReportSource(rpt);
    preview->viewer()->viewReport();
    preview->Show(forms::vbModeless);
  } catch (const ado::Error& e) {
    ShowError(e.Number, e.Description, e.Source);
  }
}

void FrmMain::unloaded() {
  if (frmRaport_) frmRaport_->UnloadForm();
  CRDesignerCtrl1->clear();
}

}  // namespace formdesigner
