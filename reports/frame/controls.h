#pragma once
// The controls of a report window as the frame's handlers use them, addressed by name. The window
// on the forms kit implements it over its widgets; MemoryControls implements it in memory, so the
// handlers run the same way in a window and in a table of cases. As with the forms run time, a text
// set by code raises the control's Change, and an entry or a value set by code raises its Click.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace frame {

class Controls {
public:
  virtual ~Controls() = default;

  virtual bool has(const QString& c) const = 0;

  // Text boxes (and the text of a combo's current entry).
  virtual QString text(const QString& c) const = 0;
  virtual void setText(const QString& c, const QString& text) = 0;
  virtual int selStart(const QString& c) const = 0;
  virtual int selLength(const QString& c) const = 0;
  virtual void selectAll(const QString& c) = 0;  // caret at 0, whole text selected
  virtual bool dataChanged(const QString& c) const = 0;
  virtual void setDataChanged(const QString& c, bool on) = 0;

  // Combos and lists.
  virtual int listIndex(const QString& c) const = 0;
  virtual void setListIndex(const QString& c, int index) = 0;
  virtual int listCount(const QString& c) const = 0;
  virtual QString listItem(const QString& c, int index) const = 0;
  virtual void clearList(const QString& c) = 0;
  virtual void addItem(const QString& c, const QString& item) = 0;
  virtual bool ticked(const QString& c, int index) const = 0;  // check lists
  virtual void setTicked(const QString& c, int index, bool on) = 0;

  // Check boxes.
  virtual int value(const QString& c) const = 0;
  virtual void setValue(const QString& c, int value) = 0;

  // Every control, frames and the form ("RptStoc") included.
  virtual bool enabled(const QString& c) const = 0;
  virtual void setEnabled(const QString& c, bool on) = 0;
  virtual bool locked(const QString& c) const = 0;
  virtual void setLocked(const QString& c, bool on) = 0;
  virtual bool visible(const QString& c) const = 0;
  virtual void setVisible(const QString& c, bool on) = 0;
  virtual QString caption(const QString& c) const = 0;
  virtual void setCaption(const QString& c, const QString& caption) = 0;
  virtual QString tag(const QString& c) const = 0;
  virtual void setTag(const QString& c, const QString& tag) = 0;
  virtual void setBackColor(const QString& c, quint32 vbColor) = 0;
  virtual quint32 backColor(const QString& c) const = 0;
  virtual void move(const QString& c, int leftTwips, int topTwips) = 0;
  // A control's width (the pick grid and its frame widened for a wide list); a control without one ignores it.
  virtual void setWidth(const QString& c, int twips) { (void)c; (void)twips; }
  virtual int width(const QString& c) const { (void)c; return 0; }
  virtual void setFont(const QString& c, const QString& family, double size, bool bold) = 0;

  // Date pickers: bounds (a null max: none) and value.
  virtual QDate date(const QString& c) const = 0;
  virtual void setDate(const QString& c, const QDate& d) = 0;
  virtual void setDateBounds(const QString& c, const QDate& min, const QDate& max) = 0;

  // Plain lists: an entry taken out (error 381 outside the list); the tip a control shows under the mouse.
  virtual void removeItem(const QString& c, int index) { (void)c; (void)index; }
  virtual void setToolTip(const QString& c, const QString& tip) { (void)c; (void)tip; }

  // Numeric fields (Valoare); controls of other kinds read 0 and ignore a value.
  virtual double number(const QString& c) const { (void)c; return 0; }
  virtual void setNumber(const QString& c, double value) { (void)c; (void)value; }

  // Focus.
  virtual void setFocus(const QString& c) = 0;
  virtual QString focused() const = 0;

  // The pick grid: rows and columns as the flex grid shows them (row 0 the column names, column 0
  // the narrow fixed column).
  virtual void refreshGrid() = 0;  // shows the rows of the pick-grid recordset as it is filtered now
  virtual int gridRow() const = 0;
  virtual int gridCol() const = 0;
  virtual void setGridCol(int col) = 0;
  virtual QString gridCell(int row, int col) const = 0;
  virtual void setGridColWidth(int col, int twips) = 0;

  // The window.
  virtual void setHourglass(bool on) = 0;
  virtual void repaint() = 0;
};

}  // namespace frame
