#include "entry/corrections/cor.h"

#include "entry/corrections/documentlock.h"
#include "platform/com/error.h"
#include "platform/com/guard.h"
#include "platform/com/invoke.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/decor.h"
#include "platform/forms/keys.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/outside/messageservice.h"
#include "platform/outside/splitrows.h"
#include "shared/numericfield/numericfield.h"
#include "shared/ratetable/ratetable.h"

#include <QSysInfo>

using namespace forms;
using entry::FieldKind;

namespace corrections {

namespace {

constexpr quint32 kGreen = 0x00FF00, kHintGreen = 0x00C000;

const QString kTypes = QStringLiteral("Documente Corectie Terti");
const QString kClients = QStringLiteral("Clienti Corectii");
const QString kSuppliers = QStringLiteral("Furnizori Corectii");

}  // namespace

Cor::Cor(QWidget* parent) : EntryWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  escapeQuestion = QStringLiteral("Doriti anularea operatie curente ?");
  refused = QStringLiteral("';%,");
  build();
}

Cor::~Cor() = default;

void Cor::build() {
  setObjectName(QStringLiteral("Cor"));
  setBackColor(0);
  setMinButton(false);
  setMaxButton(false);
  setClientSize(9435, 3060);

  auto label = [this](int index, const QString& caption, double left, double top, double width) {
    forms::Label* l = greenLabel(QStringLiteral("y"), caption, left, top, width);
    l->Index = index;
    return l;
  };
  auto text = [this](int index, double left, double top, double width) {
    return greenText(QStringLiteral("txtC"), index, left, top, width);
  };
  auto number = [this](int index, short decimals, double left, double top) {
    return numberField(QStringLiteral("txtXC%1").arg(index), decimals, left, top, 1500);
  };

  label(12, QStringLiteral("Data Documentului:"), 240, 225, 1750);
  dtaC = new DatePicker(QStringLiteral("dtaC"), this);
  dtaC->setFormat(DatePicker::dtpCustom);
  dtaC->setCustomFormat(QStringLiteral("dd/MMM/yy"));
  dtaC->Move(2025, 180, 1700, 315);
  label(14, QStringLiteral("Tip Document:"), 240, 825, 1150);
  txtC[0] = text(0, 1440, 780, 3400);
  label(17, QStringLiteral("Denumire Tert"), 240, 1425, 1150);
  txtC[1] = text(1, 1440, 1380, 3400);
  label(13, QStringLiteral("Observatii:"), 240, 1995, 1150);
  txtC[2] = text(2, 1440, 1950, 3400);

  label(10, QStringLiteral("Valuta:"), 5000, 435, 650);
  cmbC = new ComboBox(QStringLiteral("cmbC"), this);
  cmbC->Move(5700, 390, 1100, 315);
  rateLabel = label(11, QStringLiteral("Curs:"), 6950, 435, 600);
  txtXC[0] = number(0, 4, 7620, 390);
  txtXC[0]->setForma(QStringLiteral("Lei"));
  label(15, QStringLiteral("Valoare Document:"), 5000, 1102, 1700);
  txtXC[1] = number(1, 2, 6750, 1057);

  optC[0] = new OptionButton(QStringLiteral("optC"), QStringLiteral("Valoare Creditoare"), this);
  optC[0]->Index = 0;
  optC[0]->Move(4980, 1710, 2000, 315);
  optC[1] = new OptionButton(QStringLiteral("optC"), QStringLiteral("Valoare Debitoare"), this);
  optC[1]->Index = 1;
  optC[1]->Move(7170, 1710, 2000, 315);
  for (OptionButton* o : optC) o->setForeColor(kGreen);
  // A later discount's part that no invoice takes keeps its VAT with the rate it carries (the server refuses it
  // without one, Fiscal Code art. 287 c)).
  label(16, QStringLiteral("Cota TVA nealocat:"), 5000, 2115, 1700);
  cmbCota = new ComboBox(QStringLiteral("cmbCota"), this);
  cmbCota->Move(6750, 2070, 1100, 315);

  cmdC[0] = new CommandButton(QStringLiteral("cmdC"), QStringLiteral("Salveaza"), this);
  cmdC[0]->Index = 0;
  cmdC[0]->Move(6315, 2475, 1400, 405);
  cmdC[1] = new CommandButton(QStringLiteral("cmdC"), QStringLiteral("Renunta"), this);
  cmdC[1]->Index = 1;
  cmdC[1]->Move(7830, 2475, 1400, 405);
  connect(cmdC[0], &CommandButton::Click, this, com::guarded([this] { cmdC_Click(0); }));
  connect(cmdC[1], &CommandButton::Click, this, com::guarded([this] { cmdC_Click(1); }));
  forms::Label* hint = greenLabel(QStringLiteral("zT"), QStringLiteral("Cautare Curs Valutar Alt + V "), 240, 2557, 3000);
  hint->Index = 1;
  hint->setForeColor(kHintGreen);

  for (int i = 0; i < 3; ++i) watchText(txtC[i], i == 2 ? kRemarkWidth : 0);
  watchFocusLook(cmbC, 999);
  connect(cmbC, &ComboBox::Click, this, [this] { currencyChanged(); });

  // The moves between fields.
  using entry::to;
  auto rateOrAmount = [this]() -> QWidget* { return txtXC[0]->isVisible() ? txtXC[0]->txt : txtXC[1]->txt; };
  moves << entry::FieldMove{.field = dtaC, .kind = FieldKind::Date, .next = to(txtC[0])};
  moves << entry::FieldMove{.field = txtC[0], .kind = FieldKind::Text, .next = to(txtC[1]), .previous = to(dtaC),
                            .lookup = [this] { typeLookup(); }};
  moves << entry::FieldMove{.field = txtC[1], .kind = FieldKind::Text, .next = to(txtC[2]), .previous = to(txtC[0]),
                            .lookup = [this] { partnerLookup(); }};
  moves << entry::FieldMove{.field = txtC[2], .kind = FieldKind::Text, .next = to(cmbC), .previous = to(txtC[1])};
  moves << entry::FieldMove{.field = cmbC, .kind = FieldKind::Combo, .next = rateOrAmount, .previous = to(txtC[2])};
  moves << entry::FieldMove{.field = txtXC[0], .kind = FieldKind::Number, .next = to(txtXC[1]->txt),
                            .previous = to(cmbC),
                            .own = {{'V', [this]() -> QWidget* {
                                       openRatePicker(currency(), QDateTime(dtaC->Value(), QTime(0, 0)));
                                       return nullptr;
                                     }}}};
  moves << entry::FieldMove{.field = txtXC[1], .kind = FieldKind::Number, .next = to(optC[0]),
                            .previous = [this]() -> QWidget* {
                              return txtXC[0]->isVisible() ? static_cast<QWidget*>(txtXC[0]->txt) : cmbC;
                            }};
  // The options move as buttons do, and Enter moves on too.
  moves << entry::FieldMove{.field = optC[0], .kind = FieldKind::Button, .next = to(optC[1]),
                            .previous = to(txtXC[1]->txt), .own = {{vbKeyReturn, to(optC[1])}}};
  moves << entry::FieldMove{.field = optC[1], .kind = FieldKind::Button, .next = to(cmbCota), .previous = to(optC[0]),
                            .own = {{vbKeyReturn, to(cmbCota)}}};
  moves << entry::FieldMove{.field = cmbCota, .kind = FieldKind::Combo, .next = to(cmdC[0]), .previous = to(optC[1])};
  moves << entry::FieldMove{.field = cmdC[0], .kind = FieldKind::Button, .next = to(cmdC[1]), .previous = to(cmbCota)};
  moves << entry::FieldMove{.field = cmdC[1], .kind = FieldKind::Button, .next = [] { return nullptr; },
                            .previous = to(cmdC[0])};
}

