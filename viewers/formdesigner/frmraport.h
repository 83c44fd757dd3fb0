#pragma once
// frmRaport: the template editor's preview, one report viewer filling the window (export button on).
#include "platform/forms/form.h"

namespace report { class Viewer; }

namespace formdesigner {

class FrmRaport : public forms::Form {
  Q_OBJECT
public:
  explicit FrmRaport(QWidget* parent = nullptr);
  report::Viewer* viewer() const { return CRViewer1; }

private:
  void fit();
  report::Viewer* CRViewer1 = nullptr;
};

}  // namespace formdesigner
