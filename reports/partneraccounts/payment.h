#pragma once
// The payment record of a card line: one supplier payment (CapPlati, kinds below 110) or client receipt
// (CapIncasari), with its partner's name and its agent's, in the columns PaymentPrint prints:
// Data, tip (the kind in words), numar, casierie, tert, Agent, ValutaF, Curs, ValoareV, ValutaIni,
// ValoareIni, ValoareLei, tertcod.
#include "platform/ado/ado.h"

#include <QString>

namespace partneraccounts {

// The kind in words ("Plata Numerar", ..., "Previziune incasare in rate"); empty for another kind.
QString paymentKindName(int ec);

// The statement of the record for a document of that kind; its one parameter is the document's key.
QString paymentRecordStatement(int ec);

// The record of the document `document` of kind `ec`, read on `conn`; no row when it is gone. An agent
// that is not (or no longer) among the agents leaves the agent's name empty: the agent is optional. A
// rate of 0 gives the amount in lei as the amount in the currency.
ado::RecordsetPtr readPaymentRecord(ado::Connection* conn, const QString& document, int ec);

}  // namespace partneraccounts
