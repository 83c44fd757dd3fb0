#include "entry/accountchart/cont.h"

#include "platform/com/guard.h"
#include "platform/forms/buttons.h"
#include "platform/forms/decor.h"
#include "platform/forms/keys.h"
#include "platform/forms/textbox.h"
#include "platform/outside/messageservice.h"

#include <QApplication>

using namespace forms;
using entry::FieldKind;

namespace {

constexpr quint32 kGreen = 0x00FF00, kBorder = 0x004000;
constexpr const char* kDuplicate = "Acest cont deja exista!";
constexpr const char* kSaveTitle = "Eroare la salvare";
// The widths of the columns the fields fill (zConta_Plan, the class and subclass shown with their names).
constexpr int kMaxAccount = 20, kMaxTitle = 100, kMaxRemark = 255;

}  // namespace

Cont::Cont(QWidget* parent) : EntryWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("Cont"));
  setCaption(QStringLiteral("Conturi"));
  setBackColor(0);
  setMinButton(false);
  setMaxButton(false);
  setClientSize(9300, 3600);
  escapeQuestion = QStringLiteral("Doriti anularea operatiei curente ?");
  saveErrorTitle = QString::fromLatin1(kSaveTitle);
  refused = QStringLiteral("';%,\"");

  const char* captions[5] = {"Clasa Cont:", "SubClasa Cont :", "Cont Numarul:", "Titlu Cont :", "Observatii :"};
  const double tops[5] = {330, 810, 1410, 1890, 2400};
  const int labels[5] = {0, 1, 2, 5, 6};
  const int widths[5] = {0, 0, kMaxAccount, kMaxTitle, kMaxRemark};
  for (int i = 0; i < 5; ++i) {
    auto* l = new Label(QStringLiteral("z%1").arg(labels[i]), QString::fromUtf8(captions[i]), this);
    l->setBackColor(0);
    l->setForeColor(kGreen);
    l->Move(240, tops[i], 1650, 255);
    txtC[i] = new TextBox(QStringLiteral("txtC"), this);
    txtC[i]->Index = i;
    txtC[i]->setBackColor(0);
    txtC[i]->setForeColor(kGreen);
    txtC[i]->setBorderColor(kBorder);
    txtC[i]->Move(1980, tops[i], i == 2 ? 1545 : 5500, 315);
    watchText(txtC[i], widths[i]);
  }
  chkI = new CheckBox(QStringLiteral("chkI"), QStringLiteral("Inactiv"), this);
  chkI->setBackColor(0);
  chkI->setForeColor(kGreen);
  chkI->Move(7650, 2430, 1200, 255);
  auto* z4 = new Label(QStringLiteral("z4"), QStringLiteral("Din Data :"), this);
  z4->setBackColor(0);
  z4->setForeColor(kGreen);
  z4->Move(7950, 240, 1200, 255);
  lblDinData = new Label(QStringLiteral("lblDinData"), QString(), this);
  lblDinData->setBackColor(0);
  lblDinData->setForeColor(kGreen);
  lblDinData->Move(7950, 540, 1200, 255);
  cmdSAlveaza = new CommandButton(QStringLiteral("cmdSAlveaza"), QStringLiteral(" Salveaza"), this);
  cmdSAlveaza->Move(5910, 2970, 1500, 405);
  cmdAbandon = new CommandButton(QStringLiteral("cmdAbandon"), QStringLiteral(" Abandon"), this);
  cmdAbandon->Move(7650, 2970, 1500, 405);
  connect(cmdSAlveaza, &CommandButton::Click, this, com::guarded([this] { cmdSAlveaza_Click(); }));
  connect(cmdAbandon, &CommandButton::Click, this, com::guarded([this] { cmdAbandon_Click(); }));

  using entry::to;
  for (int i = 0; i < 5; ++i) {
    entry::FieldMove m{.field = txtC[i], .kind = FieldKind::Text};
    m.next = i < 4 ? to(txtC[i + 1]) : to(chkI);
    if (i > 0) m.previous = to(txtC[i - 1]);
    if (i == 0) m.lookup = [this] { classLookup(); };
    if (i == 1) m.lookup = [this] { subclassLookup(); };
    moves << m;
  }
  moves << entry::FieldMove{.field = chkI, .kind = FieldKind::Check, .next = to(cmdSAlveaza), .previous = to(txtC[4])};
  moves << entry::FieldMove{.field = cmdSAlveaza, .kind = FieldKind::Button, .next = to(cmdAbandon),
                            .own = {{vbKeyLeft, to(chkI)}, {vbKeyUp, to(chkI)}, {vbKeyRight, to(cmdAbandon)},
                                    {vbKeyDown, {}}}};
  moves << entry::FieldMove{.field = cmdAbandon, .kind = FieldKind::Button,
                            .own = {{vbKeyLeft, to(cmdSAlveaza)}, {vbKeyUp, to(chkI)}, {vbKeyTab, {}},
                                    {vbKeyRight, {}}, {vbKeyDown, {}}}};
}