void Cor::load() {
  adopt(*this);
  if (computerName.isEmpty()) computerName = QSysInfo::machineHostName().left(100);
  if (!lock_) lock_ = new DocumentLock(connection, computerName, this);
  limitDates(dtaC);
  dtaC->setValue(DataProgram.date());
  cmbC->Clear();
  for (const QString& c : ratetable::currenciesWithLei(connection)) cmbC->AddItem(ratetable::shownCode(c));
  cmbC->setListIndex(0);
  currencyChanged();
  cmbCota->Clear();
  cmbCota->AddItem(QString());
  for (ado::RecordsetPtr rs = connection->Execute(QStringLiteral("SELECT DISTINCT TVA FROM TVA WHERE TVA > 0 ORDER BY TVA DESC"));
       !rs->EOF_(); rs->MoveNext())
    cmbCota->AddItem(QString::number(rs->fields()[0].Value().toDouble()));
  cmbCota->setListIndex(0);
  optC[1]->setValue(true);
  for (TextBox* t : txtC) t->DataChanged = true;
  setCaption(TipGrid == 2 ? QStringLiteral("Corectii Clienti") : QStringLiteral("Corectii Furnizori"));
}

QString Cor::currency() const { return ratetable::storedCode(cmbC->Text()); }

void Cor::currencyChanged() {
  txtXC[1]->setValoare(0);
  txtXC[0]->setValoare(1);
  const bool lei = currency() == QLatin1String("ROL");
  txtXC[0]->setVisible(!lei);
  rateLabel->setVisible(!lei);
}

