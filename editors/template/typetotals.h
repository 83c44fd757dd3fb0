#pragma once
// The lines of technical sheets and production notes carry their type in the text column: "P" a
// product that goes in, "O" an operation (quantity a time, price a cost), "R" a result. Their
// documents are summed by type.
#include "editors/template/linestore.h"

namespace lines {

class LineWindow;

struct TypeTotals {
  double products = 0;
  double operations = 0;
  double results = 0;
};

// Quantity x price over the lines of each type; a line of any other type counts nowhere.
TypeTotals typeTotals(const LineStore& store);
// The totals raised as the editor's "TotalDocument" (products, operations, results).
void reportTypeTotals(LineWindow& w);

}  // namespace lines