void Cont::load() {
  idSoc = IdSocul;
  idUser = IdUser;
  workingDate = DataProgram;
  // The editor is given no financial year: the utilities get the working date's year.
  financialYear = short(DataProgram.date().year());
  // A new account is dated the working day it is saved on: "Din Data :" says so before the save.
  if (!Incarcata) lblDinData->setCaption(DataProgram.toString(QStringLiteral("dd/MM/yyyy")));
}

void Cont::ShowAccount(const QString& clasa, const QString& subClasa, const QString& contul, const QString& titlu,
                       const QString& observatii, bool activ, const QDateTime& deta) {
  Incarcata = true;
  for (int i = 0; i < 3; ++i) txtC[i]->setLocked(true);
  auto name = [this](const QString& sql, const QVariantList& params) {
    ado::RecordsetPtr rs = connection->Execute(sql, params);
    return rs->EOF_() ? QString() : rs->fields().Item(0).toString();
  };
  txtC[0]->setText(clasa + QStringLiteral("-") +
                   name(QStringLiteral("SELECT Descriere FROM zContaGrupa WHERE Grupa = ?"), {clasa}));
  txtC[1]->setText(subClasa + QStringLiteral("-") +
                   name(QStringLiteral("SELECT Descriere FROM zContaSubGrupa WHERE SubGrupa = ? AND Grupa = ?"),
                        {subClasa, clasa}));
  txtC[2]->setText(contul);
  txtC[0]->DataChanged = false;
  txtC[1]->DataChanged = false;
  txtC[3]->setText(titlu);
  txtC[4]->setText(observatii);
  chkI->setValue(activ ? 1 : 0);
  lblDinData->setCaption(deta.toString(QStringLiteral("dd/MM/yyyy")));
  txtC[0]->setFocus();
}

void Cont::classLookup() {
  openList(QStringLiteral("SELECT Grupa, Descriere FROM zContaGrupa WHERE Descriere LIKE ? ORDER BY Grupa"),
           {QStringLiteral("%")}, QStringLiteral("Clasa Cont"));
}

void Cont::subclassLookup() {
  if (txtC[0]->DataChanged) {
    message(QStringLiteral("Introduceti o clasa de cont valida!!"), 16, 0, QStringLiteral("Clasa Conturi"));
    txtC[1]->setFocus();
    return;
  }
  openList(QStringLiteral("SELECT SubGrupa, Descriere FROM zContaSubGrupa WHERE Grupa = ? ORDER BY SubGrupa"),
           {txtC[0]->Tag}, QStringLiteral("Subclasa Cont"));
}

void Cont::picked(const QString& list, const QStringList& c) {
  const int field = list == QLatin1String("Clasa Cont") ? 0 : list == QLatin1String("Subclasa Cont") ? 1 : -1;
  if (field < 0) return;
  txtC[field]->setText(c.value(0) + QStringLiteral(" - ") + c.value(1));
  txtC[field]->Tag = c.value(0);
  txtC[field]->DataChanged = false;
  txtC[field + 1]->setFocus();
}

