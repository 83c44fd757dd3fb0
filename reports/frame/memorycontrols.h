#pragma once
// The controls of a report window held in memory, with the forms run time's event rules: a text set
// by code raises Change, an entry or a value set by code raises Click, an entry outside the list
// fails with error 380 and a date outside the picker's bounds with error 35775. The frame's tables
// of cases run the handlers on it; `onChange` is wired to FrameController::changed.
#include "platform/ado/ado.h"
#include "reports/frame/controls.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

namespace frame {

class MemoryControls : public Controls {
public:
  struct Control {
    QString text;
    int selStart = 0, selLength = 0;
    bool dataChanged = false;
    bool isList = false;
    QStringList items;
    int listIndex = -1;
    QSet<int> ticked;
    int value = 0;
    bool enabled = true, locked = false, visible = true;
    QString caption, tag;
    quint32 back = 0;
    int left = 0, top = 0, width = 0;
    QString fontFamily;
    double fontSize = 0;
    bool bold = false;
    QDate date, minDate, maxDate;
    double number = 0;
    bool sorted = false;  // a plain list that keeps its entries in text order
    QString toolTip;
  };

  std::function<void(const QString&)> onChange;
  std::function<void(const QString&)> onTicks;  // a check list's tick changed, by the user or by code

  // Declares controls (any name used later is created on first use as well).
  void add(const QStringList& names);
  void addList(const QString& name);
  void addSortedList(const QString& name);
  Control& at(const QString& c);
  const Control& at(const QString& c) const;

  // What a user does: typing puts the caret after the text.
  void type(const QString& c, const QString& text);

  void bindGrid(const ado::RecordsetPtr& rs);
  void setGridRow(int row) { gridRow_ = row; }
  // The caret and selection of a text box, as the user leaves them.
  void setSelection(const QString& c, int start, int length) {
    at(c).selStart = start;
    at(c).selLength = length;
  }
  ado::RecordsetPtr gridRecordset() const { return grid_; }
  bool hourglass() const { return hourglass_; }

  bool has(const QString& c) const override { return controls_.contains(c); }
  QString text(const QString& c) const override;
  void setText(const QString& c, const QString& text) override;
  int selStart(const QString& c) const override { return at(c).selStart; }
  int selLength(const QString& c) const override { return at(c).selLength; }
  void selectAll(const QString& c) override;
  bool dataChanged(const QString& c) const override { return at(c).dataChanged; }
  void setDataChanged(const QString& c, bool on) override { at(c).dataChanged = on; }
  int listIndex(const QString& c) const override { return at(c).listIndex; }
  void setListIndex(const QString& c, int index) override;
  int listCount(const QString& c) const override { return at(c).items.size(); }
  QString listItem(const QString& c, int index) const override { return at(c).items.value(index); }
  void clearList(const QString& c) override;
  void addItem(const QString& c, const QString& item) override;
  void removeItem(const QString& c, int index) override;
  void setToolTip(const QString& c, const QString& tip) override { at(c).toolTip = tip; }
  bool ticked(const QString& c, int index) const override { return at(c).ticked.contains(index); }
  void setTicked(const QString& c, int index, bool on) override;
  int value(const QString& c) const override { return at(c).value; }
  void setValue(const QString& c, int value) override;
  bool enabled(const QString& c) const override { return at(c).enabled; }
  void setEnabled(const QString& c, bool on) override { at(c).enabled = on; }
  bool locked(const QString& c) const override { return at(c).locked; }
  void setLocked(const QString& c, bool on) override { at(c).locked = on; }
  bool visible(const QString& c) const override { return at(c).visible; }
  void setVisible(const QString& c, bool on) override { at(c).visible = on; }
  QString caption(const QString& c) const override { return at(c).caption; }
  void setCaption(const QString& c, const QString& caption) override { at(c).caption = caption; }
  QString tag(const QString& c) const override { return at(c).tag; }
  void setTag(const QString& c, const QString& tag) override { at(c).tag = tag; }
  void setBackColor(const QString& c, quint32 vbColor) override { at(c).back = vbColor; }
  quint32 backColor(const QString& c) const override { return at(c).back; }
  void move(const QString& c, int left, int top) override;
  void setWidth(const QString& c, int twips) override { at(c).width = twips; }
  int width(const QString& c) const override { return at(c).width; }
  void setFont(const QString& c, const QString& family, double size, bool bold) override;
  QDate date(const QString& c) const override { return at(c).date; }
  void setDate(const QString& c, const QDate& d) override;
  void setDateBounds(const QString& c, const QDate& min, const QDate& max) override;
  double number(const QString& c) const override { return at(c).number; }
  void setNumber(const QString& c, double value) override { at(c).number = value; }
  void setFocus(const QString& c) override { focused_ = c; }
  QString focused() const override { return focused_; }
  void refreshGrid() override {}
  int gridRow() const override { return gridRow_; }
  int gridCol() const override { return gridCol_; }
  void setGridCol(int col) override { gridCol_ = col; }
  QString gridCell(int row, int col) const override;
  void setGridColWidth(int col, int twips) override { colWidths_[col] = twips; }
  int gridColWidth(int col) const { return colWidths_.value(col, -1); }
  void setHourglass(bool on) override { hourglass_ = on; }
  void repaint() override {}

private:
  void raise(const QString& c) {
    if (onChange) onChange(c);
  }
  mutable QHash<QString, Control> controls_;
  QString focused_;
  ado::RecordsetPtr grid_;
  int gridRow_ = 1, gridCol_ = 1;
  QHash<int, int> colWidths_;
  bool hourglass_ = false;
};

}  // namespace frame
