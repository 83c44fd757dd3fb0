#include "platform/forms/dates.h"

#include "platform/forms/convert.h"
#include "platform/forms/error.h"
#include "platform/forms/numbers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableView>

#include <limits>

namespace forms {

// ================================================================== typed dates

namespace {

const char* const kMonthNames[] = {"ianuarie", "februarie", "martie",     "aprilie",   "mai",       "iunie",
                                   "iulie",    "august",    "septembrie", "octombrie", "noiembrie", "decembrie"};

const QString& usage() {
  static const QString text = QStringLiteral("Scrieti data ca zi/luna/an, de exemplu 15/11/2026.");
  return text;
}

// Letters without their diacritics, lower case: "Ianuarie" -> "ianuarie", "mărț" -> "mart".
QString plainLetters(const QString& word) {
  QString out;
  for (QChar c : word.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) out += c.toLower();
  return out;
}

// A month by its Romanian name, the name's first three letters or more, or "nov"; 0 when none.
int monthFromName(const QString& word) {
  const QString w = plainLetters(word);
  if (w == QLatin1String("nov")) return 11;
  if (w == QLatin1String("mai")) return 5;
  if (w.size() < 3) return 0;
  int found = 0;
  for (int m = 1; m <= 12; ++m) {
    if (QString::fromLatin1(kMonthNames[m - 1]).startsWith(w)) {
      if (found) return 0;  // more than one month starts so
      found = m;
    }
  }
  return found;
}

int yearOf(const QString& digits, bool& ok) {
  ok = digits.size() == 1 || digits.size() == 2 || digits.size() == 4;
  const int y = digits.toInt();
  if (digits.size() == 4) return y;
  return y < 50 ? 2000 + y : 1900 + y;
}

}  // namespace

QString dateText(const QDate& date) { return date.toString(QString::fromLatin1(kDateFormat)); }

DateRead readDate(const QString& text, const QDate& reference) {
  const QDate ref = reference.isValid() ? reference : QDate::currentDate();
  const QString t = text.trimmed();
  if (t.isEmpty()) return {{}, QStringLiteral("Data lipseste. ") + usage()};
  // Runs of digits and of letters; between them only the separators people type.
  QStringList parts;
  QList<bool> digits;
  for (int i = 0; i < t.size();) {
    const QChar c = t[i];
    if (c.isDigit() || c.isLetter()) {
      const bool digit = c.isDigit();
      int j = i;
      while (j < t.size() && (digit ? t[j].isDigit() : t[j].isLetter())) ++j;
      parts << t.mid(i, j - i);
      digits << digit;
      i = j;
    } else if (QStringLiteral("/.-, ").contains(c)) {
      ++i;
    } else {
      return {{}, QStringLiteral("Caracterul \"%1\" nu poate sta intr-o data. ").arg(c) + usage()};
    }
  }
  int day = 0, month = 0, year = 0;
  if (parts.size() == 1 && digits[0]) {
    const QString d = parts[0];
    bool yearOk = true;
    switch (d.size()) {
      case 1: case 2: day = d.toInt(); month = ref.month(); year = ref.year(); break;
      case 4: day = d.left(2).toInt(); month = d.mid(2, 2).toInt(); year = ref.year(); break;
      case 6: day = d.left(2).toInt(); month = d.mid(2, 2).toInt(); year = yearOf(d.mid(4), yearOk); break;
      case 8: day = d.left(2).toInt(); month = d.mid(2, 2).toInt(); year = d.mid(4).toInt(); break;
      default:
        return {{}, QStringLiteral("O data scrisa numai cu cifre are 8 cifre (15112026), 6 (151126) sau 4 (1511).")};
    }
  } else {
    if (parts.size() > 3) return {{}, QStringLiteral("Data are prea multe parti. ") + usage()};
    int d = 0, m = 1, y = 2;
    // A year written first with four digits: 2026-11-15.
    if (parts.size() == 3 && digits[0] && parts[0].size() == 4 && digits[2]) d = 2, y = 0;
    if (!digits[d] || parts[d].size() > 2)
      return {{}, QStringLiteral("Ziua \"%1\" nu este o zi. ").arg(parts[d]) + usage()};
    day = parts[d].toInt();
    if (digits[m]) {
      if (parts[m].size() > 2) return {{}, QStringLiteral("Luna \"%1\" nu este o luna. ").arg(parts[m]) + usage()};
      month = parts[m].toInt();
    } else {
      month = monthFromName(parts[m]);
      if (month == 0) return {{}, QStringLiteral("Luna \"%1\" nu este cunoscuta. ").arg(parts[m]) + usage()};
    }
    year = ref.year();
    if (parts.size() == 3) {
      bool ok = digits[y];
      if (ok) year = yearOf(parts[y], ok);
      if (!ok) return {{}, QStringLiteral("Anul \"%1\" nu este un an: scrieti-l cu 4 cifre (2026) sau cu 2 (26).").arg(parts[y])};
    }
  }
  if (month < 1 || month > 12)
    return {{}, QStringLiteral("Luna %1 nu exista: lunile sunt de la 1 la 12.").arg(month)};
  const int days = QDate(year, month, 1).daysInMonth();
  if (day < 1 || day > days) {
    return {{}, QStringLiteral("Ziua %1 nu exista in %2 %3: luna are %4 de zile.")
                    .arg(day).arg(QString::fromLatin1(kMonthNames[month - 1])).arg(year).arg(days)};
  }
  return {QDate(year, month, day), {}};
}

// ================================================================== DatePicker

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent), Control(this) {
  setColorRoles({QPalette::Base}, {QPalette::Text}, false, vbWindowBackground, vbWindowText);
  setLocale(regional().locale);
  setCalendarPopup(true);
  setMinimumDate(QDate(1601, 1, 1));
  setMaximumDate(QDate(9999, 12, 31));
  setDate(QDate::currentDate());
  applyFormat();
  // Change when the date changes: the date edit also tells the date again on Enter.
  shownDate_ = date();
  connect(this, &QDateEdit::dateChanged, this, [this](QDate d) {
    if (d == shownDate_) return;
    shownDate_ = d;
    emit Change();
  });
  lineEdit()->installEventFilter(this);
}

