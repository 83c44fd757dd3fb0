#include "reports/frame/reportwindow.h"

#include "platform/com/guard.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/decor.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/outside/messageservice.h"
#include "platform/report/error.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "reports/frame/texts.h"
#include "shared/numericfield/numericfield.h"
#include "shared/ratetable/ratetable.h"

#include <QApplication>
#include <QMessageBox>

namespace frame {

namespace {

constexpr quint32 kGreen = 0x0000FF00, kLabelGreen = 0x0000C000, kBorder = 0x00004000, kGrey = 0x00C0C0C0;

// The window's fixed statement of the depot list.
const QString kDepots = QStringLiteral(
    " SELECT str(Depozite.Depozit,len(Depozite.Depozit),0) + ' - ' + Depozite.[Denumire Depozit] FROM Depozite");
// The stock windows' list: a custody depot's name after "C: ".
const QString kDepotsWithCustody = QStringLiteral(
    " SELECT str(Depozite.Depozit,len(Depozite.Depozit),0) + ' - ' + CASE WHEN Depozite.Custodie = 1 THEN 'C: ' ELSE '' END"
    " + Depozite.[Denumire Depozit] FROM Depozite");

QFont arial(double size, bool bold) { return forms::vbFont(QStringLiteral("Arial"), size, bold); }

// The lists and captions show the lei as "RON" (ratetable::shownText) while the handlers read back the
// text they wrote: "Echivalent ROL" goes into the statement, "Echivalent RON" is what the user sees.
constexpr int kStoredText = Qt::UserRole + 1;
constexpr char kStoredCaption[] = "catastifStoredCaption";

QString storedOr(const QVariant& stored, const QString& shown) { return stored.isValid() ? stored.toString() : shown; }

}  // namespace

// The window's controls by name, as the handlers address them.
class WidgetControls : public Controls {
public:
  explicit WidgetControls(ReportWindow& w) : w_(w) {}

  template <class T>
  T* as(const QString& c) const {
    return dynamic_cast<T*>(w_.control(c));
  }
  QWidget* widget(const QString& c) const { return c == ctl::Form ? &w_ : w_.control(c); }
  forms::Control* control(const QString& c) const {
    QWidget* wd = w_.control(c);
    return wd ? forms::Control::of(wd) : nullptr;
  }

