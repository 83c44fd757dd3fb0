/*
 * Turns the late-bound call forms into one call on the process's single RptFactura window; the
 * object itself keeps no state, so all instances share that window.
 */
#include "viewers/invoiceprint/dllfacturasql.h"

#include "platform/com/singlewindow.h"
#include "viewers/invoiceprint/rptfactura.h"

namespace invoiceprint {

dllFacturaSQL::dllFacturaSQL(QObject* parent) : QObject(parent) {}

void dllFacturaSQL::AvizView(bool DePrintat, ado::Recordset* rsHeader, ado::Recordset* rsLinii, bool Retur, bool A4,
                             int NrCopii, const QString& AppPath, ado::Recordset* rsChitanta, bool bolAmbalaje) {
  // taxesOnTop stays at its default false here, so a line's excise of 0.005 or more is printed
  // beneath it.
  com::SingleWindow<RptFactura>::open()->AvizView(DePrintat, rsHeader, rsLinii, Retur, A4, NrCopii, AppPath,
                                                  rsChitanta, bolAmbalaje);
}

void dllFacturaSQL::AvizView(bool DePrintat, ado::Recordset* rsFactura, int EC, int Hartie, int NrCopii,
                             const QString& AppPath) {
  // An import's (63, 87 to 89) line taxes are its customs charges, on top of its value.
  const bool taxesOnTop = EC == 63 || (EC >= 87 && EC <= 89);
  // One recordset serves as both header and lines, so both start from the same current row. With
  // no receipt or packaging passed, paper code 31 gives the plain A4 template and 6 gives A5.
  com::SingleWindow<RptFactura>::open()->AvizView(DePrintat, rsFactura, rsFactura, false, Hartie == kPaperA4, NrCopii, AppPath,
                                                  nullptr, false, taxesOnTop);
}

void dllFacturaSQL::AvizView(bool DePrintat, ado::Recordset* rsFactura, int EC, int Hartie, int NrCopii,
                             const QString& AppPath, bool&) {
  // The last argument is unnamed, so the caller's variable comes back unchanged.
  AvizView(DePrintat, rsFactura, EC, Hartie, NrCopii, AppPath);
}

RptFactura* dllFacturaSQL::window() { return com::SingleWindow<RptFactura>::current(); }

}  // namespace invoiceprint
