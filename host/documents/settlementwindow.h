#pragma once
// The host's window for a receipt from a client or a payment to a supplier against its invoices: the
// money (cash desk or bank, currency, amount), the partner's open documents offered in the allocation
// list, the split it hands back, and the save of the whole through SettlementStore.
#include "host/documents/settlements.h"
#include "platform/forms/dates.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <optional>

namespace outside {
class MessageService;
}

namespace documents {

class SettlementWindow : public QWidget {
  Q_OBJECT
public:
  SettlementWindow(const SettlementKind& kind, ado::Connection* connection, const QDateTime& workDate,
                   QWidget* parent = nullptr);

  // A new settlement dated on the working day, in lei, by cash.
  void newSettlement();
  // The saved settlement with that number; false (and a message) when it cannot be read.
  bool open(const QString& number);
  // Header and split written in one transaction; false (and a message) when refused.
  bool save();
  // The allocation list over the partner's open documents in the chosen currency, the amount spread over
  // them (or the split so far put back); its "Salveaza" brings the split into the window.
  void allocate();
  // The allocation list open now (null when none).
  QObject* allocationList() const { return grid_; }
  const Settlement& settlement() const { return s_; }
  bool hasChanges() const;

  QLineEdit* txtNumar;
  forms::DatePicker* dtData;
  QLineEdit* txtPartener;
  QLineEdit* txtDenumire;
  QComboBox* cmbMod;     // the instrument: cash or a bank's
  QComboBox* cmbCasa;    // the cash desk or the bank
  QLineEdit* txtDocument;  // the receipt's or the order's own number
  QComboBox* cmbValuta;    // the money's currency
  QLineEdit* txtCurs;
  QComboBox* cmbFacturi;   // the currency of the documents settled
  QLineEdit* txtExplicatie;
  QLineEdit* txtFactura;   // the invoice the money settles, as the payer names it ("" : none named)
  QLineEdit* txtSuma;
  // A client's receipt: what it leaves unallocated, an advance at a rate of the VAT table in force (its VAT due at the
  // collection) or "fără TVA", money beyond what is owed (null for a supplier's payment).
  QComboBox* cmbAvans = nullptr;  // a client's receipt: what its rest is (an advance and its VAT rate)
  QTableWidget* tblFacturi;  // the split: document, date, amount
  QLabel* lblNerepartizat;
  QLabel* lblSalvat;
  QPushButton* btnRepartizeaza;
  QPushButton* btnSalveaza;
  QPushButton* btnTipareste = nullptr;  // a cash receipt's "Chitanta"

  // The saved cash receipt's paper ("Chitanta") through its print viewer; false (and a message) when it cannot be.
  bool print();
  // The application folder whose Rapoarte folder holds the print layouts (the program's own folder unless set).
  void setAppFolder(const QString& folder) { appFolder_ = folder; }

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void fillPlaces();
  void partnerLookup();
  void putPartner(const QString& code);
  bool clientAbroad(const QString& code) const;
  void takeRate();
  // The fields into s_; false (and a message naming the field) when one cannot be read.
  bool readForm();
  void showSettlement();
  void showSplit();
  QString shownText() const;
  void message(const QString& text);
  // A value or a save refused (the window's own field checks, the store's, the server's), in the error style: a headless
  // run that clicked "Salvează" and was refused ends failed.
  void refused(const QString& text);
  // The invoice named in "Factura" as the allocation list holds it, with as much of the amount as its rest
  // takes; nullopt (and a message) when the partner has no such document open.
  std::optional<SettledItem> namedInvoice();
  // The day a cash receipt (instrument 0) numbered `number` (empty: its own number, given at the save) must not
  // precede, its series' numbers following their dates; invalid for a payment, money by bank or a series without a
  // receipt before it.
  QDate receiptFloor(int instrument, const QString& number) const;
  void keepSeriesInOrder();

  const SettlementKind& kind_;
  ado::Connection* c_;
  bool vatPayer_ = true;  // the company collects VAT: a client's advance may bear it
  QDateTime workDate_;
  SettlementStore store_;
  Settlement s_;
  QString shown_;  // shownText() once loaded or saved
  QDate proposedDate_;  // the day a new settlement opened on (or was moved on to)
  bool dayTyped_ = false;  // the user typed a day (the proposed one too): it stays his
  QPointer<QObject> grid_;
  QString appFolder_;
  outside::MessageService* messages_ = nullptr;
};

}  // namespace documents
