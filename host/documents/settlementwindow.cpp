#include "host/documents/settlementwindow.h"
#include "host/documents/savedrecord.h"

#include "host/documents/documentwindow.h"

#include "platform/ado/ado.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/numbers.h"
#include "platform/outside/messageservice.h"
#include "platform/outside/splitrows.h"
#include "shared/ratetable/ratetable.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QSettings>
#include <QVBoxLayout>

namespace documents {

namespace {

constexpr int kRateDecimals = 4;

// The currency as the window shows it: the company's own is "lei".
QString shownCurrency(const QString& code) { return code == QLatin1String("ROL") ? QStringLiteral("lei") : code; }

QString shownAmount(double v) { return forms::romanianNumber(v, 2); }

}  // namespace

SettlementWindow::SettlementWindow(const SettlementKind& kind, ado::Connection* connection, const QDateTime& workDate,
                                   QWidget* parent)
    : QWidget(parent, ownedWindowFlags(parent)),
      kind_(kind),
      c_(connection),
      workDate_(workDate),
      store_(connection, kind),
      appFolder_(QCoreApplication::applicationDirPath()) {
  setWindowTitle(kind.name);
  messages_ = com::createObject<outside::MessageService>(com::kMessageServiceProgId, this);
  const bool clients = kind.side == QLatin1String("C");
  // Made in the order the window shows them, which is the order Tab follows.
  txtNumar = new QLineEdit(this);
  txtNumar->setReadOnly(true);
  txtNumar->setFocusPolicy(Qt::NoFocus);
  txtNumar->setPlaceholderText(QStringLiteral("dat la salvare"));
  dtData = new forms::DatePicker(this);
  txtPartener = new QLineEdit(this);
  txtPartener->setMaxLength(12);
  txtDenumire = new QLineEdit(this);
  txtDenumire->setReadOnly(true);
  txtDenumire->setFocusPolicy(Qt::NoFocus);
  cmbMod = new QComboBox(this);
  cmbMod->addItems(instruments());
  cmbCasa = new QComboBox(this);
  txtDocument = new QLineEdit(this);
  txtDocument->setPlaceholderText(clients ? QStringLiteral("chitanța sau ordinul de plată") : QStringLiteral("dispoziția sau ordinul de plată"));
  cmbValuta = new QComboBox(this);
  cmbFacturi = new QComboBox(this);
  for (const QString& c : ratetable::currenciesWithLei(c_)) {
    cmbValuta->addItem(shownCurrency(c), c);
    cmbFacturi->addItem(shownCurrency(c), c);
  }
  txtCurs = new QLineEdit(this);
  txtExplicatie = new QLineEdit(this);
  txtFactura = new QLineEdit(this);
  txtFactura->setMaxLength(20);
  txtFactura->setPlaceholderText(QStringLiteral("factura achitată; gol: alegeți din listă"));
  txtSuma = new QLineEdit(this);
  if (clients) {
    // the rates of the table in force on the working day, the highest first (what is ordered is 21 % unless chosen);
    // none for a company that is no VAT payer, whose advances bear none (Fiscal Code art. 310, 316)
    cmbAvans = new QComboBox(this);
    vatPayer_ = companyPaysVat(c_);
    for (ado::RecordsetPtr r = c_->Execute("SELECT DISTINCT [TVA] FROM [TVA] WHERE [TVA] > 0 AND coalesce(dbo.SfarsitCotaTva([TVA]), ?) >= ? "
                                           "ORDER BY [TVA] DESC",
                                           {workDate.date(), workDate.date()});
         vatPayer_ && !r->EOF_(); r->MoveNext()) {
      const double rate = r->fields()["TVA"].toDouble();
      cmbAvans->addItem(QStringLiteral("avans, TVA %1 %").arg(QLocale(QLocale::Romanian).toString(rate)), rate);
    }
    cmbAvans->addItem(vatPayer_ ? QStringLiteral("plată în plus, fără TVA") : QStringLiteral("avans, fără TVA"), 0.0);
  }
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Număr:"), txtNumar);
  form->addRow(QStringLiteral("Data:"), dtData);
  form->addRow(clients ? QStringLiteral("Client:") : QStringLiteral("Furnizor:"), txtPartener);
  form->addRow(QStringLiteral("Denumire:"), txtDenumire);
  form->addRow(QStringLiteral("Mod:"), cmbMod);
  form->addRow(QStringLiteral("Casa / banca:"), cmbCasa);
  form->addRow(QStringLiteral("Document:"), txtDocument);
  form->addRow(QStringLiteral("Valuta:"), cmbValuta);
  form->addRow(QStringLiteral("Curs:"), txtCurs);
  form->addRow(QStringLiteral("Facturi în:"), cmbFacturi);
  form->addRow(QStringLiteral("Explicație:"), txtExplicatie);
  form->addRow(QStringLiteral("Factura:"), txtFactura);
  form->addRow(QStringLiteral("Suma:"), txtSuma);
  if (cmbAvans) form->addRow(QStringLiteral("Nerepartizat:"), cmbAvans);

  tblFacturi = new QTableWidget(0, 3, this);
  tblFacturi->setHorizontalHeaderLabels({QStringLiteral("Factura"), QStringLiteral("Data"), QStringLiteral("Suma achitată")});
  tblFacturi->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblFacturi->horizontalHeader()->setStretchLastSection(true);
  tblFacturi->verticalHeader()->hide();
  lblNerepartizat = new QLabel(this);
  lblSalvat = new QLabel(this);
  btnRepartizeaza = new QPushButton(QStringLiteral("Re&partizează pe facturi"), this);
  btnSalveaza = new QPushButton(QStringLiteral("&Salvează"), this);
  connect(btnRepartizeaza, &QPushButton::clicked, this, [this] { allocate(); });
  connect(btnSalveaza, &QPushButton::clicked, this, [this] { save(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnRepartizeaza);
  buttons->addWidget(btnSalveaza);
  if (clients) {
    // The cash receipt's paper, as the invoice's: saved first, then shown by its viewer; Alt+R, as "Tipărește" of the
    // document windows.
    btnTipareste = new QPushButton(QStringLiteral("Tipă&rește chitanța"), this);
    connect(btnTipareste, &QPushButton::clicked, this, [this] { print(); });
    buttons->addWidget(btnTipareste);
  }
  buttons->addWidget(lblSalvat);
  buttons->addStretch();
  buttons->addWidget(lblNerepartizat);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(tblFacturi);
  layout->addLayout(buttons);
  setTabOrder(txtSuma, btnRepartizeaza);
  setTabOrder(btnRepartizeaza, tblFacturi);
  setTabOrder(tblFacturi, btnSalveaza);

  // Enter moves on through the header; on the client it looks the code up; on the amount it offers the
  // open documents.
  for (QLineEdit* e : {txtDocument, txtCurs, txtExplicatie, txtFactura})
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  nameFields({
      {txtNumar, "txtNumar"},       {dtData, "dtData"},         {txtPartener, "txtPartener"},
      {txtDenumire, "txtDenumire"}, {cmbMod, "cmbMod"},         {cmbCasa, "cmbCasa"},
      {txtDocument, "txtDocument"}, {cmbValuta, "cmbValuta"},   {txtCurs, "txtCurs"},
      {cmbFacturi, "cmbFacturi"},   {txtExplicatie, "txtExplicatie"}, {txtFactura, "txtFactura"},
      {txtSuma, "txtSuma"},         {tblFacturi, "tblFacturi"}, {btnRepartizeaza, "btnRepartizeaza"},
      {btnSalveaza, "btnSalveaza"}, {btnTipareste, "btnTipareste"}, {cmbAvans, "cmbAvans"}});
  connect(txtDocument, &QLineEdit::editingFinished, this, [this] { keepSeriesInOrder(); });
  connect(txtPartener, &QLineEdit::returnPressed, this, [this] { partnerLookup(); });
  connect(txtSuma, &QLineEdit::returnPressed, this, [this] { allocate(); });
  // An amount changed under a split offers the split again (the open invoices with the split so far), so that the
  // documents chosen never add up to more than the money.
  connect(txtSuma, &QLineEdit::editingFinished, this, [this] {
    if (s_.validated || s_.items.isEmpty() || grid_) return;
    const std::optional<double> typed = forms::readNumber(txtSuma->text());
    if (typed && std::abs(*typed - s_.amount) >= 0.005) allocate();
  });
  connect(cmbMod, &QComboBox::currentIndexChanged, this, [this] {
    fillPlaces();
    keepSeriesInOrder();
  });
  // The documents settled are in the money's currency unless chosen otherwise after it.
  connect(cmbValuta, &QComboBox::currentIndexChanged, this, [this] {
    cmbFacturi->setCurrentIndex(cmbValuta->currentIndex());
    fillPlaces();
    takeRate();
  });
  connect(dtData, &QDateEdit::dateChanged, this, [this] { takeRate(); });

  qApp->installEventFilter(this);
  const QSize remembered = QSettings().value(QStringLiteral("Documente/%1/marime").arg(kind.name)).toSize();
  resize(remembered.isValid() ? remembered.expandedTo(minimumSizeHint()) : QSize(640, 560));
}

// The cash desks (cash) or banks whose account takes the money's currency (ValutaContTrezorerie: a lei account lei
// alone, a currency account a currency alone), as the server holds them.
void SettlementWindow::fillPlaces() {
  const bool cash = cmbMod->currentIndex() == 0;
  const QString keep = cmbCasa->currentData().toString();
  cmbCasa->clear();
  for (ado::RecordsetPtr rs = c_->Execute(cash ? QStringLiteral("SELECT [Cod Casierie] AS [Cod], [Denumire Casierie] AS [Den] "
                                                                "FROM [Casierii] WHERE dbo.ValutaContTrezorerie([Analitic], ?) = 1 "
                                                                "ORDER BY [Cod Casierie]")
                                               : QStringLiteral("SELECT [Cod Banca] AS [Cod], [Descriere] AS [Den] FROM [Banci] "
                                                                "WHERE dbo.ValutaContTrezorerie([Cont], ?) = 1 ORDER BY [Cod Banca]"),
                                          {cmbValuta->currentData().toString()});
       !rs->EOF_(); rs->MoveNext())
    cmbCasa->addItem(rs->fields()["Cod"].toString().trimmed() + QStringLiteral(" – ") + rs->fields()["Den"].toString(),
                     rs->fields()["Cod"].toString().trimmed());
  const int at = cmbCasa->findData(keep);
  if (at >= 0) cmbCasa->setCurrentIndex(at);
}

void SettlementWindow::takeRate() {
  if (s_.saved && s_.validated) return;
  const QString currency = cmbValuta->currentData().toString();
  const double rate = rateOn(c_, currency, dtData->date());
  txtCurs->setText(rate > 0 ? ratetable::rateText(rate) : QString());
  txtCurs->setEnabled(currency != QLatin1String("ROL"));
}

void SettlementWindow::newSettlement() {
  s_ = Settlement{};
  s_.date = QDateTime(workDate_.date(), QTime(0, 0));
  // A cash receipt opens on a day that keeps its series in date order: the working date, or the series' last date
  // when that is later (the series of the number it prints: the receipts' series until one is typed).
  const QDate floor = receiptFloor(0, QString());
  if (floor.isValid() && floor > s_.date.date()) s_.date = QDateTime(floor, QTime(0, 0));
  proposedDate_ = s_.date.date();
  dayTyped_ = false;
  showSettlement();
  takeRate();
  shown_ = shownText();
  dtData->setFocus();
}

QDate SettlementWindow::receiptFloor(int instrument, const QString& number) const {
  if (kind_.side != QLatin1String("C") || instrument != 0) return {};
  const QString typed = number.trimmed();
  const QVariant d = c_->Execute("SELECT dbo.UltimaDataChitanta(?, ?) AS [Data]",
                                 {typed.isEmpty() ? c_->Execute("SELECT dbo.SerieChitante() AS [S]")->fields()["S"].toString() : typed,
                                  s_.saved ? QVariant(s_.number) : QVariant(QMetaType(QMetaType::QString))})
                         ->fields()["Data"]
                         .Value();
  return d.isNull() ? QDate() : d.toDateTime().date();
}

void SettlementWindow::keepSeriesInOrder() {
  // A new settlement whose day is still the one it opened on follows its number and its instrument: a cash receipt's
  // day moves on to its series' last one when that is later than the working day, anything else keeps the working
  // day; a day the user chose stays his (the save then names the day it must not precede).
  if (s_.saved || s_.validated || dayTyped_ || dtData->date() != proposedDate_) return;
  const QDate floor = receiptFloor(cmbMod->currentIndex(), txtDocument->text());
  const QDate day = floor.isValid() && floor > workDate_.date() ? floor : workDate_.date();
  if (day == dtData->date()) return;
  proposedDate_ = day;
  dtData->setValue(day);
}

bool SettlementWindow::open(const QString& number) {
  try {
    s_ = store_.load(number);
  } catch (const DocumentError& e) {
    message(e.text);
    return false;
  }
  showSettlement();
  setWindowTitle(QStringLiteral("%1 %2").arg(kind_.name, s_.number));
  shown_ = shownText();
  return true;
}

void SettlementWindow::showSettlement() {
  const QSignalBlocker b1(cmbValuta), b2(dtData), b3(cmbMod);
  txtNumar->setText(s_.number);
  dtData->setValue(s_.date.date());
  txtPartener->setText(s_.partner);
  txtDenumire->setText(s_.partnerName);
  cmbMod->setCurrentIndex(std::clamp(s_.instrument, 0, int(instruments().size()) - 1));
  cmbValuta->setCurrentIndex(std::max(0, cmbValuta->findData(s_.currency)));
  fillPlaces();
  if (!s_.place.isEmpty()) cmbCasa->setCurrentIndex(std::max(0, cmbCasa->findData(s_.place)));
  txtDocument->setText(s_.partnerNumber);
  cmbFacturi->setCurrentIndex(std::max(0, cmbFacturi->findData(s_.settledCurrency)));
  txtCurs->setText(ratetable::rateText(s_.rate));
  txtCurs->setEnabled(s_.currency != QLatin1String("ROL"));
  txtExplicatie->setText(s_.remarks);
  txtFactura->clear();
  txtSuma->setText(s_.amount > 0 ? shownAmount(s_.amount) : QString());
  if (cmbAvans) {
    // a saved receipt shows its own choice; a new one, or one that left nothing, the highest rate
    int at = s_.saved && s_.advanceRate > 0 ? cmbAvans->findData(s_.advanceRate) : -1;
    // a receipt of the days the company was a VAT payer keeps the rate of its advance, no longer offered
    if (s_.saved && s_.advanceRate > 0 && at < 0) {
      cmbAvans->insertItem(0, QStringLiteral("avans, TVA %1 %").arg(QLocale(QLocale::Romanian).toString(s_.advanceRate)), s_.advanceRate);
      at = 0;
    }
    cmbAvans->setCurrentIndex(at >= 0 ? at : s_.saved && s_.unallocated() > 0.005 ? cmbAvans->count() - 1 : 0);
    cmbAvans->setEnabled(!s_.validated);
  }
  showSplit();
  // A validated settlement is only shown.
  for (QWidget* w : std::initializer_list<QWidget*>{dtData, txtPartener, cmbMod, cmbCasa, txtDocument, cmbValuta, txtCurs,
                                                    cmbFacturi, txtExplicatie, txtFactura, txtSuma, btnRepartizeaza, btnSalveaza})
    w->setEnabled(!s_.validated && (w != txtCurs || s_.currency != QLatin1String("ROL")));
}

void SettlementWindow::showSplit() {
  tblFacturi->setRowCount(int(s_.items.size()));
  for (int r = 0; r < s_.items.size(); ++r) {
    const SettledItem& i = s_.items[r];
    tblFacturi->setItem(r, 0, new QTableWidgetItem(i.document));
    tblFacturi->setItem(r, 1, new QTableWidgetItem(forms::dateText(i.date.date())));
    auto* amount = new QTableWidgetItem(QStringLiteral("%1 %2").arg(shownAmount(i.amount), shownCurrency(s_.settledCurrency)));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tblFacturi->setItem(r, 2, amount);
  }
  const double rest = s_.unallocated();
  lblNerepartizat->setText(s_.amount > 0 ? QStringLiteral("Nerepartizat: %1 %2").arg(shownAmount(rest), shownCurrency(s_.currency))
                                         : QString());
}

QString SettlementWindow::shownText() const {
  QStringList parts{dtData->text(), txtPartener->text(), cmbMod->currentText(), cmbCasa->currentText(),
                    txtDocument->text(), cmbValuta->currentText(), txtCurs->text(), cmbFacturi->currentText(),
                    txtExplicatie->text(), txtFactura->text(), txtSuma->text(), cmbAvans ? cmbAvans->currentText() : QString()};
  for (const SettledItem& i : s_.items) parts << i.document << QString::number(i.amount, 'f', 2);
  return parts.join(QChar(0x1f));
}

bool SettlementWindow::hasChanges() const { return !s_.validated && shownText() != shown_; }

void SettlementWindow::message(const QString& text) {
  messages_->Mesaj(text, outside::mb::Exclamation, outside::mb::OkOnly, kind_.name);
}

void SettlementWindow::refused(const QString& text) {
  messages_->Mesaj(text, outside::mb::Critical, outside::mb::OkOnly, kind_.name);
}

// A client whose supplies are declared abroad (ClasaLivrare: another member state's VAT code, or outside Romania).
bool SettlementWindow::clientAbroad(const QString& code) const {
  if (code.isEmpty()) return false;
  ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT dbo.ClasaLivrare(?) AS [Clasa]"), {code});
  const QString clasa = rs->EOF_() ? QString() : rs->fields()["Clasa"].toString();
  return !clasa.isEmpty() && clasa != QLatin1String("interna");
}

void SettlementWindow::putPartner(const QString& code) {
  const PartnerCatalog& cat = kind_.partners;
  ado::RecordsetPtr rs = c_->Execute(
      QStringLiteral("SELECT %1 AS [Den] FROM %2 WHERE %3 = ?").arg(quoted(cat.nameColumn), quoted(cat.table), quoted(cat.codeColumn)),
      {code});
  if (code.compare(s_.partner, Qt::CaseInsensitive) != 0) s_.items.clear();  // another partner's documents
  txtPartener->setText(code);
  txtDenumire->setText(rs->EOF_() ? QString() : rs->fields()["Den"].toString());
  s_.partner = code;
  // a new receipt of a client abroad leaves its rest without VAT unless the user chooses a rate
  if (cmbAvans && !s_.saved && clientAbroad(code)) cmbAvans->setCurrentIndex(cmbAvans->count() - 1);
  showSplit();
  cmbMod->setFocus();
}

void SettlementWindow::partnerLookup() {
  const PartnerCatalog& cat = kind_.partners;
  const QString typed = txtPartener->text().trimmed();
  if (typed.isEmpty()) return;
  // A whole code is taken as it is; else the partners whose code or name begins with what was typed.
  ado::RecordsetPtr rs = c_->Execute(
      QStringLiteral("SELECT %1 AS [Cod] FROM %2 WHERE %1 = ?").arg(quoted(cat.codeColumn), quoted(cat.table)), {typed});
  if (!rs->EOF_()) {
    putPartner(rs->fields()["Cod"].toString());
    return;
  }
  const QString list = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIKE ? OR %4 LIKE ? ORDER BY %3")
                           .arg(cat.pickColumns(), quoted(cat.table), quoted(cat.codeColumn), quoted(cat.nameColumn));
  const QVariantList params{typed + QLatin1Char('%'), typed + QLatin1Char('%')};
  if (c_->Execute(list, params)->EOF_()) {
    message(QStringLiteral("Nu există %1 al cărui cod sau nume să înceapă cu „%2”.").arg(cat.what, typed));
    txtPartener->selectAll();
    return;
  }
  QObject* grid = com::createObject(QStringLiteral("LookupPanel.dbGRidS"), this);
  com::connectEvent(grid, "ApasaGrid", this, [this, grid](QVariantList& a) {
    const QStringList cells = a[1].toString().split(QLatin1Char(';'));
    if (cells.size() > 1) putPartner(cells[1]);
    grid->deleteLater();
  });
  com::connectEvent(grid, "ApasaEscape", this, [grid](QVariantList&) { grid->deleteLater(); });
  com::invoke(grid, "SeteazaGridParametri",
              {list, params, kind_.side == QLatin1String("C") ? QStringLiteral("Clienti") : QStringLiteral("Furnizori"),
               QVariant::fromValue(static_cast<QObject*>(c_))});
}

bool SettlementWindow::readForm() {
  if (!readTypedDate(dtData)) {
    dtData->setFocus();
    return false;
  }
  // A number the window cannot read is refused naming its field, never taken as 0.
  const auto number = [this](QLineEdit* field, const QString& caption, int decimals, double& into) {
    if (field->text().trimmed().isEmpty()) {
      into = 0;
      return true;
    }
    const std::optional<double> v = forms::readNumber(field->text(), decimals);
    if (!v) {
      refused(QStringLiteral("Câmpul „%1” nu este un număr: „%2”.").arg(caption, field->text()));
      field->setFocus();
      return false;
    }
    into = *v;
    return true;
  };
  double amount = 0, rate = 0;
  if (!number(txtSuma, QStringLiteral("Suma"), 2, amount) || !number(txtCurs, QStringLiteral("Curs"), kRateDecimals, rate))
    return false;
  if (txtPartener->text().trimmed().compare(s_.partner, Qt::CaseInsensitive) != 0) s_.items.clear();
  const QString settled = cmbFacturi->currentData().toString();
  if (settled != s_.settledCurrency) s_.items.clear();  // a split of another currency's documents
  s_.date = QDateTime(dtData->date(), QTime(0, 0));
  s_.partner = txtPartener->text().trimmed();
  s_.partnerName = txtDenumire->text();
  s_.instrument = cmbMod->currentIndex();
  s_.place = cmbCasa->currentData().toString();
  s_.partnerNumber = txtDocument->text();
  s_.currency = cmbValuta->currentData().toString();
  s_.rate = s_.currency == QLatin1String("ROL") ? 1 : rate;
  s_.settledCurrency = settled;
  s_.settledRate = rateOn(c_, settled, s_.date.date());
  if (settled == s_.currency) s_.settledRate = s_.rate;
  s_.remarks = txtExplicatie->text();
  s_.amount = amount;
  s_.advanceRate = cmbAvans ? cmbAvans->currentData().toDouble() : 0;
  return true;
}

void SettlementWindow::allocate() {
  if (s_.validated || !readForm()) return;
  if (s_.partner.isEmpty()) {
    message(QStringLiteral("Alegeți mai întâi %1.").arg(kind_.partners.what));
    txtPartener->setFocus();
    return;
  }
  if (!(s_.amount > 0)) {
    message(QStringLiteral("Câmpul „Suma”: scrieți suma (mai mare decât 0)."));
    txtSuma->setFocus();
    return;
  }
  if (!(s_.settledRate > 0)) {
    message(QStringLiteral("Nu există cursul %1 din %2: scrieți-l în cursul valutar.")
                .arg(s_.settledCurrency, forms::dateText(s_.date.date())));
    return;
  }
  // The split so far is put back on its documents; without one, the amount goes on the invoice the payer named
  // (as much as it owes), else on none: the user types it against the invoices the payer meant. The list hands
  // back a new split.
  QList<SettledItem> proposed = s_.items;
  if (proposed.isEmpty() && !txtFactura->text().trimmed().isEmpty()) {
    const std::optional<SettledItem> named = namedInvoice();
    if (!named) return;
    proposed << *named;
  }
  if (grid_) grid_->deleteLater();
  QVariantList params;
  const QString sql = store_.openDocuments(s_, params);
  auto* earlier = new outside::Repartitii(this);
  int n = 0;
  for (const SettledItem& i : proposed)
    earlier->Add(++n, i.document, i.amount, i.rate, i.value, i.date, short(i.ec), QString());
  QObject* grid = com::createObject(QStringLiteral("LookupPanel.dbGRidS"), this);
  grid_ = grid;
  com::connectEvent(grid, "CevaNou", this, [this, grid, earlier](QVariantList&) {
    auto* split = qobject_cast<outside::Repartitii*>(com::getProperty(grid, "Repartitii").value<QObject*>());
    if (split) {
      s_.items.clear();
      for (int i = 1; i <= split->Count(); ++i) {
        const outside::Repartitie* r = split->Item(i);
        if (r->Document() == QLatin1String("NEREPARTIZAT") || !(r->Suma() > 0)) continue;
        s_.items << SettledItem{r->Document(), r->Suma(), r->Data(), r->Ec(), r->ValIni(), r->Curs()};
      }
      if (split != earlier) split->deleteLater();
    }
    earlier->deleteLater();
    grid->deleteLater();
    showSplit();
    btnSalveaza->setFocus();
  });
  com::connectEvent(grid, "ApasaEscape", this, [this, grid, earlier](QVariantList&) {
    earlier->deleteLater();
    grid->deleteLater();
    txtSuma->setFocus();
  });
  com::connectEvent(grid, "MesajDeEroare", this, [this, grid, earlier](QVariantList& a) {
    message(QStringLiteral("Facturile nu au putut fi citite: %1 - %2").arg(a.value(0).toString(), a.value(1).toString()));
    earlier->deleteLater();
    grid->deleteLater();
  });
  com::invoke(grid, "SeteazaGridParametri",
              {sql, params, kind_.allocationList, QVariant::fromValue(static_cast<QObject*>(c_)), 0, 0, s_.settledCurrency,
               QVariant::fromValue(static_cast<QObject*>(earlier)), s_.amountSettledIn(), s_.settledRate, s_.date,
               kind_.cashEc + s_.instrument});
}

bool SettlementWindow::save() {
  if (s_.validated) {
    message(QStringLiteral("Documentul este validat: se poate doar vizualiza."));
    return false;
  }
  if (!readForm()) return false;
  // An invoice named and no split made: the money goes on it, as much as it owes.
  if (s_.items.isEmpty() && !txtFactura->text().trimmed().isEmpty()) {
    const std::optional<SettledItem> named = namedInvoice();
    if (!named) return false;
    s_.items << *named;
    showSplit();
  }
  // Money that settles no invoice stays the partner's advance: the user is told so before it is saved.
  if (s_.amount > 0 && s_.unallocated() > 0.005) {
    // A client's: an advance for a supply to come, its VAT due now (Fiscal Code art. 282 (2) b)), or money beyond what
    // is owed, without VAT, as the user chose. A client abroad is most often sold what bears no VAT here (a service
    // supplied where he is established, art. 278 (2); goods dispatched or exported, exempt, art. 294): an advance of
    // his with VAT is named so, and one without is his advance, not money beyond what he owes.
    const bool abroad = cmbAvans && clientAbroad(s_.partner);
    QString what =
        !cmbAvans ? QStringLiteral("avans al furnizorului")
        : s_.advanceRate > 0
            ? QStringLiteral("avans al clientului, cu TVA %1 % exigibilă la încasare").arg(QLocale(QLocale::Romanian).toString(s_.advanceRate))
        : !vatPayer_ ? QStringLiteral("avans al clientului, fără TVA (societatea nu este plătitoare de TVA)")
        : abroad ? QStringLiteral("avans al clientului din străinătate, fără TVA")
                 : QStringLiteral("plată în plus a clientului, fără TVA (nu este avans)");
    if (abroad && s_.advanceRate > 0)
      what += QStringLiteral(". Clientul %1 este din străinătate: un serviciu prestat unui client stabilit în afara României, o "
                             "livrare intracomunitară sau un export nu poartă TVA în România (Codul fiscal, art. 278 alin. (2), "
                             "art. 294), iar avansul lor se salvează „fără TVA”")
                  .arg(s_.partner);
    const QString prompt =
        s_.items.isEmpty()
            ? QStringLiteral("Suma de %1 %2 nu este repartizată pe nicio factură: rămâne %3. Salvați așa?")
            : QStringLiteral("Din sumă rămân %1 %2 nerepartizați pe facturi: rămân %3. Salvați așa?");
    if (messages_->Mesaj(prompt.arg(shownAmount(s_.unallocated()), shownCurrency(s_.currency), what), outside::mb::Question,
                         outside::mb::YesNo, kind_.name) != outside::mb::Yes) {
      btnRepartizeaza->setFocus();
      return false;
    }
  }
  if (!saveAndReadBack(store_, s_, [](const Settlement& s) { return s.number; }, [this](const QString& t) { refused(t); },
                       [this](const QString& t) { message(t); }))
    return false;
  showSettlement();
  showSaved(this, lblSalvat, kind_.name, s_.number);
  shown_ = shownText();
  return true;
}

std::optional<SettledItem> SettlementWindow::namedInvoice() {
  const QString named = txtFactura->text().trimmed();
  QVariantList params;
  const QString sql = store_.openDocuments(s_, params);
  for (ado::RecordsetPtr r = c_->Execute(sql, params); !r->EOF_(); r->MoveNext()) {
    if (r->fields()["Document"].toString().trimmed().compare(named, Qt::CaseInsensitive) != 0) continue;
    const double rest = r->fields()["Sold"].toDouble();
    if (!(rest > 0)) break;
    SettledItem i;
    i.document = r->fields()["Document"].toString().trimmed();
    i.amount = std::min(s_.amountSettledIn(), rest);
    i.date = QDateTime(forms::readDate(r->fields()["Data Document"].toString(), s_.date.date()).date.value_or(QDate()), QTime(0, 0));
    i.ec = r->fields()["EC"].toInt();
    i.value = r->fields()["ValIni"].toDouble();
    i.rate = r->fields()["Curs"].toDouble();
    return i;
  }
  refused(QStringLiteral("Câmpul „Factura”: %1 nu are de plată documentul „%2”.").arg(kind_.partners.what, named));
  txtFactura->setFocus();
  txtFactura->selectAll();
  return std::nullopt;
}

bool SettlementWindow::print() {
  if (kind_.side != QLatin1String("C")) return false;
  if (!s_.saved || hasChanges()) {
    message(QStringLiteral("Salvați încasarea înainte de a tipări chitanța."));
    return false;
  }
  if (s_.instrument != 0) {
    message(QStringLiteral("Chitanța se tipărește numai pentru o încasare în numerar; aceasta este prin %1.")
                .arg(instruments().value(s_.instrument)));
    return false;
  }
  return frame::printOwn(printContext(c_, appFolder_, workDate_.date(), kind_.name),
                         frame::OwnDocument::CashReceipt, s_.number);
}

void SettlementWindow::closeEvent(QCloseEvent* event) {
  if (mayClose(this, messages_, kind_.name, hasChanges(), [this] { return save(); }))
    event->accept();
  else
    event->ignore();
}

bool SettlementWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || !isAncestorOf(w) || event->type() != QEvent::KeyPress) return false;
  // Enter goes on through the header's fields that have no Enter of their own, the day read first.
  if (enterGoesOn(w, event, {txtNumar, dtData, txtDenumire, cmbMod, cmbCasa, cmbValuta, cmbFacturi, cmbAvans},
                  [this] { focusNextChild(); }))
    return true;
  const auto* key = static_cast<QKeyEvent*>(event);
  // A day typed is the user's, even the one proposed (it had moved back with the instrument).
  if ((w == dtData || dtData->isAncestorOf(w)) && !key->text().isEmpty() && key->text().at(0).isDigit()) dayTyped_ = true;
  // Alt+S saves, Alt+P offers the documents and Alt+R prints the receipt from any field: never a letter typed into a
  // number.
  if (key->modifiers() != Qt::AltModifier) return false;
  if (key->key() == Qt::Key_S)
    save();
  else if (key->key() == Qt::Key_P)
    allocate();
  else if (key->key() == Qt::Key_R && btnTipareste)
    print();
  else
    return false;
  return true;
}

}  // namespace documents
