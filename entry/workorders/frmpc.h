#pragma once
// frmPc: the production order of a product that has a technical sheet, optionally for a client order
// whose quantity of it is not yet all in production. A new order is made by the server (pCC), a loaded
// one is rewritten; the product and the order's day of a loaded order stay.
#include "entry/common/entrywindow.h"
#include "platform/forms/forms.h"

class NumericField;

namespace workorders {

// The lookups' statements ('?' markers): products with a sheet by code or by name (the pattern), and
// the client orders of a product (code, code, pattern) still short of production.
extern const char* const kProductsByCode;
extern const char* const kProductsByName;
extern const char* const kClientOrders;

class frmPc : public entry::EntryWindow, public entry::DocumentArgs {
  Q_OBJECT
public:
  explicit frmPc(QWidget* parent = nullptr);

  forms::ControlArray<forms::DatePicker> dta;
  forms::ControlArray<forms::TextBox> txt;
  NumericField* txtX;
  forms::ControlArray<forms::CommandButton> cmdApi;
  forms::ControlArray<forms::Label> y;

  // Sets up the window for a new order (dates from DataProgram, every box marked).
  void load();
  // Loads the order IdDocument; false (and the window closes) when it is gone.
  bool ModificaDocumente();
  // Salveaza: true when the order was saved.
  bool Salveaza();
  // The number in its plain text form with "." before the decimals.
  static QString ValText(double m_Valoare);

protected:
  void picked(const QString& listName, const QStringList& cells) override;

private:
  void emptyForNew();
};

}  // namespace workorders
