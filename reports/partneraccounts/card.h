#pragma once
// The partner account card's statement and its click rule.
//
// The card lists, for every partner that passes the filters, each of its documents dated on or before
// the end date (invoices and their returns, exports or imports, balance corrections, receipts or
// payments) with the debit and credit the card shows, read from the open-items model (DocumenteTerti),
// so that the card's balance is the one of the balances and ageing reports. The lei layout
// (CRFisaMagFurROL) has every amount in lei with the document's rate and its amount in its currency;
// the document-currency layout (CRFisaMagFur) has each document's amounts in its own currency and, for a
// settlement across currencies (a lei receipt allocated in EUR to a EUR invoice), two lines of the settling
// document: what it settles, in the invoice's currency, and what it brought for it, back in its own; so
// that each currency's account ends on the open amount the balances at a date and the overdue list show.
#include "platform/report/rowsource.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace partneraccounts {

enum class Layout { DocumentCurrency = 0, Lei = 1 };

struct CardFilter {
  QString type;         // partner type code, empty for every type
  QString category;     // partner category code
  QString agentCode;    // the chosen agent's code (a whole number)
  QString partnerCode;  // the chosen partner's code
};

struct Statement {
  QString sql;          // empty: no card for that kind
  QVariantList params;
};

// "Cartela Client" or "Cartela Furnizor" (exactly); layout index 0 or 1. Every value is a parameter.
// An agent code that is not a whole number is refused (error 3001, "Codul agentului nu este un numar.").
Statement cardStatement(const QString& reportKind, int layoutIndex, const CardFilter& filter, QDate from, QDate to);

// A click on a card line, as the viewer lists the line's fields (1-based position of the clicked field;
// 0: none) in the layout shown when the report ran.
struct Click {
  enum Action { Nothing, ShowValue, PrintPayment, PrintInvoice };
  Action action = Nothing;
  QString document;  // the line's key (PrintPayment, PrintInvoice) or the value to show (ShowValue)
  int kind = 0;
};
// The field values of the line, the clicked position, the layout of the report on screen and the card's
// side. A click on the document number opens its document: payments and receipts (101 to 105, 111 to
// 115) through PaymentPrint, the side's invoices, exports and imports through the invoice reprint;
// a correction, or a line without a key, shows the clicked value or nothing.
Click clickedLine(const QVariantList& fields, int position, Layout shown, bool clientCard);

// The lines the card's layouts print, from the statement's rows (ordered by partner, date and document):
// per partner (and, in the document-currency layout, per currency, the currencies of a partner in the
// order they first appear) one opening line "Sold initial" dated `from` with the balance of the
// documents before `from` on its debit or credit side and no key, then the documents from `from` on.
// Added columns: CumulDebit, CumulCredit (the opening balance plus the amounts so far), SoldDebit,
// SoldCredit (the running balance on its side), and, the same on every line of a group, TotalDebit,
// TotalCredit (the amounts of the period), SoldFinalDebit, SoldFinalCredit and Grupa (the group's key).
// Amounts are kept to the ban.
report::RowSourcePtr cardLines(const report::RowSourcePtr& rows, QDate from, Layout layout);

// The number-to-text of the statements: "." as the decimal point whatever the locale, an exponent as
// "E" (2.5 -> "2.5", -0.25 -> "-0.25").
QString ValText(double& value);

}  // namespace partneraccounts
