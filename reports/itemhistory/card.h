#pragma once
// The stock card: the filters of the window at the click, the card's statement over the catalogue of
// stock movements (MiscariStoc) with an opening line per product and depot, and what the card object is given.
#include "reports/frame/descriptor.h"
#include "reports/frame/stockfilters.h"

#include <QDate>

namespace frame { class FrameController; }

namespace itemhistory {

struct CardFilters : frame::StockFilters {
  QDate from;  // DeLaData: the date of the opening lines and the period's first day
  QDate to;    // LaData: the period's last day
};

CardFilters readCard(frame::FrameController& fc);

// The card of the period: per product and depot that moved by the end date (only the chosen depots), an
// opening line at the start date holding the stock then (EC 0, NumarDocument " Total pina la ...", in
// Miscare and Cantitatea), then the period's lines. Columns: Data, Tert, NumarDocument, Depozit, EC, CodProdus,
// Cantitatea, Pret, Exp, DenumireProdus, GrupaProdus, SubgrupaProdus, Sort, NumeProdus (the product's own
// name), Miscare (signed quantity, which the running stock adds up), Intrare and Iesire (a storno of a
// receipt is a negative receipt), Zi (the day), Ordine (0 the opening line), Deschidere (the opening
// quantity on the opening line) and StocInitial (the product's stock at the start over the chosen depots).
// Ordered by product and depot, the opening line first, then by the day, Sort, EC and NumarDocument: on one
// day the entries come before the exits whatever their hours. The movements are read once (a WITH at the head of the
// statement), so it runs as it is, never as a derived table of another statement.
frame::Statement cardStatement(const CardFilters& f, const QString& soc);

// Statement, the card object and its two dates.
frame::RunPlan cardPlan(const CardFilters& f, const QString& soc);

}  // namespace itemhistory