  bool has(const QString& c) const override { return widget(c) != nullptr; }
  QString text(const QString& c) const override {
    if (auto* t = as<forms::TextBox>(c)) return t->Text();
    if (auto* cb = as<forms::ComboBox>(c)) return cb->ListIndex() < 0 ? cb->Text() : listItem(c, cb->ListIndex());
    if (auto* l = as<forms::ListBox>(c)) return l->ListIndex() < 0 ? l->Text() : listItem(c, l->ListIndex());
    if (auto* n = as<NumericField>(c)) return n->txt->Text();
    return {};
  }
  void setText(const QString& c, const QString& text) override {
    if (auto* t = as<forms::TextBox>(c)) t->setText(text);
  }
  int selStart(const QString& c) const override {
    auto* t = as<forms::TextBox>(c);
    return t ? t->SelStart() : 0;
  }
  int selLength(const QString& c) const override {
    auto* t = as<forms::TextBox>(c);
    return t ? t->SelLength() : 0;
  }
  void selectAll(const QString& c) override {
    if (auto* t = as<forms::TextBox>(c)) {
      t->setSelStart(0);
      t->setSelLength(int(t->Text().size()));
    }
  }
  bool dataChanged(const QString& c) const override {
    auto* k = control(c);
    return k && k->DataChanged;
  }
  void setDataChanged(const QString& c, bool on) override {
    if (auto* k = control(c)) k->DataChanged = on;
  }
  int listIndex(const QString& c) const override {
    if (auto* cb = as<forms::ComboBox>(c)) return cb->ListIndex();
    if (auto* l = as<forms::ListBox>(c)) return l->ListIndex();
    return -1;
  }
  void setListIndex(const QString& c, int index) override {
    if (auto* cb = as<forms::ComboBox>(c)) cb->setListIndex(index);
    else if (auto* l = as<forms::ListBox>(c)) l->setListIndex(index);
  }
  int listCount(const QString& c) const override {
    if (auto* cb = as<forms::ComboBox>(c)) return cb->ListCount();
    if (auto* l = as<forms::ListBox>(c)) return l->ListCount();
    return 0;
  }
  QString listItem(const QString& c, int index) const override {
    if (auto* cb = as<forms::ComboBox>(c))
      return index >= 0 && index < cb->count() ? storedOr(cb->itemData(index, kStoredText), cb->List(index)) : QString();
    if (auto* l = as<forms::ListBox>(c))
      return index >= 0 && index < l->count() ? storedOr(l->item(index)->data(kStoredText), l->List(index)) : QString();
    return {};
  }
  void clearList(const QString& c) override {
    if (auto* cb = as<forms::ComboBox>(c)) cb->Clear();
    else if (auto* l = as<forms::ListBox>(c)) l->Clear();
  }
  void addItem(const QString& c, const QString& item) override {
    const QString shown = ratetable::shownText(item);
    const QVariant stored = shown != item ? QVariant(item) : QVariant();
    if (auto* cb = as<forms::ComboBox>(c)) {
      cb->AddItem(shown);
      static_cast<QComboBox*>(cb)->setItemData(cb->NewIndex(), stored, kStoredText);
    } else if (auto* l = as<forms::ListBox>(c)) {
      l->AddItem(shown);
      l->item(l->NewIndex())->setData(kStoredText, stored);
    }
  }
  void removeItem(const QString& c, int index) override {
    if (auto* l = as<forms::ListBox>(c)) l->RemoveItem(index);
  }
  void setToolTip(const QString& c, const QString& tip) override {
    if (QWidget* wd = widget(c)) wd->setToolTip(tip);
  }
  bool ticked(const QString& c, int index) const override {
    auto* l = as<forms::ListBox>(c);
    return l && l->Selected(index);
  }
  void setTicked(const QString& c, int index, bool on) override {
    if (auto* l = as<forms::ListBox>(c)) l->setSelected(index, on);
  }
  int value(const QString& c) const override {
    auto* k = as<forms::CheckBox>(c);
    return k ? k->Value() : 0;
  }
  void setValue(const QString& c, int value) override {
    if (auto* k = as<forms::CheckBox>(c)) k->setValue(value);
  }
  double number(const QString& c) const override {
    auto* n = as<NumericField>(c);
    return n ? n->Valoare() : 0;
  }
  void setNumber(const QString& c, double value) override {
    if (auto* n = as<NumericField>(c)) n->setValoare(value);
  }
  bool enabled(const QString& c) const override {
    QWidget* wd = widget(c);
    return wd && !wd->testAttribute(Qt::WA_ForceDisabled);
  }
  void setEnabled(const QString& c, bool on) override {
    if (QWidget* wd = widget(c)) wd->setEnabled(on);
  }
  bool locked(const QString& c) const override {
    if (auto* k = as<forms::CheckBox>(c)) return k->Locked();
    if (auto* t = as<forms::TextBox>(c)) return t->Locked();
    if (auto* l = as<forms::ListBox>(c)) return l->Locked();
    if (auto* cb = as<forms::ComboBox>(c)) return cb->property("Locked").toBool();
    if (auto* n = as<NumericField>(c)) return n->Locked();
    return false;
  }
  void setLocked(const QString& c, bool on) override {
    if (auto* k = as<forms::CheckBox>(c)) k->setLocked(on);
    else if (auto* t = as<forms::TextBox>(c)) t->setLocked(on);
    else if (auto* l = as<forms::ListBox>(c)) l->setLocked(on);
    else if (auto* cb = as<forms::ComboBox>(c)) cb->setProperty("Locked", on);  // kept; the kit's combo has no lock yet
    else if (auto* n = as<NumericField>(c)) n->setLocked(on);
  }
  bool visible(const QString& c) const override {
    QWidget* wd = widget(c);
    return wd && !wd->isHidden();
  }
  void setVisible(const QString& c, bool on) override {
    if (QWidget* wd = widget(c)) wd->setVisible(on);
  }
  QString caption(const QString& c) const override {
    if (QWidget* wd = widget(c); wd && wd->property(kStoredCaption).isValid()) return wd->property(kStoredCaption).toString();
    if (c == ctl::Form) return w_.Caption();
    if (auto* f = as<forms::Frame>(c)) return f->Caption();
    if (auto* l = as<forms::Label>(c)) return l->Caption();
    if (auto* k = as<forms::CheckBox>(c)) return k->Caption();
    if (auto* b = as<forms::CommandButton>(c)) return b->Caption();
    return {};
  }
  void setCaption(const QString& c, const QString& stored) override {
    const QString caption = ratetable::shownText(stored);
    if (QWidget* wd = widget(c)) wd->setProperty(kStoredCaption, caption != stored ? QVariant(stored) : QVariant());
    if (c == ctl::Form) w_.setCaption(caption);
    else if (auto* f = as<forms::Frame>(c)) f->setCaption(caption);
    else if (auto* l = as<forms::Label>(c)) l->setCaption(caption);
    else if (auto* k = as<forms::CheckBox>(c)) k->setCaption(caption);
    else if (auto* b = as<forms::CommandButton>(c)) b->setCaption(caption);
  }
  QString tag(const QString& c) const override {
    auto* k = control(c);
    return k ? k->Tag : QString();
  }
  void setTag(const QString& c, const QString& tag) override {
    if (auto* k = control(c)) k->Tag = tag;
  }
  void setBackColor(const QString& c, quint32 vbColor) override {
    if (auto* k = control(c)) k->setBackColor(vbColor);
  }
  quint32 backColor(const QString& c) const override {
    auto* k = control(c);
    return k ? k->BackColor() : 0;
  }
  void move(const QString& c, int leftTwips, int topTwips) override {
    if (auto* k = control(c)) k->Move(leftTwips, topTwips);
  }
  void setWidth(const QString& c, int twips) override {
    if (auto* k = control(c)) k->setWidth(twips);
  }
  int width(const QString& c) const override {
    auto* k = control(c);
    return k ? k->Width() : 0;
  }
  void setFont(const QString& c, const QString& family, double size, bool bold) override {
    if (QWidget* wd = widget(c)) wd->setFont(forms::vbFont(family, size, bold));
  }
  QDate date(const QString& c) const override {
    auto* p = as<forms::DatePicker>(c);
    return p ? p->Value() : QDate();
  }
  void setDate(const QString& c, const QDate& d) override {
    if (auto* p = as<forms::DatePicker>(c)) p->setValue(d);
  }
  void setDateBounds(const QString& c, const QDate& min, const QDate& max) override {
    if (auto* p = as<forms::DatePicker>(c)) {
      p->setMinDate(min);
      p->setMaxDate(max.isValid() ? max : QDate(9999, 12, 31));
    }
  }
  void setFocus(const QString& c) override {
    QWidget* wd = widget(c);
    if (!wd) return;
    if (auto* n = as<NumericField>(c)) wd = n->txt;
    if (auto* k = forms::Control::of(wd); k && k->widget() == wd) {
      try {
        k->SetFocus();
      } catch (...) {
        // a control that cannot take the focus now keeps the focus where it is
      }
    } else {
      wd->setFocus(Qt::OtherFocusReason);
    }
  }
  QString focused() const override {
    for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget()) {
      const QString name = w_.controls_.key(f);
      if (!name.isEmpty()) return name;
      if (f == &w_) break;
    }
    return {};
  }
  void refreshGrid() override { grid()->Refresh(); }
  int gridRow() const override { return grid()->Row(); }
  int gridCol() const override { return grid()->Col(); }
  void setGridCol(int col) override { grid()->setCol(col); }
  QString gridCell(int row, int col) const override { return grid()->TextMatrix(row, col); }
  void setGridColWidth(int col, int twips) override {
    try {
      grid()->setColWidth(col, twips);
    } catch (...) {
      // a column the list does not have
    }
  }
  void setHourglass(bool on) override {
    forms::Screen::setMousePointer(on ? forms::Screen::vbHourglass : forms::Screen::vbDefault);
  }
  void repaint() override { w_.Refresh(); }

private:
  forms::FlexGrid* grid() const { return as<forms::FlexGrid>(ctl::Grid); }
  ReportWindow& w_;
};

