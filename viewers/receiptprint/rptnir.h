#pragma once
// RptNir of ReceiptPrint: the print viewer window (caption "N.I.R.") with the receipt note's report
// object, made of the compiled layout once and given new data on every call. Its two buttons stay
// disabled while the viewer loads the note; the viewer's export button and its failures to read the
// report are handled here; its print button prints the note by itself.
#include "viewers/common/printwindow.h"

namespace ado { class Recordset; }

namespace receiptprint {

class RptNir : public viewers::PrintWindow {
  Q_OBJECT
public:
  explicit RptNir(QWidget* parent = nullptr);

  void NrView(bool DePrintat, ado::Recordset* myrs, int x);

  // The viewer could not read or lay out the note: the buttons come back and the failure is shown.
  void ReportSourceError(const QString& text, long number, bool& UseDefault);

private:
  void reportFailure(long number, const QString& description);
};

}  // namespace receiptprint
