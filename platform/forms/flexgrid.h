#pragma once
// The flex grid: a grid of texts addressed by row and column, the fixed row and column counted in
// (row 0 is the header row, column 0 the narrow fixed column), or bound to a recordset.
#include "platform/ado/ado.h"
#include "platform/forms/control.h"

#include <QTableView>
#include <memory>

namespace forms {

class FlexModel;

class FlexGrid : public QTableView, public Control {
  Q_OBJECT
public:
  explicit FlexGrid(QWidget* parent = nullptr);
  FlexGrid(const QString& name, QWidget* parent);
  ~FlexGrid() override;

  // Sizes, fixed rows and columns included. FixedRows and FixedCols are 0 or 1 (error 380 else).
  int Rows() const;
  void setRows(int rows);
  int Cols() const;
  void setCols(int cols);
  int FixedRows() const;
  void setFixedRows(int rows);
  int FixedCols() const;
  void setFixedCols(int cols);

  // Error 381 outside the grid.
  QString TextMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);
  QString Text() const { return TextMatrix(row_, col_); }  // the current cell
  void setText(const QString& text) { setTextMatrix(row_, col_, text); }

  // The current cell; the user moves it with the arrows and the mouse.
  int Row() const { return row_; }
  void setRow(int row);
  int Col() const { return col_; }
  void setCol(int col);

  // Width in twips; 0 hides the column, -1 gives it the default width back.
  int ColWidth(int col) const;
  void setColWidth(int col, int twips);
  // 0..8 left/centre/right by top/centre/bottom (1 left-centre, 4 centre, 7 right-centre);
  // 9 general: texts to the left, numbers to the right.
  int ColAlignment(int col) const;
  void setColAlignment(int col, int alignment);

  // Empties every cell and lets go of a bound recordset; Rows and Cols stay.
  void Clear();

  // Binds a recordset: one row per visible record after the header row, one column per field after
  // the fixed column, the field names in row 0. The grid follows the recordset's Filter and Sort.
  void setDataSource(const ado::RecordsetPtr& recordset);
  ado::RecordsetPtr DataSource() const { return rs_; }
  // Reads the bound recordset again (rows, values).
  void Refresh();

  // Type-ahead on the current column: keeps the records whose value in the current column begins
  // with `prefix` (the column named in row 0; letter case ignored). When none is left, the filter
  // is removed again and the result is false.
  bool FilterByPrefix(const QString& prefix);

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void Click();
  void DblClick();
  void RowColChange();
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void GotFocus();
  void LostFocus();
  void Validate(bool& Cancel);

protected:
  bool event(QEvent* e) override;
  void keyboardSearch(const QString&) override {}  // the grid has no search of its own
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void raiseKeyDown(int& k, int s) override { emit KeyDown(k, s); }
  void raiseKeyPress(int& a) override { emit KeyPress(a); }
  void raiseKeyUp(int& k, int s) override { emit KeyUp(k, s); }
  void raiseGotFocus() override { emit GotFocus(); }
  void raiseLostFocus() override { emit LostFocus(); }

private:
  void checkCell(int row, int col) const;
  void syncView();
  void applyHeaders();
  void followRecordset();

  FlexModel* model_;
  ado::RecordsetPtr rs_;
  QMetaObject::Connection rsConnection_;
  long shownRows_ = -1;
  QString shownFilter_, shownSort_;
  int row_ = 0, col_ = 0;
  bool moving_ = false;
  QVector<int> widths_;  // twips set by the window, -1 default
};

}  // namespace forms
