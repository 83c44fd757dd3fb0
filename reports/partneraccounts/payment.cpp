#include "reports/partneraccounts/payment.h"

#include <QMap>

namespace partneraccounts {

namespace {
const QMap<int, QString>& kindNames() {
  static const QMap<int, QString> names = {
      {101, "Plata Numerar"},
      {102, "Plata ordin de plata"},
      {103, "Plata cu fila CEC"},
      {104, "Plata cu bilet la ordin"},
      {105, "Plata cu ordin de compensare"},
      {106, "Previziune plata numerar"},
      {107, "Previziune plata cu ordin de plata"},
      {108, "Previziune plata cu fila CEC"},
      {109, "Previziune plata cu bilet la ordin"},
      {110, "Previziune plata ordin compensare"},
      {111, "Incasare Numerar"},
      {112, "Incasare ordin de plata"},
      {113, "Incasare cu fila CEC"},
      {114, "Incasare cu bilet la ordin"},
      {115, "Incasare cu ordin compensare"},
      {116, "Previziune incasare numerar"},
      {117, "Previziune incaasre cu ordin de plata"},
      {118, "Previziune incasare cu fila CEC"},
      {119, "Previziune incasare cu bilet la ordin"},
      {120, "Previziune incasare ordin compensare"},
      {121, "Previziune plata in rate"},
      {122, "Previziune incasare in rate"},
  };
  return names;
}
}  // namespace

QString paymentKindName(int ec) { return kindNames().value(ec); }

QString paymentRecordStatement(int ec) {
  const bool payment = ec < 110;
  QString kind = QStringLiteral("CASE c.EC");
  for (auto it = kindNames().cbegin(); it != kindNames().cend(); ++it)
    kind += QStringLiteral(" WHEN %1 THEN '%2'").arg(it.key()).arg(it.value());
  kind += QStringLiteral(" END");
  return QStringLiteral(
             "SELECT c.DataDoc AS Data, %1 AS tip, c.DocumentTert AS numar, c.DenumireBanca AS casierie, "
             "d.%2 AS tert, Agenti.[Denumire Agent] AS Agent, c.TipValuta AS ValutaF, c.CursValutar AS Curs, "
             "CASE WHEN c.CursValutar = 0 THEN c.Valoare ELSE c.Valoare / c.CursValutar END AS ValoareV, "
             "c.ValutaIni AS ValutaIni, c.ValIni AS ValoareIni, c.Valoare AS ValoareLei, c.Tert AS tertcod "
             "FROM %3 c WITH (NOLOCK) INNER JOIN %4 d WITH (NOLOCK) ON c.Tert = d.%5 "
             "LEFT JOIN Agenti WITH (NOLOCK) ON c.Agent = Agenti.Agent WHERE c.Document = ?")
      .arg(kind, payment ? QStringLiteral("[Denumire Furnizor]") : QStringLiteral("[Denumire Magazin]"),
           payment ? QStringLiteral("CapPlati") : QStringLiteral("CapIncasari"),
           payment ? QStringLiteral("Furnizori") : QStringLiteral("Magazine"),
           payment ? QStringLiteral("Furnizor") : QStringLiteral("Magazin"));
}

ado::RecordsetPtr readPaymentRecord(ado::Connection* conn, const QString& document, int ec) {
  return conn->Execute(paymentRecordStatement(ec), {document});
}

}  // namespace partneraccounts