// ------------------------------------------------------------------------------------------- build
void addOpeningControls(QList<ControlDef>& c, int panelWidth, int panelHeight) {
  // The viewer first: the filter panel lies over it.
  c << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, -15, -15, 14580, 9000};
  c << ControlDef{ControlKind::Frame, ctl::Filters, {}, {}, 0, 480, panelWidth, panelHeight};
  c << ControlDef{ControlKind::Label, QStringLiteral("lblTipRaport"), ctl::Filters, QStringLiteral("Raport detaliat pe :"), 195, 465};
  c << ControlDef{ControlKind::Combo, ctl::Criterion, ctl::Filters, {}, 1800, 397, 2535, 360};
  c << ControlDef{ControlKind::CheckBox, QStringLiteral("chkTotale"), ctl::Filters, QStringLiteral("Totale"), 4440, 390, 900, 375};
  c << ControlDef{ControlKind::Label, QStringLiteral("lblSortare"), ctl::Filters, QStringLiteral("Sortare:"), 5400, 465, 0, 0,
                  0x0000FF00};
  c << ControlDef{ControlKind::Combo, QStringLiteral("cmbSortare"), ctl::Filters, {}, 6135, 397, 2100, 360, {}, {}, 9, 0};
}

void addClosingControls(QList<ControlDef>& c, int buttonsTop, int exitLeft, QPoint notice) {
  c << ControlDef{ControlKind::Button, ctl::Run, ctl::Filters, QStringLiteral("  &Raporteaza"), 360, buttonsTop, 2715, 480};
  c << ControlDef{ControlKind::Button, ctl::ShowViewer, ctl::Filters, QStringLiteral("&VIzualizeaza Raport"), 3240,
                  buttonsTop, 2715, 480};
  c << ControlDef{ControlKind::Button, ctl::Exit, ctl::Filters, QStringLiteral("  &Iesire"), exitLeft, buttonsTop, 2715, 480};
  c << ControlDef{ControlKind::Frame, ctl::WaitFrame, ctl::Filters, {}, notice.x(), notice.y(), 6315, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, text::Querying, 240, 270, 5220, 270, 0x000000FF,
                  0x00C0C0C0, 12};
  c << ControlDef{ControlKind::Frame, ctl::GridFrame, {}, QStringLiteral("Alege Produse"), 360, 10440, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, ctl::Grid, ctl::GridFrame, {}, 240, 240, 6750, 2850};
  c << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, QStringLiteral("&Seteaza Imprimanta"), 5640, 60, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, QStringLiteral("Filtreaza &Date"), 7410, 60, 1770, 345};
}

ReportWindow::ReportWindow(const WindowDescriptor& descriptor, const WindowLayout& layout, QWidget* parent)
    : forms::Form(parent),
      d_(descriptor),
      reports_(layout.reports),
      adapter_(std::make_unique<WidgetControls>(*this)),
      fc_(descriptor, *adapter_, *this) {
  setObjectName(layout.formName);
  adapter_->setCaption(ctl::Form, descriptor.designCaption);
  forms::Form::setBackColor(kGrey);
  setBorderStyle(forms::vbFixedSingle);
  QWidget::setFont(arial(8.25, false));
  setClientSize(layout.width, layout.height);
  build(layout);
  wire();
}

