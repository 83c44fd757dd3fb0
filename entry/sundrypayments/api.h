#pragma once
// The window of one other receipt or payment: the operation, the instrument and the cash desk or bank,
// the partner, the currency and rate, the value with the VAT and excise it holds, and its split over
// pairs of cost and revenue centres (Alt+C). "Salveaza" checks the fields in a fixed order and writes the
// document, its number from the server, and its split in one transaction.
#include "entry/common/entrywindow.h"

#include <QPointer>

class ColLiniiS;
class NumericField;
namespace forms {
class ComboBox;
class CommandButton;
class DatePicker;
class Label;
class TextBox;
}  // namespace forms

class Api : public entry::EntryWindow, public entry::DocumentArgs {
  Q_OBJECT
public:
  explicit Api(QWidget* parent = nullptr);
  ~Api() override;

  // TipGrid: 1 payments, 2 receipts.

  // Loads the window's lists and fields for a new document (the Load of the window).
  void load();
  // Fills the window from the stored document IdDocument and its split.
  void ModificaDocumente();
  // "Salveaza" (0), "Renunta" (1) and "Tipareste chitanta" (2: a cash receipt saved, then its "Chitanta" printed by
  // the shared paper of the cash receipts; a stored one only shown is printed as it is).
  void cmdApi_Click(int index);

  // The kind code of a document: payments 101..105, receipts 111..115 by the instrument's position; 0
  // for no instrument or an unknown TipGrid.
  static short CalculeazaEc(int tipGrid, int instrument);
  // The instrument of a stored kind code (the forecast codes too); empty for any other code.
  static QString DenumireInstrument(quint8 ec);
  // The highest stored rate of a currency, rounded to a whole number (halves to even), and whether
  // `rate` is more than 10% above it.
  static bool rateAboveTable(double highest, double rate);

  ColLiniiS* LiniiCentre() const { return linii_; }

  forms::DatePicker* dtaAPi = nullptr;
  forms::ComboBox* cmbApi[2] = {};
  forms::TextBox* txtAPi[7] = {};
  NumericField* txtXApi[4] = {};
  forms::CommandButton* cmdApi[2] = {};
  forms::CommandButton* cmdTipareste = nullptr;  // the receipts' only
  // The program's folder, where the papers' templates are (Rapoarte): the program's own by default.
  QString appFolder;
  forms::Label* y28 = nullptr;
  forms::Label* y34 = nullptr;

  // Runs inside the save's transaction right after the old version was deleted (tests break the save
  // there).
  std::function<void()> afterOldDeleted;

protected:
  void picked(const QString& listName, const QStringList& cells) override;
  void newItem(const QString& listName) override;
  void ratePicked(double rate) override;
  bool windowKey(int& keyCode, int shift) override;

private:
  void build();
  void instrumentChanged();
  void currencyChanged();
  // The chosen currency's stored code ("ROL" while the list shows "RON").
  QString currency() const;
  void lookupFor(int index);
  bool partnerLookup();
  void openAllocation();
  void allocationBack(QObject* lines);
  bool rateQuestion(const QString& second);
  bool checks();
  bool write();
  void resetForNext();
  void viewOnly();
  QString validationColumn() const { return TipGrid == 2 ? QStringLiteral("AI") : QStringLiteral("AP"); }

  ColLiniiS* linii_ = nullptr;
  QPointer<QObject> laMisto_;
};
