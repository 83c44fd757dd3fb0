#include "host/documents/documentwindow.h"
#include "host/documents/savedrecord.h"

#include "host/documents/editorprofiles.h"
#include "reports/frame/readers.h"

#include "editors/template/linestore.h"
#include "platform/ado/ado.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/convert.h"
#include "platform/forms/dates.h"
#include "platform/forms/numbers.h"
#include "platform/outside/customsrows.h"
#include "platform/outside/messageservice.h"
#include "shared/ratetable/ratetable.h"
#include "shared/rowmodel/linemodel.h"

#include <QAbstractSpinBox>
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QSettings>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMetaMethod>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace documents {

namespace {

// Decimals that settle a lone "." before three digits in the window's own number fields: a
// quantity keeps three decimals ("1.250" is one and a quarter), a price or a rate four.
constexpr int kQuantityDecimals = 3;
constexpr int kPriceDecimals = 4;

// The number a field of the window holds, read by the forms kit's reader ("2,5" and "2.5" alike);
// an empty field is 0. numbersRead() has refused, naming the field, a text that is no number.
double numberIn(const QLineEdit* field, int decimals) {
  return forms::readNumber(field->text(), decimals).value_or(0);
}

}  // namespace

void showSaved(QWidget* window, QLabel* label, const QString& kind, const QString& number) {
  window->setWindowTitle(QStringLiteral("%1 %2").arg(kind, number));
  label->setText(QStringLiteral("Salvat: %1 %2").arg(kind, number));
}

// A failure of the database as the user reads it: what it means, in Romanian (the run time's number goes to the
// error log with the statement). The
// server's own words are kept only where they are this system's own (a refusal raised by a trigger).
QString failureText(const ado::Error& e) {
  if (e.Refusal) return e.Description;  // a value its field cannot take, the field named
  const QString state = e.SqlState;
  QString what;
  if (state == QLatin1String("P0001"))
    what = e.Description;
  else if (state == QLatin1String("23505"))
    what = QStringLiteral("numărul sau codul există deja în baza de date");
  else if (state == QLatin1String("23503"))
    what = QStringLiteral("o valoare trimite la o înregistrare care nu există");
  else if (state == QLatin1String("23502"))
    what = QStringLiteral("lipsește o valoare obligatorie");
  else if (state.startsWith(QLatin1String("22")))
    what = QStringLiteral("o valoare nu încape în coloana ei");
  else if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
    what = QStringLiteral("altă salvare a folosit aceleași date în același timp; salvați din nou");
  else if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57")))
    what = QStringLiteral("legătura cu serverul de date s-a întrerupt");
  else
    what = QStringLiteral("eroare a bazei de date");
  return what;
}

namespace {
// Services and transport hold no stock (docs/rules/reports.md).
int productKind(ado::Connection* c, const QString& code) {
  ado::RecordsetPtr rs = c->Execute("SELECT [Tip Produs] AS [Tip] FROM [CoduriProdus] WHERE [Cod Produs] = ?", {code});
  if (rs->EOF_()) return 1;
  const QString type = rs->fields()["Tip"].toString().trimmed().toUpper();
  return type == QLatin1String("SERVICII") || type == QLatin1String("TRANSPORT") ? 5 : 1;
}
}  // namespace

DocumentWindow::DocumentWindow(const DocumentKind& kind, ado::Connection* connection, const QDateTime& workDate,
                               QWidget* parent)
    : QWidget(parent, ownedWindowFlags(parent)),
      kind_(kind),
      profile_(*editorProfile(kind.editorProgId)),
      c_(connection),
      workDate_(workDate),
      appFolder_(QCoreApplication::applicationDirPath()),
      store_(connection, kind) {
  setWindowTitle(kind.name);
  messages_ = com::createObject<outside::MessageService>(com::kMessageServiceProgId, this);
  auto* form = new QFormLayout;
  // The fields are made in the order the window shows them, which is the order Tab follows: the
  // header from the number down, the receipt's strip, the lines, the buttons.
  txtNumar = new QLineEdit(this);
  cmbSerie = new QComboBox(this);
  dtData = new forms::DatePicker(this);
  txtPartener = new QLineEdit(this);
  txtDenumire = new QLineEdit(this);
  txtScadenta = new QLineEdit(this);
  cmbTipDocFurnizor = new QComboBox(this);
  txtDocFurnizor = new QLineEdit(this);
  dtDocFurnizor = new forms::DatePicker(this);
  txtFactura = new QLineEdit(this);
  txtDepozit = new QLineEdit(this);
  txtReceptii = new QLineEdit(this);
  txtAvize = new QLineEdit(this);
  txtStorno = new QLineEdit(this);
  txtCantitate = new QLineEdit(this);
  txtExplicatie = new QLineEdit(this);
  txtValuta = new QLineEdit(this);
  txtCurs = new QLineEdit(this);
  txtAmanare = new QLineEdit(this);
  // Each field the kind's header holds, under the kind's caption; the others hidden.
  auto row = [&](QWidget* e, bool shown, HeaderField field) {
    if (shown)
      form->addRow(headerCaption(kind, field) + QLatin1Char(':'), e);
    else
      e->hide();
  };
  row(txtNumar, true, HeaderField::Number);
  if (!kind.seriesType.isEmpty()) {
    form->addRow(QStringLiteral("Serie:"), cmbSerie);
    fillSeries();
  } else {
    cmbSerie->hide();
  }
  row(dtData, hasHeaderField(kind, HeaderField::Date), HeaderField::Date);
  row(txtPartener, hasHeaderField(kind, HeaderField::Partner), HeaderField::Partner);
  row(txtDenumire, hasHeaderField(kind, HeaderField::PartnerName), HeaderField::PartnerName);
  // An invoice falls due after the partner's payment term, which the user may change for this one.
  row(txtScadenta, hasHeaderField(kind, HeaderField::DueDate), HeaderField::DueDate);
  txtScadenta->setPlaceholderText(QStringLiteral("gol: termenul de plată al partenerului"));
  connect(txtScadenta, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  if (hasHeaderField(kind, HeaderField::DueDate)) connect(dtData, &QDateEdit::dateChanged, this, [this] { proposeDue(); });
  // A receipt names the supplier's document its goods came with, as the supplier wrote it.
  if (hasHeaderField(kind, HeaderField::SupplierDoc)) {
    cmbTipDocFurnizor->addItem(QStringLiteral("Factură"), QStringLiteral("F"));
    cmbTipDocFurnizor->addItem(QStringLiteral("Aviz"), QStringLiteral("A"));
    txtDocFurnizor->setMaxLength(20);
    txtDocFurnizor->setPlaceholderText(QStringLiteral("numărul de pe document"));
    auto* supplierDoc = new QHBoxLayout;
    supplierDoc->addWidget(cmbTipDocFurnizor);
    supplierDoc->addWidget(txtDocFurnizor, 1);
    supplierDoc->addWidget(new QLabel(QStringLiteral("din"), this));
    supplierDoc->addWidget(dtDocFurnizor);
    form->addRow(headerCaption(kind, HeaderField::SupplierDoc) + QLatin1Char(':'), supplierDoc);
    // Enter on the supplier's number goes on to the invoice of the goods (the document's day by Tab).
    connect(txtDocFurnizor, &QLineEdit::returnPressed, this, [this] {
      if (hasHeaderField(kind_, HeaderField::Invoice)) {
        txtFactura->setFocus();
        txtFactura->selectAll();
      } else {
        focusNextChild();
      }
    });
  } else {
    cmbTipDocFurnizor->hide();
    txtDocFurnizor->hide();
    dtDocFurnizor->hide();
  }
  // A receipt names the purchase document that invoices its goods, once it has come; its depot then leads to the
  // goods.
  row(txtFactura, hasHeaderField(kind, HeaderField::Invoice), HeaderField::Invoice);
  txtFactura->setPlaceholderText(QStringLiteral("gol până sosește factura"));
  connect(txtFactura, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  row(txtDepozit, hasHeaderField(kind, HeaderField::Depot), HeaderField::Depot);
  // A supplier's invoice names the receipt notes of its goods; named before any line is typed, it takes theirs.
  if (kind.namesReceipts) {
    form->addRow(QStringLiteral("Recepții:"), txtReceptii);
    txtReceptii->setPlaceholderText(QStringLiteral("numerele recepțiilor, despărțite prin virgulă"));
    connect(txtReceptii, &QLineEdit::returnPressed, this, [this] {
      linesFromReceipts();
      focusNextChild();
    });
  } else {
    txtReceptii->hide();
  }
  // An invoice of delivery notes offers the client's notes not yet invoiced, and shows their lines.
  if (kind.namesNotes) {
    form->addRow(QStringLiteral("Avize:"), txtAvize);
    txtAvize->setPlaceholderText(QStringLiteral("numerele avizelor, despărțite prin virgulă"));
    connect(txtAvize, &QLineEdit::returnPressed, this, [this] {
      linesFromNotes();
      focusNextChild();
    });
  } else {
    txtAvize->hide();
  }
  // A storno names the document it corrects (printed on it as its associated document); Enter on its beginning, or
  // on nothing, lists the partner's documents it may name.
  if (!kind.corrects.table.isEmpty()) {
    txtStorno->setMaxLength(20);
    txtStorno->setPlaceholderText(kind.corrects.placeholder);
    form->addRow(kind.corrects.caption, txtStorno);
    connect(txtStorno, &QLineEdit::returnPressed, this, [this] { correctedLookup(); });
  } else {
    txtStorno->hide();
  }
  row(txtCantitate, hasHeaderField(kind, HeaderField::Quantity), HeaderField::Quantity);
  row(txtExplicatie, !kind.remarksCaption.isEmpty(), HeaderField::Remarks);
  // No length limit on the field: a longer text pasted would be cut without a word; the save refuses
  // it naming the field instead.
  row(txtValuta, hasHeaderField(kind, HeaderField::Currency), HeaderField::Currency);
  row(txtCurs, hasHeaderField(kind, HeaderField::Rate), HeaderField::Rate);
  // An import's VAT is paid at the customs; a company with a deferment certificate types the day it is deferred to.
  row(txtAmanare, hasHeaderField(kind, HeaderField::Deferred), HeaderField::Deferred);
  txtAmanare->setPlaceholderText(QStringLiteral("gol: TVA plătită în vamă"));
  connect(txtAmanare, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  QHBoxLayout* strip = nullptr;
  if (profile_.supply == Supply::Strip) {
    strip = new QHBoxLayout;
    txtAdaugaCod = new QLineEdit(this);
    txtAdaugaCantitate = new QLineEdit(this);
    txtAdaugaPret = new QLineEdit(this);
    txtAdaugaCod->setMaxLength(20);
    strip->addWidget(new QLabel(QStringLiteral("Adaugă produs:"), this));
    strip->addWidget(txtAdaugaCod);
    strip->addWidget(new QLabel(QStringLiteral("Cantitate:"), this));
    strip->addWidget(txtAdaugaCantitate);
    strip->addWidget(new QLabel(QStringLiteral("Preț achiziție:"), this));
    strip->addWidget(txtAdaugaPret);
    strip->addStretch();
    for (QLineEdit* e : {txtAdaugaCod, txtAdaugaCantitate, txtAdaugaPret})
      connect(e, &QLineEdit::returnPressed, this, [this, e] {
        if (e == txtAdaugaCod && txtAdaugaCantitate->text().isEmpty())
          txtAdaugaCantitate->setFocus();
        else if (e == txtAdaugaCantitate)
          txtAdaugaPret->setFocus();
        else
          addFromStrip();
      });
  }
  editor_ = qobject_cast<QWidget*>(com::createObject(kind.editorProgId, this));
  if (profile_.currencies) {
    // The price list's currencies: lei and the rate table's, given once (every call appends).
    currencies_ = ratetable::currenciesWithLei(c_);
    com::invoke(editor_, "PuneValuta", {currencies_});
  }
  lblTotal = new QLabel(this);
  lblSalvat = new QLabel(this);
  auto* buttons = new QHBoxLayout;
  saveButton_ = new QPushButton(QStringLiteral("Salvează"), this);
  connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
  saveButton_->setToolTip(QStringLiteral("Alt+S"));
  buttons->addWidget(saveButton_);
  if (kind.printKind >= 0 || kind.ownPrint) {
    // Alt+R: the line editors keep Alt+T (a delivery note's text line) and Alt+P (an invoice line's price) for themselves.
    btnTipareste = new QPushButton(QStringLiteral("Tipă&rește"), this);
    connect(btnTipareste, &QPushButton::clicked, this, [this] { print(); });
    buttons->addWidget(btnTipareste);
  }
  if (kind.customs) {
    customs_ = qobject_cast<QWidget*>(com::createObject(QStringLiteral("CustomsLines.LiniiDvi"), this));
    customs_->hide();
    auto* dvi = new QPushButton(QStringLiteral("Taxe vamale (D.V.I)"), this);
    connect(dvi, &QPushButton::clicked, this, [this] { openCustoms(); });
    buttons->addWidget(dvi);
    com::connectEvent(customs_, "AmTerminatDvi", this, [this](QVariantList&) {
      customs_->hide();
      editor_->show();
    });
  }
  buttons->addWidget(lblSalvat);
  buttons->addStretch();
  buttons->addWidget(lblTotal);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  if (strip) layout->addLayout(strip);
  captions_ = new QWidget(this);
  captions_->setFixedHeight(fontMetrics().height() + 4);
  for (const QString& c : profile_.captions) new QLabel(c, captions_);
  captions_->setVisible(!profile_.captions.isEmpty());
  layout->addWidget(captions_);
  placeEditor(editor_);
  layout->addWidget(editor_);
  if (customs_) layout->addWidget(customs_);
  layout->addLayout(buttons);
  connectEditor();
  connect(txtPartener, &QLineEdit::returnPressed, this, [this] { partnerLookup(); });
  connect(txtDepozit, &QLineEdit::returnPressed, this, [this] { depotEntered(); });
  nameFields({
      {txtNumar, "txtNumar"},           {cmbSerie, "cmbSerie"},         {dtData, "dtData"},
      {txtPartener, "txtPartener"},     {txtDenumire, "txtDenumire"},   {txtScadenta, "txtScadenta"},
      {cmbTipDocFurnizor, "cmbTipDocFurnizor"}, {txtDocFurnizor, "txtDocFurnizor"}, {dtDocFurnizor, "dtDocFurnizor"},
      {txtFactura, "txtFactura"},       {txtDepozit, "txtDepozit"},     {txtReceptii, "txtReceptii"},
      {txtAvize, "txtAvize"},           {txtStorno, "txtStorno"},       {txtCantitate, "txtCantitate"},
      {txtExplicatie, "txtExplicatie"}, {txtValuta, "txtValuta"},       {txtCurs, "txtCurs"},
      {txtAmanare, "txtAmanare"},       {saveButton_, "btnSalveaza"},   {btnTipareste, "btnTipareste"}});
  // Alt+S from any field, the totals after every key in the lines, the focus to what the user clicks.
  qApp->installEventFilter(this);
  // The size the user gave the kind's window last time; else one that shows the header, the captions
  // and the lines.
  const QSize remembered = QSettings().value(QStringLiteral("Documente/%1/marime").arg(kind.name)).toSize();
  resize(remembered.isValid() ? remembered.expandedTo(minimumSizeHint()) : sizeHint());
  if (profile_.supply == Supply::BookStock)
    // A new inventory lists the stock of the depot typed.
    connect(txtDepozit, &QLineEdit::editingFinished, this, [this] {
      if (doc_.saved || txtDepozit->text().toInt() == doc_.depot) return;
      readHeader();
      bookStock();
    });
  if (hasHeaderField(kind, HeaderField::Rate)) {
    // A new document takes the rate of its currency on its date from the rate table.
    connect(txtValuta, &QLineEdit::editingFinished, this, [this] { takeRate(); });
    connect(dtData, &QDateEdit::dateChanged, this, [this] { takeRate(); });
  }
  if (kind.editorProgId == QLatin1String("HandoverLines.multilinieNP")) {
    // A new note takes its lines from the product's technical sheet once the product and the
    // quantity made are typed.
    connect(txtPartener, &QLineEdit::editingFinished, this, [this] { linesFromSheet(); });
    connect(txtCantitate, &QLineEdit::editingFinished, this, [this] { linesFromSheet(); });
  }
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::fillSeries() {
  // The series of the kind's type, less those the transfers are numbered in (the transfers' own family,
  // which share the delivery notes' type).
  for (ado::RecordsetPtr rs = c_->Execute(
           "SELECT S.[IdSerie], S.[Serie], S.[Descriere] FROM [SeriiDocumente] S WHERE S.[Tip] = ? AND NOT EXISTS "
           "(SELECT 1 FROM [CapTransF] T WHERE dbo.serii_numar_document(T.[IdTransfer], S.[Serie]) IS NOT NULL) "
           "ORDER BY S.[IdSerie]",
           {kind_.seriesType});
       !rs->EOF_(); rs->MoveNext())
    cmbSerie->addItem(rs->fields()["Serie"].toString() + QStringLiteral(" – ") + rs->fields()["Descriere"].toString(),
                      rs->fields()["IdSerie"].toInt());
}

void DocumentWindow::placeEditor(QWidget* editor) {
  // The editors size themselves (in twips) and give no size hint: that size is the least they show.
  editor->setMinimumSize(editor->size());
}

QList<QWidget*> DocumentWindow::firstLineCells() const {
  // The lines are the widgets of one class, repeated, that hold the line fields (a search strip holds
  // one too, but only once); the first line is the top-most shown one.
  QHash<QString, QList<QWidget*>> lines;
  for (QWidget* w : editor_->findChildren<QWidget*>())
    if (w->isVisible() && w->inherits("QLineEdit") && w->parentWidget() != editor_) {
      QWidget* line = w->parentWidget();
      QList<QWidget*>& same = lines[QString::fromLatin1(line->metaObject()->className())];
      if (!same.contains(line)) same << line;
    }
  QList<QWidget*> repeated;
  for (const QList<QWidget*>& same : lines)
    if (same.size() > repeated.size()) repeated = same;
  QWidget* first = nullptr;
  for (QWidget* line : repeated)
    if (!first || line->mapTo(editor_, QPoint(0, 0)).y() < first->mapTo(editor_, QPoint(0, 0)).y()) first = line;
  QList<QWidget*> cells;
  if (!first) return cells;
  for (QWidget* w : first->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible() && (w->inherits("QLabel") || w->inherits("QLineEdit") || w->inherits("QComboBox") ||
                           w->inherits("QCheckBox")))
      cells << w;
  return cells;
}

void DocumentWindow::placeCaptions() {
  if (!captions_->isVisible()) return;
  // The fields of the editor's first line: the visible ones nearest its top, left to right.
  QList<QWidget*> fields;
  int top = INT_MAX;
  for (QWidget* w : editor_->findChildren<QWidget*>()) {
    if (!w->isVisible() || !w->inherits("QLineEdit") || !w->isEnabledTo(editor_)) continue;
    const QPoint at = w->mapTo(editor_, QPoint(0, 0));
    if (at.y() < top) {
      top = at.y();
      fields.clear();
    }
    if (at.y() == top) fields << w;
  }
  if (profile_.captionsOverLabels) fields = firstLineCells();
  std::sort(fields.begin(), fields.end(), [this](QWidget* a, QWidget* b) {
    return a->mapTo(editor_, QPoint(0, 0)).x() < b->mapTo(editor_, QPoint(0, 0)).x();
  });
  // Each caption lines up as the figures under it do (a right-aligned "Valoare" over right-aligned
  // values), its words on a second line where its cell is narrower than it ("Cod / produs").
  const QList<QLabel*> labels = captions_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  int lines = 1;
  for (int i = 0; i < labels.size() && i < fields.size(); ++i) {
    const QFontMetrics fm = labels[i]->fontMetrics();
    const QRect room(0, 0, fields[i]->width() - 2 * labels[i]->margin(), 10 * fm.height());
    lines = std::max(lines, (fm.boundingRect(room, Qt::TextWordWrap, labels[i]->text()).height() + fm.height() - 1) / fm.height());
  }
  captions_->setFixedHeight(lines * fontMetrics().height() + 4);
  for (int i = 0; i < labels.size(); ++i) {
    if (i >= fields.size()) {
      labels[i]->hide();
      continue;
    }
    Qt::Alignment across = Qt::AlignLeft;
    if (const auto* e = qobject_cast<const QLineEdit*>(fields[i])) across = e->alignment() & Qt::AlignHorizontal_Mask;
    else if (const auto* l = qobject_cast<const QLabel*>(fields[i])) across = l->alignment() & Qt::AlignHorizontal_Mask;
    labels[i]->setWordWrap(true);
    labels[i]->setAlignment(across | Qt::AlignBottom);
    const QPoint at = fields[i]->mapTo(this, QPoint(0, 0)) - captions_->pos();
    labels[i]->setGeometry(at.x(), 0, fields[i]->width(), captions_->height());
    labels[i]->show();
  }
}

void DocumentWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeCaptions();
}

void DocumentWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QTimer::singleShot(0, this, [this] { placeCaptions(); });
}

bool DocumentWindow::hasChanges() const {
  if (doc_.validated) return false;
  auto* col = qobject_cast<ColLiniiS*>(com::getProperty(editor_, "LiniiF").value<QObject*>());
  return col->SChange() || col->Count() != loadedCount_ || headerText() != shownHeader_;
}

Qt::WindowFlags ownedWindowFlags(const QWidget* owner) {
  if (!owner) return Qt::Window;
  return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
         Qt::WindowCloseButtonHint;
}

namespace {
bool readingDate = false;  // an Enter sent to a date picker to read its text, which no header's rule moves on
}  // namespace

bool readTypedDate(forms::DatePicker* picker) {
  if (!picker->isTyping()) return true;
  readingDate = true;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(picker, &press);
  readingDate = false;
  return !picker->isTyping();
}

bool enterGoesOn(QObject* watched, QEvent* event, std::initializer_list<QWidget*> fields,
                 const std::function<void()>& moveOn) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (readingDate || !w || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
    return false;
  for (QWidget* field : fields) {
    if (!field || (field != w && !field->isAncestorOf(w))) continue;
    auto* picker = qobject_cast<forms::DatePicker*>(field);
    if (!picker || readTypedDate(picker)) moveOn();
    return true;
  }
  return false;
}

bool mayClose(QWidget* window, outside::MessageService* messages, const QString& kindName, bool changed,
              const std::function<bool()>& save) {
  if (changed) {
    const int answer =
        messages->Mesaj(QStringLiteral("Salvati modificarile?"), outside::mb::Question, outside::mb::YesNoCancel, kindName);
    if (answer == outside::mb::Cancel || (answer == outside::mb::Yes && !save())) return false;
  }
  QSettings().setValue(QStringLiteral("Documente/%1/marime").arg(kindName), window->size());
  return true;
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
  if (mayClose(this, messages_, kind_.name, hasChanges(), [this] { return save(); }))
    event->accept();
  else
    event->ignore();
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || !isAncestorOf(w)) return false;
  const bool inLines = editor_->isAncestorOf(w);
  if (event->type() == QEvent::MouseButtonPress && dtData->isTyping() && w != dtData && !dtData->isAncestorOf(w)) {
    // A click elsewhere reads the date being typed first; a date refused keeps the focus (and the
    // click is dropped), so that a wrong date is never left behind for another one.
    if (!dateRead()) return true;
  }
  const auto printKey = [&] {
    const auto* key = static_cast<QKeyEvent*>(event);
    return inLines && key->key() == Qt::Key_R && key->modifiers() == Qt::AltModifier && btnTipareste && btnTipareste->isEnabled();
  };
  // In the lines Alt+R comes as a key the window reads below, not as the access key of "Tipărește" (which the line,
  // keeping the focus, leaves unpressed).
  if (event->type() == QEvent::ShortcutOverride && printKey()) {
    event->accept();
    return true;
  }
  // The header's fields with no Enter of their own (the partner's lookup, the depot's check, the receipts and the
  // notes that bring their lines, the supplier's document that leads to the invoice keep theirs).
  if (!inLines && enterGoesOn(w, event,
                              {txtNumar, cmbSerie, dtData, txtDenumire, cmbTipDocFurnizor, dtDocFurnizor, txtCantitate,
                               txtExplicatie, txtValuta, txtCurs},
                              [this] { focusNextChild(); }))
    return true;
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Alt+S saves from any field; in the accounting note's lines Alt+S is the editor's own (the
    // balancing amount).
    if (key->key() == Qt::Key_S && key->modifiers() == Qt::AltModifier && !(inLines && profile_.lookup == Lookup::Accounts)) {
      if (enterPendingLine()) save();
      return true;
    }
    // Alt+R prints from the lines, where a save leaves the focus, as the button's access key does elsewhere.
    if (printKey()) {
      if (enterPendingLine()) print();
      return true;
    }
    // Shift+Tab in a line goes back field by field (the line moves it); from the line's first field it
    // leaves the lines for the field the screen shows before them.
    if (inLines && key->key() == Qt::Key_Backtab && firstFieldOfLine(w)) {
      for (QWidget* before = editor_->previousInFocusChain(); before && before != editor_; before = before->previousInFocusChain())
        if (!editor_->isAncestorOf(before) && isAncestorOf(before) && before->isVisible() && before->isEnabled() &&
            (before->focusPolicy() & Qt::TabFocus)) {
          before->setFocus(Qt::BacktabFocusReason);
          return true;
        }
    }
  } else if (event->type() == QEvent::KeyRelease && inLines && ownTotals()) {
    // The total follows every key: a deleted line, a changed quantity.
    showTotal({});
  } else if (event->type() == QEvent::MouseButtonRelease && !inLines && (w->focusPolicy() & Qt::ClickFocus) &&
             editor_->isAncestorOf(QApplication::focusWidget())) {
    // A click on a header field or a button takes the focus from the lines. The line refuses to lose
    // it to a click (its fields are left by Enter): the forms kit drops the press and puts the focus
    // back, so the release finds it in the lines still. The focus is then moved as code moves it, and a
    // button whose press was dropped is pressed. A click the lines let go (the focus went to the
    // clicked widget) is left alone. What was typed into the line's field first goes in as Enter
    // would put it; a line that refuses it keeps the focus and nothing is pressed.
    QPointer<QWidget> target = w;
    QTimer::singleShot(0, this, [this, target] {
      if (!target || !enterPendingLine()) return;
      target->setFocus(Qt::OtherFocusReason);
      if (auto* button = qobject_cast<QAbstractButton*>(target.data()); button && button->isEnabled()) button->click();
    });
  }
  return false;
}

bool DocumentWindow::firstFieldOfLine(QWidget* w) const {
  auto* f = qobject_cast<QLineEdit*>(w);
  if (!f || !f->parentWidget()) return false;
  for (QLineEdit* e : f->parentWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (e != f && e->isVisible() && e->isEnabled() && e->x() < f->x()) return false;
  return true;
}

void DocumentWindow::partnerLookup() {
  const PartnerCatalog& cat = kind_.partners;
  const QString typed = txtPartener->text().trimmed();
  if (cat.table.isEmpty() || typed.isEmpty()) return;
  const Catalog partners{{quoted(cat.codeColumn), quoted(cat.nameColumn)},
                         QStringLiteral(" Like '"),
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIKE ? ORDER BY %4")
                             .arg(cat.pickColumns(), quoted(cat.table), QStringLiteral("%1"), quoted(cat.codeColumn)),
                         kind_.partnerCaption.isEmpty() ? QStringLiteral("Parteneri") : kind_.partnerCaption.chopped(1),
                         QStringLiteral("Nu există %1 al cărui cod să înceapă cu „%2”.").arg(cat.what, QStringLiteral("%1")) +
                             addedFrom(cat.table)};
  const auto put = [this, cat](const QString& code) {
    ado::RecordsetPtr rs = c_->Execute(
        QStringLiteral("SELECT %1 AS [Den] FROM %2 WHERE %3 = ?").arg(quoted(cat.nameColumn), quoted(cat.table), quoted(cat.codeColumn)),
        {code});
    txtPartener->setText(code);
    if (!rs->EOF_()) txtDenumire->setText(rs->fields()["Den"].toString());
    proposeDue();
    if (kind_.namesNotes && !doc_.saved) {
      txtAvize->setText(store_.openNotes(code, dtData->date()).join(QStringLiteral(", ")));
      linesFromNotes();
      txtAvize->setFocus();
      return;
    }
    // A receipt goes on to the supplier's document, the invoice after it; the others to the depot.
    QLineEdit* next = hasHeaderField(kind_, HeaderField::SupplierDoc) ? txtDocFurnizor : txtDepozit;
    next->setFocus();
    next->selectAll();
  };
  // A whole code is taken as it is; a beginning lists the partners it begins.
  if (c_->Execute(QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE %2 = ?").arg(quoted(cat.table), quoted(cat.codeColumn)),
                  {typed})
          ->fields()["N"]
          .toInt() > 0) {
    put(typed);
    return;
  }
  catalogLookup(quoted(cat.codeColumn) + QStringLiteral(" Like '") + typed + QLatin1Char('\''), partners, put);
}

void DocumentWindow::correctedLookup() {
  const CorrectedCatalog& k = kind_.corrects;
  const QString typed = txtStorno->text().trimmed();
  const QString partner = txtPartener->text().trimmed();
  const auto put = [this](const QString& number) {
    txtStorno->setText(number);
    focusNextChild();
  };
  // A whole number is taken as it is (the save checks it); without the partner there is nothing to list.
  if (partner.isEmpty() ||
      (!typed.isEmpty() &&
       c_->Execute(QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE [Document] = ?").arg(quoted(k.table)), {typed})
               ->fields()["N"]
               .toInt() > 0)) {
    put(typed);
    return;
  }
  const Catalog documents{{QStringLiteral("[Document]")},
                          QStringLiteral(" Like '"),
                          QStringLiteral("SELECT [Document], [Data Documentului], [Valoare Neta], [Valoare TVA] FROM %1 "
                                         "WHERE %2 LIKE ? AND %3 = ? AND [EC] %4 ORDER BY [Data Documentului] DESC, [Document]")
                              .arg(quoted(k.table), QStringLiteral("%1"), quoted(k.partnerColumn), k.kinds),
                          k.caption.chopped(1),
                          QStringLiteral("Nu există documente ale %1 %2 care să înceapă cu „%3”.")
                              .arg(k.partnerWhat, partner, QStringLiteral("%1")),
                          {partner}};
  catalogLookup(QStringLiteral("[Document] Like '") + typed + QLatin1Char('\''), documents, put);
}

void nameFields(const QList<std::pair<QWidget*, const char*>>& fields) {
  for (const auto& [w, name] : fields)
    if (w && w->objectName().isEmpty()) w->setObjectName(QString::fromLatin1(name));
}

frame::ReprintContext printContext(ado::Connection* c, const QString& appFolder, const QDate& workDate,
                                   const QString& caption) {
  frame::ReprintContext ctx;
  ctx.connection = c;
  ctx.appPath = appFolder;
  ctx.dataProgram = workDate;
  ctx.caption = caption;
  ctx.tellsMissingDocument = true;
  QString company = c->Company();
  company.remove(QRegularExpression(QStringLiteral("_[0-9]{4}$")));
  ado::RecordsetPtr rs = c->Execute("SELECT [Id] FROM AdmVarnel.dbo.Societati WHERE [Societate] = ?", {company});
  ctx.idSoc = rs->EOF_() ? 0 : rs->fields()["Id"].toInt();
  return ctx;
}

bool DocumentWindow::print() {
  if (kind_.printKind < 0 && !kind_.ownPrint) return false;
  if (!doc_.saved || hasChanges()) {
    message(QStringLiteral("Salvați documentul înainte de a-l tipări."));
    return false;
  }
  const frame::ReprintContext ctx = printContext(c_, appFolder_, workDate_.date(), kind_.name);
  if (kind_.ownPrint)
    return frame::printOwn(ctx, *kind_.ownPrint, kind_.identityKey ? QString::number(doc_.id) : doc_.number);
  return frame::reprint(ctx, kind_.printKind == 0 ? doc_.ec : kind_.printKind,
                        kind_.printsKey ? QString::number(doc_.id) : doc_.number);
}

void DocumentWindow::linesFromSheet() {
  if (doc_.saved) return;
  readHeader();
  const QString product = doc_.partner.trimmed();
  if (product.isEmpty() || doc_.quantity <= 0) return;
  ado::RecordsetPtr rs = c_->Execute("SELECT [Denumire], [Cantitate] FROM [pft] WHERE [Cod] = ?", {product});
  if (rs->EOF_()) {
    message(QStringLiteral("Produsul %1 nu are fișă tehnologică.").arg(product));
    return;
  }
  if (doc_.partnerName.trimmed().isEmpty()) doc_.partnerName = rs->fields()["Denumire"].toString();
  const double reference = rs->fields()["Cantitate"].toDouble();
  const double factor = doc_.quantity / (reference > 0 ? reference : 1);
  // The materials and operations of the sheet for the quantity made, the standard and the actual
  // alike until the user corrects the actual; the sheet's result is the note's own product.
  doc_.lines.clear();
  for (rs = c_->Execute("SELECT [Tip], [Cod], [Denumire], [Cantitate], [Pret] FROM [pRecipeLines] "
                        "WHERE [CodP] = ? AND [Tip] IN ('P', 'O') ORDER BY [Crt]",
                        {product});
       !rs->EOF_(); rs->MoveNext()) {
    lines::LineRecord r;
    r.text = rs->fields()["Tip"].toString();
    r.code = rs->fields()["Cod"].toString();
    r.name = rs->fields()["Denumire"].toString();
    r.quantity = r.discount = std::round(rs->fields()["Cantitate"].toDouble() * factor * 1000) / 1000;
    r.price = r.excise = rs->fields()["Pret"].toDouble();
    doc_.lines << r;
  }
  showHeader();
  loadEditor();
}

void DocumentWindow::bookStock() {
  doc_.lines.clear();
  for (ado::RecordsetPtr rs = c_->Execute(
           "SELECT S.[Cod Produs] AS [Cod], P.[Denumire Produs] AS [Den], S.[Stoc Cantitativ] AS [Q], S.[PUMP] AS [Pret] "
           "FROM [StatisticaProduse] S INNER JOIN [CoduriProdus] P ON P.[Cod Produs] = S.[Cod Produs] "
           "WHERE S.[IdDepozit] = ? AND S.[Luna] = 13 AND S.[Stoc Cantitativ] <> 0 ORDER BY S.[Cod Produs]",
           {doc_.depot});
       !rs->EOF_(); rs->MoveNext()) {
    lines::LineRecord r;
    r.code = rs->fields()["Cod"].toString();
    r.name = rs->fields()["Den"].toString();
    r.quantity = r.price = rs->fields()["Q"].toDouble();  // book and counted alike until typed
    r.excise = std::round(rs->fields()["Pret"].toDouble() * 10000) / 10000;
    doc_.lines << r;
  }
  loadEditor();
  if (doc_.lines.isEmpty()) message(QStringLiteral("Depozitul %1 nu are produse în stoc.").arg(doc_.depot));
}

void DocumentWindow::addFromStrip() {
  const QString code = txtAdaugaCod->text().trimmed();
  if (code.isEmpty()) {
    txtAdaugaCod->setFocus();
    return;
  }
  if (!numbersRead()) return;
  const double quantity = numberIn(txtAdaugaCantitate, kQuantityDecimals);
  if (!(quantity > 0)) {
    message(QStringLiteral("Scrieți cantitatea recepționată (mai mare decât 0)."));
    txtAdaugaCantitate->setFocus();
    return;
  }
  const bool priceTyped = !txtAdaugaPret->text().trimmed().isEmpty();
  const double typedPrice = numberIn(txtAdaugaPret, kPriceDecimals);
  productLookupThen(QStringLiteral("[Cod Produs] Like '%1'").arg(code), [this, quantity, priceTyped, typedPrice](const QString& found) {
    ado::RecordsetPtr rs = c_->Execute(
        "SELECT P.[Denumire Produs] AS [Den], P.[Pret Vanzare] AS [PV], "
        "(SELECT MAX(S.[PUMP]) FROM [StatisticaProduse] S WHERE S.[Cod Produs] = P.[Cod Produs] AND S.[Luna] = 13) AS [Pump] "
        "FROM [CoduriProdus] P WHERE P.[Cod Produs] = ?",
        {found});
    if (rs->EOF_()) return;
    lines::LineRecord r;
    r.code = found;
    r.name = rs->fields()["Den"].toString();
    r.quantity = quantity;
    r.price = priceTyped ? typedPrice : rs->fields()["Pump"].toDouble();
    r.excise = rs->fields()["PV"].toDouble();
    com::invoke(editor_, "PuneLinie", arguments(profile_.product, r));
    // The new line under its captions, in the total.
    showTotal({});
    QTimer::singleShot(0, this, [this] { placeCaptions(); });
    txtAdaugaCod->clear();
    txtAdaugaCantitate->clear();
    txtAdaugaPret->clear();
    txtAdaugaCod->setFocus();
  });
}

bool DocumentWindow::enterPendingLine() {
  QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!field || !editor_->isAncestorOf(field) || !field->isModified()) return true;
  const int before = told_;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(field, &press);
  if (field) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &release);
  }
  // A field still holding a typed value with the focus is a value the line did not take.
  return told_ == before && !(field && field->hasFocus() && field->isModified());
}

void DocumentWindow::message(const QString& text) {
  ++told_;
  messages_->Mesaj(text, outside::mb::Exclamation, outside::mb::OkOnly, kind_.name);
}

void DocumentWindow::refused(const QString& text) {
  ++told_;
  messages_->Mesaj(text, outside::mb::Critical, outside::mb::OkOnly, kind_.name);
}

double DocumentWindow::stockOf(const QString& code) const {
  ado::RecordsetPtr rs = c_->Execute(
      "SELECT [Stoc Cantitativ] AS [Stoc] FROM [StatisticaProduse] WHERE [Cod Produs] = ? AND [IdDepozit] = ? "
      "AND [Luna] = 13",
      {code, doc_.depot});
  return rs->EOF_() ? 0 : rs->fields()["Stoc"].toDouble();
}

QVariantList DocumentWindow::arguments(const QList<Arg>& args, const lines::LineRecord& r) const {
  const bool text = !r.text.isEmpty() && r.code.isEmpty();
  QVariantList out;
  for (Arg a : args) switch (a) {
      case Arg::Code: out << r.code; break;
      case Arg::Name: out << r.name; break;
      case Arg::Quantity: out << r.quantity; break;
      case Arg::Price: out << r.price; break;
      case Arg::Discount: out << r.discount; break;
      case Arg::Vat: out << r.vat; break;
      case Arg::Excise: out << r.excise; break;
      case Arg::Customs: out << r.customs; break;
      case Arg::CustomsCode: out << r.customsCode; break;
      case Arg::Text: out << r.text; break;
      case Arg::Mark: out << (r.vat != 0); break;
      case Arg::ProductKind: out << (text || r.code.isEmpty() ? 100 : productKind(c_, r.code)); break;
      case Arg::CodeOrText: out << (text ? r.text : r.code); break;
      case Arg::NameOrText: out << (text ? QStringLiteral(";") : r.name); break;
      case Arg::Loading: out << true; break;
      case Arg::Typing: out << false; break;
      case Arg::Zero: out << 0.0; break;
    }
  return out;
}

void DocumentWindow::connectEditor() {
  const EditorProfile& p = profile_;
  if (p.asks)
    com::connectEvent(editor_, "MesajDeJos", this, [this, cancelIsNo = p.cancelIsNo](QVariantList& a) {
      if (a[1].toInt() != 4) {
        message(a[0].toString());
        return;
      }
      ++told_;
      const bool yes =
          messages_->Mesaj(a[0].toString(), outside::mb::Question, outside::mb::YesNo, kind_.name) == outside::mb::Yes;
      a[2] = cancelIsNo ? !yes : yes;
    });
  if (p.grantsStock)
    // Stock is granted up to what the depot holds, less what the document's other lines of the
    // product take, plus what the line held already.
    com::connectEvent(editor_, "ScadeStoc", this, [this](QVariantList& a) {
      if (a[0].toBool()) return;
      const double available = stockOf(a[1].toString()) + a[2].toDouble() - otherLines(a[1].toString());
      const double wanted = a[3].toDouble();
      if (wanted > available) {
        message(QStringLiteral("Stoc insuficient pentru %1: se pot da cel mult %2.")
                    .arg(a[1].toString())
                    .arg(std::max(available, 0.0)));
        a[3] = std::max(available, 0.0);
      }
    });
  if (p.lookup != Lookup::None)
    // A line whose lookup finds nothing gets back what it held before the request emptied it (the line
    // window of every editor keeps it; an editor that leaves its line as it is answers nothing).
    com::connectEvent(editor_, "ProdusNou", this, [this](QVariantList& a) {
      if (!lineLookup(a) && editor_->metaObject()->indexOfMethod("NuAmGasit()") >= 0) com::invoke(editor_, "NuAmGasit", {});
    });
  if (p.tells) com::connectEvent(editor_, "Mesajul", this, [this](QVariantList& a) { message(a[0].toString()); });
  // Esc ends the editing of the lines: the focus goes to "Salvează" and the lines open again, so that
  // a click or Tab brings the user back to them. A search of the lines that found nothing more says so.
  com::connectEvent(editor_, "EscapeDocument", this, [this](QVariantList& a) {
    if (profile_.searchStrip && !a.isEmpty() && a[0].toBool()) {
      message(QStringLiteral("Nu mai există articole care să se potrivească în listă."));
      return;
    }
    QTimer::singleShot(0, this, [this] { endEditing(); });
  });
  if (*p.totalEvent)
    com::connectEvent(editor_, p.totalEvent, this, [this](QVariantList& a) { showTotal(a); });
  if (p.exciseDialog)
    // Excise (and customs code) or VAT of the current line, in a small dialog of the window's own.
    // The editor disables its lines once the event returns; the dialog comes after that and the
    // lines are enabled again when it closes.
    com::connectEvent(editor_, "Accize", this, [this](QVariantList& args) {
      QTimer::singleShot(0, this, [this, a = args] { exciseDialog(a); });
    });
}

double DocumentWindow::otherLines(const QString& code) const {
  auto* col = qobject_cast<ColLiniiS*>(com::getProperty(editor_, "LiniiF").value<QObject*>());
  double typed = 0;
  for (int i = 1; i <= col->Count(); ++i)
    if (col->Item(i)->CodProdus().compare(code, Qt::CaseInsensitive) == 0) typed += col->Item(i)->Cantitate();
  // The document as saved took its own quantity from the depot's stock already.
  return typed - storedQuantity_.value(code.toUpper());
}

bool DocumentWindow::ownTotals() const {
  return profile_.totals == Totals::Sales || profile_.totals == Totals::Receipt || profile_.lookup == Lookup::Accounts;
}

void DocumentWindow::showTotal(const QVariantList& figures) {
  const QLocale ro(QLocale::Romanian, QLocale::Romania);
  const auto money = [&ro](double v) { return ro.toString(v, 'f', 2); };
  if (!ownTotals()) {
    QStringList parts;
    for (const QVariant& v : figures) parts << forms::romanianNumber(v.toDouble(), 2);
    lblTotal->setText(QStringLiteral("Total: ") + parts.join(QStringLiteral(" / ")));
    return;
  }
  auto* col = qobject_cast<ColLiniiS*>(com::getProperty(editor_, "LiniiF").value<QObject*>());
  if (profile_.totals == Totals::Receipt) {
    // What the goods cost and what they sell for (the sale price rides in the excise): the sums of the lines'
    // values as their lines show them, each rounded to the ban as its cell rounds it (a half away from zero, on
    // the decimal figure: 1,5 x 100,05 = 150,075 shows 150,08), as the receipt's note books them.
    double bought = 0, sold = 0;
    const auto ban = [](double v) { return forms::roundHalfAway(v, 2); };
    for (int i = 1; i <= col->Count(); ++i) {
      const clsLiniiS* l = col->Item(i);
      if (l->CodProdus().isEmpty()) continue;
      bought += ban(l->Cantitate() * l->Pret());
      sold += ban(l->Cantitate() * l->Accize());
    }
    lblTotal->setText(QStringLiteral("Valoare achiziție: %1    Valoare vânzare: %2").arg(money(bought), money(sold)));
    return;
  }
  if (profile_.lookup == Lookup::Accounts) {
    // The debit rides in the price, the credit in the quantity.
    double debit = 0, credit = 0;
    for (int i = 1; i <= col->Count(); ++i) {
      debit += col->Item(i)->Pret();
      credit += col->Item(i)->Cantitate();
    }
    lblTotal->setText(QStringLiteral("Total debit: %1    Total credit: %2").arg(money(debit), money(credit)));
    return;
  }
  // Net, VAT and gross as the save will store them: the lines as typed over their stored rows, so
  // that the columns the kind's editor does not show (a delivery note's discount, VAT and excise)
  // count too; the VAT of each rate rounded once. The discount and the excise are shown where the
  // lines hold any.
  Document d = doc_;
  readLines(d);
  const DocumentStore::Figures f = store_.figures(d);
  QString text = QStringLiteral("Valoare netă: %1    ").arg(money(f.net));
  if (std::abs(f.discount) >= 0.005) text += QStringLiteral("Discount: %1    ").arg(money(f.discount));
  if (std::abs(f.excise) >= 0.005) text += QStringLiteral("Accize: %1    ").arg(money(f.excise));
  text += QStringLiteral("TVA: %1    Total: %2").arg(money(f.vat), money(f.net + f.vat));
  lblTotal->setText(text);
}

void DocumentWindow::endEditing() {
  switch (profile_.unlock) {
    case Unlock::Initial:
      com::invoke(editor_, "Initial", {true});
      break;
    case Unlock::Bloc:
      com::invoke(editor_, "Bloc", {true});
      break;
    case Unlock::Deblocheaza:
      com::invoke(editor_, "Deblocheaza", {});
      break;
  }
  if (saveButton_) saveButton_->setFocus();
}

void DocumentWindow::exciseDialog(const QVariantList& a) {
  QDialog dlg(this);
  dlg.setWindowTitle(a[3].toBool() ? QStringLiteral("Accize") : QStringLiteral("TVA"));
  auto* f = new QFormLayout(&dlg);
  auto* value = new QLineEdit(&dlg);
  auto* code = new QLineEdit(a[2].toString(), &dlg);
  value->setValidator(new forms::NumberValidator(value, kPriceDecimals));
  code->setMaxLength(20);
  f->addRow(a[3].toBool() ? QStringLiteral("Accize (total linie):") : QStringLiteral("Cota TVA (%):"), value);
  if (a[3].toBool()) f->addRow(QStringLiteral("Cod vamal:"), code);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  f->addRow(box);
  connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  const std::optional<double> typed =
      dlg.exec() == QDialog::Accepted ? forms::readNumber(value->text(), kPriceDecimals) : std::nullopt;
  if (typed) {
    try {
      if (a[3].toBool()) {
        com::setProperty(editor_, "Accize", *typed);
        com::setProperty(editor_, "CodVamal", code->text());
      } else {
        com::setProperty(editor_, "Tva", *typed);
      }
    } catch (const com::Error&) {
      message(QStringLiteral("Scrieți întâi cantitatea liniei."));
    }
  }
  com::invoke(editor_, "Initial", {true});
}

// A lookup filter "<column> Like 'pattern'": the column from one of the catalog's fixed prefixes,
// the pattern between the prefix and the final quote, run as a parameter. One row is put at once;
// several are offered in the lookup grid.
bool DocumentWindow::catalogLookup(const QString& filter, const Catalog& cat, const std::function<void(const QString&)>& put) {
  QString column;
  QString pattern;
  for (const QString& c : cat.columns) {
    const QString prefix = c + cat.like;
    if (filter.startsWith(prefix) && filter.endsWith('\'')) {
      column = c;
      pattern = filter.mid(prefix.size(), filter.size() - prefix.size() - 1);
      break;
    }
  }
  if (column.isEmpty()) return true;
  // The column as the filter names it ("Cod " of an operation, "[Cod Produs]"), delimited for the statement.
  const QString list = cat.select.arg(column.startsWith(QLatin1Char('[')) ? column : quoted(column.trimmed()));
  const QVariantList params = QVariantList{pattern + QLatin1Char('%')} + cat.more;
  ado::RecordsetPtr rs = c_->Execute(list, params);
  if (rs->EOF_()) {
    message(cat.none.arg(pattern));
    return false;
  }
  const QString first = rs->fields()[0].toString();
  rs->MoveNext();
  // A whole code is taken as typed, though longer codes begin with it ("5311" before "5311.01").
  if (rs->EOF_() || first.compare(pattern, Qt::CaseInsensitive) == 0) {
    put(first);
    return true;
  }
  QObject* grid = com::createObject(QStringLiteral("LookupPanel.dbGRidS"), this);
  com::connectEvent(grid, "ApasaGrid", this, [put, grid](QVariantList& a) {
    const QStringList cells = a[1].toString().split(QLatin1Char(';'));
    if (cells.size() > 1) put(cells[1]);
    grid->deleteLater();
  });
  com::connectEvent(grid, "ApasaEscape", this, [grid](QVariantList&) { grid->deleteLater(); });
  com::invoke(grid, "SeteazaGridParametri", {list, params, cat.title, QVariant::fromValue(static_cast<QObject*>(c_))});
  return true;
}

bool DocumentWindow::lineLookup(const QVariantList& a) {
  const QString filter = a.value(0).toString();
  switch (profile_.lookup) {
    case Lookup::None:
      return true;
    case Lookup::Products:
      return productLookup(filter);
    case Lookup::Accounts:
      return accountLookup(filter);
    case Lookup::ProductsOrOperations:
      // Products go in ("P") or come out ("R"); operations ("O") come from the production centres.
      lookupType_ = a.value(1).toString();
      return lookupType_ == QLatin1String("O") ? operationLookup(filter) : productLookup(filter);
  }
  return true;
}

bool DocumentWindow::productLookup(const QString& filter) {
  return productLookupThen(filter, [this](const QString& code) { putProduct(code); });
}

bool DocumentWindow::productLookupThen(const QString& filter, const std::function<void(const QString&)>& put) {
  static const Catalog products{{QStringLiteral("[Cod Produs]"), QStringLiteral("[Denumire Produs]")},
                                QStringLiteral(" Like '"),
                                QStringLiteral("SELECT [Cod Produs], [Denumire Produs], [Pret Vanzare] FROM [CoduriProdus] "
                                               "WHERE %1 LIKE ? AND [Inactiv] = 0 ORDER BY [Cod Produs]"),
                                QStringLiteral("Produse"),
                                QStringLiteral("Nu există produse care să înceapă cu „%1”.") + addedFrom(QStringLiteral("CoduriProdus"))};
  return catalogLookup(filter, products, put);
}

// The entry's account lookup "[Cont]  Like 'pattern'" (two blanks): active accounts of the chart.
bool DocumentWindow::accountLookup(const QString& filter) {
  static const Catalog accounts{{QStringLiteral("[Cont]")},
                                QStringLiteral("  Like '"),
                                QStringLiteral("SELECT [Cont], [Titlu Cont] FROM [zConta_Plan] "
                                               "WHERE %1 LIKE ? AND [Inactiv] = 0 ORDER BY [Cont]"),
                                QStringLiteral("Conturi"),
                                QStringLiteral("Nu există conturi active care să înceapă cu „%1”.")};
  return catalogLookup(filter, accounts, [this](const QString& account) {
    ado::RecordsetPtr rs = c_->Execute("SELECT [Titlu Cont] FROM [zConta_Plan] WHERE [Cont] = ?", {account});
    if (rs->EOF_()) return;
    lines::LineRecord r;
    r.code = account;
    r.name = rs->fields()["Titlu Cont"].toString();
    com::invoke(editor_, "PuneLinie", arguments(profile_.product, r));
    focusFirstFigure();
  });
}

// The operation lookup of a technical sheet "Cod  Like 'pattern'": the production centres of pOft.
bool DocumentWindow::operationLookup(const QString& filter) {
  static const Catalog operations{{QStringLiteral("Cod "), QStringLiteral("Denumire ")},
                                  QStringLiteral(" Like '"),
                                  QStringLiteral("SELECT [Cod], [Denumire] FROM [pOft] WHERE %1 LIKE ? ORDER BY [Cod]"),
                                  QStringLiteral("Operații"),
                                  QStringLiteral("Nu există operații care să înceapă cu „%1”.")};
  return catalogLookup(filter, operations, [this](const QString& code) {
    ado::RecordsetPtr rs = c_->Execute("SELECT [Denumire] FROM [pOft] WHERE [Cod] = ?", {code});
    if (rs->EOF_()) return;
    // One hour of the operation, its cost typed by the user.
    lines::LineRecord r;
    r.text = QStringLiteral("O");
    r.code = code;
    r.name = rs->fields()["Denumire"].toString();
    r.quantity = 1;
    com::invoke(editor_, "PuneLinie", arguments(profile_.product, r));
  });
}

void DocumentWindow::putProduct(const QString& code) {
  ado::RecordsetPtr rs = c_->Execute(
      "SELECT [Denumire Produs], [Pret Vanzare], [TVA] FROM [CoduriProdus] WHERE [Cod Produs] = ?", {code});
  if (rs->EOF_()) return;
  lines::LineRecord r;
  r.code = code;
  r.name = rs->fields()["Denumire Produs"].toString();
  r.quantity = 1;
  r.price = rs->fields()["Pret Vanzare"].toDouble();
  // the catalogue's rate, none where the company sells without VAT (a storno below keeps its invoice's)
  r.vat = sellsWithoutVat(kind_, c_) ? 0.0 : rs->fields()["TVA"].toDouble();
  // A product that carries excise carries it on every line: its excise a unit as its documents give it.
  r.excise = c_->Execute("SELECT dbo.AccizaProdus(?, ?) AS [A]", {code, doc_.date})->fields()["A"].toDouble();
  // The sheet's type of line; the price list's first currency.
  r.text = profile_.currencies ? currencies_.value(0) : lookupType_;
  // A storno takes back the goods at the price, discount and rate of the invoice it names, not the
  // catalogue's of today.
  if (txtStorno->isVisible() && !txtStorno->text().trimmed().isEmpty()) {
    ado::RecordsetPtr sold =
        c_->Execute(QStringLiteral("SELECT [Pret], [Discount], [TVA], [Accize] FROM %1 WHERE [Document] = ? "
                                   "AND [Cod Produs] = ? ORDER BY [Crt]")
                        .arg(quoted(kind_.corrects.linesTable)),
                    {txtStorno->text().trimmed(), code});
    if (!sold->EOF_()) {
      r.price = sold->fields()["Pret"].toDouble();
      r.discount = sold->fields()["Discount"].toDouble();
      r.vat = sold->fields()["TVA"].toDouble();
      r.excise = sold->fields()["Accize"].toDouble();
    }
  }
  if (profile_.averagePrice)
    // A product at its average purchase price over the depots, the phase of the line kept.
    r.price = c_->Execute("SELECT COALESCE(MAX([PUMP]), 0) AS [P] FROM [StatisticaProduse] "
                          "WHERE [Cod Produs] = ? AND [Luna] = 13",
                          {code})
                  ->fields()["P"]
                  .toDouble();
  com::invoke(editor_, "PuneLinie", arguments(profile_.product, r));
  focusFirstFigure();
}

void DocumentWindow::focusFirstTypingField() {
  QWidget* w = txtNumar;
  for (int step = 0; w && step < 64; ++step, w = w->nextInFocusChain()) {
    if (step > 0 && w == txtNumar) return;
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this) || !isAncestorOf(w)) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) continue;
    if (auto* d = qobject_cast<QAbstractSpinBox*>(w); d && d->isReadOnly()) continue;
    w->setFocus();
    return;
  }
}

