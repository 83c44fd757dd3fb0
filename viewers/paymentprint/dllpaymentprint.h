#pragma once
// dllPaymentPrint: the payment and receipt document print viewer. The caller hands over the payment
// record (one row: Data, tip, numar, casierie, tert, Agent, ValutaF, Curs, ValoareV, ValutaIni,
// ValoareIni, ValoareLei, tertcod, read by name) and the application folder, all by reference; the
// viewer prints the record at once (DePrintat) or shows it in its window RptPlata, through the template
// Plata.rpt of the Rapoarte folder. Failures reach the caller as the error of the call.
#include "platform/ado/ado.h"

#include <QObject>
#include <QString>

namespace paymentprint {

class RptPlata;

class dllPaymentPrint : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit dllPaymentPrint(QObject* parent = nullptr);

  // record is left on its first row (an empty one fails the call with 3021).
  Q_INVOKABLE void AvizView(bool& DePrintat, ado::Recordset* record, QString& AppPath);

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptPlata* window();
};

}  // namespace paymentprint
