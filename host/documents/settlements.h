#pragma once
// A client's receipt and a supplier's payment that settle named invoices: the header of CapIncasari
// or CapPlati and its split over the invoices (IncasariDefalcate, PlatiDefalcate), saved in one
// transaction. The two kinds differ only by the data below.
#include "host/documents/documentkinds.h"
#include "host/documents/documentstore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace ado {
class Connection;
}

namespace documents {

struct SettlementKind {
  QString name;          // "Incasare", shown in the menu and the window's caption
  QString side;          // "C" clients, "F" suppliers, as the open-items functions take it
  QString headerTable;   // CapIncasari
  QString splitTable;    // IncasariDefalcate
  QString splitKey;      // the settling document's column: NrDocumentIncasare
  QString splitPartner;  // Magazin
  QString splitSettled;  // the settled document's column: NrDocumentIncasat
  int cashEc = 0;        // the cash desk's code; the bank's instruments follow it (+1 ... +4)
  QString closedJournal; // the journal whose closed period refuses a date
  QString counter;       // a new document's number: prefix + the counter, six digits
  QString numberPrefix;
  QString allocationList;  // the allocation list's name, which lays out and fills the list
  QString openInLei;       // the partner's open documents in lei
  QString openInCurrency;  // the same in one currency
  PartnerCatalog partners;
};

// How the money came or went: a cash desk (the first) or a bank's instrument, in the order of the
// codes from the kind's `cashEc` on.
const QStringList& instruments();

// One settled document of the split, in its own currency.
struct SettledItem {
  QString document;
  double amount = 0;
  QDateTime date;  // the settled document's date, kind, value and rate, as the open documents give them
  int ec = 0;
  double value = 0;
  double rate = 1;
};

struct Settlement {
  QString number;        // Document: given at the first save
  QString partnerNumber; // DocumentTert: the receipt's or order's own number ("CH 1001"); empty: `number`
  QDateTime date;
  int instrument = 0;    // index in instruments()
  QString place;         // the cash desk's or the bank's code
  QString partner;
  QString partnerName;
  QString currency = QStringLiteral("ROL");  // the money's, with its rate on the day
  double rate = 1;
  double amount = 0;                         // in `currency`
  QString remarks;
  // A client's receipt: the VAT rate of the advance its unallocated rest is (Fiscal Code art. 282 (2) b): the VAT
  // falls due at the collection); 0: money beyond what is owed, without VAT.
  double advanceRate = 0;
  // The currency of the documents it settles, with its rate on the settlement's day.
  QString settledCurrency = QStringLiteral("ROL");
  double settledRate = 1;
  QList<SettledItem> items;
  bool validated = false;
  bool saved = false;
  // The amount in the settled documents' currency (what the split may share out), and what the split
  // leaves of the money, in the money's currency.
  double amountSettledIn() const;
  double unallocated() const;
};

// The rate of `currency` on `day` from the rate table: 1 for lei, 0 when the table has none.
double rateOn(ado::Connection* c, const QString& currency, const QDate& day);

const QList<SettlementKind>& settlementKinds();
const SettlementKind* findSettlementKind(const QString& name);

class SettlementStore {
public:
  SettlementStore(ado::Connection* connection, const SettlementKind& kind) : c_(connection), kind_(kind) {}
  const SettlementKind& kind() const { return kind_; }

  // The saved settlement with that number; DocumentError when there is none.
  Settlement load(const QString& number);
  // Writes the header and its split whole, or nothing (DocumentError: why, in Romanian).
  void save(Settlement& s);
  // The statement and its values that list the partner's documents open in `currency` without the split
  // of settlement `number`, as the allocation list reads them.
  QString openDocuments(const Settlement& s, QVariantList& params) const;

  // Runs once the split is checked against the open documents, before anything is written (tests hold a save
  // there).
  std::function<void()> afterChecks;

private:
  void check(const Settlement& s);
  ado::Connection* c_;
  const SettlementKind& kind_;
};

}  // namespace documents
