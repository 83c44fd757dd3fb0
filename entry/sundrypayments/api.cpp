#include "entry/sundrypayments/api.h"
#include "reports/frame/readers.h"

#include "platform/com/error.h"
#include "platform/com/events.h"
#include "platform/com/guard.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dates.h"
#include "platform/forms/decor.h"
#include "platform/forms/keys.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"
#include "platform/outside/messageservice.h"
#include "shared/numericfield/numericfield.h"
#include "shared/ratetable/ratetable.h"
#include "shared/rowmodel/linemodel.h"

#include <QApplication>
#include <QCoreApplication>
#include <cmath>

using namespace forms;
using entry::FieldKind;

namespace {

constexpr quint32 kHintGreen = 0x00C000;
constexpr int kCents = 100;

const QStringList kInstruments{"Numerar", "Ordin de Plata", "Fila CEC", "Bilet La Ordin", "Ordin Compensare"};

// The widths of the CapApi columns the text fields fill.
constexpr int kMaxBank = 50, kMaxDocument = 20, kMaxPartner = 50, kMaxTaxCode = 20, kMaxOperation = 50,
              kMaxAccount = 20;

qint64 bani(double v) { return qint64(std::llround(v * kCents)); }

// A lookup list of the window: its statement over the typed pattern.
struct List {
  QString name;
  QString sql;
};

// The cash desks and banks are those whose account takes the document's currency (ValutaContTrezorerie: a lei
// account lei alone, a currency account a currency alone), as the server holds them at the save.
const List kCashDesks{"Casierii",
                      "SELECT [Cod Casierie], [Denumire Casierie] FROM Casierii WHERE [Denumire Casierie] LIKE ? "
                      "AND dbo.ValutaContTrezorerie([Analitic], ?) = 1 ORDER BY [Denumire Casierie]"};
const List kBanks{"Banci", "SELECT [Cod Banca], [Descriere] FROM Banci WHERE [Descriere] LIKE ? "
                           "AND dbo.ValutaContTrezorerie([Cont], ?) = 1 ORDER BY [Descriere]"};
const List kPartners{"Terti",
                     "SELECT tert AS Tert, cf AS [Cod Fiscal] FROM CapApi WHERE tert LIKE ? GROUP BY tert, cf ORDER BY tert"};
const QString kOperations = "SELECT DenumireOp AS [Denumire Operatie], Cont, ContTVA AS [Cont TVA], IdOp FROM TipuriAPi "
                            "WHERE DenumireOp LIKE ? AND Incasare = %1 ORDER BY DenumireOp";
const List kAccounts{"Conturi Alte Plati/Incasari",
                     "SELECT [Cont], [Titlu Cont] FROM zConta_Plan WHERE [Cont] LIKE ? ORDER BY [Cont]"};
const List kVatAccounts{"Conturi TVA Alte Plati/Incasari", kAccounts.sql};

}  // namespace

Api::Api(QWidget* parent) : EntryWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  escapeQuestion = QStringLiteral("Doriti anularea operatie curente ?");
  refused = QStringLiteral("';");
  saveErrorTitle = QStringLiteral("Eroare la salvare");
  build();
}

Api::~Api() = default;