void Cor::ratePicked(double rate) {
  try {
    txtXC[0]->setValoare(rate);
  } catch (const std::exception&) {
    // a rate the field cannot show leaves the one it holds
  }
}

// ---------------------------------------------------------------- the lookups

void Cor::typeLookup() {
  openList(QStringLiteral("SELECT Descriere, IdTipCorectie FROM TipCorectie WHERE Descriere LIKE ? ORDER BY Descriere"),
           {entry::likePattern(txtC[0]->Text())}, kTypes);
}

void Cor::partnerLookup() {
  const QString sql =
      TipGrid == 1
          ? QStringLiteral("SELECT Furnizor AS [Cod Furnizor], [Denumire Furnizor] AS [Denumire Furnizor], [Cod Fiscal] "
                           "FROM Furnizori WHERE Inactiv = 0 AND [Denumire Furnizor] LIKE ? ORDER BY [Denumire Furnizor]")
          : QStringLiteral("SELECT Magazin AS [Cod Client], [Denumire Magazin] AS [Denumire Client], [Cod Fiscal] "
                           "FROM Magazine WHERE Inactiv = 0 AND [Denumire Magazin] LIKE ? ORDER BY [Denumire Magazin]");
  openList(sql, {entry::likePattern(txtC[1]->Text())}, TipGrid == 1 ? kSuppliers : kClients);
}

void Cor::picked(const QString& listName, const QStringList& cells) {
  if (listName == kTypes) {
    txtC[0]->Tag = cells.value(1);
    txtC[0]->setText(cells.value(0));
    txtC[0]->DataChanged = false;
    txtC[1]->setFocus();
  } else if (listName == kClients || listName == kSuppliers) {
    txtC[1]->Tag = cells.value(0);
    txtC[1]->setText(cells.value(1));
    txtC[1]->DataChanged = false;
    txtC[2]->setFocus();
  }
}

void Cor::newItem(const QString& listName) {
  if (listName == kClients || listName == kSuppliers) {
    message(QStringLiteral("Optiune Nedisponibila!"), 64, 0, QStringLiteral("Tert Nou"));
    backToWork();
    return;
  }
  openSettings(listName);
}

// ---------------------------------------------------------------- loading

