#include "platform/forms/editgrid.h"

#include "platform/forms/error.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>

namespace forms {

namespace {
bool numericType(int t) {
  switch (t) {
    case ado::adSmallInt: case ado::adInteger: case ado::adSingle: case ado::adDouble: case ado::adCurrency:
    case ado::adDecimal: case ado::adTinyInt: case ado::adBigInt: case ado::adNumeric:
      return true;
    default:
      return false;
  }
}
}  // namespace

// ================================================================== model

class EditGridModel : public QAbstractTableModel {
public:
  explicit EditGridModel(EditGrid* grid) : QAbstractTableModel(grid), g(grid) {}
  EditGrid* g;

  void reset() {
    beginResetModel();
    endResetModel();
  }
  long records() const { return g->rs_ ? g->rs_->rowCount() : 0; }

  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid() || !g->rs_) return 0;
    return int(records()) + (g->allowAddNew_ ? 1 : 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(g->columns_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const EditGridColumn& col = *g->columns_[index.column()];
    const QVariant v = g->cellValue(index.row(), index.column());
    switch (role) {
      case Qt::DisplayRole: {
        if (v.typeId() == QMetaType::QString) return v;
        if (col.isNumeric() && !col.Format().isEmpty() && !v.isNull() && isNumeric(v))
          return formatPattern(v.toDouble(), col.Format());
        return displayText(v);
      }
      case Qt::EditRole:
        if (v.typeId() == QMetaType::QString) return v;
        if (col.isNumeric() && !v.isNull()) return localNumberText(v.toDouble());
        return displayText(v);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((col.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
      default:
        return {};
    }
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return false;
    g->edit(index.row(), index.column(), value);
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool newRow = index.row() >= records();
    if (g->columns_[index.column()]->Editable() && (newRow ? g->allowAddNew_ : g->AllowEdit)) f |= Qt::ItemIsEditable;
    return f;
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return section < int(g->columns_.size()) ? g->columns_[section]->Caption() : QString();
    if (section >= records()) return QStringLiteral("*");
    return section == g->pendingRow_ ? QStringLiteral(">") : QString();
  }
};

// ================================================================== columns

EditGridColumn::EditGridColumn(EditGrid* grid, int position, const QString& field, int type)
    : grid_(grid), position_(position), field_(field), caption_(field), dataType_(type) {}

void EditGridColumn::setCaption(const QString& caption) { caption_ = caption; grid_->applyColumn(*this); }
void EditGridColumn::setVisible(bool on) { visible_ = on; grid_->applyColumn(*this); }
void EditGridColumn::setEditable(bool on) { editable_ = on; grid_->applyColumn(*this); }
void EditGridColumn::setWidth(int twips) { width_ = twips; grid_->applyColumn(*this); }
void EditGridColumn::setDataType(int type) { dataType_ = type; grid_->applyColumn(*this); }
void EditGridColumn::setFormat(const QString& format) { format_ = format; grid_->applyColumn(*this); }
bool EditGridColumn::isNumeric() const { return numericType(dataType_); }
int EditGridColumn::Width() const { return pixelsToTwipsX(grid_->columnWidth(position_ - 1)); }

// ================================================================== grid

EditGrid::EditGrid(QWidget* parent) : QTableView(parent), Control(this), model_(new EditGridModel(this)) {
  setColorRoles({QPalette::Base}, {QPalette::Text}, false, vbWindowBackground, vbWindowText);
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(false);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // a row being edited is written when the focus leaves the grid and its cell editors
  focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (pendingRow_ >= 0 && inside(old) && !inside(now)) Update();
  });
}

EditGrid::EditGrid(const QString& name, QWidget* parent) : EditGrid(parent) { setObjectName(name); }

EditGrid::~EditGrid() {
  disconnect(focusConnection_);
  disconnect(rsConnection_);
}

void EditGrid::setDataSource(const ado::RecordsetPtr& recordset) {
  disconnect(rsConnection_);
  rs_ = recordset;
  pending_.clear();
  pendingRow_ = -1;
  columns_.clear();
  if (rs_) {
    const auto& info = rs_->fieldInfo();
    for (int i = 0; i < int(info.size()); ++i)
      columns_.push_back(std::unique_ptr<EditGridColumn>(new EditGridColumn(this, i + 1, info[i].Name, info[i].Type)));
    rsConnection_ = connect(rs_.get(), &ado::Recordset::changed, this, [this] {
      if (!writing_ && model_->rowCount() != int(model_->records()) + (allowAddNew_ ? 1 : 0)) Refresh();
    });
  }
  model_->reset();
  for (const auto& c : columns_) applyColumn(*c);
  if (model_->rowCount() > 0) setCurrentIndex(model_->index(0, 0));
}

void EditGrid::Refresh() {
  const QModelIndex current = currentIndex();
  model_->reset();
  for (const auto& c : columns_) applyColumn(*c);
  if (model_->rowCount() > 0) {
    const int row = qBound(0, current.isValid() ? current.row() : 0, model_->rowCount() - 1);
    const int col = qMax(0, current.isValid() ? current.column() : 0);
    setCurrentIndex(model_->index(row, qMin(col, model_->columnCount() - 1)));
  }
}

EditGridColumn& EditGrid::Columns(int position) {
  if (position < 1 || position > int(columns_.size())) fail(err::InvalidArrayIndex);
  return *columns_[position - 1];
}

void EditGrid::applyColumn(const EditGridColumn& c) {
  const int section = c.position_ - 1;
  setColumnHidden(section, !c.visible_);
  if (c.width_ >= 0) setColumnWidth(section, twipsToPixelsX(c.width_));
  emit model_->headerDataChanged(Qt::Horizontal, section, section);
  if (model_->rowCount() > 0)
    emit model_->dataChanged(model_->index(0, section), model_->index(model_->rowCount() - 1, section));
}

void EditGrid::setAllowAddNew(bool on) {
  allowAddNew_ = on;
  Refresh();
}

int EditGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int EditGrid::RowCount() const { return model_->rowCount(); }

QVariant EditGrid::cellValue(int row, int c) const {
  if (row == pendingRow_ && pending_.contains(c)) return pending_.value(c);
  if (rs_ && row < rs_->rowCount()) return rs_->valueAt(row, c);
  return columns_[c]->DefaultValue();
}

QVariant EditGrid::Value(int position) const {
  if (position < 1 || position > int(columns_.size())) fail(err::InvalidArrayIndex);
  // while a row holds edits it is the grid's row, also while leaving it (BeforeUpdate)
  const int row = pendingRow_ >= 0 ? pendingRow_ : Row();
  if (row < 0) return {};
  return cellValue(row, position - 1);
}

void EditGrid::setValue(int position, const QVariant& value) {
  if (position < 1 || position > int(columns_.size())) fail(err::InvalidArrayIndex);
  const int row = pendingRow_ >= 0 ? pendingRow_ : Row();
  if (row < 0) fail(err::InvalidPropertyValue);
  edit(row, position - 1, value);
}

// A typed value: numbers where the column is numeric and the text reads as one, the text otherwise.
void EditGrid::edit(int row, int c, const QVariant& value) {
  if (pendingRow_ >= 0 && pendingRow_ != row && !Update()) return;
  QVariant v = value;
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    if (text.trimmed().isEmpty()) v = QVariant();
    else if (columns_[c]->isNumeric())
      if (auto n = parseLocalNumber(text)) v = *n;
  }
  pendingRow_ = row;
  pending_.insert(c, v);
  const QModelIndex i = model_->index(row, c);
  emit model_->dataChanged(i, i);
  emit model_->headerDataChanged(Qt::Vertical, row, row);
}