void Api::build() {
  setObjectName(QStringLiteral("Api"));
  setBackColor(0);
  setMinButton(false);
  setMaxButton(false);
  setClientSize(9435, 3615);

  auto label = [this](const QString& name, const QString& caption, double left, double top, double width) {
    return greenLabel(name, caption, left, top, width);
  };
  auto text = [this](const QString& name, int index, double left, double top, double width) {
    return greenText(name, index, left, top, width);
  };
  auto number = [this](int index, short decimals, double left, double top) {
    return numberField(QStringLiteral("txtXApi%1").arg(index), decimals, left, top, 1900);
  };
  const double l1 = 120, c1 = 1800, l2 = 4300, c2 = 5900, row = 450;
  auto top = [&](int r) { return 150 + (r - 1) * row; };

  label("z0", "Data Documentului:", l1, top(1), 1650);
  dtaAPi = new DatePicker(QStringLiteral("dtaAPi"), this);
  dtaAPi->setFormat(DatePicker::dtpCustom);
  dtaAPi->setCustomFormat(QStringLiteral("dd/MMM/yy"));
  dtaAPi->Move(c1, top(1), 2300, 315);
  label("z1", "Descriere Doc:", l2, top(1), 1550);
  txtAPi[4] = text("txtAPi", 4, c2, top(1), 3350);

  label("z2", "Tip Document:", l1, top(2), 1650);
  cmbApi[0] = new ComboBox(QStringLiteral("cmbApi"), this);
  cmbApi[0]->Index = 0;
  cmbApi[0]->Move(c1, top(2), 2300, 315);
  label("z3", "Cont:", l2, top(2), 600);
  txtAPi[5] = text("txtAPi", 5, l2 + 650, top(2), 1300);
  label("z4", "Cont TVA:", l2 + 2050, top(2), 900);
  txtAPi[6] = text("txtAPi", 6, l2 + 3000, top(2), 1300);

  y28 = label("y28", "Banca :", l1, top(3), 1650);
  txtAPi[0] = text("txtAPi", 0, c1, top(3), 2300);
  label("z5", "Valuta:", l2, top(3), 700);
  cmbApi[1] = new ComboBox(QStringLiteral("cmbApi"), this);
  cmbApi[1]->Index = 1;
  cmbApi[1]->Move(l2 + 750, top(3), 1100, 315);
  y34 = label("y34", "Curs:", l2 + 2000, top(3), 600);
  txtXApi[0] = number(0, 4, l2 + 2650, top(3));
  txtXApi[0]->setForma(QStringLiteral("Lei"));

  label("z6", "Numar Document:", l1, top(4), 1650);
  txtAPi[1] = text("txtAPi", 1, c1, top(4), 2300);
  label("z7", "Valoare Document:", l2, top(4), 1550);
  txtXApi[1] = number(1, 2, c2, top(4));

  label("z8", "Denumire Tert:", l1, top(5), 1650);
  txtAPi[2] = text("txtAPi", 2, c1, top(5), 2300);
  label("z9", "Din Care TVA:", l2, top(5), 1550);
  txtXApi[2] = number(2, 2, c2, top(5));

  label("z10", "Cod Fiscal :", l1, top(6), 1650);
  txtAPi[3] = text("txtAPi", 3, c1, top(6), 2300);
  label("z11", "Din Care Accize:", l2, top(6), 1550);
  txtXApi[3] = number(3, 2, c2, top(6));

  label("z30", "Centre Cost/Venit Alt+C", l1, top(7) + 60, 2400)->setForeColor(kHintGreen);
  label("zT1", "Cautare Curs Valutar Alt + V ", l1 + 2450, top(7) + 60, 2700)->setForeColor(kHintGreen);
  cmdApi[0] = new CommandButton(QStringLiteral("cmdApi"), QStringLiteral("&Salveaza"), this);
  cmdApi[0]->Index = 0;
  cmdApi[0]->Move(c2, top(7), 1500, 405);
  cmdApi[1] = new CommandButton(QStringLiteral("cmdApi"), QStringLiteral("&Renunta"), this);
  cmdApi[1]->Index = 1;
  cmdApi[1]->Move(c2 + 1600, top(7), 1500, 405);
  connect(cmdApi[0], &CommandButton::Click, this, com::guarded([this] { cmdApi_Click(0); }));
  connect(cmdApi[1], &CommandButton::Click, this, com::guarded([this] { cmdApi_Click(1); }));
  cmdTipareste = new CommandButton(QStringLiteral("cmdTipareste"), QStringLiteral("Tipa&reste chitanta"), this);
  cmdTipareste->Move(c2 + 3200, top(7), 1900, 405);
  connect(cmdTipareste, &CommandButton::Click, this, com::guarded([this] { cmdApi_Click(2); }));

  const int widths[7] = {kMaxBank, kMaxDocument, kMaxPartner, kMaxTaxCode, kMaxOperation, kMaxAccount, kMaxAccount};
  for (int i = 0; i < 7; ++i) watchText(txtAPi[i], widths[i]);
  for (ComboBox* c : cmbApi) watchFocusLook(c, 999);
  connect(cmbApi[0], &ComboBox::Click, this, [this] { instrumentChanged(); });
  connect(cmbApi[1], &ComboBox::Click, this, [this] { currencyChanged(); });
  connect(txtXApi[0], &NumericField::Validate, this, [this](bool& cancel) {
    com::guard([&] {
      if (!rateQuestion(QStringLiteral("Sunteri de acord cu acest lucru ?"))) {
        cancel = true;
        txtXApi[0]->txt->setFocus();
      }
    });
  });

  // The moves between fields.
  using entry::to;
  auto rateOrValue = [this] { return txtXApi[0]->isVisible() ? txtXApi[0]->txt : txtXApi[1]->txt; };
  moves << entry::FieldMove{.field = dtaAPi, .kind = FieldKind::Date, .next = to(cmbApi[0])};
  moves << entry::FieldMove{.field = cmbApi[0], .kind = FieldKind::Combo, .next = to(txtAPi[0]), .previous = to(dtaAPi)};
  for (int i = 0; i < 7; ++i) {
    entry::FieldMove m{.field = txtAPi[i], .kind = FieldKind::Text};
    m.next = i < 6 ? to(txtAPi[i + 1]) : to(cmbApi[1]);
    m.previous = i == 0 ? to(cmbApi[0]) : to(txtAPi[i - 1]);
    if (i == 2) m.forward = [this] { return partnerLookup(); };
    else if (i == 0 || i >= 4) m.lookup = [this, i] { lookupFor(i); };
    moves << m;
  }
  moves << entry::FieldMove{.field = cmbApi[1], .kind = FieldKind::Combo, .next = rateOrValue, .previous = to(txtAPi[6])};
  moves << entry::FieldMove{.field = txtXApi[0], .kind = FieldKind::Number, .next = to(txtXApi[1]->txt),
                       .previous = to(cmbApi[1]),
                       .own = {{'V', [this]() -> QWidget* {
                                  openRatePicker(currency(), QDateTime(dtaAPi->Value(), QTime(0, 0)));
                                  return nullptr;
                                }}}};
  moves << entry::FieldMove{.field = txtXApi[1], .kind = FieldKind::Number, .next = to(txtXApi[2]->txt),
                       .previous = [this]() -> QWidget* {
                         return txtXApi[0]->isVisible() ? static_cast<QWidget*>(txtXApi[0]->txt) : cmbApi[1];
                       }};
  moves << entry::FieldMove{.field = txtXApi[2], .kind = FieldKind::Number, .next = to(txtXApi[3]->txt),
                       .previous = to(txtXApi[1]->txt)};
  moves << entry::FieldMove{.field = txtXApi[3], .kind = FieldKind::Number, .next = to(cmdApi[0]),
                       .previous = to(txtXApi[2]->txt)};
  moves << entry::FieldMove{.field = cmdApi[0], .kind = FieldKind::Button, .next = to(cmdApi[1]),
                       .previous = to(txtXApi[3]->txt)};
  moves << entry::FieldMove{.field = cmdApi[1], .kind = FieldKind::Button, .next = to(txtXApi[3]->txt),
                       .previous = to(cmdApi[0])};
}