ReportWindow::~ReportWindow() {
  // The controls outlive this part of the window: their last events (the focus leaving them while
  // the window closes) must not reach the handlers any more.
  for (QWidget* w : std::as_const(controls_)) disconnect(w, nullptr, this, nullptr);
  disconnect(this, nullptr, this, nullptr);
  released();
}

QWidget* ReportWindow::must(const QString& name) const {
  QWidget* w = control(name);
  if (!w) throw ado::Error(ado::err::ItemNotFound, QStringLiteral("Fereastra nu are controlul %1").arg(name));
  return w;
}

void ReportWindow::build(const WindowLayout& layout) {
  for (const ControlDef& s : layout.controls) {
    QWidget* parent = s.container.isEmpty() ? static_cast<QWidget*>(this) : must(s.container);
    QWidget* w = nullptr;
    forms::Control* k = nullptr;
    double size = 9;
    bool bold = false;
    switch (s.kind) {
      case ControlKind::Frame: {
        auto* f = new forms::Frame(s.name, s.caption, parent);
        f->setBackColor(s.back.value_or(0x00000000));
        f->setForeColor(s.fore.value_or(kGreen));
        f->setCaptionFont(arial(s.fontSize > 0 ? s.fontSize : 9, s.bold != 0));
        if (s.caption.isEmpty()) f->setBorderStyle(0);
        w = f, k = f;
        break;
      }
      case ControlKind::Label: {
        auto* l = new forms::Label(s.name, s.caption, parent);
        if (s.back) l->setBackColor(*s.back);
        else l->setBackStyle(0);
        l->setForeColor(s.fore.value_or(kLabelGreen));
        l->setWordWrap(s.height > 0);  // a label given its size wraps its words
        w = l, k = l;
        break;
      }
      case ControlKind::TextBox: {
        auto* t = new forms::TextBox(s.name, parent);
        t->setBackColor(s.back.value_or(0x00000000));
        t->setForeColor(s.fore.value_or(kGreen));
        t->setBorderStyle(1);
        t->setBorderColor(kBorder);
        t->setMaxLength(30);
        bold = true;
        w = t, k = t;
        break;
      }
      case ControlKind::Combo: {
        auto* c = new forms::ComboBox(s.name, parent);
        c->setBackColor(s.back.value_or(0x00000000));
        c->setForeColor(s.fore.value_or(kGreen));
        size = 8.25, bold = true;
        w = c, k = c;
        break;
      }
      case ControlKind::CheckList: {
        auto* l = new forms::ListBox(s.name, parent);
        l->setStyle(forms::ListBox::vbListBoxCheckbox);
        l->setBackColor(s.back.value_or(0x00000000));
        l->setForeColor(s.fore.value_or(kGreen));
        size = 8.25;
        w = l, k = l;
        break;
      }
      case ControlKind::SortedList: {
        auto* l = new forms::ListBox(s.name, parent);
        l->setSorted(true);
        l->setBackColor(s.back.value_or(0x00000000));
        l->setForeColor(s.fore.value_or(kGreen));
        w = l, k = l;
        break;
      }
      case ControlKind::CheckBox: {
        auto* c = new forms::CheckBox(s.name, s.caption, parent);
        c->setBackColor(s.back.value_or(kGrey));
        c->setForeColor(s.fore.value_or(kGreen));
        bold = true;
        w = c, k = c;
        break;
      }
      case ControlKind::DatePicker: {
        auto* p = new forms::DatePicker(s.name, parent);
        p->setFormat(forms::DatePicker::dtpCustom);
        p->setCustomFormat(s.dateFormat.isEmpty() ? QStringLiteral("dd/MMM/yy") : s.dateFormat);
        size = 8.25;
        w = p, k = p;
        break;
      }
      case ControlKind::Button:
      case ControlKind::ViewerButton: {
        auto* b = new forms::CommandButton(s.name, s.caption, parent);
        b->setStyle(1);
        if (s.kind == ControlKind::Button) {
          b->setBackColor(s.back.value_or(0x00000000));
          b->setForeColor(s.fore.value_or(kGreen));
        }
        w = b, k = b;
        break;
      }
      case ControlKind::Grid: {
        auto* g = new forms::FlexGrid(s.name, parent);
        size = 8.25;
        w = g, k = g;
        break;
      }
      case ControlKind::NumericField: {
        auto* n = new NumericField(parent);
        n->setObjectName(s.name);
        n->setGeometry(forms::twipsRect(s.left, s.top, s.width, s.height));
        n->setBold(true);
        w = n;
        break;
      }
      case ControlKind::Line: {
        auto* ln = new forms::Line(s.name, parent);
        ln->setLine(s.left, s.top, s.width, s.height);
        ln->setBorderColor(s.fore.value_or(kGreen));
        ln->setBorderWidth(s.bold > 0 ? s.bold : 1);
        controls_.insert(s.name, ln);
        continue;
      }
      case ControlKind::Shape: {
        auto* sh = new forms::Shape(s.name, parent);
        sh->setBorderColor(s.fore.value_or(kGreen));
        sh->Move(s.left, s.top, s.width, s.height);
        controls_.insert(s.name, sh);
        continue;
      }
      case ControlKind::Viewer: {
        viewer_ = new report::Viewer(parent);
        viewer_->setObjectName(s.name);
        viewer_->setGeometry(forms::twipsRect(s.left, s.top, s.width, s.height));
        w = viewer_;
        break;
      }
    }
    if (s.fontSize > 0) size = s.fontSize;
    if (s.bold >= 0) bold = s.bold == 1;
    if (s.kind != ControlKind::Frame && s.kind != ControlKind::Viewer && s.kind != ControlKind::NumericField)
      w->setFont(arial(size, bold));
    if (auto* l = dynamic_cast<forms::Label*>(w); l && s.width == 0) l->setAutoSize(true);  // sized to its text
    if (k) {
      if (s.width > 0) k->Move(s.left, s.top, s.width, s.height);
      else k->Move(s.left, s.top);
    }
    controls_.insert(s.name, w);
    if (ratetable::shownText(s.caption) != s.caption) adapter_->setCaption(s.name, s.caption);
  }
}