void DocumentWindow::focusFirstFigure() {
  // After the lookup the caret would stay on the code (or go on to the name), where a figure typed
  // next would start another lookup and wipe the line: it goes to the line's first number field.
  QTimer::singleShot(0, this, [this] {
    auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Only from the code or the name (a text field) of the line: a figure the user reached meanwhile keeps
    // the focus.
    if (!f || !editor_->isAncestorOf(f) || dynamic_cast<const forms::NumberValidator*>(f->validator())) return;
    QWidget* line = f->parentWidget();
    QLineEdit* first = nullptr;
    for (QLineEdit* e : line->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
      if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && dynamic_cast<const forms::NumberValidator*>(e->validator()) &&
          (!first || e->x() < first->x()))
        first = e;
    if (!first) return;
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
  });
}

bool DocumentWindow::dateRead() {
  if (readTypedDate(dtData)) return true;
  dtData->setFocus(Qt::OtherFocusReason);
  return false;
}

void DocumentWindow::depotEntered() {
  bool whole = false;
  const int depot = txtDepozit->text().trimmed().toInt(&whole);
  if (!whole) {
    message(QStringLiteral("Câmpul „Depozit” nu este un număr: „%1”.").arg(txtDepozit->text()));
    txtDepozit->selectAll();
    return;
  }
  if (c_->Execute("SELECT COUNT(*) AS [N] FROM [Depozite] WHERE [Depozit] = ?", {depot})->fields()["N"].toInt() == 0) {
    message(QStringLiteral("Câmpul „Depozit”: depozitul %1 nu există.").arg(depot));
    txtDepozit->selectAll();
    return;
  }
  // On to the next field the screen shows: the header's next one, the receipt's strip or the lines.
  focusNextChild();
}