void Api::load() {
  adopt(*this);
  delete linii_;
  linii_ = new ColLiniiS(this);
  limitDates(dtaAPi);
  dtaAPi->setValue(DataProgram.date());
  cmbApi[1]->Clear();
  cmbApi[1]->AddItem(ratetable::shownCode(QStringLiteral("ROL")));
  for (const QString& c : ratetable::currencies(connection)) cmbApi[1]->AddItem(c);
  cmbApi[1]->setListIndex(0);
  currencyChanged();
  cmbApi[0]->Clear();
  for (const QString& i : kInstruments) cmbApi[0]->AddItem(i);
  cmbApi[0]->setListIndex(0);
  instrumentChanged();
  setCaption(TipGrid == 2 ? QStringLiteral("Incasari Diverse") : QStringLiteral("Plati Diverse"));
  cmdTipareste->setVisible(TipGrid == 2);
  if (appFolder.isEmpty()) appFolder = QCoreApplication::applicationDirPath();
}

void Api::instrumentChanged() {
  y28->setCaption(cmbApi[0]->ListIndex() == 0 ? QStringLiteral("Caserie") : QStringLiteral("Banca"));
  txtAPi[0]->setText(QString());
  txtAPi[0]->DataChanged = true;
}

QString Api::currency() const { return ratetable::storedCode(cmbApi[1]->Text()); }

