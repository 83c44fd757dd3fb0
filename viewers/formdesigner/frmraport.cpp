#include "viewers/formdesigner/frmraport.h"

#include "platform/forms/convert.h"
#include "platform/report/viewer.h"

namespace formdesigner {

FrmRaport::FrmRaport(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("frmRaport"));
  setCaption(QStringLiteral("Vizualizare raport"));
  CRViewer1 = new report::Viewer(this);
  CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
  connect(this, &forms::Form::Load, this, [this] {
    setWindowState(forms::vbMaximized);
    CRViewer1->setExportButton(true);
    fit();
  });
  connect(this, &forms::Form::Resize, this, [this] { fit(); });
  connect(this, &forms::Form::Activate, this, [this] { raise(); });  // BringToFront
}

// The viewer fills the window's inside (the screen's size would put its lower part and its
// scroll bars under the window's edge).
void FrmRaport::fit() { CRViewer1->setGeometry(forms::twipsRect(0, 0, ScaleWidth(), ScaleHeight())); }

}  // namespace formdesigner