bool DocumentWindow::hasNumber() const { return hasHeaderField(kind_, HeaderField::Number); }

void DocumentWindow::showHeader() {
  // A kind without a number of its own (the inventory) shows the key the database gave it.
  txtNumar->setText(hasNumber() ? doc_.number : (doc_.id ? QString::number(doc_.id) : QString()));
  txtNumar->setReadOnly(!kind_.seriesType.isEmpty() || !kind_.counter.isEmpty() || !hasNumber() || doc_.validated);
  txtExplicatie->setText(doc_.remarks);
  txtExplicatie->setReadOnly(doc_.validated);
  txtPartener->setText(doc_.partner);
  txtDenumire->setText(doc_.partnerName);
  txtDepozit->setText(QString::number(doc_.depot));
  txtStorno->setText(doc_.corrected);
  txtFactura->setText(doc_.invoice);
  txtReceptii->setText(doc_.receipts.join(QStringLiteral(", ")));
  txtAvize->setText(doc_.notes.join(QStringLiteral(", ")));
  txtDocFurnizor->setText(doc_.supplierDoc);
  cmbTipDocFurnizor->setCurrentIndex(qMax(0, cmbTipDocFurnizor->findData(doc_.supplierDocType)));
  dtDocFurnizor->setDate((doc_.supplierDocDate.isValid() ? doc_.supplierDocDate : doc_.date).date());
  dtDocFurnizor->setReadOnly(doc_.validated);
  cmbTipDocFurnizor->setEnabled(!doc_.validated);
  txtValuta->setText(doc_.currency);
  txtCurs->setText(QString::number(doc_.rate, 'f', 4));
  txtAmanare->setText(doc_.deferred.isValid() ? forms::dateText(doc_.deferred.date()) : QString());
  txtScadenta->setText(doc_.dueDate.isValid() ? forms::dateText(doc_.dueDate.date()) : QString());
  proposedDue_ = txtScadenta->text();
  // Shown the Romanian way ("1.250,000"), which the number reader reads back as shown.
  txtCantitate->setText(forms::romanianNumber(doc_.quantity, kQuantityDecimals));
  for (QLineEdit* e : {txtPartener, txtDenumire, txtDepozit, txtStorno, txtFactura, txtReceptii, txtDocFurnizor, txtValuta,
                       txtCurs, txtCantitate, txtAmanare, txtScadenta, txtAvize})
    e->setReadOnly(doc_.validated);
  dtData->setDate(doc_.date.date());
  dtData->setReadOnly(doc_.validated);
  const int series = cmbSerie->findData(doc_.series);
  if (series >= 0) cmbSerie->setCurrentIndex(series);
  // The series of a saved document is its number's.
  cmbSerie->setEnabled(!doc_.saved);
  // A sheet's key is its product: the product of a saved sheet stays.
  if (!kind_.identityKey && doc_.saved) txtNumar->setReadOnly(true);
  shownHeader_ = headerText();
}

