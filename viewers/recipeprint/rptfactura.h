#pragma once
// RptFactura of RecipePrint: the print viewer window (caption "Fisa Tehnologica") and the technical
// sheet viewing method. The sheet's section 6 prints on white, at once and from the viewer's print
// button alike, and gets its own colour back afterwards.
#include "viewers/common/printwindow.h"

namespace ado { class Recordset; }

namespace recipeprint {

class RptFactura : public viewers::PrintWindow {
  Q_OBJECT
public:
  explicit RptFactura(QWidget* parent = nullptr);

  void AvizView(bool DePrintat, ado::Recordset* myrs, const QString& AppPath, bool FCons);

  // The template the last call opened.
  const QString& templateName() const { return template_; }

private:
  QString template_;
};

}  // namespace recipeprint
