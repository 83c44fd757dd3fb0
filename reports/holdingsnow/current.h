#pragma once
// The current stock: the rows the product statistics keep for now (Luna 13), one per product and depot,
// in quantity or valued at their PUMP, with the grouping value of HoldingsNow.
#include "reports/frame/descriptor.h"
#include "reports/frame/stockfilters.h"

namespace frame { class FrameController; }

namespace holdingsnow {

// The entries of cmbS0.
namespace stocks {
constexpr int Positive = 0, Zero = 1, All = 2;
}

struct CurrentFilters : frame::StockFilters {
  bool value = false;     // "Raport valoric"
  int stocks = stocks::Positive;
  bool grouped = false;   // HoldingsNow
  QString grouping;       // cmbGrupare
};

CurrentFilters readCurrent(frame::FrameController& fc, bool grouped);

// Grupa, Cod, Denumire, UV, Depozit, Valoare. "Stocuri zero" keeps every depot row of the products whose
// stock adds up to 0 over the ticked depots (every depot when none is), whatever the other filters.
frame::Statement currentStatement(const CurrentFilters& f, const QString& soc);

}  // namespace holdingsnow