QString DocumentWindow::headerText() const {
  QStringList parts;
  for (const QLineEdit* e :
       {txtNumar, txtPartener, txtDenumire, txtDepozit, txtStorno, txtFactura, txtReceptii, txtDocFurnizor, txtValuta,
        txtCurs, txtExplicatie, txtCantitate, txtAmanare, txtScadenta, txtAvize})
    parts << e->text();
  parts << dtData->date().toString(Qt::ISODate) << cmbSerie->currentText() << cmbTipDocFurnizor->currentText()
        << dtDocFurnizor->date().toString(Qt::ISODate);
  return parts.join(QChar(0x1f));
}

void DocumentWindow::readHeader() {
  if (hasHeaderField(kind_, HeaderField::Date))
    doc_.date = QDateTime(dtData->date(), doc_.date.isValid() ? doc_.date.time() : QTime(0, 0));
  if (!doc_.saved && cmbSerie->currentIndex() >= 0) doc_.series = cmbSerie->currentData().toInt();
  if (kind_.seriesType.isEmpty() && kind_.counter.isEmpty() && hasNumber()) doc_.number = txtNumar->text();
  if (!kind_.remarksCaption.isEmpty()) doc_.remarks = txtExplicatie->text();
  doc_.quantity = numberIn(txtCantitate, kQuantityDecimals);
  doc_.partner = txtPartener->text();
  doc_.partnerName = txtDenumire->text();
  doc_.corrected = txtStorno->text().trimmed();
  doc_.invoice = txtFactura->text().trimmed();
  doc_.receipts.clear();
  for (const QString& r : txtReceptii->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!r.trimmed().isEmpty()) doc_.receipts << r.trimmed();
  doc_.notes.clear();
  for (const QString& n : txtAvize->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty()) doc_.notes << n.trimmed();
  if (hasHeaderField(kind_, HeaderField::SupplierDoc)) {
    doc_.supplierDocType = cmbTipDocFurnizor->currentData().toString();
    doc_.supplierDoc = txtDocFurnizor->text().trimmed();
    doc_.supplierDocDate = QDateTime(dtDocFurnizor->date(), QTime(0, 0));
  }
  doc_.depot = txtDepozit->text().toInt();
  doc_.currency = txtValuta->text();
  doc_.rate = numberIn(txtCurs, kPriceDecimals);
  if (hasHeaderField(kind_, HeaderField::DueDate)) {
    const std::optional<QDate> day = forms::readDate(txtScadenta->text(), doc_.date.date()).date;
    doc_.dueDate = txtScadenta->text().trimmed().isEmpty() || !day ? QDateTime() : QDateTime(*day, QTime(0, 0));
  }
  if (hasHeaderField(kind_, HeaderField::Deferred)) {
    const std::optional<QDate> day = forms::readDate(txtAmanare->text(), doc_.date.date()).date;
    doc_.deferred = txtAmanare->text().trimmed().isEmpty() || !day ? QDateTime() : QDateTime(*day, QTime(0, 0));
  }
}