void Api::currencyChanged() {
  for (int i = 1; i < 4; ++i) txtXApi[i]->setValoare(0);
  txtXApi[0]->setValoare(1);
  const bool lei = currency() == QLatin1String("ROL");
  txtXApi[0]->setVisible(!lei);
  y34->setVisible(!lei);
  // A cash desk or bank chosen whose account does not take the new currency is emptied, to be chosen again.
  const QString place = txtAPi[0]->Tag;
  if (place.isEmpty() || txtAPi[0]->DataChanged) return;
  ado::RecordsetPtr rs = connection->Execute(
      cmbApi[0]->ListIndex() == 0
          ? QStringLiteral("SELECT dbo.ValutaContTrezorerie([Analitic], ?) FROM Casierii WHERE [Cod Casierie] = ?")
          : QStringLiteral("SELECT dbo.ValutaContTrezorerie([Cont], ?) FROM Banci WHERE [Cod Banca] = ?"),
      {currency(), place});
  if (!rs->EOF_() && rs->fields().Item(0).Value().toInt() == 1) return;
  txtAPi[0]->setText(QString());
  txtAPi[0]->Tag = QString();
  txtAPi[0]->DataChanged = true;
}

bool Api::windowKey(int& keyCode, int shift) {
  if (keyCode == 'C' && shift == vbAltMask) {
    keyCode = 0;
    openAllocation();
    return true;
  }
  return EntryWindow::windowKey(keyCode, shift);
}

// ---------------------------------------------------------------- lookups

void Api::lookupFor(int index) {
  const QVariantList pattern{entry::likePattern(txtAPi[index]->Text())};
  if (index == 0) {
    const List& l = cmbApi[0]->ListIndex() == 0 ? kCashDesks : kBanks;
    openList(l.sql, pattern + QVariantList{currency()}, l.name);
  } else if (index == 4) {
    openList(kOperations.arg(TipGrid == 2 ? 1 : 0), pattern,
             TipGrid == 2 ? QStringLiteral("Alte Incasari") : QStringLiteral("Alte Plati"));
  } else {
    const List& l = index == 5 ? kAccounts : kVatAccounts;
    openList(l.sql, pattern, l.name);
  }
}

bool Api::partnerLookup() {
  const QString typed = txtAPi[2]->Text();
  if (!typed.contains(u'/')) return false;
  const QString pattern = entry::likePattern(typed);
  ado::RecordsetPtr rs = connection->Execute(QStringLiteral("SELECT COUNT(*) FROM CapApi WHERE tert LIKE ?"), {pattern});
  if (rs->EOF_() || rs->fields().Item(0).Value().toLongLong() == 0) return false;
  txtAPi[2]->DataChanged = true;
  txtAPi[3]->DataChanged = true;
  openList(kPartners.sql, {pattern}, kPartners.name);
  return true;
}

void Api::picked(const QString& list, const QStringList& c) {
  auto cell = [&](int i) { return c.value(i - 1); };
  auto choose = [](TextBox* t, const QString& v) {
    t->setText(v);
    t->DataChanged = false;
  };
  if (list == QLatin1String("Alte Incasari") || list == QLatin1String("Alte Plati")) {
    choose(txtAPi[4], cell(1));
    txtAPi[4]->Tag = cell(4);
    choose(txtAPi[5], cell(2));
    choose(txtAPi[6], cell(3));
    txtAPi[5]->setFocus();
  } else if (list == kAccounts.name) {
    choose(txtAPi[5], cell(1));
    txtAPi[6]->setFocus();
  } else if (list == kVatAccounts.name) {
    choose(txtAPi[6], cell(1));
    cmbApi[1]->setFocus();
  } else if (list == kCashDesks.name || list == kBanks.name) {
    choose(txtAPi[0], cell(2));
    txtAPi[0]->Tag = cell(1);
    txtAPi[1]->setFocus();
  } else if (list == kPartners.name) {
    choose(txtAPi[2], cell(1));
    choose(txtAPi[3], cell(2));
    txtAPi[3]->setFocus();
  }
}

void Api::newItem(const QString& list) {
  if (list == kAccounts.name || list == kVatAccounts.name) {
    openAccountEditor();
    return;
  }
  if (list == QLatin1String("Alte Incasari")) openSettings(QStringLiteral("Incasari"));
  else if (list == QLatin1String("Alte Plati")) openSettings(QStringLiteral("Plati"));
  else openSettings(list);
}

