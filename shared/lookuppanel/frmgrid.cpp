#include "shared/lookuppanel/frmgrid.h"

#include "platform/com/guard.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/convert.h"
#include "platform/forms/keys.h"
#include "shared/lookuppanel/dbgrids.h"
#include "platform/forms/numbers.h"
#include "shared/numericfield/numbertext.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>

using namespace forms;
using namespace lookuppanel;

namespace {

constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kGreen = 0x00FF00;
constexpr int kAllocatedColumn = 7;
constexpr int kKindColumn = 3;  // the document's kind code, a whole number

int alignmentCode(Align a) {
  switch (a) {
    case Align::Left: return 1;
    case Align::Center: return 4;
    case Align::Right: return 7;
    case Align::Default: break;
  }
  return 9;
}

bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

// Hands the characters typed on the list's button to the window (frmGRid::typedOnButton).
class ButtonTyping : public QObject {
public:
  explicit ButtonTyping(frmGRid* window) : QObject(window), window_(window) {}
  bool eventFilter(QObject*, QEvent* e) override {
    return e->type() == QEvent::KeyPress && window_->typedOnButton(static_cast<QKeyEvent*>(e));
  }

private:
  frmGRid* window_;
};

// The editor shows a plain amount with the "," the user types ("1576,74").
QString editorShown(const QString& plain) { return QString(plain).replace(QLatin1Char('.'), QLatin1Char(',')); }

}  // namespace

frmGRid::frmGRid(QWidget* parent)
    : Form(parent),
      fraGrid(new Frame(QStringLiteral("fraGrid"), QStringLiteral("Alege Produse"), this)),
      Grid(new FlexGrid(QStringLiteral("Grid"), fraGrid)),
      cmdNou(new CommandButton(QStringLiteral("cmdNou"), QStringLiteral("&Nou"), fraGrid)),
      frm0(new Frame(QStringLiteral("frm0"), QString(), fraGrid)),
      Label5(new Label(QStringLiteral("Label5"), QStringLiteral("Nu s-au gasit inregistrari !!"), frm0)),
      txtPlimbator(new TextBox(QStringLiteral("txtPlimbator"), fraGrid)),
      lblTotalAlocat(new Label(QStringLiteral("lblTotalAlocat"), QStringLiteral("Total Alocat :"), fraGrid)),
      lblAlocat(new outside::LabelNumar(fraGrid)),
      lblSumaAvans(new Label(QStringLiteral("lblSumaAvans"), QStringLiteral("Suma Nealocata :"), fraGrid)),
      lblRamas(new outside::LabelNumar(fraGrid)) {
  setObjectName(QStringLiteral("frmGRid"));
  // A thin frame with the list's name over it, and no button of its own: the list ends by its keys and its
  // button, as the caller hears them.
  setControlBox(false);
  setBorderStyle(vbFixedToolWindow);
  setShowInTaskbar(false);
  setTopmost(true);
  setBackColor(vbBlack);

  fraGrid->setBackColor(vbBlack);
  fraGrid->setForeColor(kRed);
  frm0->setBorderStyle(0);
  frm0->setBackColor(vbBlack);
  Label5->setForeColor(kRed);
  Label5->setBackColor(vbBlack);
  Label5->setAlignment(2);
  Label5->setFont(vbFont(QStringLiteral("Arial"), 8));
  txtPlimbator->setBackColor(0x404040);
  txtPlimbator->setForeColor(kGreen);
  txtPlimbator->setBorderStyle(0);
  txtPlimbator->setAlignment(1);
  for (Label* l : {lblTotalAlocat, lblSumaAvans}) {
    l->setForeColor(kGreen);
    l->setBackColor(vbBlack);
  }
  lblAlocat->setObjectName(QStringLiteral("lblAlocat"));
  lblRamas->setObjectName(QStringLiteral("lblRamas"));
  for (outside::LabelNumar* l : {lblAlocat, lblRamas}) l->setZecimale(2);
  // Closed, the window stays hidden for the next list, which shows it again from its design: a list then
  // costs its rows and its painting, not a new window.
  setAttribute(Qt::WA_DeleteOnClose, false);
  restoreDesign();
  fraGrid->hide();
  Grid->hide();

  connect(this, &Form::Unload, this, [this](int&) {
    unloaded_ = true;
    releaseRecordset();
  });
  // Closed by the window manager (Alt+F4): the list is left as Esc leaves it, the caller told.
  connect(this, &Form::QueryUnload, this, [this](int& Cancel, int UnloadMode) {
    if (UnloadMode != vbFormControlMenu) return;
    Cancel = 1;
    com::guard([this] { LeaveGrid(); });
  });
  cmdNou->installEventFilter(new ButtonTyping(this));
  connect(this, &Form::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode == vbKeyEscape && Clasa) Clasa->RaiseEscape();
  });

  connect(Grid, &FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    const int key = KeyAscii;
    KeyAscii = 0;
    com::guard([&] {
      if (key == vbKeyReturn) ChooseRow();
      else if (key == vbKeyEscape) LeaveGrid();
      else typeAhead(key);
    });
  });
  connect(Grid, &FlexGrid::DblClick, this, [this] { com::guard([this] { ChooseRow(); }); });

  connect(cmdNou, &CommandButton::Click, this, [this] { com::guard([this] { ButtonClick(); }); });
  connect(cmdNou, &CommandButton::KeyDown, this, [this](int& KeyCode, int) { buttonKey(KeyCode); });

  connect(txtPlimbator, &TextBox::GotFocus, this, [this] {
    entered_ = false;
    txtPlimbator->setSelStart(0);
    txtPlimbator->setSelLength(9999);
  });
  connect(txtPlimbator, &TextBox::KeyPress, this, [this](int& KeyAscii) {
    forms::filterNumberKey(txtPlimbator, KeyAscii, 2);
  });
  connect(txtPlimbator, &TextBox::KeyDown, this, [this](int& KeyCode, int) { editorKey(KeyCode); });
  connect(txtPlimbator, &TextBox::Validate, this, [this](bool& Cancel) {
    com::guard([&] {
      if (!StoreCellValue()) Cancel = true;
    });
  });
}

