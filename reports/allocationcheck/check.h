#pragma once
// The report of the allocation check: every line of the chosen documents of a period (foreign-trade,
// sales and purchase invoices, accounting notes, other receipts and payments) beside each allocation pair
// of that line, with the document's value, the line's value and the pair's value, signed by the kind, in lei
// or in the documents' currency.
#include "reports/frame/centrewindow.h"

namespace allocationcheck {

inline const QString LeiEquivalent = QStringLiteral("Echivalent ROL");
inline const QString Lei = QStringLiteral("ROL");

const QStringList& kindEntries();   // "Sumar", "Detaliat"
const QStringList& scopeEntries();  // "Numai documentele repartizate", "Toate documentele"

// The statement; `rate` unused: each document is divided by its own rate. `currency` is the chosen
// currency ("ROL" or a rate column); empty: every value in lei ("Echivalent ROL").
frame::Statement checkStatement(const frame::centres::Selection& s, const QString& currency);

// The sections each report kind hides.
QStringList hiddenSections(bool detailed);

}  // namespace allocationcheck