bool EditGrid::Update() {
  if (pendingRow_ < 0 || !rs_) return true;
  bool cancel = false;
  emit BeforeUpdate(cancel);
  if (cancel) return false;
  writing_ = true;
  try {
    if (pendingRow_ >= rs_->rowCount()) {
      rs_->AddNew();
      for (int c = 0; c < int(columns_.size()); ++c) {
        const QVariant d = columns_[c]->DefaultValue();
        if (!pending_.contains(c) && d.isValid()) rs_->fields().Item(c).setValue(d);
      }
    } else {
      rs_->setAbsolutePosition(pendingRow_ + 1);
    }
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it)
      rs_->fields().Item(it.key()).setValue(it.value());
    rs_->Update();
  } catch (const ado::Error& e) {
    try {
      rs_->CancelUpdate();
    } catch (const ado::Error&) {
    }
    writing_ = false;
    emit Error(e.Number, e.Description);
    return false;
  }
  writing_ = false;
  pending_.clear();
  pendingRow_ = -1;
  Refresh();
  emit AfterUpdate();
  return true;
}

void EditGrid::CancelUpdate() {
  if (pendingRow_ < 0) return;
  pending_.clear();
  pendingRow_ = -1;
  Refresh();
}

// Leaving a row writes it; when that is refused the current row goes back to it.
void EditGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (pendingRow_ < 0 || !current.isValid() || current.row() == pendingRow_ || writing_) return;
  if (!Update()) {
    const int col = previous.isValid() ? previous.column() : 0;
    setCurrentIndex(model_->index(pendingRow_, col));
  }
}

void EditGrid::deleteCurrentRow() {
  const int row = Row();
  if (!rs_ || row < 0 || row >= rs_->rowCount()) return;
  writing_ = true;
  try {
    rs_->setAbsolutePosition(row + 1);
    rs_->Delete();
  } catch (const ado::Error& e) {
    writing_ = false;
    emit Error(e.Number, e.Description);
    return;
  }
  writing_ = false;
  Refresh();
}

bool EditGrid::defaultKey(QKeyEvent* e) {
  if (state() == QAbstractItemView::EditingState) return false;
  if (e->key() == Qt::Key_Escape && pendingRow_ >= 0) {
    CancelUpdate();
    return true;
  }
  if (e->key() == Qt::Key_Delete && AllowDelete && pendingRow_ < 0) {
    deleteCurrentRow();
    return true;
  }
  return false;
}

bool EditGrid::hasValidate() const { return isSignalConnected(QMetaMethod::fromSignal(&EditGrid::Validate)); }
void EditGrid::raiseValidate(bool& cancel) { emit Validate(cancel); }

bool EditGrid::event(QEvent* e) {
  return dispatch(e, [this](QEvent* ev) { return QTableView::event(ev); });
}

}  // namespace forms