// Where the design puts every control and what it hides, without the amounts' unit a list before it set (the
// grid's columns, its current row and whether it shows are the next list's: LayoutPickList, showEmptyList).
void frmGRid::restoreDesign() {
  fraGrid->Move(0, 0, 7170, kFrameHeight);
  Grid->Move(300, 300, 6750, 2400);
  Grid->setEnabled(true);
  cmdNou->Move(300, 2910, 1410, 375);
  cmdNou->setCaption(QStringLiteral("&Nou"));
  cmdNou->show();
  frm0->Move(2258, 1380, 2685, 690);
  frm0->hide();
  Label5->Move(210, 270, 2295, 240);
  Label5->setCaption(QStringLiteral("Nu s-au gasit inregistrari !!"));
  txtPlimbator->Move(810, 1170, 1615, 225);
  txtPlimbator->setText(QString());
  txtPlimbator->hide();
  lblTotalAlocat->Move(3585, 2790, 1455, 255);
  lblSumaAvans->Move(3585, 3090, 1485, 225);
  lblAlocat->setGeometry(twipsRect(5100, 2775, 1710, 270));
  lblRamas->setGeometry(twipsRect(5100, 3060, 1710, 270));
  for (outside::LabelNumar* l : {lblAlocat, lblRamas}) l->setMoneda(QString());
  for (QWidget* w : std::initializer_list<QWidget*>{lblTotalAlocat, lblAlocat, lblSumaAvans, lblRamas}) w->hide();
  entered_ = false;
  search_.clear();
}

QString frmGRid::FormatString(const QString& numeric_string) {
  return numericfield::formatDecimalText(numeric_string, 2);
}