void Cont::cmdAbandon_Click() {
  QPointer<QWidget> back = QApplication::focusWidget();
  if (message(QStringLiteral("Doriti anularea operatie curente ?"), 32, 4, QStringLiteral("Iesire")) ==
      outside::mb::Yes) {
    UnloadForm();
  } else if (back) {
    back->setFocus();
  }
}

void Cont::cmdSAlveaza_Click() {
  const QString account = txtC[2]->Text();
  const QString prefix = txtC[1]->Tag;
  using entry::says;
  using entry::to;
  const QString title = QString::fromLatin1(kSaveTitle);
  const bool passed = runChecks({
      {[&] { return account.length() < 3; },
       says("Acesta este o clasa sau subclasa de cont!! \n Contul trebuie sa fie minim din trei caractere! "), to(txtC[0]),
       title},
      // the number starts again from the subclass's code
      {[&] { return !account.startsWith(prefix); },
       says("Clasa Contului estre gresita!! \n Primele caractere ale contului trebuie sa fie identice cu clasa !! "),
       [&]() -> QWidget* {
         txtC[2]->setText(prefix);
         return txtC[2];
       },
       title},
      {[&] { return txtC[3]->Text().isEmpty(); }, says("Denumirea Contului Este Obligatorie !!"), to(txtC[3]), title},
      {[&] { return txtC[0]->DataChanged; }, says("Clasa contului este Obligatorie !!"), to(txtC[2]), title},
      // a new account is always entered under a subclass picked from its list
      {[&] { return txtC[1]->DataChanged || (!Incarcata && prefix.isEmpty()); },
       says("Subclasa contului este Obligatorie !!"), to(txtC[1]), title},
  });
  if (!passed) return;
  if (!(Incarcata ? SaveAccountChanges() : SaveNewAccount())) return;
  if (!askAnother(QStringLiteral("Doriti sa introduceti alte conturi !? ?"), QStringLiteral("Cont Nou"))) {
    UnloadForm();
    return;
  }
  for (TextBox* t : txtC) {
    t->setText(QString());
    t->setLocked(false);
    t->Tag.clear();
  }
  Incarcata = false;
  txtC[0]->setFocus();
}

bool Cont::run(const std::function<long()>& statement) {
  return saveInTransaction([&] {
    long rows = 0;
    try {
      rows = statement();
    } catch (const ado::Error& e) {
      // Only a number already in the chart is "already there"; any other failure says what it was.
      if (e.SqlState == QLatin1String("23505")) throw entry::Refusal{QString::fromLatin1(kDuplicate), 16, saveErrorTitle};
      throw;
    }
    if (rows == 0)
      throw entry::Refusal{QStringLiteral("Contul %1 nu mai exista in planul de conturi!").arg(txtC[2]->Text()), 16,
                           saveErrorTitle};
  });
}

bool Cont::SaveNewAccount() {
  return run([this] {
    long rows = 0;
    connection->Execute(
        QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu COnt], SubGrupa, Inactiv, Observatii, Data) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {txtC[2]->Text(), txtC[3]->Text(), txtC[1]->Tag, chkI->Value() == 1 ? 1 : 0, txtC[4]->Text(), DataProgram},
        &rows);
    return rows;
  });
}

bool Cont::SaveAccountChanges() {
  return run([this] {
    long rows = 0;
    connection->Execute(QStringLiteral("UPDATE zConta_Plan SET [Titlu COnt] = ?, Inactiv = ?, Observatii = ?, Data = ? "
                                       "WHERE Cont = ?"),
                        {txtC[3]->Text(), chkI->Value() == 1 ? 1 : 0, txtC[4]->Text(), DataProgram, txtC[2]->Text()},
                        &rows);
    return rows;
  });
}
