#pragma once
// Salaco: one piece of piecework (sal_acord): how much of a production norm an employee did on a
// production order on a day. Nothing is written on or before the company's payroll validation date,
// and a validated record is shown locked.
#include "entry/common/entrywindow.h"
#include "platform/forms/forms.h"

class NumericField;

namespace piecework {

extern const char* const kOrders;     // production orders by number (pattern)
extern const char* const kEmployees;  // employees by code (pattern)
extern const char* const kNorms;      // production norms by code (pattern)

class Salaco : public entry::EntryWindow, public entry::DocumentArgs {
  Q_OBJECT
public:
  explicit Salaco(QWidget* parent = nullptr);

  forms::DatePicker* dta;
  NumericField* txtX;
  forms::ControlArray<forms::TextBox> txt;
  forms::ControlArray<forms::Label> z;
  forms::ControlArray<forms::Label> y;
  forms::ControlArray<forms::CommandButton> cmdApi;

  void load();
  bool ModificaDocumente();
  bool Salveaza();  // true when a record was written
  bool validated() const { return validated_; }

protected:
  void picked(const QString& listName, const QStringList& cells) override;

private:
  void lockRecord(bool on);
  // The employee's pay row of month `luna` made again from the month's piecework and leave (sal_modi).
  void recomputeMonth(const QString& marca, int luna);
  bool validated_ = false;
  QDate loadedDate_;
};

}  // namespace piecework