void frmGRid::showList(const ado::RecordsetPtr& rs, const QString& listName, short hi, short Sus,
                       const QString& valuta, outside::Repartitii* earlier, double amount) {
  // A window that showed another list, open or closed, starts again from its design.
  restoreDesign();
  unloaded_ = false;
  rs_ = rs;
  kind_ = allocationKind(listName);
  amount_ = amount;

  // The list opens over the window that asked for it (the caller's place on it), else on the screen.
  QWidget* over = QApplication::activeWindow();
  if (over == this) over = caller_;
  caller_ = over;
  setCaption(listName);
  Show(vbModeless);
  const QPoint at = listName == QLatin1String("Plan Conturi") ? QPoint(twipsToPixelsX(hi), twipsToPixelsY(Sus))
                                                             : QPoint(twipsToPixelsX(135), twipsToPixelsY(300));
  if (over) move(over->geometry().topLeft() + at);
  else move(at);

  fraGrid->show();
  fraGrid->setCaption(listName);
  fraGrid->Tag = listName;
  if (valuta != QLatin1String("ROL")) {
    lblAlocat->setMoneda(valuta + QLatin1Char(' '));
    lblRamas->setMoneda(valuta + QLatin1Char(' '));
  }

  std::optional<QVector<SplitItem>> prior;
  if (earlier) {
    prior.emplace();
    for (int k = 1; k <= earlier->Count(); ++k) {
      const outside::Repartitie* item = earlier->Item(k);
      prior->append(SplitItem{item->Nr(), item->Document(), item->Suma(), item->Curs(), item->ValIni(), item->Data(),
                              item->Ec(), item->Text()});
    }
  }
  earlier_ = prior;

  if (rs_->EOF_() && rs_->BOF_()) {
    showEmptyList();
    return;
  }
  Grid->Clear();
  Grid->setCol(1);
  LayoutPickList();
  Grid->show();
  frm0->hide();
  if (Grid->isEnabled()) Grid->setFocus();
  else cmdNou->setFocus();
}

void frmGRid::showEmptyList() {
  const EmptyList e = emptyListFor(fraGrid->Tag, kind_);
  Label5->setCaption(e.message);
  cmdNou->setCaption(e.button);
  Grid->setEnabled(e.gridEnabled);
  if (!kind_.isEmpty()) allocation_.open({}, amount_, CursvalutarN, DataF, EcF, std::nullopt);
  Grid->hide();
  frm0->show();
  frm0->setLeft((fraGrid->Width() - frm0->Width()) / 2);
  fitToFrame();
  cmdNou->setFocus();
}

void frmGRid::LayoutPickList() {
  Grid->setDataSource(rs_);
  Grid->setRow(1);
  Grid->setColWidth(0, 10);
  const QString third = Grid->Cols() > 3 ? Grid->TextMatrix(0, 3) : QString();
  const PickLayout layout = layoutFor(fraGrid->Tag, kind_, third);
  // Every column as the layout has it, whatever a list before it in the window set.
  for (int c = 1; c < Grid->Cols(); ++c) {
    const int i = c - 1;
    const Align align = i < layout.columns.size() ? layout.columns[i].align : Align::Default;
    if (i < layout.columns.size()) Grid->setColWidth(c, layout.columns[i].width);
    else if (c < layout.firstHidden) Grid->setColWidth(c, -1);
    if (Grid->ColAlignment(c) != alignmentCode(align)) Grid->setColAlignment(c, alignmentCode(align));
  }
  Grid->setWidth(layout.gridWidth);
  cmdNou->setVisible(layout.buttonShown);

  if (layout.allocation) {
    Grid->setCol(kAllocatedColumn);
    lblTotalAlocat->show();
    lblSumaAvans->show();
    lblAlocat->move(twipsToPixelsX(9400), lblAlocat->y());
    lblAlocat->show();
    lblTotalAlocat->setLeft(9400 - lblTotalAlocat->Width());
    lblRamas->move(twipsToPixelsX(9400), lblRamas->y());
    lblRamas->show();
    lblSumaAvans->setLeft(9400 - lblSumaAvans->Width());
    Grid->setEnabled(false);
    cmdNou->setCaption(QStringLiteral("&Salveaza"));
    AllocateAmount();
  }

  for (int c = layout.firstHidden; c < Grid->Cols(); ++c) Grid->setColWidth(c, 0);
  fraGrid->setWidth(frameWidthFor(layout.gridWidth));
  fitToFrame();
}

// The window holds the frame and a thin margin, whatever the list shows (rows or the empty notice).
void frmGRid::fitToFrame() { resize(twipsToPixelsX(fraGrid->Width() + 100), twipsToPixelsY(fraGrid->Height() + 100)); }

AllocationRow frmGRid::rowCells(int row) const {
  // Numbers and dates the query delivers as such are read in the grid's own text forms ("." as the
  // decimal point, day/month/year), whatever the regional settings the grid shows them with.
  auto cell = [&](int col) -> QString {
    const QVariant v = col - 1 < rs_->columnCount() ? rs_->valueAt(row - 1, col - 1) : QVariant();
    if (isNumber(v)) return numericfield::plainText(v.toDouble());
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return Grid->TextMatrix(row, col);
  };
  return AllocationRow{cell(1), cell(2), cell(3), cell(4), cell(6), cell(7), cell(8)};
}

