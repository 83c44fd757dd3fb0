#pragma once
// The argument forms every ledger window passes to the movement functions of the company database:
// dates as "yyyy-mm-dd", the account as typed or as a prefix, "%" for an empty filter, the journal
// list ",JB,OD,", the currency and the pattern of the accounts left out.
#include "reports/frame/statement.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace frame::ledger {

// cmbOperatie
constexpr int kEqual = 0;     // "Egal cu ..."
constexpr int kStartsWith = 1;  // "Incepe cu ..."

// The journals of the journal list, in list order.
QStringList journals();
// The longest journal value the functions take, and the message shown past it.
constexpr int kMaxJournalValue = 50;
inline const QString kTooManyJournals = QStringLiteral("Ati depasit numarul de selectii posibile!");

QString isoDate(const QDate& d);
// "%" for an empty text, else the text.
QString orAll(const QString& text);
// The account argument: "%" when empty, the text with "Egal cu ...", the text and "%" otherwise.
QString accountArgument(const QString& text, int operatie);
// The ticked journals, each after a comma, and a closing comma (",JB,OD,"); "%" when none is ticked.
QString journalValue(const QStringList& ticked);
// The journal value, or nullopt when it is longer than the functions take.
std::optional<QString> checkedJournalValue(const QStringList& ticked);
// The pattern of the accounts left out: "," (none) with "Inclusiv clasa 8" ticked, "8%" otherwise.
QString class8Pattern(bool included);

// The currency list of the account sheet, the general ledger and the synthetic journal register:
// "Moneda Document", "Echivalent ROL", "ROL", then the currency columns of [Curs Valutar].
QStringList fixedCurrencies();
// Rows 1 and 2 read the functions in lei, the others those in currency.
bool leiRow(int row);
// The currency argument: the row's text for "ROL" and the currency columns, "%" for the first two rows.
QString currencyArgument(int row, const QString& text);

// The filters of the account functions, as the windows read them.
struct AccountFilters {
  QDate from, to;
  QString account;          // txtCont(0)
  int operatie = kEqual;
  QString counterAccount;   // txtCont(1), empty in the trial balance
  QString grupa, subgrupa;  // txtGrupa, txtSubgrupa
  QString journals = QStringLiteral("%");  // journalValue(...) or ",JB," of one journal
  QString currency = QStringLiteral("%");  // "%", "ROL" or a currency column
  bool class8 = false;      // chk8
};
// The eleven arguments of dbo.FisaContLei / dbo.FisaContVAL.
QVariantList sheetArguments(const AccountFilters& f);
// The nine arguments of dbo.CrMareLei1 / CrMareVal1 / CrMareLei / CrMareVal.
QVariantList ledgerArguments(const AccountFilters& f);

// The filters of a ledger window: the account filters, whose `currency` and `journals` come from the
// currency row and the ticked journals.
struct LedgerFilters {
  AccountFilters account;
  int currencyRow = 0;  // cmbDeviza
  QString currencyText = QStringLiteral("Moneda Document");
  QStringList tickedJournals;  // the ticked rows of cmbJurnal, in list order
  // The account filters with the journals and the currency of the rows filled in.
  AccountFilters resolved() const;
};
// "dbo.<function>(?,...)" with `args` bound to `st`: the lei function for the lei rows, else the
// currency one.
QString functionCall(Statement& st, const QVariantList& args, int currencyRow, const QString& leiFunction,
                     const QString& currencyFunction);

}  // namespace frame::ledger

namespace frame::ledger {

// The ten-argument entry of the account sheet, the general ledger and the synthetic journal register:
// the presets a caller gives (an account, its period, the currency and journal rows).
struct Entry {
  QDate programDate;
  bool tip = false;   // True: `account` ends in a marker the window drops, and the account is a prefix
  QString account;    // empty: the window opens on its filters
  QDate from, to;
  int currencyRow = 0;
  int journalRow = 0;
};

// The bounds of a date picker.
struct DateBounds {
  QDate min, max;
  bool holds(const QDate& d) const { return d.isValid() && d >= min && d <= max; }
};

// What the window shows after the entry.
struct Presets {
  bool runAtOnce = false;  // an account was given: the filter panel hidden, the report run at once
  int operatie = kEqual;
  QString account;
  QDate from, to;
  int currencyRow = 0, journalRow = 0;
  bool class8 = false;     // "Inclusiv clasa 8": ticked for a class-8 account
};

// The presets of an entry for a window whose start picker has `fromBounds` (opening on `fromDefault`)
// and whose end picker has `toBounds`, with `currencies` and `journals` rows in its lists. Without an
// account the end date is the program date when the end picker holds it, else 1 January. A caller's
// date outside a picker or a row past its list is refused: the Romanian message goes to `error` and
// nullopt comes back.
std::optional<Presets> presets(const Entry& e, int year, const DateBounds& fromBounds, const QDate& fromDefault,
                               const DateBounds& toBounds, int currencies, int journals, QString* error);

}  // namespace frame::ledger