void Api::ratePicked(double rate) {
  try {
    txtXApi[0]->setValoare(rate);
  } catch (const std::exception&) {
    // a rate the field cannot show leaves the one it holds
  }
}

// ---------------------------------------------------------------- the split over centres

void Api::openAllocation() {
  QObject* cost = com::createObject(QStringLiteral("cost.clsCost"), this);
  laMisto_ = cost;
  ColLiniiS* handed = nullptr;
  if (linii_->Count() > 0) {
    handed = new ColLiniiS(cost);
    for (int i = 1; i <= linii_->Count(); ++i) {
      clsLiniiS* l = linii_->at(i);
      handed->Add(qint16(l->Cantitate()), QString(), l->CodProdus(), l->DenumireProdus(), 0, l->Pret(), 0, 0, 1, 0,
                  QString());
    }
  }
  com::connectEvent(cost, QStringLiteral("FaUnload"), this, [this, cost](QVariantList& a) {
    allocationBack(a.value(0).value<QObject*>());
    if (laMisto_ == cost) laMisto_ = nullptr;
    cost->deleteLater();
  });
  setEnabled(false);
  com::invoke(cost, QStringLiteral("SetazaGrid"),
              {QVariant::fromValue(connection), QVariant::fromValue<QObject*>(handed),
               txtXApi[1]->Valoare() - txtXApi[2]->Valoare(), Vizualizeaza, IdUser, IdSoc});
}

void Api::allocationBack(QObject* lines) {
  backToWork();
  delete linii_;
  linii_ = new ColLiniiS(this);
  auto* back = qobject_cast<ColLiniiS*>(lines);
  if (!back) return;
  for (int i = 1; i <= back->Count(); ++i) {
    clsLiniiS* l = back->at(i);
    linii_->Add(qint16(linii_->Count() + 1), QString(), l->CodProdus(), l->DenumireProdus(), l->Key(), l->Pret(), 0, 0,
                1, 0, QString());
  }
}

// ---------------------------------------------------------------- the kind code and the rate

short Api::CalculeazaEc(int tipGrid, int instrument) {
  if (instrument < 0 || instrument > 4) return 0;
  if (tipGrid == 1) return short(101 + instrument);
  if (tipGrid == 2) return short(111 + instrument);
  return 0;
}

QString Api::DenumireInstrument(quint8 ec) {
  if (ec < 101 || ec > 120) return {};
  return kInstruments.at((ec - 101) % 5);
}

bool Api::rateAboveTable(double highest, double rate) {
  const double m = std::nearbyint(highest);
  return m > 0 && rate > m + m / 10;
}

bool Api::rateQuestion(const QString& second) {
  const double highest = ratetable::highestRate(connection, currency());
  if (!rateAboveTable(highest, txtXApi[0]->Valoare())) return true;
  return message(QStringLiteral("Valoarea cursului este cu 10% mai mare decat cursul din tablela de curs!\n") + second, 16,
                 4, QStringLiteral("Rata Curs Valutar Gresit"), 3000, 3000) != outside::mb::No;
}

// ---------------------------------------------------------------- saving

void Api::cmdApi_Click(int index) {
  if (index == 1 || (Vizualizeaza && index != 2)) {
    UnloadForm();
    return;
  }
  if (index == 2 && CalculeazaEc(TipGrid, cmbApi[0]->ListIndex()) != 111) {
    message(QStringLiteral("Chitanța se tipărește numai pentru o încasare în numerar."), 48, 0, QStringLiteral("Chitanta"));
    return;
  }
  if (!Vizualizeaza) {
    if (!checks()) return;
    if (!write()) return;
  }
  if (index == 2) {
    frame::ReprintContext ctx;
    ctx.connection = connection;
    ctx.idSoc = IdSoc;
    ctx.appPath = appFolder;
    ctx.dataProgram = DataProgram.date();
    ctx.caption = Caption();
    ctx.tellsMissingDocument = true;
    frame::printOwn(ctx, frame::OwnDocument::SundryCashReceipt, IdDocument);
    if (Vizualizeaza) return;
  }
  // The number the document was saved under (as the lists and the papers show it), with the next question.
  if (askAnother(QStringLiteral("Documentul a fost salvat cu numarul %1.\r\nIntroduceti si alte documente ?").arg(IdDocument))) {
    resetForNext();
  } else {
    UnloadForm();
  }
}