void Cor::ModificaDocumente() {
  ado::RecordsetPtr rs = connection->Execute(
      QStringLiteral("SELECT l.Document, l.Data, l.[Cod Tert], l.DenumireTert, l.Observatii, l.Valoare, l.EC, "
                     "l.[Tip Valuta], l.[Curs Valutar], l.TipCorectie, t.Descriere, l.CotaTVA FROM LiniiCorectii l "
                     "LEFT JOIN TipCorectie t ON t.IdTipCorectie = l.TipCorectie WHERE l.Document = ?"),
      {IdDocument});
  if (rs->EOF_()) {
    message(QStringLiteral("Acest document a fost sters!!"), 16, 0, QStringLiteral("Inregistrare Stearsa"));
    UnloadForm();
    return;
  }
  auto f = [&](const char* name) { return (*rs)[name].Value(); };
  dtaC->setValue(f("Data").toDateTime().date());
  txtC[1]->Tag = f("Cod Tert").toString();
  txtC[1]->setText(f("DenumireTert").toString());
  // A remark stored longer than the window types is shown whole, so an unchanged save keeps it.
  const QString remark = f("Observatii").toString();
  txtC[2]->setMaxLength(qMax(kRemarkWidth, int(remark.size())));
  txtC[2]->setText(remark);
  const int kind = f("EC").toInt();
  const bool debit = kind == 200 || kind == 202;
  optC[debit ? 1 : 0]->setValue(true);
  if (debit) {
    txtC[1]->setLocked(true);
    cmbC->setEnabled(false);
  }
  for (OptionButton* o : optC) o->setEnabled(false);
  const QString currency = f("Tip Valuta").toString().trimmed();
  const QString shown = ratetable::shownCode(currency);
  if (cmbC->findText(shown, Qt::MatchFixedString) < 0) cmbC->AddItem(shown);  // a currency since removed
  cmbC->setText(shown);
  currencyChanged();
  const double rate = f("Curs Valutar").toDouble();
  txtXC[0]->setValoare(rate);
  txtC[0]->Tag = f("TipCorectie").toString();
  txtC[0]->setText(f("Descriere").toString());
  // A rate of 0 shows the amount as stored; the save refuses the rate until it is corrected.
  txtXC[1]->setValoare(f("Valoare").toDouble() / (rate != 0 ? rate : 1));
  const QVariant vatRate = f("CotaTVA");
  cmbCota->setListIndex(vatRate.isNull() ? 0 : qMax(0, cmbCota->findText(QString::number(vatRate.toDouble()), Qt::MatchFixedString)));
  for (TextBox* t : txtC) t->DataChanged = false;
  dtaC->setFocus();
}

void Cor::ClearDocument() {
  Incarcata = false;
  Vizualizeaza = false;
  IdDocument.clear();
  clearFields(this);
  txtC[2]->setMaxLength(kRemarkWidth);
  for (TextBox* t : txtC) t->DataChanged = true;
  // Lei ("RON") stay chosen, so the next save has a currency.
  cmbC->setEnabled(true);
  cmbC->setListIndex(0);
  currencyChanged();
  for (OptionButton* o : optC) o->setEnabled(true);
  optC[0]->setValue(true);
  cmbCota->setListIndex(0);
}

// ---------------------------------------------------------------- saving

int Cor::option() const {
  if (optC[0]->Value()) return 0;
  if (optC[1]->Value()) return 1;
  return -1;
}

Correction Cor::correction(int kind) const {
  Correction k;
  k.document = Incarcata ? IdDocument : QString();
  k.kind = kind;
  k.amount = txtXC[1]->Valoare();
  k.partner = txtC[1]->Tag;
  k.partnerName = txtC[1]->Text();
  k.remarks = txtC[2]->Text();
  k.currency = currency();
  k.date = QDateTime(dtaC->Value(), QTime(0, 0));
  k.rate = txtXC[0]->Valoare();
  k.type = txtC[0]->Tag.toShort();
  k.vatRate = cmbCota->Text().isEmpty() ? -1 : cmbCota->Text().toDouble();
  return k;
}

void Cor::cmdC_Click(int index) {
  if (!isEnabled()) {
    if (grid()) com::invoke(grid(), QStringLiteral("FocuseazaButon"));
    return;
  }
  if (index == 1 || Vizualizeaza) {
    UnloadForm();
    return;
  }
  if (!checks()) return;
  if (!takeLock()) {
    cmdC[0]->setFocus();
    return;
  }
  const SaveRoute route = routeFor(TipGrid, option(), currency());
  const Correction k = correction(route.kind);
  if (!route.allocated) {
    write(k, nullptr);
    return;
  }
  try {
    allocate(route, k);
  } catch (const std::exception& e) {
    failed(e);  // the stored allocation could not be read: the lock goes
  }
}

// The checks of the save, in their order: the first that fails shows its message and puts the focus where the
// user has to act; nothing is written and no lock is taken.
bool Cor::checks() {
  auto unchosen = [](TextBox* t) { return t->Text().trimmed().isEmpty() || t->DataChanged; };
  const QDateTime day(dtaC->Value(), QTime(0, 0));
  QDateTime validation;
  using entry::says;
  using entry::to;
  return runChecks({
      {[&] { return unchosen(txtC[0]); }, says("Introduceti un tip de corectie corect!!"), to(txtC[0])},
      {[&] { return unchosen(txtC[1]); }, says("Introduceti un tert corect!!"), to(txtC[1])},
      {[&] { return txtXC[0]->Valoare() < 0.01; }, says("Introduceti un curs valutar corect!!"), to(cmdC[0])},
      {[&] { return txtXC[1]->Valoare() < 0.01; }, says("Introduceti o valoare  corecta!!"), to(cmdC[0])},
      {[&] {
         validation = entry::validationDate(connection, IdSoc, QStringLiteral("Corectii")).value_or(QDateTime());
         return entry::isClosed(day, validation);
       },
       [&] { return entry::closedDateMessage(validation, day); }, to(dtaC), QStringLiteral("DATA GRESITA")},
  });
}

