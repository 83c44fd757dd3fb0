#pragma once
// The rate picker's window: a calendar, the rate of the chosen day and the two buttons.
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/decor.h"
#include "platform/forms/form.h"
#include "platform/outside/messageservice.h"
#include "platform/outside/numbercaption.h"
#include "shared/ratepicker/rateread.h"

#include <QDate>
#include <QPointer>

class Curs : public forms::Form {
  Q_OBJECT
public:
  explicit Curs(QWidget* parent = nullptr);

  // Set by clsCurs::SetazaGrid: the currency of later reads and, at loading, the calendar's date.
  QString TipVAl;
  QDate DataProgram;

  // Loads the window on DataProgram (reading that day's rate) and shows it, modeless.
  void Open();
  // Reads the rate of the calendar's day and shows it with its currency, or shows in its place why
  // there is none; a failed database read is also told at once.
  void ReadRate();
  // "Accepta": hands the rate shown to the caller and closes; refused, with the reason told, while
  // no rate is shown.
  void Accept();

  bool hasRate() const { return rateKnown_; }
  // Set once the window unloads: it is on its way out and is not reused.
  bool closing() const { return closing_; }

  forms::MonthView* const dtaTrans;
  forms::Label* const lblCaption;
  outside::LabelNumar* const lblCurs;
  forms::Label* const lblMotiv;  // why there is no rate, in place of the rate
  forms::Line* const linRule;
  forms::ControlArray<forms::CommandButton> cmdT;

protected:
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void buttonKey(int index, int& keyCode, int shift);
  void tell(const ratepicker::Failure& f);

  bool rateKnown_ = false;
  bool closing_ = false;
  ratepicker::RateRead lastRead_;
  QDate lastDay_;
  QPointer<outside::MessageService> messages_;
};