// The checks of the save, in their order: the first that fails shows its message and puts the focus where the
// user has to act; nothing is written. Each test runs only when the ones before it passed (the rate question
// and the validation date read the database).
bool Api::checks() {
  txtAPi[6]->setText(txtAPi[6]->Text().trimmed());
  auto blank = [](TextBox* t) { return t->Text().trimmed().isEmpty(); };
  auto number = [](NumericField* f) { return f->Valoare(); };
  auto rate = [&] { return number(txtXApi[0]); };
  auto value = [&] { return number(txtXApi[1]); };
  auto vat = [&] { return number(txtXApi[2]); };
  auto excise = [&] { return number(txtXApi[3]); };
  auto split = [this] {
    double sum = 0;
    for (int i = 1; i <= linii_->Count(); ++i) sum += linii_->at(i)->Pret();
    return sum;
  };
  const QDateTime day(dtaAPi->Value(), QTime(0, 0));
  QDateTime validation;
  using entry::says;
  using entry::to;
  const QList<entry::SaveCheck> table = {
      // a list without a choice: the user chooses a currency before the rate is checked
      {[this] { return currency().isEmpty(); }, says("Alegeti valuta documentului!!"), to(cmbApi[1])},
      {[this] {
         return currency() != QLatin1String("ROL") &&
                !rateQuestion(QStringLiteral("Sunteti de acord cu acest lucru ?"));
       },
       {}, to(txtXApi[0]->txt)},
      {[&] { return txtAPi[0]->DataChanged || blank(txtAPi[0]); }, says("Introduceti o banca/caserie corecta!!"),
       to(txtAPi[0])},
      {[&] { return blank(txtAPi[2]); }, says("Introduceti denumire corecta!!"), to(txtAPi[2])},
      {[&] { return txtAPi[4]->DataChanged || blank(txtAPi[4]); }, says("Introduceti o operatie corecta!!"),
       to(txtAPi[4])},
      {[&] { return txtAPi[5]->DataChanged || blank(txtAPi[5]); }, says("Introduceti un cont corect!!"), to(txtAPi[5])},
      {[&] { return txtAPi[6]->DataChanged && !txtAPi[6]->Text().isEmpty(); }, says("Introduceti un cont corect!!"),
       to(txtAPi[6])},
      {[&] { return rate() < 0.01; }, says("Introduceti un curs valutar corect!!"), to(txtXApi[0]->txt)},
      {[&] { return value() < 0.01; }, says("Introduceti o valoare  corecta!!"), to(cmdApi[1])},
      {[&] { return (vat() > 0.01 || excise() > 0.01) && (txtAPi[6]->DataChanged || txtAPi[6]->Text().isEmpty()); },
       says("Introduceti un cont de TVA corect !!"), to(txtAPi[6])},
      {[&] { return !(vat() < value() - excise()); }, says("Introduceti un TVA Corect!!"), to(cmdApi[1])},
      {[&] { return !(excise() < value() - vat()); }, says("Introduceti Valoarea Accizelor !!"), to(cmdApi[1])},
      // compared in bani, as the allocation compares its rest
      {[&] { return linii_->Count() > 0 && bani(split()) != bani(value() - vat()); },
       says("Valoarea repartizata pe centre incorecta!!"), to(cmdApi[1])},
      {[&] {
         validation = entry::validationDate(connection, IdSoc, validationColumn()).value_or(QDateTime());
         return entry::isClosed(day, validation);
       },
       [&] { return entry::closedDateMessage(validation, day); }, to(dtaAPi), QStringLiteral("DATA GRESITA")},
  };
  return runChecks(table);
}

