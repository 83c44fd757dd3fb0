/*
 * Holds each control as a plain record under its name, so that window handlers can run without
 * real widgets. The setters for text, list entry and value compare first, then store, then call
 * onChange: a handler already reads the new state, and a set that changes nothing raises nothing.
 * Grid cells come from the bound recordset instead of a record here.
 */
#include "reports/frame/memorycontrols.h"

namespace frame {

void MemoryControls::add(const QStringList& names) {
  for (const QString& n : names) controls_[n];
}

void MemoryControls::addList(const QString& name) { controls_[name].isList = true; }

void MemoryControls::addSortedList(const QString& name) {
  controls_[name].isList = true;
  controls_[name].sorted = true;
}

MemoryControls::Control& MemoryControls::at(const QString& c) { return controls_[c]; }
// Reading an unknown name creates it with default values too, which is why controls_ is mutable;
// has() answers true for it from then on.
const MemoryControls::Control& MemoryControls::at(const QString& c) const { return controls_[c]; }

void MemoryControls::type(const QString& c, const QString& text) {
  // Must come before the caret lines, because a changed text puts the caret back to 0.
  setText(c, text);
  at(c).selStart = text.size();
  at(c).selLength = 0;
}

void MemoryControls::bindGrid(const ado::RecordsetPtr& rs) {
  grid_ = rs;
  gridRow_ = 1;
}

QString MemoryControls::text(const QString& c) const {
  const Control& k = at(c);
  return k.isList ? k.items.value(k.listIndex) : k.text;
}

void MemoryControls::setText(const QString& c, const QString& text) {
  Control& k = at(c);
  // Also ends the round when a handler writes the same text back: no second Change, and the caret
  // stays where it was.
  if (k.text == text) return;
  k.text = text;
  k.selStart = 0;
  k.selLength = 0;
  raise(c);
}

void MemoryControls::selectAll(const QString& c) {
  Control& k = at(c);
  k.selStart = 0;
  k.selLength = k.text.size();
}

void MemoryControls::setListIndex(const QString& c, int index) {
  Control& k = at(c);
  k.isList = true;
  if (index < -1 || index >= k.items.size()) throw ado::Error(380, QStringLiteral("Invalid property value"));
  if (k.listIndex == index) return;
  k.listIndex = index;
  raise(c);
}

void MemoryControls::clearList(const QString& c) {
  Control& k = at(c);
  k.isList = true;
  k.items.clear();
  k.ticked.clear();
  // Set directly, so no Change is raised here; a later setListIndex to 0 then counts as a change
  // and does raise it.
  k.listIndex = -1;
}

void MemoryControls::addItem(const QString& c, const QString& item) {
  Control& k = at(c);
  k.isList = true;
  qsizetype i = k.items.size();
  if (k.sorted) {
    // Stops at the first larger entry, so equal texts keep their order of arrival: with a, B, c in
    // the list, b goes in at index 2.
    i = 0;
    while (i < k.items.size() && QString::compare(k.items[i], item, Qt::CaseInsensitive) <= 0) ++i;
  }
  k.items.insert(i, item);
}

void MemoryControls::removeItem(const QString& c, int index) {
  Control& k = at(c);
  if (index < 0 || index >= k.items.size()) throw ado::Error(381, QStringLiteral("Subscript out of range"));
  k.items.removeAt(index);
  if (k.listIndex >= k.items.size()) k.listIndex = -1;
}

void MemoryControls::setTicked(const QString& c, int index, bool on) {
  // As the list box does, a tick changed by code raises the list's ItemCheck.
  if (at(c).ticked.contains(index) == on) return;
  if (on) at(c).ticked.insert(index);
  else at(c).ticked.remove(index);
  if (onTicks) onTicks(c);
}

void MemoryControls::setValue(const QString& c, int value) {
  Control& k = at(c);
  if (k.value == value) return;
  k.value = value;
  raise(c);
}

void MemoryControls::move(const QString& c, int left, int top) {
  at(c).left = left;
  at(c).top = top;
}

void MemoryControls::setFont(const QString& c, const QString& family, double size, bool bold) {
  Control& k = at(c);
  k.fontFamily = family;
  k.fontSize = size;
  k.bold = bold;
}

void MemoryControls::setDate(const QString& c, const QDate& d) {
  Control& k = at(c);
  if ((k.minDate.isValid() && d < k.minDate) || (k.maxDate.isValid() && d > k.maxDate))
    throw ado::Error(35775, QStringLiteral("A date was specified that does not fall within the MinDate and MaxDate properties"));
  k.date = d;
}

void MemoryControls::setDateBounds(const QString& c, const QDate& min, const QDate& max) {
  Control& k = at(c);
  k.minDate = min;
  k.maxDate = max;
}

// Row 0 gives the field names and row 1 the first record, hence the row - 1 below. Column 0 is
// empty whatever the row.
QString MemoryControls::gridCell(int row, int col) const {
  if (!grid_ || col <= 0) return QString();
  const int field = col - 1;
  if (field >= grid_->columnCount() || row < 0 || row > grid_->rowCount())
    throw ado::Error(381, QStringLiteral("Subscript out of range"));
  if (row == 0) return grid_->fieldInfo().at(field).Name;
  return grid_->valueAt(row - 1, field).toString();
}

}  // namespace frame
