#pragma once
// A company whose documents of every family and kind are allocated to cost and revenue centres: a
// supplier invoice and its return, a client invoice split over three pairs and a client return with one
// cost and two revenue rows, an export in EUR, an import, an expense note, a storno expense note, an income
// note, an other payment and an other receipt in EUR; documents on the year's first and last days, a day
// without a rate row, a rate of 0 and one without a value, a client without a name, an account without a
// title, names with diacritics. The centre reports' tests of both modules read it.
#include "platform/ado/ado.h"
#include "reports/frame/centrewindow.h"

#include <QDate>

namespace centres_fixture {

// The company "Repartizari" of the current year, created and filled once per test binary.
ado::Connection* connection();
int year();
QDate day(int month, int d);
// The whole year, every kind ticked, the partner kind as the load leaves it ("Furnizori"), nothing else chosen.
frame::centres::Selection wholeYear();

inline const char* kClient = "CL-ȚĂRANU";
inline const char* kClientName = "Întreprinderea Individuală Ştefan Ţăranu–Mărășești";
inline const char* kNameless = "CL-ANONIM";
inline const char* kSupplier = "FZ-MOARA";
inline const char* kSupplierName = "Moara de Grâu și Făină Câmpina SRL – depozit Mizil";

}  // namespace centres_fixture