bool Api::write() {
  const QDateTime day(dtaAPi->Value(), QTime(0, 0));
  const double rate = txtXApi[0]->Valoare();
  QString number;
  const bool saved = saveInTransaction([&] {
    if (Incarcata) {
      long gone = 0;
      connection->Execute(QStringLiteral("DELETE FROM CapApi WHERE Document = ?"), {IdDocument}, &gone);
      if (gone == 0)
        throw entry::Refusal{QStringLiteral("Acest document a fost sters!!"), 16, QStringLiteral("Inregistrare Stearsa")};
      // the split of the version replaced goes with it
      connection->Execute(QStringLiteral("DELETE FROM yCR WHERE Document = ?"), {IdDocument});
      connection->Execute(QStringLiteral("DELETE FROM yC3 WHERE Document = ?"), {IdDocument});
      if (afterOldDeleted) afterOldDeleted();
    }
    ado::Command cmd;
    cmd.ActiveConnection = connection;
    cmd.CommandText = QStringLiteral("AlteIncasari");
    cmd.CommandType = ado::adCmdStoredProc;
    const short ec = CalculeazaEc(TipGrid, cmbApi[0]->ListIndex());
    auto in = [&](const char* name, int type, int size, const QVariant& v) {
      cmd.Append(cmd.CreateParameter(QString::fromLatin1(name), type, ado::adParamInput, size, v));
    };
    in("DocTert", ado::adVarWChar, 50, txtAPi[1]->Text());
    in("ec", ado::adInteger, 0, int(ec));
    in("TVA", ado::adDouble, 0, txtXApi[2]->Valoare());
    in("Valoare", ado::adDouble, 0, txtXApi[1]->Valoare());
    in("Banca", ado::adVarWChar, 10, txtAPi[0]->Tag);  // a code is text: its digits are kept as typed
    in("IdOp", ado::adBigInt, 0, txtAPi[4]->Tag.toLongLong());
    in("DataDoc", ado::adDBTimeStamp, 0, day);
    in("DenumireBanca", ado::adVarWChar, 50, txtAPi[0]->Text());
    in("TipValuta", ado::adVarWChar, 50, currency());
    in("CursValutar", ado::adDouble, 0, rate);
    in("Cont", ado::adVarWChar, 50, txtAPi[5]->Text());
    in("ContTVA", ado::adVarWChar, 50, txtAPi[6]->Text());
    in("Tert", ado::adVarWChar, 50, txtAPi[2]->Text());
    in("CF", ado::adVarWChar, 50, txtAPi[3]->Text());
    in("Accize", ado::adDouble, 0, txtXApi[3]->Valoare());
    cmd.Append(cmd.CreateParameter(QStringLiteral("IntoarceDocument"), ado::adVarWChar, ado::adParamOutput, 50));
    cmd.Execute();
    number = cmd.Parameter_(QStringLiteral("IntoarceDocument")).Value.toString().trimmed();
    if (linii_->Count() > 0) {
      connection->Execute(QStringLiteral("INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES (?, ?, ?, ?, ?, ?)"),
                          {number, day, txtAPi[2]->Text(), txtAPi[2]->Text(), int(ec), txtAPi[5]->Text()});
      QStringList rows;
      QVariantList values;
      for (int i = 1; i <= linii_->Count(); ++i) {
        clsLiniiS* l = linii_->at(i);
        const double lei = std::round(l->Pret() * rate * kCents) / kCents;
        for (int tip = 0; tip < 2; ++tip) {
          rows << QStringLiteral("SELECT ?, 1, ?, ?, ?, ?, ?, ?, %1").arg(tip);
          values << number << txtAPi[4]->Tag << txtAPi[4]->Text() << int(l->Cantitate())
                 << (tip == 0 ? l->CodProdus() : l->DenumireProdus()) << lei << txtAPi[5]->Text();
        }
      }
      connection->Execute(QStringLiteral("INSERT INTO yCR (Document, CrtD, CodD, DenumireD, Crt, CodC, Valoare, Cont, Tip) ") +
                              rows.join(QStringLiteral(" UNION ALL ")),
                          values);
    }
  });
  if (saved) IdDocument = number;
  return saved;
}

void Api::resetForNext() {
  Incarcata = false;
  Vizualizeaza = false;
  IdDocument.clear();
  // "Numerar" and lei ("RON") stay chosen, so the next save has a currency and an instrument.
  cmbApi[0]->setListIndex(0);
  instrumentChanged();
  cmbApi[1]->setListIndex(0);
  currencyChanged();
  clearFields(this);
  lockFields(this, false);
  for (TextBox* t : txtAPi) t->DataChanged = true;
  txtXApi[0]->setValoare(1);
  txtXApi[1]->setValoare(1);
  delete linii_;
  linii_ = new ColLiniiS(this);
  dtaAPi->setFocus();
}

// ---------------------------------------------------------------- loading

void Api::viewOnly() {
  lockFields(this, true, {cmdApi[0], cmdApi[1]});
  for (NumericField* n : txtXApi) n->setLocked(true);
}