void frmGRid::AllocateAmount() {
  QVector<AllocationRow> rows;
  for (int r = 1; r < Grid->Rows(); ++r) rows.append(rowCells(r));
  allocation_.open(rows, amount_, CursvalutarN, DataF, EcF, earlier_);
  // The amounts read 1.234,56 as everywhere else; the allocation keeps the values the save uses.
  for (int r = 1; r < Grid->Rows(); ++r) {
    for (int c = 1; c < kAllocatedColumn && c - 1 < rs_->columnCount(); ++c) {
      const QVariant v = rs_->valueAt(r - 1, c - 1);
      if (c != kKindColumn && isNumber(v)) Grid->setTextMatrix(r, c, numericfield::displayText(v.toDouble(), 2));
    }
    showAllocated(r);
  }
  showTotals();
  Grid->setRow(1);
  Grid->setCol(kAllocatedColumn);
  PlaceCellEditor();
}

void frmGRid::showAllocated(int row) {
  Grid->setTextMatrix(row, kAllocatedColumn, numericfield::displayText(allocation_.allocatedAmount(row - 1), 2));
}

void frmGRid::showTotals() {
  lblAlocat->setValoare(allocation_.allocated());
  lblRamas->setValoare(allocation_.remaining());
}

void frmGRid::PlaceCellEditor() {
  const int r = Grid->Row();
  const QModelIndex index = Grid->model()->index(r - 1, Grid->Col() - 1);
  const QRect cell = Grid->visualRect(index);
  txtPlimbator->setGeometry(QRect(Grid->viewport()->mapTo(fraGrid, cell.topLeft()), cell.size()));
  txtPlimbator->setText(editorShown(allocation_.editorText(r - 1)));
  txtPlimbator->show();
  txtPlimbator->raise();
  txtPlimbator->setFocus();
  txtPlimbator->setSelStart(0);
  txtPlimbator->setSelLength(9999);
}

bool frmGRid::StoreCellValue() {
  const int r = Grid->Row();
  const Allocation::Stored stored = allocation_.store(r - 1, txtPlimbator->Text());
  showAllocated(r);
  showTotals();
  if (!stored.asTyped) {
    txtPlimbator->setText(editorShown(stored.editorText));
    txtPlimbator->setFocus();
    txtPlimbator->setSelStart(0);
    txtPlimbator->setSelLength(9999);
  }
  return stored.asTyped;
}

void frmGRid::editorKey(int& keyCode) {
  com::guard([&] {
    const int r = Grid->Row();
    switch (keyCode) {
      case vbKeyDown:
        if (StoreCellValue()) {
          if (r < Grid->Rows() - 1) Grid->setRow(r + 1);
          PlaceCellEditor();
        }
        keyCode = 0;
        break;
      case vbKeyUp:
        if (StoreCellValue()) {
          if (r > 1) Grid->setRow(r - 1);
          PlaceCellEditor();
        }
        keyCode = 0;
        break;
      case vbKeyReturn:
        if (StoreCellValue()) {
          cmdNou->setFocus();
          entered_ = true;
        }
        keyCode = 0;
        break;
      case vbKeyEscape:
        keyCode = 0;
        break;
      default:
        break;
    }
  });
}

void frmGRid::releaseRecordset() {
  ado::RecordsetPtr rs = std::move(rs_);
  Grid->Clear();
  if (rs && rs->State() == ado::adStateOpen) rs->Close();
}

void frmGRid::ChooseRow() {
  search_.clear();
  QStringList cells;
  for (int c = 1; c < Grid->Cols(); ++c) cells << Grid->TextMatrix(Grid->Row(), c);
  const QString text = choiceText(cells);
  releaseRecordset();
  QPointer<frmGRid> self(this);
  if (QPointer<dbGRidS> c = Clasa) c->RaisePick(text);
  if (self && !self->unloaded_) self->UnloadForm();
}

void frmGRid::LeaveGrid() {
  search_.clear();
  releaseRecordset();
  QPointer<frmGRid> self(this);
  if (QPointer<dbGRidS> c = Clasa) c->RaiseEscape();
  if (self && !self->unloaded_) self->UnloadForm();
}

