#pragma once
// The receipt notes query: every line of the notes taken into stock in the period, grouped by supplier
// and day (or by day and supplier), with the purchase price, the sale reference price and their ratio;
// and what a run sets in the report object CRNIR.
#include "reports/frame/productfilters.h"
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringList>

namespace frame { class FrameController; struct RunPlan; }

namespace goodsreceived {

// cmbSelectie: every note, the notes made on a delivery note ("A"), the notes made on an invoice.
enum Selection { NotesAndInvoices = 0, Notes = 1, Invoices = 2 };

// The entries of cmbCategorie after its empty one, and the product kind (Fel) each stands for. The
// kinds 1, 2, 5 and 6 never enter the report.
const QList<int>& reportedKinds();
QStringList categoryEntries();

struct ReceiptFilters {
  bool byDay = false;  // cmbTipRaport other than "Furnizor": the day first, then the supplier
  bool totals = false;
  int selection = NotesAndInvoices;
  QList<int> depots;  // ticked; empty: every depot
  int kind = -1;      // the kind of the chosen category; -1: every reported kind
  frame::ProductPartnerFilters products;  // the product and supplier filters (their kind read apart)
  QString agentCode;  // ChosenAgentCode
  QDate from, to;
};

ReceiptFilters readFilters(frame::FrameController& fc);

frame::Statement receiptStatement(const ReceiptFilters& f);

// What the print says it covers: the period, the selection, the depots and each filter set.
QString selectionText(const ReceiptFilters& f);

// What a run sets in CRNIR: the two level captions always, and for the totals form the averaged
// headings and the members it suppresses.
struct ReceiptLayout {
  QList<QPair<QString, QString>> texts;
  QStringList suppressed;
};
ReceiptLayout receiptLayout(const ReceiptFilters& f);

frame::RunPlan runPlan(const ReceiptFilters& f);

}  // namespace goodsreceived