void Api::ModificaDocumente() {
  if (Vizualizeaza) viewOnly();
  ado::RecordsetPtr rs = connection->Execute(QStringLiteral("SELECT * FROM CapApi WHERE Document = ?"), {IdDocument});
  if (rs->EOF_()) {
    message(QStringLiteral("Acest document a fost sters!!"), 16, 0, QStringLiteral("Inregistrare Stearsa"));
    UnloadForm();
    return;
  }
  auto f = [&](const char* name) { return (*rs)[name].Value(); };
  const QDateTime day = f("DataDoc").toDateTime();
  txtAPi[1]->setText(f("DocumentTert").toString());
  dtaAPi->setValue(day.date());
  const int instrument = kInstruments.indexOf(DenumireInstrument(quint8(qBound(0, f("Ec").toInt(), 255))));
  cmbApi[0]->setListIndex(instrument);
  instrumentChanged();
  const QString currency = f("TipValuta").toString().trimmed();
  const QString shown = ratetable::shownCode(currency);
  if (cmbApi[1]->findText(shown, Qt::MatchFixedString) < 0) cmbApi[1]->AddItem(shown);  // a currency since removed
  cmbApi[1]->setText(shown);
  currencyChanged();
  const double rate = f("CursValutar").toDouble();
  txtXApi[0]->setValoare(rate);
  // a rate of 0 shows the amounts as stored; the save refuses the rate until it is corrected
  const double by = rate != 0 ? rate : 1;
  txtXApi[1]->setValoare(f("Valoare").toDouble() / by);
  txtXApi[2]->setValoare(f("DinCareTVA").toDouble() / by);
  txtXApi[3]->setValoare(f("Accize").toDouble() / by);
  txtAPi[0]->Tag = f("Banca").toString().trimmed();
  txtAPi[0]->setText(f("DenumireBanca").toString());
  txtAPi[4]->Tag = f("IdOp").toString();
  ado::RecordsetPtr op =
      connection->Execute(QStringLiteral("SELECT DenumireOp FROM TipuriAPi WHERE IdOp = ?"), {f("IdOp").toLongLong()});
  txtAPi[4]->setText(op->EOF_() ? QString() : op->fields().Item(0).toString());
  txtAPi[5]->setText(f("ContOP").toString());
  txtAPi[6]->setText(f("ContTva").toString());
  txtAPi[2]->setText(f("Tert").toString());
  txtAPi[3]->setText(f("CF").toString());
  for (int i : {0, 4, 5, 6}) txtAPi[i]->DataChanged = false;

  // A document of a validated period is only shown.
  const auto validation = [&] { return entry::validationDate(connection, IdSoc, validationColumn()).value_or(QDateTime()); };
  if (!Vizualizeaza && (f("Validat").toInt() != 0 || entry::isClosed(day, validation()))) {
    Vizualizeaza = true;
    viewOnly();
  }

  delete linii_;
  linii_ = new ColLiniiS(this);
  ado::RecordsetPtr split = connection->Execute(
      QStringLiteral("SELECT r.Crt, r.CodC, r.Valoare, r.Tip FROM yCR r WHERE r.Document = ? "
                     "AND EXISTS (SELECT 1 FROM yC3 c WHERE c.Document = r.Document) ORDER BY r.CrtD, r.Crt, r.Tip"),
      {IdDocument});
  // Pairs by line: the Tip 0 row gives the first centre and the amount, the Tip 1 row the second centre.
  for (; !split->EOF_(); split->MoveNext()) {
    const int crt = (*split)["Crt"].toInt();
    const int tip = (*split)["Tip"].toInt();
    const QString code = (*split)["CodC"].toString();
    clsLiniiS* last = linii_->Count() > 0 ? linii_->at(linii_->Count()) : nullptr;
    if (tip == 1 && last && int(last->Cantitate()) == crt && last->DenumireProdus().isEmpty()) {
      last->setDenumireProdus(code);
      continue;
    }
    if (tip != 0) continue;  // a second centre without its first is not a line
    linii_->Add(qint16(linii_->Count() + 1), QString(), code, QString(), crt, (*split)["Valoare"].toDouble() / by, 0, 0,
                1, 0, QString());
  }
  dtaAPi->setFocus();
}