void DocumentWindow::loadEditor() {
  const EditorProfile& p = profile_;
  auto* col = qobject_cast<ColLiniiS*>(com::getProperty(editor_, "LiniiF").value<QObject*>());
  if (p.appendsOnly && col->Count() > 0) {
    QWidget* fresh = qobject_cast<QWidget*>(com::createObject(kind_.editorProgId, this));
    placeEditor(fresh);
    delete layout()->replaceWidget(editor_, fresh);
    editor_->deleteLater();
    editor_ = fresh;
    connectEditor();
  }
  QObject* e = editor_;
  if (p.currencies) {
    // Every currency of the list's lines is offered, those of the rate table first.
    QStringList more;
    for (const lines::LineRecord& r : doc_.lines)
      if (!r.text.isEmpty() && !currencies_.contains(r.text) && !more.contains(r.text)) more << r.text;
    if (!more.isEmpty()) {
      com::invoke(e, "PuneValuta", {more});
      currencies_ << more;
    }
  }
  if (p.setsEc) {
    com::setProperty(e, "Ec", doc_.ec != 0 ? doc_.ec : kind_.ec);
    com::setProperty(e, "NrLiniiDoc", 0);
  }
  if (p.initialArgs == 1) com::invoke(e, "Initial", {false});
  if (p.initialArgs == 2) com::invoke(e, "Initial", {false, false});
  QList<lines::LineRecord> ls = doc_.lines;
  // A new document opens on an empty line the user types into.
  if (ls.isEmpty() && p.line.contains(Arg::Loading)) {
    lines::LineRecord first;
    first.text = p.currencies ? currencies_.value(0) : QString();
    ls << first;
  }
  for (const lines::LineRecord& r : ls) com::invoke(e, "PuneLinie", arguments(p.line, r));
  if (p.phases) {
    // The phase is a text of the sheet ("Coacere"): the lines keep it as it is.
    col = qobject_cast<ColLiniiS*>(com::getProperty(e, "LiniiF").value<QObject*>());
    for (int i = 0; i < doc_.lines.size() && i < col->Count(); ++i) col->Item(i + 1)->setCodVamal(doc_.lines[i].customsCode);
  }
  if (p.loaded) com::invoke(e, "AmIncarcat", {});
  if (p.viewOnly) {
    com::setProperty(e, "vizualizeaza", doc_.validated);
    if (doc_.validated) com::invoke(e, "Vizul", {});
  }
  // The lines as loaded are no change (an editor without AmIncarcat, the accounting note's, counts its
  // loading as one: the note opened would not print and would ask to be saved on closing).
  qobject_cast<ColLiniiS*>(com::getProperty(e, "LiniiF").value<QObject*>())->NeSChimbat();
  rememberLoaded();
}

