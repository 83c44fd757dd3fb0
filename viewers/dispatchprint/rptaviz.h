#pragma once
// RptAviz of DispatchPrint: the print viewer window (caption "Aviz", or the order note captions) and
// the delivery note viewing method. The viewer's own print button prints the note as shown.
#include "platform/report/rowsource.h"
#include "viewers/common/printwindow.h"

namespace dispatchprint {

class RptAviz : public viewers::PrintWindow {
  Q_OBJECT
public:
  explicit RptAviz(QWidget* parent = nullptr);

  // Every step that fails is passed over, but for these: a template that cannot be opened, or a
  // lines-per-page number without a template when printing at once, is reported (number and
  // description, or the missing form) and nothing is printed or shown; a print that fails is
  // reported. The report of an earlier call is never reused.
  void AvizView(bool DePrintat, const report::RowSourcePtr& header, const report::RowSourcePtr& lines, int EC,
                int NrLinii, int NrCopii, const QString& AppPath, const QString& Valuta);

  // The template the last call opened (empty when it opened none).
  const QString& templateName() const { return template_; }

private:
  void showEmpty();
  void reportFailure(long number, const QString& description);

  QString template_;
};

}  // namespace dispatchprint
