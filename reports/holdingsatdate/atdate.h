#pragma once
// The stock at a date: the signed sum of every stock movement (MiscariStoc) up to the end of the day,
// per depot, grouping value and product, in quantity or valued at each depot's own weighted average
// cost of the date's month.
#include "reports/frame/descriptor.h"
#include "reports/frame/stockfilters.h"

#include <QDate>

namespace frame { class FrameController; }

namespace holdingsatdate {

struct AtDateFilters : frame::StockFilters {
  QDate date;            // LaData
  bool value = false;    // "Raport valoric"
  QString grouping;      // cmbGrupare
  bool zeroStocks = false;  // chkStoc
  int year = 0;          // the financial year
};

AtDateFilters readAtDate(frame::FrameController& fc);

// The month whose prices value the report: the date's month in the financial year, 13 (the current
// prices) for a date after it.
int priceMonth(const AtDateFilters& f);

// Depozit, Grupa, Denumire, UV, cod, Valoare; ordered by Grupa, cod, Depozit. Without "Stocuri Zero"
// only the lines whose quantity is not 0 stay (judged on quantity in the value report too).
frame::Statement atDateStatement(const AtDateFilters& f, const QString& soc);

// "STOCUL CANTITATIV LA DATA: dd/mm/yyyy", with " PRIN METODA 'method'" in the value report.
QString atDateTitle(const AtDateFilters& f, const QString& method);

}  // namespace holdingsatdate