void DocumentWindow::rememberLoaded() {
  // Each line object of the editor against the document's line it shows: a save finds there the
  // stored row of a line, wherever the line has moved since.
  loaded_.clear();
  auto* col = qobject_cast<ColLiniiS*>(com::getProperty(editor_, "LiniiF").value<QObject*>());
  for (int i = 1; i <= col->Count() && i <= doc_.lines.size(); ++i) loaded_ << col->Item(i);
  loadedCount_ = col->Count();
  storedQuantity_.clear();
  if (doc_.saved)
    for (const lines::LineRecord& r : doc_.lines) storedQuantity_[r.code.toUpper()] += r.quantity;
  if (*profile_.totalEvent || ownTotals()) showTotal({});
  // The captions stand over the first line shown, which a new document may have had none of.
  QTimer::singleShot(0, this, [this] { placeCaptions(); });
}

void DocumentWindow::readEditor() {
  // The line the cursor is still on is taken as its cells show it, as every line left before it.
  if (editor_->metaObject()->indexOfMethod("ScrieLinia()") >= 0) com::invoke(editor_, "ScrieLinia", {});
  readLines(doc_);
}

void DocumentWindow::linesFromReceipts() {
  if (doc_.validated) return;
  readHeader();
  readEditor();
  for (const lines::LineRecord& r : doc_.lines)
    if (!r.code.isEmpty()) return;  // lines typed already stay as typed
  QList<lines::LineRecord> taken;
  for (const QString& number : doc_.receipts)
    for (ado::RecordsetPtr rs = c_->Execute(
             "SELECT L.[Cod Produs] AS [Cod], L.[Denumire Produs] AS [Den], L.[Cantitatea] AS [Q], "
             "L.[Pret Achizitie] AS [P], L.[TVA] AS [T] FROM [Linii Intrari] L INNER JOIN [Cap INTRARI] H "
             "ON H.[IdDocument] = L.[IdDocument] WHERE H.[Furnizor] = ? AND (H.[Document] = ? OR "
             "('NIR ' + CONVERT(nvarchar(20), H.[IdDocument]) = ? AND COALESCE(H.[Document], '') = '')) "
             "AND COALESCE(H.[Factura], '') IN ('', ?) ORDER BY H.[IdDocument], L.[Crt]",
             {doc_.partner.trimmed(), number, number, doc_.number});
         !rs->EOF_(); rs->MoveNext()) {
      lines::LineRecord r;
      r.code = rs->fields()["Cod"].toString();
      r.name = rs->fields()["Den"].toString();
      r.quantity = rs->fields()["Q"].toDouble();
      r.price = rs->fields()["P"].toDouble();
      r.vat = rs->fields()["T"].toDouble();
      r.kind = 1;
      taken << r;
    }
  if (taken.isEmpty()) return;
  doc_.lines = taken;
  doc_.origin.clear();
  doc_.untouched.clear();
  loadEditor();
}