void ReportWindow::wire() {
  const WindowDescriptor& descriptor = d_;
  using com::guarded;
  for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
    const QString name = it.key();
    QWidget* w = it.value();
    if (auto* t = dynamic_cast<forms::TextBox*>(w)) {
      // How to search, where the keyboard user sees it: the note of the field.
      if (descriptor.lookup(name))
        t->setToolTip(QStringLiteral("Enter deschide lista. Se cauta dupa inceputul textului; / tine locul oricarui text: "
                                     "/DACIA/ gaseste DACIA oriunde in denumire, /SERV la sfarsit."));
      connect(t, &forms::TextBox::Change, this, guarded([this, name] { fc_.changed(name); }));
      connect(t, &forms::TextBox::KeyDown, this, guarded([this, name](int& k, int s) { fc_.keyDown(name, k, s); }));
      connect(t, &forms::TextBox::KeyPress, this, guarded([this, name](int& a) { fc_.keyPress(name, a); }));
      connect(t, &forms::TextBox::GotFocus, this, guarded([this, name] { fc_.gotFocus(name); }));
      connect(t, &forms::TextBox::LostFocus, this, guarded([this, name] { fc_.lostFocus(name); }));
    } else if (auto* c = dynamic_cast<forms::ComboBox*>(w)) {
      connect(c, &forms::ComboBox::Click, this, guarded([this, name] { fc_.changed(name); }));
      connect(c, &forms::ComboBox::KeyDown, this, guarded([this, name](int& k, int s) { fc_.keyDown(name, k, s); }));
      connect(c, &forms::ComboBox::GotFocus, this, guarded([this, name] { fc_.gotFocus(name); }));
      connect(c, &forms::ComboBox::LostFocus, this, guarded([this, name] { fc_.lostFocus(name); }));
    } else if (auto* l = dynamic_cast<forms::ListBox*>(w)) {
      connect(l, &forms::ListBox::KeyDown, this, guarded([this, name](int& k, int s) { fc_.keyDown(name, k, s); }));
      connect(l, &forms::ListBox::ItemCheck, this, guarded([this, name](int) { fc_.ticksChanged(name); }));
      // A plain list's click is its change (the check lists answer their ticks elsewhere).
      if (l->Sorted()) connect(l, &forms::ListBox::Click, this, guarded([this, name] { fc_.changed(name); }));
    } else if (auto* k = dynamic_cast<forms::CheckBox*>(w)) {
      connect(k, &forms::CheckBox::Click, this, guarded([this, name] { fc_.changed(name); }));
      connect(k, &forms::CheckBox::KeyDown, this, guarded([this, name](int& kc, int s) { fc_.keyDown(name, kc, s); }));
    } else if (auto* p = dynamic_cast<forms::DatePicker*>(w)) {
      connect(p, &forms::DatePicker::KeyDown, this, guarded([this, name](int& k, int s) { fc_.keyDown(name, k, s); }));
    } else if (auto* b = dynamic_cast<forms::CommandButton*>(w)) {
      connect(b, &forms::CommandButton::Click, this, guarded([this, name] { fc_.click(name); }));
      connect(b, &forms::CommandButton::KeyDown, this, guarded([this, name](int& k, int s) { fc_.keyDown(name, k, s); }));
    } else if (auto* n = dynamic_cast<NumericField*>(w)) {
      connect(n, &NumericField::KeyDown, this, guarded([this, name](int& k, int& s) { fc_.keyDown(name, k, s); }));
      connect(n->txt, &forms::TextBox::LostFocus, this, guarded([this, name] { fc_.lostFocus(name); }));
      for (const auto& [held, check] : d_.holdsFocus)
        if (held == name && check)
          connect(n, &NumericField::Validate, this, guarded([this, check = check](bool& cancel) { cancel = !check(fc_); }));
    } else if (auto* g = dynamic_cast<forms::FlexGrid*>(w)) {
      connect(g, &forms::FlexGrid::KeyPress, this, guarded([this](int& a) { fc_.keyPress(ctl::Grid, a); }));
      connect(g, &forms::FlexGrid::Click, this, guarded([this] { fc_.click(ctl::Grid); }));
      // The focus cannot leave the open list; only a choice or Esc closes it.
      connect(g, &forms::FlexGrid::Validate, this, [](bool& cancel) { cancel = true; });
    }
  }
  if (viewer_) {
    if (!descriptor.options.viewerPrints)
      connect(viewer_, &report::Viewer::PrintButtonClicked, this, guarded([this](bool& d) { PrintReport(d); }));
    if (!descriptor.options.viewerExports)
      connect(viewer_, &report::Viewer::ExportButtonClicked, this, guarded([this](bool& d) { ExportReport(d); }));
    connect(viewer_, &report::Viewer::FieldClicked, this,
            [this](double, double, const report::ClickInfo& info, bool&) { fieldClicked(info); });
    connect(viewer_, &report::Viewer::BusyStarted, this, guarded([this] { fc_.loadingStarted(); }));
    connect(viewer_, &report::Viewer::BusyEnded, this, guarded([this] { fc_.loadingFinished(); }));
    connect(viewer_, &report::Viewer::ReportError, this,
            guarded([this](const QString& text, long number, bool& useDefault) {
              useDefault = false;
              fc_.loadingFailed(number, text, viewer_->errorState(), viewer_->errorOwn());
            }));
    if (descriptor.options.suppressViewerDrill)
      connect(viewer_, &report::Viewer::DrillDownRequested, this,
              [](const QStringList&, int, bool& useDefault) { useDefault = false; });
    // Esc in the report goes back to the filters, as the window's "Filtreaza Date" button does.
    connect(viewer_, &report::Viewer::EscapePressed, this, guarded([this] {
      auto* back = dynamic_cast<forms::CommandButton*>(control(ctl::BackToFilters));
      if (back && back->isEnabled() && back->isVisible()) back->click();
    }));
    // The paging keys go on paging when Tab has put the focus on a button beside the report.
    for (const QString& name : {ctl::PrinterSetup, ctl::BackToFilters}) {
      if (auto* b = dynamic_cast<forms::CommandButton*>(control(name))) {
        connect(b, &forms::CommandButton::KeyDown, this, [this](int& k, int shift) {
          if (k < forms::vbKeyPageUp || k > forms::vbKeyHome || !viewer_->isVisible()) return;
          if (viewer_->pageKey(forms::qtKey(k), (shift & forms::vbCtrlMask) ? Qt::ControlModifier : Qt::NoModifier)) k = 0;
        });
      }
    }
  }
  connect(this, &forms::Form::Resize, this, guarded([this] { FitViewerToForm(); }));
  connect(this, &forms::Form::Unload, this, [this](int&) { released(); });
}