bool Cor::takeLock() {
  QString refusal;
  try {
    if (!Incarcata) IdDocument = connection->Execute(QStringLiteral("SELECT NEWID()"))->fields()[0].Value().toString();
    if (lock_->request(IdDocument, txtC[1]->Tag, &refusal)) return true;
  } catch (const std::exception& e) {
    failed(e);  // a lock that could not be asked for is not held
    return false;
  }
  message(refusal, 16, 0, QStringLiteral("Cerere respinsa!"), 3000, 4500);
  return false;
}

void Cor::allocate(const SaveRoute& route, const Correction& k) {
  if (start_) start_->deleteLater();
  start_ = Incarcata ? storedAllocation(connection, TipGrid == 2, k, this) : nullptr;
  const bool lei = route.function == QLatin1String("repRetCust") || route.function == QLatin1String("repRetSup");
  QVariantList params{k.partner, int(k.date.date().year()), IdDocument};
  if (!lei) params << k.currency;
  const QString sql = QStringLiteral("SELECT * FROM %1(%2) ORDER BY CONVERT(smalldatetime, [Data Document], 103), Document")
                          .arg(route.function, lei ? QStringLiteral("?, ?, ?") : QStringLiteral("?, ?, ?, ?"));
  Allocation a;
  a.currency = k.currency;
  a.start = start_;
  a.amount = k.amount;
  a.rate = k.rate;
  a.day = k.date;
  a.kind = TipAlocare();
  a.accepted = [this, k](QObject* split) { allocated(k, split); };
  // Leaving the allocation lets the document go: nothing was written.
  a.left = [this] { letGo(); };
  openAllocation(sql, params, route.list, a);
}

void Cor::allocated(const Correction& k, QObject* split) {
  auto* items = qobject_cast<outside::Repartitii*>(split);
  // An empty split is written as the whole amount unallocated.
  outside::Repartitii none;
  write(k, items ? items : &none);
  if (split && split != start_) split->deleteLater();
}

bool Cor::write(const Correction& k, const outside::Repartitii* split) {
  setEnabled(false);
  try {
    save(connection, k, split);
  } catch (const std::exception& e) {
    setEnabled(true);
    failed(e);
    return false;
  }
  letGo();
  setEnabled(true);
  DocumentNou();
  return true;
}

void Cor::letGo() {
  try {
    lock_->release();
  } catch (const std::exception&) {
    // a connection the server dropped freed the lock with it
  }
}

void Cor::failed(const std::exception& e) {
  letGo();
  setEnabled(true);
  const QString text = entry::errorText(e);
  message(text, 16, 0, Caption());
  // a later discount refused for its rate: the user chooses it there (or allocates the rest at the next save)
  if (text.contains(QLatin1String("cota de TVA pe care o poarta"))) cmbCota->setFocus();
  else cmdC[0]->setFocus();
}

void Cor::DocumentNou() {
  ClearDocument();
  if (askAnother())
    dtaC->setFocus();
  else
    UnloadForm();
}

}  // namespace corrections

// ---------------------------------------------------------------- the entry class

clsCor::clsCor(QObject* parent) : QObject(parent) {}

clsCor::~clsCor() = default;

void clsCor::SetazaGrid(ado::Connection* aPriza, short cursa, const QDateTime& dtaB, int IdBic, quint8 Tipe, double Vali,
                        bool Inca, const QString& IdDoc, int IdUser) {
  QPointer<clsCor> self(this);
  window_ = entry::openDocument<corrections::Cor>(aPriza, cursa, dtaB, IdBic, Tipe, Vali, Inca, IdDoc, IdUser, [self] {
    if (self) emit self->FaUnload();
  });
}
