#pragma once
// The editable grid: a grid bound to an updatable recordset that writes each row back when the
// user leaves it (or on Update), after the cancellable BeforeUpdate. Columns are addressed by
// position from 1 and set at run time: caption, visibility, editability, width, number type,
// display format, the default value of a new row.
#include "platform/ado/ado.h"
#include "platform/forms/control.h"

#include <QTableView>
#include <memory>
#include <vector>

namespace forms {

class EditGrid;
class EditGridModel;

class EditGridColumn {
public:
  QString DataField() const { return field_; }
  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);
  bool Visible() const { return visible_; }
  void setVisible(bool on);
  bool Editable() const { return editable_; }
  void setEditable(bool on);
  int Width() const;  // twips
  void setWidth(int twips);
  // A data type of the data layer (ado::adDecimal, adDouble, adInteger...): numeric columns read what
  // the user types as a number under the regional settings and align right; text keeps the text.
  int DataType() const { return dataType_; }
  void setDataType(int type);
  bool isNumeric() const;
  QString Format() const { return format_; }
  void setFormat(const QString& format);  // "#,##0.00", "#,##0 Ani"
  QVariant DefaultValue() const { return default_; }
  void setDefaultValue(const QVariant& value) { default_ = value; }

private:
  friend class EditGrid;
  EditGridColumn(EditGrid* grid, int position, const QString& field, int type);
  EditGrid* grid_;
  int position_;
  QString field_, caption_, format_;
  bool visible_ = true, editable_ = true;
  int width_ = -1;
  int dataType_;
  QVariant default_;
};

class EditGrid : public QTableView, public Control {
  Q_OBJECT
public:
  explicit EditGrid(QWidget* parent = nullptr);
  EditGrid(const QString& name, QWidget* parent);
  ~EditGrid() override;

  // Binds an updatable recordset: one column per field, in the recordset's order.
  void setDataSource(const ado::RecordsetPtr& recordset);
  ado::RecordsetPtr DataSource() const { return rs_; }
  void Refresh();

  int ColumnCount() const { return int(columns_.size()); }
  EditGridColumn& Columns(int position);  // from 1; error 381 outside

  bool AllowEdit = true;
  bool AllowAddNew() const { return allowAddNew_; }
  void setAllowAddNew(bool on);  // a new-row line under the rows
  bool AllowDelete = false;      // Delete removes the current row

  // The current row (0-based, the new-row line after the records) and its values by column position
  // (from 1), the edits not yet written included: a number typed into a numeric column reads as a
  // number, anything else as the text typed. While a row holds edits, Value and setValue are that
  // row's, also inside BeforeUpdate when the user is leaving it.
  int Row() const;
  int RowCount() const;
  QVariant Value(int position) const;
  void setValue(int position, const QVariant& value);  // edits a cell of the current row
  bool Editing() const { return pendingRow_ >= 0; }  // a row holds edits not written yet

  // Writes the row being edited (BeforeUpdate first). False when BeforeUpdate cancelled or the
  // recordset refused the row (Error was raised); the edits then stay.
  bool Update();
  void CancelUpdate();  // forgets the edits of the row

  bool hasValidate() const override;
  void raiseValidate(bool& cancel) override;

signals:
  void BeforeUpdate(bool& Cancel);
  void AfterUpdate();
  void Error(long Number, const QString& Description);
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void GotFocus();
  void LostFocus();
  void Validate(bool& Cancel);

protected:
  bool event(QEvent* e) override;
  bool defaultKey(QKeyEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void raiseKeyDown(int& k, int s) override { emit KeyDown(k, s); }
  void raiseKeyPress(int& a) override { emit KeyPress(a); }
  void raiseKeyUp(int& k, int s) override { emit KeyUp(k, s); }
  void raiseGotFocus() override { emit GotFocus(); }
  void raiseLostFocus() override { emit LostFocus(); }

private:
  friend class EditGridColumn;
  friend class EditGridModel;
  void applyColumn(const EditGridColumn& c);
  void edit(int row, int position0, const QVariant& value);
  QVariant cellValue(int row, int position0) const;
  void deleteCurrentRow();

  EditGridModel* model_;
  ado::RecordsetPtr rs_;
  QMetaObject::Connection rsConnection_, focusConnection_;
  std::vector<std::unique_ptr<EditGridColumn>> columns_;
  bool allowAddNew_ = false;
  int pendingRow_ = -1;
  QMap<int, QVariant> pending_;  // 0-based column -> value
  bool writing_ = false;
};

}  // namespace forms
