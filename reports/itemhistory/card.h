#pragma once
// The stock card: the filters of the window at the click, the card's statement over the catalogue of
// stock movements (MiscariStoc) with one opening line per product, and what the card object is given.
#include "reports/frame/descriptor.h"
#include "reports/frame/stockfilters.h"

#include <QDate>

namespace frame { class FrameController; }

namespace itemhistory {

struct CardFilters : frame::StockFilters {
  QDate from;  // DeLaData: the date of the opening lines
  QDate to;    // LaData: every movement dated on or before this day
};

CardFilters readCard(frame::FrameController& fc);

// The card lines: Data, Tert, NumarDocument, Depozit, EC, CodProdus, Cantitatea, Pret, Exp,
// DenumireProdus, GrupaProdus, SubgrupaProdus, Sort, then the product's own name (NumeProdus), the
// signed quantity (Miscare), its entry and exit (Intrare, Iesire) that the running stock adds up, and the
// day (Zi). Ordered by product and depot (one card per product, the depots in it), then by the day,
// Sort, EC and NumarDocument: on one day the entries come before the exits whatever their hours, and
// a receipt note of the start date before the opening line.
frame::Statement cardStatement(const CardFilters& f, const QString& soc);

// Statement, the card object and its two dates.
frame::RunPlan cardPlan(const CardFilters& f, const QString& soc);

}  // namespace itemhistory
