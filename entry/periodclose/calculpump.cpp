// The stock prices of a month: the months after the last one priced, and the run of PFL for the chosen one.
#include "entry/periodclose/modul.h"
#include "entry/periodclose/windows.h"
#include "platform/com/guard.h"

#include <QApplication>

using namespace forms;

namespace periodclose {

namespace {
const QString kDejaCalculate = QStringLiteral("Preturi Deja Calculate!!");
}

CalculPump::CalculPump() {
  setObjectName(QStringLiteral("CalculPump"));
  setCaption(QStringLiteral("Calcul Preturi Achizitie"));
  setBorderStyle(vbFixedDialog);
  setClientSize(5535, 3360);
  const QString note[] = {QStringLiteral("Preturile de achizitie se pot calcula in orice moment, "),
                          QStringLiteral("dar pentru a inchide luna sunt necesare urmatoarele validari:"),
                          QStringLiteral("- documente furnizori"), QStringLiteral("- documente clienti"),
                          QStringLiteral("- operatiuni speciale stocuri")};
  for (int k = 0; k < 5; ++k) {
    auto* l = lblTitlu.add(k, new Label(QStringLiteral("lblTitlu"), note[k], this));
    l->Move(k < 2 ? 150 : 450, 120 + 255 * k, 5235, 255);
  }
  fraLuna = new Frame(QStringLiteral("fraLuna"), QString(), this);
  fraLuna->Move(150, 1470, 5235, 420);
  a = new ProgressBar(QStringLiteral("a"), fraLuna);
  a->Move(60, 90, 5115, 255);
  a->setMin(0);
  a->setMax(100);
  Label3 = new Label(QStringLiteral("Label3"), QStringLiteral("Luna De Referinta:"), this);
  Label3->Move(150, 2100, 1755, 255);
  cmbLuna = new ComboBox(QStringLiteral("cmbLuna"), this);
  cmbLuna->Move(1950, 2040, 3435, 315);
  auto* calc = cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Calculeaza"), this));
  calc->Move(1950, 2640, 1635, 495);
  auto* iesire = cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Iesire"), this));
  iesire->Move(3750, 2640, 1635, 495);
  cmdAction.on(&CommandButton::Click, [this](int k) { com::guard([&] { cmdAction_Click(k); }); });

  connect(this, &Form::Load, this, [this] {
    setCaption(QStringLiteral("Calcul ") + Cod);
    deasupraCentrului(this);
    a->setValue(a->Min());
  });
  connect(this, &Form::Activate, this, [this] { raise(); });
  connect(this, &Form::Unload, this, [](int& cancel) {
    if (!cancel && Modul::Intrare) Modul::Intrare->AnuntaIesirea();
  });
}

void CalculPump::IncarcaLuni() {
  cmbLuna->Clear();
  QString ultima;
  try {
    ado::RecordsetPtr rs = Modul::Legatura->Execute(
        QStringLiteral("SELECT ISNULL(CalculPump, 'null') AS Luna FROM AdmVarnel.dbo.Societati WHERE Id = ?"), {Modul::IdSoc1});
    if (!rs->EOF_()) ultima = rs->fields()[0].Value().toString().toLower();
  } catch (...) {
    mesajEroare(Caption());
  }
  if (ultima == u"null") {
    for (int m = 1; m <= 12; ++m) cmbLuna->AddItem(lunaMare(m));
  } else if (ultima == u"decembrie") {
    cmbLuna->AddItem(kDejaCalculate);
  } else {
    for (int m = 1; m <= 11; ++m)
      if (ultima == lunaMica(m))
        for (int n = m + 1; n <= 12; ++n) cmbLuna->AddItem(lunaMare(n));
  }
  Show(vbModeless);
  raise();
  activateWindow();
  if (cmbLuna->ListCount() > 0) cmbLuna->setListIndex(0);
  cmdAction(0)->SetFocus();
}

void CalculPump::cmdAction_Click(int index) {
  if (index == 1 || cmbLuna->Text() == kDejaCalculate) {
    UnloadForm();
    return;
  }
  const QString luna = cmbLuna->Text();
  if (NumarLuna(luna) == 0) {
    mesaj(QStringLiteral("Nu exista nicio luna de calculat: verificati luna ultimului calcul in datele societatii."), 48, 0,
          Caption());
    return;
  }
  setEnabled(false);
  try {
    ado::Command cmd;
    cmd.Append(cmd.CreateParameter(QStringLiteral("luna"), ado::adInteger, ado::adParamInput, 0, NumarLuna(luna)));
    cmd.Append(cmd.CreateParameter(QStringLiteral("tip"), ado::adChar, ado::adParamInput, 4,
                                   Cod.trimmed().toUpper()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("lunaV"), ado::adVarWChar, ado::adParamInput, 50, luna));
    cmd.Append(cmd.CreateParameter(QStringLiteral("idSoc"), ado::adInteger, ado::adParamInput, 50, Modul::IdSoc1));
    cmd.ActiveConnection = Modul::Legatura.data();
    cmd.CommandText = QStringLiteral("PFL");
    cmd.CommandType = ado::adCmdStoredProc;
    cmd.CommandTimeout = 0;
    a->setValue(a->Max() / 2);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    cmd.Execute();
    a->setValue(a->Max());
  } catch (...) {
    // The run is one statement: a failure leaves nothing of it; the window is usable again.
    a->setValue(a->Min());
    setEnabled(true);
    mesajEroare(Caption());
    return;
  }
  // The window stays open, usable again: the key the user presses after the message is for it, not for the
  // window under it.
  setEnabled(true);
  mesaj(QStringLiteral("Operatiune realizata cu succes!!"), 64, 0, Caption());
}

}  // namespace periodclose
