#pragma once
// The receipts and payments statement: the partners' receipts or payments split into a bank and a
// cash-desk branch, the cash sales (receipts), the other receipts or payments (bank and cash desk),
// united as the report type says, each row named by its instrument, grouped and sorted as chosen, in
// the document's currency or in lei. One row per document; the report adds up.
#include "reports/frame/statement.h"

#include <QDate>
#include <QStringList>

namespace cashmovements {

// The instruments of the list, in list order ("Previziuni" only while partner documents are reported).
const QStringList& instrumentLabels();

// The class of the ticked instruments: 5 none, 1 cash (forecasts allowed), 2 bank instruments without
// cash or cash with two or more, 3 cash with exactly one bank instrument, 4 forecasts only.
int instrumentClass(const QStringList& ticked);

struct Movements {
  bool receipts = true;     // "Incasari"; otherwise the payments
  int api = 0;              // 0 partner documents, 1 other documents, 2 both
  QStringList ticked;       // the ticked instruments, in list order
  QString grouping;         // cmbTipRaport's text
  QString sort;             // cmbSortare's text
  bool lei = false;         // "Echivalent ROL"
  bool totals = false;      // chkTotale
  QDate from, to;
  QString type, category, account;            // the texts as chosen
  QString partnerCode, agentCode, bankCode;   // the chosen codes
  QString soc;                                // the checked company prefix
};

// The name of a document kind in TipDoc and in the grouping by instrument (NULL when it has none).
QString kindName(int ec);

frame::Statement movementsStatement(const Movements& m);
// "RAPORT INCASARI CLIENTI GESTIUNE", "RAPORT PREVIZIUNI FURNIZORI", ...
QString reportTitle(const Movements& m);
// Whether the cash sales are reported: receipts of partner documents, every instrument or cash ticked.
bool withCashSales(const Movements& m);

}  // namespace cashmovements
