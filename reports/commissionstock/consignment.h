#pragma once
// The consignment report: per product, what was received on consignment, returned, invoiced by the
// consignor and sold up to a date ("Sumar"), and every received line still to invoice ("Detaliat").
#include "reports/frame/descriptor.h"

#include <QDate>
#include <optional>

namespace frame { class FrameController; }

namespace commissionstock {

// The product filters of the summary: type, group, subgroup and the chosen product.
struct ConsignmentFilters {
  QDate date;          // LaData
  QDate periodStart;   // the lower bound of DeLaData: 1 January of the financial year
  bool detailed = false;
  QString type, group, subgroup;
  QString productText, productCode;
};
ConsignmentFilters readConsignment(frame::FrameController& fc);

// Grupa, Subgrupa, Cod, Denumire, Achizitii, Retururi, Facturat, Vanzari, DeFacturat at the date.
frame::Statement summaryStatement(const ConsignmentFilters& f);
// CodP, Cantitate, Tva, Pret, Discount, ValNet, CodF, DenF: every received line still to invoice.
frame::Statement detailStatement();
// " = start - date = ".
QString periodText(const ConsignmentFilters& f);

std::optional<frame::RunPlan> consignmentPlan(frame::FrameController& fc);

}  // namespace commissionstock
