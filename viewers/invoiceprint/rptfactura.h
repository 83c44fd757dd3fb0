#pragma once
// RptFactura of InvoicePrint: the print viewer window (caption "Factura") and the invoice viewing
// method. The viewer's own print button prints the invoice as shown.
#include "viewers/common/printwindow.h"

namespace ado { class Recordset; }

namespace invoiceprint {

class RptFactura : public viewers::PrintWindow {
  Q_OBJECT
public:
  explicit RptFactura(QWidget* parent = nullptr);

  // Chooses the template, opens it, binds the header (table 1), the lines (table 2) and, with the
  // receipt template, the receipt (table 3), sets the paper, then prints `NrCopii` copies at once
  // with the data fields only (for pre-printed forms) or shows the invoice. Traps nothing. A line's `Accize` is
  // printed under it as the excise within its value ("din care accize") unless `taxesOnTop` (an import's customs
  // taxes, which come on top of its value).
  void AvizView(bool DePrintat, ado::Recordset* rsHeader, ado::Recordset* rsLinii, bool Retur, bool A4, int NrCopii,
                const QString& AppPath, ado::Recordset* rsChitanta, bool bolAmbalaje, bool taxesOnTop = false);

  // The template for a call: A5 unless A4; with A4 the receipt template for a usable receipt (set
  // and not at its end), else the packaging template or the plain A4 one.
  static QString chooseTemplate(bool A4, ado::Recordset* rsChitanta, bool bolAmbalaje);
  // The template the last call opened.
  const QString& templateName() const { return template_; }

private:
  QString template_;
};

}  // namespace invoiceprint
