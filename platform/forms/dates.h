#pragma once
// Date picker (with its drop-down calendar) and month view.
#include "platform/forms/control.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <optional>

namespace forms {

// ------------------------------------------------------------------ typed dates
// The one reader of the dates a user types, the Romanian ways: "15/11/2026", "15.11.2026",
// "15-11-2026", "15 11 2026", "15112026", "151126", "1/1/26", "15 noiembrie 2026", "15/nov./26",
// "15 ian 2026". The day comes first, then the month (a number or its Romanian name or
// abbreviation, with or without the dot, with or without diacritics), then the year; a missing year
// (or month and year) is taken from `reference`; a two-digit year is 20yy below 50 and 19yy from 50.
// A date that does not exist (31/02/2026) or a text that is no date is refused with the reason, in
// Romanian: never another date.
struct DateRead {
  std::optional<QDate> date;
  QString error;  // why the text is no date, when `date` is empty
};
DateRead readDate(const QString& text, const QDate& reference);

// The one form in which the windows show a date: dd/MM/yyyy ("05/03/2026").
inline constexpr const char* kDateFormat = "dd/MM/yyyy";
QString dateText(const QDate& date);

// A date picker. Setting Value outside MinDate..MaxDate fails with error 35775 instead of moving
// the date to the nearest bound; the user cannot leave the bounds either. Every date shows as
// dd/MM/yyyy whatever CustomFormat holds (the property keeps what was set); a format with a time
// keeps its own letters. Typing replaces the whole date (or the month or year part the user clicked
// into) and is free text: the text typed is read by readDate when
// the user presses Enter, Tab, Up or Down or leaves the field; a text that is no date, or a date
// outside the bounds, is refused with the reason under the field (the typed text stays, the focus
// too; leaving the field puts the previous date back); Esc drops what was typed. Tab leaves the
// picker; Left and Right move between day, month and year, Up and Down change the part.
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

  // Whether the user is typing a date that is not read yet.
  bool isTyping() const { return typing_; }
  QValidator::State validate(QString& input, int& pos) const override;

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
  void keyPressEvent(QKeyEvent* e) override;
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
  // Reads the typed text: true when it gave a date in the bounds (now the value), false when it
  // was refused (shown to the user).
  bool commitTyped();
  void dropTyped();
  int format_ = dtpShortDate;
  QString customFormat_;
  bool typing_ = false;
  QDate shownDate_;  // the date last told by Change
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