void DocumentWindow::linesFromNotes() {
  if (doc_.validated) return;
  readHeader();
  doc_.lines = store_.notesLines(doc_.notes);
  doc_.origin.clear();
  doc_.untouched.clear();
  loadEditor();
}

void DocumentWindow::readLines(Document& doc) const {
  auto* col = qobject_cast<ColLiniiS*>(com::getProperty(editor_, "LiniiF").value<QObject*>());
  lines::CollectionStore lines(col);
  doc.lines.clear();
  doc.origin.clear();
  doc.untouched.clear();
  doc.net = doc.vat = doc.excise = doc.plus = doc.minus = 0;
  for (int i = 1; i <= lines.count(); ++i) {
    lines::LineRecord r = lines.read(i);
    doc.lines << r;
    const int from = int(loaded_.indexOf(col->Item(i)));
    const bool same = from >= 0 && !col->Item(i)->Schimbat();
    doc.origin << from;
    doc.untouched << same;
    if (profile_.totals == Totals::Count) {
      // book quantity in quantity, counted in price, price in excise
      doc.net += r.quantity * r.excise;
      const double diff = (r.price - r.quantity) * r.excise;
      (diff > 0 ? doc.plus : doc.minus) += diff;
    } else if (profile_.totals == Totals::Receipt) {
      doc.net += r.quantity * r.price;
    }
  }
  if (profile_.totals == Totals::Sales) {
    doc.net = col->FaTotal();
    doc.vat = col->FaTva();
    doc.excise = col->FaAccize();
    doc.taxes = 0;
    for (const lines::LineRecord& r : doc.lines) doc.taxes += r.customs;
  }
}