void frmGRid::typeAhead(int keyAscii) {
  if (!rs_ || Grid->Col() < 1 || Grid->Col() - 1 >= rs_->columnCount()) return;
  const int type = rs_->fieldInfo().at(Grid->Col() - 1).Type;
  if (type != ado::adVarChar && type != ado::adVarWChar) return;

  const QString before = search_;
  const QString filterBefore = rs_->Filter();
  const QString captionBefore = fraGrid->Caption();
  search_ += QChar(keyAscii);
  fraGrid->setCaption(fraGrid->Tag + QStringLiteral(" - ") + search_);
  try {
    if (!Grid->FilterByPrefix(search_)) {
      search_.clear();
      fraGrid->setCaption(fraGrid->Tag);
    }
  } catch (...) {
    // A search the filter cannot evaluate leaves the list as it was.
    search_ = before;
    fraGrid->setCaption(captionBefore);
    try {
      rs_->setFilter(filterBefore);
      Grid->Refresh();
    } catch (...) {
    }
  }
  Grid->setFocus();
}

QString frmGRid::buttonCaption() const {
  QString caption = cmdNou->Caption();
  caption.remove(QLatin1Char('&'));
  return caption;
}

void frmGRid::buttonKey(int& keyCode) {
  if (keyCode == vbKeyReturn || keyCode == vbKeySpace) {
    keyCode = 0;
    com::guard([this] { ButtonClick(); });
  } else if (keyCode == vbKeyEscape) {
    keyCode = 0;
    if (Clasa) Clasa->RaiseEscape();
  } else if (!Grid->isHidden()) {
    if (!Grid->isEnabled()) {
      // Once Enter has stored a row's amount and brought the focus here, Down and Up go on to the invoice after or
      // before it, as they do from the amount itself, so that the next amount typed never replaces the one entered;
      // before that an arrow goes into the current row's amount.
      const int r = Grid->Row();
      if (entered_ && (keyCode == vbKeyDown || keyCode == vbKeyUp)) {
        entered_ = false;
        if (keyCode == vbKeyDown && r < Grid->Rows() - 1) Grid->setRow(r + 1);
        if (keyCode == vbKeyUp && r > 1) Grid->setRow(r - 1);
        keyCode = 0;
        PlaceCellEditor();
        return;
      }
      keyCode = 0;
      txtPlimbator->setFocus();
    } else {
      // The key has done its work once the grid holds the focus (a button would otherwise move
      // the focus on along its arrows).
      keyCode = 0;
      Grid->setCol(1);
      Grid->setFocus();
    }
  }
}

bool frmGRid::typedOnButton(const QKeyEvent* key) {
  // A character typed on the button of an allocation list goes into the amount under the editor, whole: the
  // first digit typed over a proposed amount is the amount's first digit.
  if (Grid->isHidden() || Grid->isEnabled() || !txtPlimbator->isVisible()) return false;
  const QString text = key->text();
  if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) return false;
  txtPlimbator->setFocus();
  txtPlimbator->setSelStart(0);
  txtPlimbator->setSelLength(9999);
  QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text, key->isAutoRepeat(), ushort(key->count()));
  QApplication::sendEvent(txtPlimbator, &typed);
  return true;
}

void frmGRid::tell(const QString& prompt, int icon, const QString& title) {
  if (!messages_) messages_ = com::createObject<outside::MessageService>(QString::fromLatin1(com::kMessageServiceProgId), this);
  messages_->Mesaj(prompt, icon, 0, title);
}

void frmGRid::ButtonClick() {
  if (fraGrid->Tag == QLatin1String("Terti")) return;
  if (!kind_.isEmpty()) {
    const std::optional<QVector<SplitItem>> items = allocation_.save(!Grid->isHidden());
    if (!items) {
      tell(QStringLiteral("Totalul alocat depaseste suma de repartizat !"), 48, QStringLiteral("ATENTIE!"));
      return;
    }
    if (Clasa) {
      auto* split = new outside::Repartitii;
      for (const SplitItem& i : *items) split->Add(i.Nr, i.Document, i.Suma, i.Curs, i.ValIni, i.Data, short(i.Ec), i.Text);
      Clasa->setRepartitii(split);
    }
  }
  const QString caption = buttonCaption();
  QPointer<dbGRidS> c = Clasa;
  if (!c) return;
  if (caption == QLatin1String("Accepta") || caption == QLatin1String("Iesire")) c->RaiseEscape();
  else c->RaiseNew();
}
