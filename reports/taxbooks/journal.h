#pragma once
// The VAT journals: every kind of document that carries VAT, each a part of one UNION ALL, kept as data
// (journal.cpp), and the texts the report prints.
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QString>

namespace taxbooks {

inline const QString SalesKind = QStringLiteral("Jurnal Vanzari");
inline const QString PurchaseKind = QStringLiteral("Jurnal Cumparari");

// Foreign-trade documents dated up to this day with a deferred VAT are listed twice: at their own date
// with the VAT not yet exigible, and at DinData with the VAT exigible.
inline const QString DeferredVatCutoff = QStringLiteral("2003-02-28");

enum class Journal { Sales, Purchases };
// "Jurnal Vanzari" is the sales journal; every other kind is the purchase journal.
Journal journalOf(const QString& reportKind);

// How a part follows the exigibility list: it keeps the indexes it lists (form A), or it tests the
// foreign-trade date rule against the index (form B).
enum class Exigibility { Listed, DateRule };

// One SELECT of the union.
struct Part {
  QString id;               // "S1" ... "S8", "P1" ... "P7"
  QList<int> sources;       // source indexes (CmbSursa) that take the part
  QString select;           // column list
  QString from;             // rows; "{soc}" stands before each company table, "{perioada}" for the period
                            // (its first moment and the next day's start) a function of it is called with
  QString where;            // fixed conditions, up to the period
  QString periodColumn;     // the column tested against the period
  QStringList periodLater;  // or, when set, the columns whose later day is tested against it: each before the
                            // period's end and one of them from its start, a test of each column's own that
                            // the planner counts by the column's statistics (a greatest() it cannot)
  QString afterPeriod;      // fixed text right after the period (the notes' journal)
  QString validated;        // appended when only validated records are asked for
  QString partnerAccount;   // the category account compared with the partner account (empty: not applied)
  Exigibility exigibility = Exigibility::Listed;
  QList<int> exigibleKept;  // with Listed: the exigibility indexes that keep the part
  QString trailing;         // fixed text after the optional conditions
  QString groupBy;
  // The row's family of columns (Fel), an expression over the part's rows: 'T' taxable, split by the rates of the
  // lines of linesOf in linesTable ('I' a client's, 'D' a supplier's, 'E' a foreign-trade document's lines) or, with
  // no lines, listed at CotaJurnal; 'U' an intra-Community supply, 'E' an export, 'L' a supply whose place is
  // abroad, 'D' / 'F' a supply exempt with / without the right of deduction, 'S' an exempt purchase; 'R' VAT
  // charged in reverse; 'G' a regularisation (VAT on collection made due, a later discount, a note taking VAT off
  // 4426 to an expense).
  QString kind = QStringLiteral("'T'");
  QString linesTable;
  QString linesOf;
};

// The parts of a journal, in the order they are joined.
const QList<Part>& parts(Journal j);

struct Filters {
  Journal journal = Journal::Sales;
  QDate from, to;
  int source = 0;        // 0 all, 1 documents, 2 accounting notes, 3 other receipts or payments
  int exigibility = 0;   // 0 all, 1 exigible only, 2 not exigible only
  QString account;       // partner category account; empty: all partners
  bool validatedOnly = false;
  QString soc;           // the company qualifier, already checked (or empty)
};

// One part alone as the union takes it: its period, validated-only text, partner account and exigibility
// applied to the filters (the source is not looked at).
frame::Statement composePart(const Part& part, const Filters& f);

// The union for the filters, each row with its columns by rate and by kind of supply (see Columns), in date and
// number order; empty for a source index that names no part. The dates and the account are parameters; the
// period takes the whole of its last day.
frame::Statement composeJournal(const Filters& f);

// The columns by rate and by kind that the journal adds to every row, in this order, after the union's own (the
// rows' base Net and VAT TVA spread over them; Accize stays the excise within the base). The rates 21, 11 and 9 %
// have a column each, every other rate above 0 (19 %, 5 %: corrections of earlier supplies) one together.
const QStringList& columns();

// The report's title, its period text and the purchase journal's filter summary.
QString title(Journal j, bool validatedOnly);
QString periodText(const QDate& from, const QDate& to);
QString filterSummary(int source, const QString& sourceText, const QString& vatText, const QString& account,
                      const QString& sourceLabel, const QString& vatLabel, const QString& accountLabel);

// The lookup "Conturi Terti": the accounts of the partner categories that some partner uses.
frame::Statement partnerAccounts(Journal j, const QString& soc, const QString& typed);

}  // namespace taxbooks