void DocumentWindow::newDocument(int series) {
  doc_ = Document{};
  doc_.series = series != 0 || cmbSerie->count() == 0 ? series : cmbSerie->itemData(0).toInt();
  doc_.date = workDate_;
  // A new document opens on a day that keeps its series in date order: the working date, or the series' last
  // date when that is later.
  if (!kind_.seriesType.isEmpty()) {
    const QDateTime floor = store_.seriesFloor(doc_.series);
    if (floor.isValid() && floor.date() > workDate_.date()) doc_.date = QDateTime(floor.date(), workDate_.time());
  }
  doc_.depot = 1;
  doc_.quantity = 1;
  doc_.currency = QStringLiteral("ROL");  // lei, as the tables write them
  if (hasHeaderField(kind_, HeaderField::Rate)) {
    // A document in a currency opens in the rate table's first currency, at its rate of the day.
    const QStringList foreign = ratetable::currencies(c_);
    if (!foreign.isEmpty()) doc_.currency = foreign.first();
  }
  rateFor_.clear();
  showHeader();
  focusFirstTypingField();
  takeRate();
  if (profile_.supply == Supply::BookStock)
    bookStock();
  else
    loadEditor();
}

bool DocumentWindow::open(const QString& numberOrId) {
  try {
    doc_ = store_.load(numberOrId);
  } catch (const DocumentError& e) {
    message(e.text);
    return false;
  }
  showHeader();
  focusFirstTypingField();
  loadEditor();
  setWindowTitle(QStringLiteral("%1 %2").arg(kind_.name, hasNumber() ? doc_.number : QString::number(doc_.id)));
  return true;
}

void DocumentWindow::takeRate() {
  if (!hasHeaderField(kind_, HeaderField::Rate) || doc_.saved || doc_.validated) return;
  const QString currency = txtValuta->text().trimmed().toUpper();
  const QDate day = dtData->date();
  // Only when the currency or the date changed: a rate typed over the table's stays.
  const QString asked = currency + QLatin1Char(' ') + day.toString(Qt::ISODate);
  if (asked == rateFor_) return;
  rateFor_ = asked;
  if (currency.isEmpty()) return;
  if (currency == QLatin1String("ROL") || currency == QLatin1String("RON") || currency == QLatin1String("LEI")) {
    txtCurs->setText(QString::number(1.0, 'f', 4));
    return;
  }
  const ratetable::RateRead r = ratetable::readRate(c_, currency, day);
  switch (r.outcome) {
    case ratetable::RateRead::Outcome::Rate:
      txtCurs->setText(QString::number(r.rate, 'f', 4));
      break;
    case ratetable::RateRead::Outcome::NoRate:
      message(QStringLiteral("Tabelul de cursuri nu are cursul %1 din %2: scrieți cursul în câmpul „Curs”.")
                  .arg(currency, forms::dateText(day)));
      break;
    case ratetable::RateRead::Outcome::UnknownCurrency:
      message(QStringLiteral("Valuta %1 nu este în tabelul de cursuri: scrieți cursul în câmpul „Curs”.").arg(currency));
      break;
    case ratetable::RateRead::Outcome::Failed:
      message(QStringLiteral("Cursul nu a putut fi citit: %1 - %2").arg(r.number).arg(r.description));
      break;
  }
}

bool DocumentWindow::numbersRead() {
  // A number the window cannot read is refused naming its field, never taken as 0; "2,5" and "2.5"
  // are both read as 2.5. The depot is a whole number.
  struct Field {
    QLineEdit* field;
    QString caption;
    int decimals;
  };
  const QList<Field> fields = {{txtCantitate, QStringLiteral("Cantitate"), kQuantityDecimals},
                               {txtCurs, QStringLiteral("Curs"), kPriceDecimals},
                               {txtDepozit, QStringLiteral("Depozit"), 0},
                               {txtAdaugaCantitate, QStringLiteral("Cantitate"), kQuantityDecimals},
                               {txtAdaugaPret, QStringLiteral("Preț achiziție"), kPriceDecimals}};
  for (const auto& [field, caption, decimals] : fields) {
    if (!field || field->isHidden() || field->text().trimmed().isEmpty()) continue;
    bool ok = false;
    if (decimals == 0)
      field->text().trimmed().toInt(&ok);
    else
      ok = forms::readNumber(field->text(), decimals).has_value();
    if (!ok) {
      refused(QStringLiteral("Câmpul „%1” nu este un număr: „%2”.").arg(caption, field->text()));
      field->setFocus();
      return false;
    }
  }
  return true;
}

bool DocumentWindow::deferredRead() {
  if (!hasHeaderField(kind_, HeaderField::Deferred) || txtAmanare->text().trimmed().isEmpty()) return true;
  const forms::DateRead read = forms::readDate(txtAmanare->text(), dtData->date());
  QString refusal;
  if (!read.date)
    refusal = QStringLiteral("Câmpul „TVA amânată până la” nu este o dată: %1").arg(read.error);
  else if (*read.date <= dtData->date())
    refusal = QStringLiteral("Câmpul „TVA amânată până la” trebuie să fie după data documentului (%1); "
                             "lăsat gol, TVA se plătește în vamă.")
                  .arg(forms::dateText(dtData->date()));
  if (refusal.isEmpty()) return true;
  refused(refusal);
  txtAmanare->setFocus();
  return false;
}

void DocumentWindow::proposeDue() {
  if (!hasHeaderField(kind_, HeaderField::DueDate) || doc_.validated || txtScadenta->text() != proposedDue_) return;
  const PartnerCatalog& cat = kind_.partners;
  ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT [Termen De Plata] AS [Termen] FROM %1 WHERE %2 = ?")
                                         .arg(quoted(cat.table), quoted(cat.codeColumn)),
                                     {txtPartener->text().trimmed()});
  if (rs->EOF_()) return;
  proposedDue_ = forms::dateText(dtData->date().addDays(std::max(0, rs->fields()["Termen"].toInt())));
  txtScadenta->setText(proposedDue_);
}

bool DocumentWindow::dueRead() {
  if (!hasHeaderField(kind_, HeaderField::DueDate) || txtScadenta->text().trimmed().isEmpty()) return true;
  const forms::DateRead read = forms::readDate(txtScadenta->text(), dtData->date());
  QString refusal;
  if (!read.date)
    refusal = QStringLiteral("Câmpul „Scadența” nu este o dată: %1").arg(read.error);
  else if (*read.date < dtData->date())
    refusal = QStringLiteral("Câmpul „Scadența” nu poate fi înainte de data documentului (%1); lăsat gol, scadența este "
                             "termenul de plată al partenerului.")
                  .arg(forms::dateText(dtData->date()));
  if (refusal.isEmpty()) return true;
  refused(refusal);
  txtScadenta->setFocus();
  return false;
}

bool DocumentWindow::save() {
  if (doc_.validated) {
    message(QStringLiteral("Documentul este validat: se poate doar vizualiza."));
    return false;
  }
  if (!dateRead()) return false;
  if (!numbersRead()) return false;
  if (!deferredRead() || !dueRead()) return false;
  readHeader();
  readEditor();
  const auto key = [this](const Document& d) { return kind_.identityKey ? QString::number(d.id) : d.number; };
  if (!saveAndReadBack(store_, doc_, key, [this](const QString& t) { refused(t); },
                       [this](const QString& t) { message(t); })) return false;
  showHeader();
  // The saved lines count as unchanged (an editor without the call keeps no such mark).
  for (int i = 0; i < editor_->metaObject()->methodCount(); ++i)
    if (editor_->metaObject()->method(i).name() == "AmIncarcat") {
      com::invoke(editor_, "AmIncarcat", {});
      break;
    }
  auto* col = qobject_cast<ColLiniiS*>(com::getProperty(editor_, "LiniiF").value<QObject*>());
  col->NeSChimbat();
  showSaved(this, lblSalvat, kind_.name, hasNumber() ? doc_.number : QString::number(doc_.id));
  // A receipt that brings goods beyond its invoice is saved, and the user told where its note books them.
  if (kind_.headerTable == QLatin1String("Cap INTRARI")) {
    const QString beyond = store_.receiptBeyondInvoice(doc_.id);
    if (!beyond.isEmpty()) message(beyond);
  }
  // A supplier's invoice without VAT for services bought from abroad is saved, and the user told that their VAT is
  // charged in reverse on an acquisition.
  if (kind_.headerTable == QLatin1String("CapDocInt")) {
    const QString abroad = store_.serviceAbroadWithoutVat(doc_.number);
    if (!abroad.isEmpty()) message(abroad);
  }
  // The editor's lines that were saved, in order, are the stored lines.
  loaded_.clear();
  const bool freeText = !textIsData(kind_);
  for (int i = 1; i <= col->Count(); ++i) {
    const clsLiniiS* l = col->Item(i);
    if ((freeText && !l->tText().isEmpty()) || !l->CodProdus().isEmpty()) loaded_ << col->Item(i);
  }
  loadedCount_ = col->Count();
  return true;
}

void DocumentWindow::openCustoms() {
  if (!customs_) return;
  auto* lines = qobject_cast<ColLiniiS*>(com::getProperty(editor_, "LiniiF").value<QObject*>());
  if (declaration_) declaration_->deleteLater();
  declaration_ = new outside::ColDvi(this);
  QList<int> goods;
  for (int i = 1; i <= lines->Count(); ++i) {
    const clsLiniiS* l = lines->Item(i);
    if (l->CodProdus().isEmpty()) continue;
    const double rate = numberIn(txtCurs, kPriceDecimals);
    declaration_->Add(l->CodVamal().isEmpty() ? l->CodProdus() : l->CodVamal(), l->Cantitate(),
                      rate > 0 ? l->ValoareNeta() / rate : 0, l->TaxeVamale());
    goods << i;
  }
  // The taxes typed go back into their lines as the declaration is closed.
  com::connectEvent(customs_, "AmTerminatDvi", declaration_, [this, lines, goods](QVariantList&) {
    for (int k = 0; k < goods.size(); ++k)
      com::invoke(editor_, "PuneTaxe", {declaration_->Item(k + 1)->CuantumTaxe(), goods[k]});
    Q_UNUSED(lines);
  });
  editor_->hide();
  customs_->show();
  com::invoke(
      customs_, "PrimesteDvi",
      {QVariant::fromValue(static_cast<QObject*>(declaration_.data())), txtValuta->text(), numberIn(txtCurs, kPriceDecimals)});
  if (doc_.validated) com::invoke(customs_, "Vizual", {});
}

}  // namespace documents