// ------------------------------------------------------------------------------------ entry, close
void ReportWindow::Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& Soc) {
  if (!messages_) messages_ = com::createObject<outside::MessageService>(com::kMessageServiceProgId, this);
  if (!Priza) throw ado::Error(ado::err::ObjectClosed, QStringLiteral("Fereastra nu are conexiune."));
  fc_.load(argTipRaport, DataProgram, Soc);
}

void ReportWindow::Incarca(const LoadArgs& args) {
  if (!messages_) messages_ = com::createObject<outside::MessageService>(com::kMessageServiceProgId, this);
  if (!Priza) throw ado::Error(ado::err::ObjectClosed, QStringLiteral("Fereastra nu are conexiune."));
  fc_.load(args);
}

void ReportWindow::CloseForm() { UnloadForm(); }

// Unload releases the report object, the connection, the recordsets and the message service.
void ReportWindow::released() {
  if (d_.onUnload && Priza) d_.onUnload(fc_);
  if (viewer_) viewer_->setReportSource(nullptr);
  report_.reset();
  Priza = nullptr;
  formRecordset_.reset();
  fc_.unload();
  if (messages_) messages_->deleteLater();
  messages_.clear();
}

// ------------------------------------------------------------------------------------------ services
int ReportWindow::message(const QString& prompt, int icon, int buttons, const QString& title) {
  if (!messages_) messages_ = com::createObject<outside::MessageService>(com::kMessageServiceProgId, this);
  return messages_->Mesaj(prompt, icon, buttons, title, 0, 0);
}

ado::RecordsetPtr ReportWindow::openRecordset(const Statement& st) {
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(st.text, Priza, ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdText, st.params);
  return rs;
}

void ReportWindow::bindGrid(const ado::RecordsetPtr& rs) {
  auto* g = as<forms::FlexGrid>(ctl::Grid);
  if (!g) return;
  if (rs) g->setDataSource(rs);
  else g->Clear();
}

int ReportWindow::readYear() {
  const ado::RecordsetPtr rs = Priza->Execute(QStringLiteral("SELECT An FROM An"));
  return rs->fields().Item(0).Value().toInt();
}

QString ReportWindow::companySchema() const { return Priza ? Priza->Company() : QString(); }

