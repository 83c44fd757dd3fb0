#pragma once
// The gross profit query: the net value of the finished products sold against their cost at the
// month's discharge price, per month or year and per the chosen grouping, over the domestic sales and
// the exports; and what the run changes in its report object.
#include "reports/frame/productfilters.h"
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringList>

namespace frame { class FrameController; struct RunPlan; }

namespace marginreport {

// cmbSelectie
enum Selection { NotesAndInvoices = 0, Notes = 1, Invoices = 2 };

// The criteria of cmbTipRaport, in the combo's order.
const QStringList& criteria();

struct ProfitFilters {
  QString criterion = QStringLiteral("Categorii de produse");
  bool totals = false;
  bool monthly = true;                    // cmbSortare "Da": month columns; "Nu": the year
  int selection = NotesAndInvoices;
  QList<int> depots;                      // ticked; empty: every depot
  QString kindLabel;                      // cmbCategorie; empty: finished products of both kinds
  frame::ProductPartnerFilters products;  // the product and client filters (their kind read apart)
  QString agentCode;
  QDate from, to;
  int year = 0;
  QString soc;
};

ProfitFilters readFilters(frame::FrameController& fc);
// What the print says it covers: the period, the selection, the depots and each filter set.
QString selectionText(const ProfitFilters& f);

// The document kinds a selection reads from the sales and from the exports. Returns (6, 8, 10, 12, 73,
// 76 and 78) count with a minus sign.
struct Kinds {
  QList<int> sales, exports;
};
Kinds kindsOf(int selection);

frame::Statement profitStatement(const ProfitFilters& f);

// What a run sets in its report object.
struct ProfitLayout {
  QString reportObject;
  QStringList suppressed, shown;
  QList<QPair<QString, QString>> texts;
  bool withoutGrouping = false;  // "Produse": the report has no level of its own
};
ProfitLayout profitLayout(const ProfitFilters& f);

frame::RunPlan runPlan(const ProfitFilters& f);

}  // namespace marginreport
