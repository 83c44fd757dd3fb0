#pragma once
// The viewer-only report window RptStoc of the three viewers with a compiled layout over one record
// (the inventory list, the voucher, the accounting note). Each call keeps the caller's recordset and
// fill text, makes a new report object of the layout, binds the record, hands the fill text to one
// formula of the layout, lets the deliverable set its further texts, and prints at once or shows the
// report. A failure while the report is built, bound, printed or handed to the viewer is shown as
// the error number immediately followed by its description (icon 16, the caption as title).
#include "viewers/common/lines.h"
#include "viewers/common/printwindow.h"
#include "viewers/common/records.h"

#include <QPointer>
#include <functional>

namespace ado { class Recordset; }

namespace viewers {

struct StocLayout {
  QString resource;          // the compiled layout, e.g. ":/viewers/postingslip/CRNotaContabila.json"
  QString caption;           // "Inventar", "Bon de Consum", "Nota Contabila"
  records::Record record;    // the record the layout reads
  int fillFormula = 1;       // the formula field (1-based) that receives the fill text
  bool printHandler = false; // the viewer's print button runs PrintReport (else it prints by itself)
  QVector<ValueColumn> values;  // value columns the layout shows, from the record's quantities and price
};

class StocWindow : public PrintWindow {
  Q_OBJECT
public:
  explicit StocWindow(StocLayout layout, QWidget* parent = nullptr);

  // The deliverable's texts on the new report object, after the record and the fill text.
  using FurtherTexts = std::function<void(report::Report&)>;
  void Incarca(ado::Recordset* argRS, const QString& argUmplere, bool argImprimare,
               const FurtherTexts& further = {});

  ado::Recordset* recordset() const { return recordset_; }
  const QString& fillText() const { return fillText_; }
  const StocLayout& layout() const { return layout_; }

protected:
  void released() override;

private:
  StocLayout layout_;
  QPointer<ado::Recordset> recordset_;
  QString fillText_;
};

}  // namespace viewers