DatePicker::DatePicker(const QString& name, QWidget* parent) : DatePicker(parent) { setObjectName(name); }

void DatePicker::setValue(const QDate& value) {
  if (!value.isValid() || value < minimumDate() || value > maximumDate()) fail(err::DateOutOfRange);
  typing_ = false;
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
      // A format with a time keeps its letters (Qt reads the same ones); a date shows as every date.
      if (customFormat_.contains(QRegularExpression(QStringLiteral("[hHms]")))) {
        setDisplayFormat(customFormat_);
        break;
      }
      [[fallthrough]];
    default: setDisplayFormat(QString::fromLatin1(kDateFormat)); break;
  }
}

bool DatePicker::hasValidate() const { return isSignalConnected(QMetaMethod::fromSignal(&DatePicker::Validate)); }
void DatePicker::raiseValidate(bool& cancel) { emit Validate(cancel); }

bool DatePicker::event(QEvent* e) {
  if (typing_ && e->type() == QEvent::KeyPress) {
    // The typed date is read before the window sees the key that ends it.
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
      case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
        if (!commitTyped()) {
          e->accept();
          return true;
        }
        break;
      case Qt::Key_Escape:
        dropTyped();
        e->accept();
        return true;
      default: break;
    }
  } else if (typing_ && e->type() == QEvent::FocusOut) {
    if (!commitTyped()) dropTyped();
  }
  return dispatch(e, [this](QEvent* ev) { return QDateEdit::event(ev); });
}

namespace {
bool dateCharacter(QChar c) { return c.isLetterOrNumber() || QStringLiteral("/.-, ").contains(c); }
}  // namespace

QValidator::State DatePicker::validate(QString& input, int& pos) const {
  if (!typing_) return QDateEdit::validate(input, pos);
  if (input.size() > 30) return QValidator::Invalid;
  for (QChar c : input)
    if (!dateCharacter(c)) return QValidator::Invalid;
  return QValidator::Intermediate;
}

// Typing makes the date free text: the sections of the shown date neither jump nor swallow a
// separator; the text is read when the typing ends (see event()).
void DatePicker::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
  const bool printable = plain && !t.isEmpty() && t.at(0).isPrint();
  if (printable && !isReadOnly()) {
    if (!dateCharacter(t.at(0))) {
      refuseInput(this, QStringLiteral("Data se scrie cu cifre sau cu numele lunii, cu / . sau - intre zi, luna si an."));
      e->accept();
      return;
    }
    if (!typing_) {
      // A date typed from its start replaces it whole; typed over the month or the year the user
      // chose with the mouse, it replaces that part only.
      typing_ = true;
      if (!lineEdit()->hasSelectedText() || lineEdit()->selectionStart() == 0) lineEdit()->selectAll();
    }
  }
  if (typing_ && (printable || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Left ||
                  e->key() == Qt::Key_Right || e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
    // The date edit's own handlers of the text and of the caret would put its sections back.
    const QSignalBlocker quiet(lineEdit());
    QCoreApplication::sendEvent(lineEdit(), e);
    return;
  }
  QDateEdit::keyPressEvent(e);
}

bool DatePicker::commitTyped() {
  if (!typing_) return true;
  const DateRead r = readDate(lineEdit()->text(), date());
  QString why = r.error;
  if (r.date && (*r.date < minimumDate() || *r.date > maximumDate())) {
    why = QStringLiteral("Data %1 nu poate fi aleasa aici: alegeti o data intre %2 si %3.")
              .arg(dateText(*r.date), dateText(minimumDate()), dateText(maximumDate()));
  }
  if (!why.isEmpty()) {
    refuseInput(this, why);
    lineEdit()->selectAll();
    return false;
  }
  typing_ = false;
  setDate(*r.date);
  return true;
}

void DatePicker::dropTyped() {
  typing_ = false;
  setDate(date());  // shows the date again
}

// A click into the text selects the part of the date under the mouse (day, month, year), so that
// what the user types next replaces it; a caret left inside a part would take no digit. While a
// date is typed, a click only moves the caret in the typed text.
bool DatePicker::eventFilter(QObject* watched, QEvent* e) {
  if (typing_ && watched == lineEdit() &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
       e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonDblClick)) {
    const QSignalBlocker quiet(lineEdit());
    return static_cast<QObject*>(lineEdit())->event(e);
  }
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
