#pragma once
// The cash and bank register: the opening balance of a cash desk or bank account at the start date,
// term by term, and the statement of its movements in the period, in lei or in a currency.
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace cashbankbook {

enum class Layout { Detailed = 0, Cumulated = 1 };  // "Tipizat", "Cumulat"

inline const QString Lei = QStringLiteral("ROL");

// What the report button reads of the window.
struct Register {
  bool cash = true;     // cash register (Casierii) or bank register (Banci)
  QString code;         // [Cod Casierie] or [Cod Banca] of the choice, as written (compared as text)
  QString account;      // Analitic of the cash desk or Cont of the bank
  QString currency = Lei;
  Layout layout = Layout::Detailed;
  QDate from, to;       // both days included
  bool inLei() const { return currency == Lei; }
};

// The document kinds (EC) of a register.
QList<int> receiptKinds(bool cash);   // CapIncasari
QList<int> paymentKinds(bool cash);   // CapPlati
QList<int> otherKinds(bool cash);     // CapApi: 111-115 add, 101-105 subtract

// One term of an opening balance: a statement whose one row is (count, sum). The term is 0 when
// the count is 0, else the sum.
struct Term {
  QString name;
  frame::Statement statement;
};
// The terms of the opening balance in the register's currency (lei: receipts, payments, other
// operations, the notes typed by hand on the account, cash sales; a currency: the first four in that
// currency).
QList<Term> openingTerms(const Register& r);
// The terms of the lei value of a currency register's opening: the same documents at their lei value
// and the revaluation lines dated before the start.
QList<Term> leiOpeningTerms(const Register& r);

struct Opening {
  double balance = 0;  // in the register's currency; positive: money on hand
  double lei = 0;      // a currency register's opening in lei
};
// Runs the terms through `sumOf` (count and sum of a term's statement; throws ado::Error) and adds
// them. A currency opening under 0.0001 and a lei value under 0.01 (currency register) become 0.
using TermRunner = std::function<QPair<long, double>(const frame::Statement&)>;
Opening openingBalance(const Register& r, const TermRunner& sumOf);

// The movements of the period (the documents and the notes typed by hand on the account, each a row of its
// day), in the column names of the report object of the register, with the balance
// after each row (SOLD: `opening` plus the receipts less the payments so far, in the register's currency; a
// day's last row holds the day's closing balance) and, in a currency register, the lei of the receipts and of
// the payments apart (LEIINC, LEIPL; a revaluation goes to its side by its sign) and the balance in lei after
// each row (SOLDLEI, from `openingLei`).
frame::Statement registerStatement(const Register& r, double opening = 0, double openingLei = 0);

// The report object of a currency and layout: CRRCLei, CRRCLeiCumulat, CRRCValuta, CRRCValutaCumulat.
QString reportObject(const Register& r);

// The lookup of a cash desk or bank by name: every "/" typed stands for any run of characters, a text
// without one is a prefix; an empty text lists all.
frame::Statement lookupStatement(bool cash, const QString& typed);

}  // namespace cashbankbook
