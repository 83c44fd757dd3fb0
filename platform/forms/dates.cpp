#include "platform/forms/dates.h"

#include "platform/forms/error.h"

#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTableView>

#include <limits>

namespace forms {

// ================================================================== DatePicker

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent), Control(this) {
  setColorRoles({QPalette::Base}, {QPalette::Text}, false, vbWindowBackground, vbWindowText);
  setLocale(regional().locale);
  setCalendarPopup(true);
  setMinimumDate(QDate(1601, 1, 1));
  setMaximumDate(QDate(9999, 12, 31));
  setDate(QDate::currentDate());
  applyFormat();
  connect(this, &QDateEdit::dateChanged, this, [this] { emit Change(); });
  lineEdit()->installEventFilter(this);
}

DatePicker::DatePicker(const QString& name, QWidget* parent) : DatePicker(parent) { setObjectName(name); }

void DatePicker::setValue(const QDate& value) {
  if (!value.isValid() || value < minimumDate() || value > maximumDate()) fail(err::DateOutOfRange);
  setDate(value);
}

void DatePicker::setMinDate(const QDate& date) {
  if (!date.isValid()) fail(err::InvalidPropertyValue);
  setMinimumDate(date);
}

void DatePicker::setMaxDate(const QDate& date) {
  if (!date.isValid()) fail(err::InvalidPropertyValue);
  setMaximumDate(date);
}

void DatePicker::setFormat(int format) {
  format_ = format;
  applyFormat();
}

void DatePicker::setCustomFormat(const QString& format) {
  customFormat_ = format;
  format_ = dtpCustom;
  applyFormat();
}

void DatePicker::applyFormat() {
  const QLocale& l = regional().locale;
  switch (format_) {
    case dtpLongDate: setDisplayFormat(l.dateFormat(QLocale::LongFormat)); break;
    case dtpTime: setDisplayFormat(l.timeFormat(QLocale::LongFormat)); break;
    case dtpCustom:
      if (!customFormat_.isEmpty()) {
        // Qt reads the same day, month and year letters; "/" and the other separators stand as written
        setDisplayFormat(customFormat_);
        break;
      }
      [[fallthrough]];
    default: setDisplayFormat(regional().shortDateFormat); break;
  }
}

bool DatePicker::hasValidate() const { return isSignalConnected(QMetaMethod::fromSignal(&DatePicker::Validate)); }
void DatePicker::raiseValidate(bool& cancel) { emit Validate(cancel); }

bool DatePicker::event(QEvent* e) {
  return dispatch(e, [this](QEvent* ev) { return QDateEdit::event(ev); });
}

// A click into the text selects the part of the date under the mouse (day, month, year), so that
// what the user types next replaces it; a caret left inside a part would take no digit.
bool DatePicker::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
    selectSectionAt(lineEdit()->cursorPosition());
  }
  return QDateEdit::eventFilter(watched, e);
}

void DatePicker::selectSectionAt(int position) {
  Section chosen = NoSection;
  int nearest = std::numeric_limits<int>::max();
  for (int i = 0; i < sectionCount(); ++i) {
    const Section s = sectionAt(i);
    setSelectedSection(s);
    const int start = lineEdit()->selectionStart();
    const int end = start + int(lineEdit()->selectedText().size());
    const int distance = position < start ? start - position : position > end ? position - end : 0;
    if (distance < nearest) {
      nearest = distance;
      chosen = s;
    }
  }
  if (chosen == NoSection) return;
  setCurrentSection(chosen);
  setSelectedSection(chosen);
}

// Tab moves to the next control, not to the next part of the date
bool DatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

// ================================================================== MonthView

MonthView::MonthView(QWidget* parent) : QCalendarWidget(parent), Control(this) {
  setColorRoles({QPalette::Base}, {QPalette::Text}, false, vbWindowBackground, vbWindowText);
  setLocale(regional().locale);
  setGridVisible(false);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  connect(this, &QCalendarWidget::clicked, this, [this](QDate d) { emit DateClick(d); });
  connect(this, &QCalendarWidget::activated, this, [this](QDate d) { emit DateDblClick(d); });
  connect(this, &QCalendarWidget::selectionChanged, this, [this] { emit SelChange(selectedDate(), selectedDate()); });
  if (auto* days = findChild<QTableView*>()) days->installEventFilter(this);
}

MonthView::MonthView(const QString& name, QWidget* parent) : MonthView(parent) { setObjectName(name); }

void MonthView::resizeEvent(QResizeEvent* e) {
  QCalendarWidget::resizeEvent(e);
  fitDayNames();
}

bool MonthView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Resize && watched == findChild<QTableView*>()) fitDayNames();
  return QCalendarWidget::eventFilter(watched, e);
}

void MonthView::changeEvent(QEvent* e) {
  QCalendarWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::LocaleChange) fitDayNames();
}

void MonthView::fitDayNames() {
  auto* days = findChild<QTableView*>();
  if (!days) return;
  QFont bold = days->font();
  bold.setBold(true);  // the header's day names may be drawn bold
  const QFontMetrics fm(bold);
  int widest = 0;
  for (int d = 1; d <= 7; ++d) widest = std::max(widest, fm.horizontalAdvance(locale().dayName(d, QLocale::ShortFormat)));
  const int column = (days->width() - 2 * days->frameWidth()) / 7;
  const auto wanted = widest + 4 <= column ? ShortDayNames : SingleLetterDayNames;
  if (horizontalHeaderFormat() != wanted) setHorizontalHeaderFormat(wanted);
}

void MonthView::setValue(const QDate& value) {
  if (!value.isValid() || value < minimumDate() || value > maximumDate()) fail(err::DateOutOfRange);
  setSelectedDate(value);
}

}  // namespace forms
