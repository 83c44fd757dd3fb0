#pragma once
// Date picker (with its drop-down calendar) and month view.
#include "platform/forms/control.h"

#include <QCalendarWidget>
#include <QDateEdit>

namespace forms {

// A date picker. Setting Value outside MinDate..MaxDate fails with error 35775 instead of moving
// the date to the nearest bound; the user cannot leave the bounds either. CustomFormat takes the
// original's letters ("dd/MMM/yy", "dd/MMM/yyyy"; MMM is the regional month abbreviation, "/" is
// written as it stands). Tab leaves the picker; Left and Right move between day, month and year,
// Up and Down change the part.
class DatePicker : public QDateEdit, public Control {
  Q_OBJECT
public:
  explicit DatePicker(QWidget* parent = nullptr);
  DatePicker(const QString& name, QWidget* parent);

  enum { dtpLongDate = 0, dtpShortDate = 1, dtpTime = 2, dtpCustom = 3 };

  QDate Value() const { return date(); }
  void setValue(const QDate& value);
  QDate MinDate() const { return minimumDate(); }
  void setMinDate(const QDate& date);
  QDate MaxDate() const { return maximumDate(); }
  void setMaxDate(const QDate& date);
  int Format() const { return format_; }
  void setFormat(int format);
  QString CustomFormat() const { return customFormat_; }
  void setCustomFormat(const QString& format);

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void Change();
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void GotFocus();
  void LostFocus();
  void Validate(bool& Cancel);

protected:
  bool event(QEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  // A click into the text selects the part of the date under the mouse (day, month, year), so that
  // what the user types next replaces it; a caret left inside a part would take no digit.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void raiseKeyDown(int& k, int s) override { emit KeyDown(k, s); }
  void raiseKeyPress(int& a) override { emit KeyPress(a); }
  void raiseKeyUp(int& k, int s) override { emit KeyUp(k, s); }
  void raiseGotFocus() override { emit GotFocus(); }
  void raiseLostFocus() override { emit LostFocus(); }

private:
  void selectSectionAt(int position);
  void applyFormat();
  int format_ = dtpShortDate;
  QString customFormat_;
};

// A month calendar: Value inside MinDate..MaxDate (error 35775 outside); DateClick when the user
// picks a day.
class MonthView : public QCalendarWidget, public Control {
  Q_OBJECT
public:
  explicit MonthView(QWidget* parent = nullptr);
  MonthView(const QString& name, QWidget* parent);

  QDate Value() const { return selectedDate(); }
  void setValue(const QDate& value);
  QDate MinDate() const { return minimumDate(); }
  void setMinDate(const QDate& date) { setMinimumDate(date); }
  QDate MaxDate() const { return maximumDate(); }
  void setMaxDate(const QDate& date) { setMaximumDate(date); }

signals:
  void DateClick(const QDate& DateClicked);
  void DateDblClick(const QDate& DateDblClicked);
  void SelChange(const QDate& StartDate, const QDate& EndDate);

protected:
  // The names of the week days over the columns are written whole ("sâm.", "dum."); where the
  // columns are too narrow for them, by their first letter instead of cut.
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void fitDayNames();
};

}  // namespace forms
