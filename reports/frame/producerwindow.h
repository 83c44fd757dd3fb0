#pragma once
// The window of the reports that put a producer first (gross profit, import and export invoices): the
// report criterion, the totals box, the sort and the period on top; the product frame (producer, category,
// type, group, subgroup, product), the partner frame (type, category, name) and the frame of the other
// filters (depots, agent, selection and, in the windows that read temporary invoices, the box chkLohn);
// the button row, the wait message, the pick grid and the viewer's buttons. Its controls and the keys of
// every control but the lookup fields (those are the product chain's, productchain.h, and the agent's).
#include "reports/frame/reportwindow.h"

namespace frame {

// `reports`: the resource folder of the window's report objects; `temporaryBox`: chkLohn under the selection.
WindowLayout producerWindowLayout(const QString& reports, bool temporaryBox);

// The keyboard chain: cmbTipRaport, chkTotale (on to `afterTotals`), [cmbSortare,] the dates, the category,
// the depot list, the selection, [chkLohn,] the button row. The end date goes on to the producer, else the
// type, else the partner type. chkLohn leaves Enter to the box and swallows every other key but its moves.
QList<KeyRule> producerWindowKeys(const FocusTarget& afterTotals, bool sort, bool temporaryBox);

// The agent field under the partner frame: the active agents, the choice's code in ChosenAgentCode, the
// focus on to the selection.
LookupField producerAgentField();
// The refusal of a run: the producer, the product chain, the partner fields and the agent, under their names.
QList<QPair<QString, QString>> producerEditedCheck();
// The chosen codes forgotten when their field is empty: product, partner, agent, producer.
QList<QPair<QString, QString>> producerStaleChoices();

}  // namespace frame
