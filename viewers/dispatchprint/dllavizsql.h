#pragma once
// dllAvizSQL: the delivery note and order note print viewer. The caller hands over the document read
// into recordsets; the viewer opens the template of the form (39 lines per page: A4, 8: A5), binds
// the recordsets, shows or hides the parts that depend on the document kind and prints at once or
// shows the document in its window RptAviz. A template that is missing or not valid, and a print
// that fails, are reported and nothing prints.
#include "platform/ado/ado.h"

#include <QObject>
#include <QString>

namespace dispatchprint {

class RptAviz;

class dllAvizSQL : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit dllAvizSQL(QObject* parent = nullptr);

  // The declared form: the header (records::DeliveryHeader) and the lines (records::DeliveryLines),
  // by their field names.
  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* myrsh, ado::Recordset* myrsl, int EC, int NrLinii,
                            int NrCopii, const QString& AppPath, const QString& Valuta = QStringLiteral("ROL"));

  // The older form that the stock reports use: one record holding the header and the line on every
  // row (records::DeliveryNote), read by position whatever its columns are called. The third value is
  // the document kind, or the order's number as a text, which counts as kind 0.
  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* myrs, const QVariant& EC, int NrLinii, int NrCopii,
                            const QString& AppPath, const QString& Valuta = QStringLiteral("ROL"));

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptAviz* window();
};

}  // namespace dispatchprint
