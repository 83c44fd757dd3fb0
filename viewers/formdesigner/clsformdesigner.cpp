#include "viewers/formdesigner/clsformdesigner.h"

#include "platform/com/singlewindow.h"
#include "viewers/formdesigner/frmmain.h"
#include "viewers/formdesigner/frmraport.h"

namespace formdesigner {

clsFormDesigner::clsFormDesigner(QObject* parent) : QObject(parent) {}

void clsFormDesigner::AvizView(const QString& AppPath) {
  FrmMain* w = com::SingleWindow<FrmMain>::open();
  w->setAppPath(AppPath);
  w->Show(forms::vbModeless);
}

FrmMain* clsFormDesigner::window() { return com::SingleWindow<FrmMain>::current(); }

}  // namespace formdesigner
