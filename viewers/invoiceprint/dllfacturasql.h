#pragma once
// dllFacturaSQL: the invoice print viewer. The caller hands over the invoice read into recordsets
// (header, lines and, for an invoice with a cash receipt, the receipt); the viewer chooses the
// template, binds the recordsets and prints at once or shows the invoice in its window RptFactura.
// Failures reach the caller as the error of the call.
#include "platform/ado/ado.h"

#include <QObject>
#include <QString>

namespace invoiceprint {

class RptFactura;

class dllFacturaSQL : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit dllFacturaSQL(QObject* parent = nullptr);

  // The declared form: NrCopii copies when printing at once; Retur is accepted and not read.
  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* rsHeader, ado::Recordset* rsLinii, bool Retur, bool A4,
                            int NrCopii, const QString& AppPath, ado::Recordset* rsChitanta = nullptr,
                            bool bolAmbalaje = false);

  // The older form that the invoice reprints use: one record holding the document and its lines on
  // every row (records::Invoice), a document kind, the paper code of the document's series (31: A4,
  // any other code: A5), the copies, the application folder and, for foreign documents, the
  // prices-in-currency answer. The answer is accepted and not read: the record's amounts and its Valuta
  // field already say in which currency they are; the kind tells an import, whose line taxes are customs charges
  // on top of its value, not excise within it.
  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* rsFactura, int EC, int Hartie, int NrCopii,
                            const QString& AppPath);
  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* rsFactura, int EC, int Hartie, int NrCopii,
                            const QString& AppPath, bool& PreturiValuta);

  // The paper code of an A4 series.
  static constexpr int kPaperA4 = 31;

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptFactura* window();
};

}  // namespace invoiceprint