QStringList ReportWindow::readDepots() {
  // CreateFormRecordset, then the depot list; the recordset is released at the end.
  formRecordset_ = std::make_shared<ado::Recordset>();
  formRecordset_->Open(d_.options.custodyDepots ? kDepotsWithCustody : kDepots, Priza, ado::adOpenKeyset,
                       ado::adLockOptimistic);
  QStringList depots;
  if (formRecordset_->RecordCount() > 0) {
    for (formRecordset_->MoveFirst(); !formRecordset_->EOF_(); formRecordset_->MoveNext())
      depots << formRecordset_->fields().Item(0).Value().toString();
  }
  formRecordset_->Close();
  formRecordset_.reset();
  return depots;
}

void ReportWindow::showWindow() {
  Show(forms::vbModeless);
  setWindowState(forms::vbMaximized);
  Refresh();
}

std::shared_ptr<ado::Command> commandOf(ado::Connection* connection, const Statement& statement) {
  auto cmd = std::make_shared<ado::Command>();
  cmd->ActiveConnection = connection;
  if (connection) cmd->CommandTimeout = connection->CommandTimeout;  // one timeout for the company's statements
  cmd->CommandType = ado::adCmdText;
  cmd->CommandText = statement.text;
  for (const QVariant& v : statement.params)
    cmd->Append(cmd->CreateParameter({}, ado::adVariant, ado::adParamInput, 0, v));
  return cmd;
}

std::shared_ptr<ado::Command> ReportWindow::makeCommand(const Statement& statement) const { return commandOf(Priza, statement); }

ado::RecordsetPtr readZeroRatesAsLines(ado::Connection* connection, ado::Command& command, bool zeroRatesAsLines) {
  if (!zeroRatesAsLines || !connection) return command.Execute();
  const QString set = QStringLiteral("SELECT set_config('catastif.curs_zero', ?, 1 = 0)");
  connection->Execute(set, {QStringLiteral("linie")});
  struct Reset {
    ado::Connection* c;
    QString set;
    ~Reset() {
      try {
        c->Execute(set, {QString()});
      } catch (...) {
      }
    }
  } reset{connection, set};
  return command.Execute();
}

void ReportWindow::bindData(report::Report& report, const Statement& statement) {
  if (!zeroRatesAsLines_) {
    report.setCommand(Priza, makeCommand(statement));
    return;
  }
  report.setLoader([cmd = makeCommand(statement), connection = Priza]() -> report::RowSourcePtr {
    const ado::RecordsetPtr rs = readZeroRatesAsLines(connection, *cmd, true);
    if (!rs || rs->State() != ado::adStateOpen) return std::make_shared<report::MemoryRows>(QStringList{});
    return report::inPlace(rs);
  });
}

void ReportWindow::showReport(const RunPlan& plan) {
  // A new report object for every run; the previous one goes when it is replaced.
  report_ = report::Report::fromResource(reports_ + plan.reportObject + QStringLiteral(".json"));
  report_->setShownText(ratetable::shownText);
  for (const QString& member : plan.suppressed) report_->setSuppress(member, true);
  if (plan.prepare) plan.prepare(*report_);
  zeroRatesAsLines_ = plan.zeroRatesAsLines;
  // A report whose figures the run wrote into it (no statement) reads no data.
  if (!plan.statement.isEmpty()) bindData(*report_, plan.statement);
  for (const auto& [subreport, statement] : plan.subreports)
    report_->subreport(subreport).setCommand(Priza, makeCommand(statement));
  for (const auto& [name, text] : plan.texts) report_->setText(name, text);
  for (const auto& [name, spacing] : plan.lineSpacing) report_->object(name).lineSpacing = spacing;
  for (const auto& [name, value] : plan.unbound) report_->setFormula(name, value);
  viewer_->setReportSource(report_);
  if (!d_.options.viewerSettings.isEmpty()) {
    for (const auto& [option, on] : d_.options.viewerSettings) viewer_->setOption(option, on);
    viewer_->viewReport();
    return;
  }
  // The same display options on every run.
  for (const int option : {report::Viewer::Toolbar, report::Viewer::Navigation, report::Viewer::ZoomControl,
                           report::Viewer::PageIndicator, report::Viewer::PrintButton, report::Viewer::ExportButton,
                           report::Viewer::GroupTree, report::Viewer::GroupTreeButton, report::Viewer::Progress})
    viewer_->setOption(option, true);
  viewer_->setOption(report::Viewer::ExportButton, plan.exportButton);
  viewer_->setOption(report::Viewer::GroupTree, plan.groupTree);
  viewer_->setOption(report::Viewer::RefreshButton, false);
  viewer_->viewReport();
}

bool ReportWindow::viewerBusy() const { return viewer_ && viewer_->busy(); }

bool ReportWindow::reportEmpty() const {
  if (!report_ || !report_->hasData()) return false;
  const report::RowSourcePtr rows = report_->table(1);
  return rows && rows->rowCount() == 0;
}

void ReportWindow::printerSetup() {
  if (!report_) return;
  report_->printerSetup(this);
  viewer_->refresh(false);
}

// ---------------------------------------------------------------------------------- viewer handlers
void ReportWindow::PrintReport(bool& useDefault) {
  useDefault = false;
  if (!report_) return;
  // The cross-tabs' group and total colours, when the window prints them white.
  QStringList crosstabs;
  if (d_.options.crosstabsWhiteOnPrint)
    for (const report::SectionDef& section : report_->definition().sections)
      for (const report::ObjectDef& o : section.objects)
        if (o.kind == report::ObjectKind::Crosstab) crosstabs << o.name;
  auto crosstabColours = [this, &crosstabs](bool white) {
    for (const QString& name : crosstabs) {
      report::CrosstabDef& x = report_->object(name).crosstab;
      const report::CrosstabDef& screen = report_->object(name).def->crosstab;
      x.rowHeaderBack = white ? QColor(Qt::white) : screen.rowHeaderBack;
      x.columnHeaderBack = white ? QColor(Qt::white) : screen.columnHeaderBack;
      x.rowTotalBack = white ? QColor(Qt::white) : screen.rowTotalBack;
      x.columnTotalBack = white ? QColor(Qt::white) : screen.columnTotalBack;
    }
  };
  // The shaded members: "Galben" and "Verde", or those of the window's print colours as the layout
  // paints them on screen.
  QList<QPair<QString, QColor>> shaded;
  if (d_.options.printWhiteColours.isEmpty()) {
    shaded = {{QStringLiteral("Galben"), report::vbColor(color::Yellow)}, {QStringLiteral("Verde"), report::vbColor(color::Green)}};
  } else {
    QList<QColor> colours;
    for (const quint32 c : d_.options.printWhiteColours) colours << report::vbColor(c);
    for (int n = 1; n <= report_->sectionCount(); ++n) {
      const report::SectionState& section = report_->section(n);
      if (colours.contains(section.back)) shaded << qMakePair(section.name(), section.back);
      for (const report::ObjectState& o : section.objects)
        if (colours.contains(o.back)) shaded << qMakePair(o.name(), o.back);
    }
  }
  auto screenColours = [this, &crosstabColours, &shaded] {
    try {
      for (const auto& [member, colour] : shaded) report_->setBackColor(member, colour);
      crosstabColours(false);
    } catch (...) {
    }
  };
  try {
    if (d_.options.printKeepsColours) {
      report_->printOut(true, 1, true, 0, 0, this);
      return;
    }
    // The shaded parts come out white on paper.
    crosstabColours(true);
    for (const auto& [member, colour] : shaded) report_->setBackColor(member, report::vbColor(color::White));
    report_->printOut(true, 1, true, 0, 0, this);
    screenColours();
  } catch (const ado::Error& e) {
    if (!d_.options.printKeepsColours) screenColours();
    if (e.Number == 5 && !report::printersInstalled()) {
      // Nothing to choose in the printer set-up: the user is told, with the way out.
      message(QStringLiteral("Nu este instalata nicio imprimanta: raportul nu poate fi tiparit.\r\n"
                             "Il puteti exporta (Ctrl+E), de exemplu in PDF, si tipari fisierul pe alt calculator."),
              icon::Information, 0, text::Attention);
    } else if (e.Number == 5) {
      ShowPrinterSetup();
    } else if (d_.options.printFailureTold) {
      message(QString::number(e.Number) + QStringLiteral(" - ") + e.Description, icon::Critical, 0, text::Error);
    } else {
      QMessageBox::information(this, QString(), QString::number(e.Number) + QStringLiteral(" - ") + e.Description);
    }
  }
}

void ReportWindow::ExportReport(bool& useDefault) {
  useDefault = false;
  if (!report_) return;
  try {
    if (d_.options.exportResetsOptions) report_->resetExportOptions();
    report_->promptExportOptions(this);
    const int code = report_->exportOptions().formatCode;
    if (code == report::format::Nothing || code == report::format::Nothing2) return;
    const QString path = report_->exportReport(false, this);
    if (viewer_) viewer_->showExported(path);
  } catch (const ado::Error& e) {
    if (e.Number == report::err::FormatNotAvailable)
      message(text::ExportUnavailable, icon::Information, 0, text::Attention);
    else
      message(text::ExportFailed + QStringLiteral("\r\n") + QString::number(e.Number) + QStringLiteral(",") +
                  e.Description,
              icon::Critical, 0, text::Error);
  }
}

void ReportWindow::ShowFieldValue(const report::ClickInfo& info) {
  try {
    if (info.fields.isEmpty()) return;
    const report::ClickedField& f = info.fields.last();
    message(f.value.isValid() ? f.value.toString() : f.text, icon::Information, 0, Caption());
  } catch (...) {
  }
}

void ReportWindow::FitViewerToForm() {
  if (!viewer_) return;
  viewer_->setGeometry(forms::twipsRect(0, 0, ScaleWidth(), ScaleHeight()));
  auto* viz = dynamic_cast<forms::CommandButton*>(control(ctl::BackToFilters));
  auto* setup = dynamic_cast<forms::CommandButton*>(control(ctl::PrinterSetup));
  if (!viz || !setup) return;
  const int vizLeft = forms::pixelsToTwipsX(viewer_->width()) - viz->Width() - 500;
  viz->Move(vizLeft, 75);
  setup->Move(vizLeft - setup->Width(), 75);
  viz->raise();
  setup->raise();
}

}  // namespace frame
