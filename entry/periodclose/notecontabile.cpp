// The accounting notes of a period (NC1) and the month's closing notes (NC): the dates the notes may take after
// the company's closed days of journal OD, the server procedures that book them, one transaction per run.
#include "entry/periodclose/modul.h"
#include "entry/periodclose/windows.h"
#include "platform/com/error.h"
#include "platform/com/guard.h"

#include <QApplication>

using namespace forms;

namespace periodclose {

const char* const kTransferuri[5] = {"Vanzari", "Cumparari", "PlatiNc", "IncasariNc", "CorectiiNc"};
const char* const kNoteInchidere[5] = {"Descarcare", "InchidereAvansuri", "mf_nc", "sal_note", "InchidereRate"};

namespace {

const QString kGenereaza = QStringLiteral("Genereaza Nota Contabila");

struct CodNota {
  const char* cod;
  const char* procedura;
};
const CodNota kProceduriNC1[] = {{"tr-JV", "Vanzari"},       {"tr-JC", "Cumparari"}, {"tr-plati", "PlatiNc"},
                                 {"tr-inc", "IncasariNc"},   {"tr-terti", "CorectiiNc"}, {"tr-121", "Inchidere"},
                                 {"tr-tva", "IncTva"},       {"tr-rate", "InchidereRate"}};

const char* const kTexteInchidere[5] = {"Nota Contabila Descarcare Gestiune ", "Nota Contabila Venituri-Cheltuieli in avans",
                                        "Nota Contabila Mijloace Fixe", "Nota Contabila Salarii ",
                                        "Nota Contabila TVA Rate"};


// The dates the notes may take: from the day after the company's closed day of journal OD (none, or one in
// 1950: the first of the financial year) to the year's end; the picker opens at the working date kept in that
// range. When OD closes the whole year the window says so and the picker is left alone (false).
bool dataNote(DatePicker* DataNC, const QString& titlu) {
  const int y = Modul::Anul;
  ado::RecordsetPtr rs = Modul::Legatura->Execute(QStringLiteral("SELECT OD FROM AdmVarnel.dbo.Societati WHERE Id = ?"),
                                                  {Modul::IdSoc1});
  QDate od(1950, 1, 1);
  if (!rs->EOF_() && !rs->fields()[0].Value().isNull()) od = rs->fields()[0].Value().toDate();
  if (od.year() == 1950) od = QDate(y, 1, 1);
  const QDate prima = od.addDays(1), ultima(y, 12, 31);
  if (prima > ultima) {
    mesaj(QStringLiteral("Anul %1 este inchis: notele contabile sunt validate pana la %2.")
              .arg(y)
              .arg(od.toString(QStringLiteral("dd/MM/yyyy"))),
          48, 0, titlu);
    return false;
  }
  DataNC->setMinDate(prima);
  DataNC->setMaxDate(ultima);
  const QDate zi = Modul::dataP.date();
  DataNC->setValue(!zi.isValid() || zi > ultima ? ultima : zi < prima ? prima : zi);
  return true;
}

DatePicker* picker(const QString& name, QWidget* parent) {
  auto* p = new DatePicker(name, parent);
  p->setFormat(DatePicker::dtpCustom);
  p->setCustomFormat(QStringLiteral("dd/MMM/yyyy"));
  return p;
}

// Runs procedure `procedura` with its parameters and returns its NrNote (an error when it gives none).
int ruleaza(const QString& procedura, const QList<ado::Parameter>& parametri) {
  ado::Command cmd;
  for (const ado::Parameter& p : parametri) cmd.Append(p);
  cmd.Append(cmd.CreateParameter(QStringLiteral("NrNote"), ado::adInteger, ado::adParamOutput, 0, QVariant()));
  cmd.ActiveConnection = Modul::Legatura.data();
  cmd.CommandText = procedura;
  cmd.CommandType = ado::adCmdStoredProc;
  cmd.CommandTimeout = 0;
  cmd.Execute();
  bool ok = false;
  const int n = cmd.Parameter_(QStringLiteral("NrNote")).Value.toInt(&ok);
  if (!ok)
    throw com::Error(com::err::TypeMismatch, QStringLiteral("Procedura %1 nu a dat numarul notelor generate.").arg(procedura));
  return n;
}

// The parameters of the period procedures: Dela, La, T, DataDocument.
QList<ado::Parameter> perioada(const QDate& dela, const QDate& la, bool t, const QDate& data) {
  ado::Command c;
  return {c.CreateParameter(QStringLiteral("Dela"), ado::adDBTimeStamp, ado::adParamInput, 0, dela.startOfDay()),
          c.CreateParameter(QStringLiteral("La"), ado::adDBTimeStamp, ado::adParamInput, 0, la.startOfDay()),
          c.CreateParameter(QStringLiteral("T"), ado::adBoolean, ado::adParamInput, 0, t ? 1 : 0),
          c.CreateParameter(QStringLiteral("DataDocument"), ado::adDBTimeStamp, ado::adParamInput, 0, data.startOfDay())};
}

// Undoes the open transaction of a run that failed (a lost connection has none left to undo).
void anuleaza() {
  try {
    if (Modul::Legatura && Modul::Legatura->TransactionLevel() > 0) Modul::Legatura->RollbackTrans();
  } catch (...) {
  }
}

// The stornos of the VAT on collection of `prima` to `ultima` that name no invoice of theirs: none of the VAT their
// invoice's settlements made due is taken back for them, and the run's message names them (empty when none).
QString stornariFaraFactura(const QDate& prima, const QDate& ultima) {
  ado::RecordsetPtr rs = Modul::Legatura->Execute(
      QStringLiteral("SELECT document, tert, clienti FROM StornariFaraFacturaLaIncasare(CAST(? AS date), CAST(? AS date))"),
      {prima, ultima});
  QStringList numite;
  for (; !rs->EOF_(); rs->MoveNext())
    numite << QStringLiteral("%1 (%2 %3)")
                  .arg(rs->fields()[0].Value().toString(),
                       rs->fields()[2].Value().toBool() ? QStringLiteral("client") : QStringLiteral("furnizor"),
                       rs->fields()[1].Value().toString());
  if (numite.isEmpty()) return {};
  return QStringLiteral("\r\n Stornari fara factura stornata, din care nu s-a luat inapoi TVA la incasare: ") +
         numite.join(QStringLiteral(", "));
}

// The first day the run of `procedura` for `dela` to `la` covers (PerioadaRulareSolduri); `dela` when a note of a
// wider period ends after `la` (the run refuses, naming it) or the server does not say.
QDate inceputPerioada(const QString& procedura, const QDate& dela, const QDate& la) {
  if (procedura != u"Inchidere" && procedura != u"IncTva") return dela;
  try {
    ado::RecordsetPtr rs = Modul::Legatura->Execute(
        QStringLiteral("SELECT dela, mai_larga FROM PerioadaRulareSolduri(?, CAST(? AS date), CAST(? AS date))"),
        {procedura, dela, la});
    if (rs->EOF_() || !rs->fields()[1].Value().isNull() || rs->fields()[0].Value().isNull()) return dela;
    const QDate d = rs->fields()[0].Value().toDate();
    return d.isValid() && d <= dela ? d : dela;
  } catch (...) {
    return dela;
  }
}

}  // namespace

// The success message with the count in agreement: one note, then "note" up to 19, "de note" from 20 (and for
// every number whose last two digits are 00 or from 20 up: 100, 120, but 101).
QString succes(int note) {
  if (note == 1) return QStringLiteral("Operatiune realizata cu succes!!\r\n A fost generata 1 nota contabila ");
  const int rest = note % 100;
  const bool de = note != 0 && (rest == 0 || rest >= 20);
  return QStringLiteral("Operatiune realizata cu succes!!\r\n Au fost generate %1 %2note contabile ")
      .arg(note)
      .arg(de ? QStringLiteral("de ") : QString());
}

QString proceduraNC1(const QString& cod) {
  for (const CodNota& c : kProceduriNC1)
    if (cod == QLatin1String(c.cod)) return QString::fromLatin1(c.procedura);
  return {};
}

// --- NC1 -------------------------------------------------------------------------------------------------

NC1::NC1() {
  setObjectName(QStringLiteral("NC1"));
  setCaption(kGenereaza);
  setBorderStyle(vbFixedDialog);
  setClientSize(5535, 3480);
  lblTitlu = new Label(QStringLiteral("lblTitlu"), QStringLiteral("Titlu"), this);
  lblTitlu->Move(150, 120, 5235, 315);
  fraLuna = new Frame(QStringLiteral("fraLuna"), QStringLiteral("Perioada de transferat"), this);
  fraLuna->Move(150, 540, 5235, 735);
  DeLa = picker(QStringLiteral("DeLa"), fraLuna);
  DeLa->Move(240, 300, 2235, 315);
  Label3 = new Label(QStringLiteral("Label3"), QStringLiteral("-"), fraLuna);
  Label3->Move(2550, 330, 135, 255);
  PanaLa = picker(QStringLiteral("PanaLa"), fraLuna);
  PanaLa->Move(2760, 300, 2235, 315);
  Label2 = new Label(QStringLiteral("Label2"), QStringLiteral("Data Nota Contabila:"), this);
  Label2->Move(150, 1500, 2115, 255);
  DataNC = picker(QStringLiteral("DataNC"), this);
  DataNC->Move(2910, 1440, 2235, 315);
  Label5 = new Label(QStringLiteral("Label5"), QStringLiteral("Inclusiv Cele Transferate:"), this);
  Label5->Move(150, 1980, 2415, 255);
  trT = new CheckBox(QStringLiteral("tr"), QString(), this);
  trT->Move(2910, 1950, 315, 315);
  cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Genereaza"), this))->Move(1950, 2700, 1635, 495);
  cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Iesire"), this))->Move(3750, 2700, 1635, 495);
  cmdAction.on(&CommandButton::Click, [this](int k) { com::guard([&] { cmdAction_Click(k); }); });
  QWidget::setTabOrder(DeLa, PanaLa);
  QWidget::setTabOrder(PanaLa, DataNC);
  QWidget::setTabOrder(DataNC, trT);
  QWidget::setTabOrder(trT, cmdAction(0));
  QWidget::setTabOrder(cmdAction(0), cmdAction(1));

  connect(this, &Form::Load, this, [this] { deasupraCentrului(this); });
  connect(this, &Form::Activate, this, [this] { raise(); });
  connect(this, &Form::Unload, this, [](int& cancel) {
    if (!cancel && Modul::Intrare) Modul::Intrare->AnuntaIesirea();
  });
}

bool NC1::Rutina() {
  const QDate inceput(Modul::Anul, 1, 1);
  for (DatePicker* p : {DeLa, PanaLa}) p->setMinDate(inceput);
  if (!dataNote(DataNC, Caption())) {
    UnloadForm();
    return false;
  }
  // The period opens on the month of the notes' date (the month the user works in), from where the run of that month
  // starts: a closing to 121 from the day after the last closing before it (in a company that closes the year once,
  // December's opens on the year), a note of a wider period ending with the month from that note's start.
  const QDate zi = DataNC->Value();
  DeLa->setValue(inceputPerioada(proceduraNC1(Cod), QDate(zi.year(), zi.month(), 1), QDate(zi.year(), zi.month(), zi.daysInMonth())));
  PanaLa->setValue(QDate(zi.year(), zi.month(), zi.daysInMonth()));
  Show(vbModeless);
  raise();
  activateWindow();
  DataNC->SetFocus();
  return true;
}

void NC1::cmdAction_Click(int index) {
  if (index == 1) {
    UnloadForm();
    return;
  }
  const QString procedura = proceduraNC1(Cod);
  if (procedura.isEmpty()) return;  // Apel opens this window only for codes of the table
  setEnabled(false);
  int note = 0;
  try {
    Modul::Legatura->BeginTrans();
    note = ruleaza(procedura, perioada(DeLa->Value(), PanaLa->Value(), trT->Value() == 1, DataNC->Value()));
    Modul::Legatura->CommitTrans();
  } catch (...) {
    // Nothing of the run stays; the window is usable again.
    anuleaza();
    setEnabled(true);
    mesajEroare(Caption());
    return;
  }
  // The window stays open, usable again: the key the user presses after the message is for it, not for the
  // window under it.
  setEnabled(true);
  mesaj(succes(note), 64, 0, Caption());
}

// --- NC --------------------------------------------------------------------------------------------------

NC::NC() {
  setObjectName(QStringLiteral("NC"));
  setCaption(kGenereaza);
  setBorderStyle(vbFixedDialog);
  setClientSize(6015, 4905);
  Label2.add(0, new Label(QStringLiteral("Label2"), QStringLiteral("Data Nota Contabila:"), this))->Move(150, 210, 2115, 255);
  DataNC = picker(QStringLiteral("DataNC"), this);
  DataNC->Move(2910, 150, 2955, 315);
  Label3.add(4, new Label(QStringLiteral("Label3"), QStringLiteral("Luna De Referinta:"), this))->Move(150, 690, 2115, 255);
  cmbLuna = new ComboBox(QStringLiteral("cmbLuna"), this);
  cmbLuna->Move(2910, 630, 2955, 315);
  for (int k = 0; k < 5; ++k) {
    auto* c = chk1.add(k, new CheckBox(QStringLiteral("chk1"), QString::fromLatin1(kTexteInchidere[k]), this));
    c->Move(150, 1260 + 390 * k, 5715, 315);
  }
  Label2.add(1, new Label(QStringLiteral("Label2"), QStringLiteral("Progres :"), this))->Move(150, 3330, 915, 255);
  a = new ProgressBar(QStringLiteral("a"), this);
  a->Move(1110, 3300, 4755, 255);
  cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("   Genereaza"), this))->Move(2430, 3960, 1635, 495);
  cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Iesire"), this))->Move(4230, 3960, 1635, 495);
  cmdAction.on(&CommandButton::Click, [this](int k) { com::guard([&] { cmdAction_Click(k); }); });
  // Tab follows the screen: the date, the month, the five boxes, then the buttons.
  QWidget* ordine[] = {DataNC, cmbLuna, chk1(0), chk1(1), chk1(2), chk1(3), chk1(4), cmdAction(0), cmdAction(1)};
  for (int k = 0; k + 1 < 9; ++k) QWidget::setTabOrder(ordine[k], ordine[k + 1]);

  connect(this, &Form::Load, this, [this] {
    deasupraCentrului(this);
    a->setMin(0);
    a->setMax(60);
    a->setValue(0);
  });
  connect(this, &Form::Activate, this, [this] { raise(); });
  connect(this, &Form::Unload, this, [](int& cancel) {
    if (!cancel && Modul::Intrare) Modul::Intrare->AnuntaIesirea();
  });
}

bool NC::Rutina() {
  if (!dataNote(DataNC, Caption())) {
    UnloadForm();
    return false;
  }
  cmbLuna->Clear();
  for (int m = 1; m <= 12; ++m) cmbLuna->AddItem(lunaMare(m));
  // The month of the notes' date (the working date, kept within the open part of the year): a run opened at the
  // end of December is December's, not January's.
  cmbLuna->setListIndex(DataNC->Value().month() - 1);
  Show(vbModeless);
  raise();
  activateWindow();
  DataNC->SetFocus();
  return true;
}

void NC::cmdAction_Click(int index) {
  if (index == 1) {
    UnloadForm();
    return;
  }
  bool bifata = false;
  for (int k = 0; k < 5; ++k) bifata = bifata || chk1(k)->Value() == 1;
  if (!bifata) {
    mesaj(QStringLiteral("Bifati cel putin o nota contabila de generat !"), 48, 0, Caption());
    return;
  }
  genereaza();
}

void NC::genereaza() {
  int luna = 0;  // the month's name in any letter case
  for (int m = 1; m <= 12 && luna == 0; ++m)
    if (cmbLuna->Text().toLower() == lunaMica(m)) luna = m;
  if (luna == 0) {
    mesaj(QStringLiteral("Alegeti luna notelor contabile !"), 48, 0, Caption());
    return;
  }
  setEnabled(false);
  int total = 0;
  QString faraFactura;
  try {
    // The payroll note comes with the payroll computation; until the company's database has it, its box says so.
    if (chk1(3)->Value() == 1 &&
        Modul::Legatura->Execute(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                                "WHERE p.proname = 'sal_note' AND n.nspname = current_schema()"))
                ->fields()[0]
                .Value()
                .toInt() == 0) {
      setEnabled(true);
      mesaj(QStringLiteral("Nota contabila de salarii nu este disponibila in aceasta baza de date: debifati \"%1\".")
                .arg(chk1(3)->Caption().trimmed()),
            48, 0, Caption());
      return;
    }
    const QDate prima(Modul::Anul, luna, 1), ultima = prima.addMonths(1).addDays(-1), data = DataNC->Value();
    ado::Command c;
    // the parameters of the month's runs: DataDocument, luna
    const auto lunii = [&] {
      return QList<ado::Parameter>{
          c.CreateParameter(QStringLiteral("DataDocument"), ado::adDBTimeStamp, ado::adParamInput, 0, data.startOfDay()),
          c.CreateParameter(QStringLiteral("luna"), ado::adInteger, ado::adParamInput, 0, luna)};
    };
    Modul::Legatura->BeginTrans();
    // The month's documents first (booked anew) and the clients' advances their receipts leave at the month's end
    // (moved to 419 until the next month's first day), then the checked closing notes in the order of the boxes.
    for (const char* p : kTransferuri) total += ruleaza(QString::fromLatin1(p), perioada(prima, ultima, true, data));
    total += ruleaza(QStringLiteral("AvansuriClienti"), lunii());
    a->setValue(10);
    a->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (int k = 0; k < 5; ++k) {
      if (chk1(k)->Value() != 1) continue;
      total += ruleaza(QString::fromLatin1(kNoteInchidere[k]), lunii());
      if (qstrcmp(kNoteInchidere[k], "InchidereRate") == 0) faraFactura = stornariFaraFactura(prima, ultima);
      a->setValue(qMin(a->Max(), a->Value() + 10));
      a->repaint();
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Modul::Legatura->CommitTrans();
  } catch (...) {
    // Nothing of the run stays: the notes are as they were before the click.
    anuleaza();
    const com::Error e = com::toError(std::current_exception());
    setEnabled(true);
    a->setValue(a->Min());
    mesaj(QStringLiteral("A aparut o eroare !! \r\n%1 - %2").arg(e.Description).arg(e.Number), 16, 0,
          QStringLiteral("Eroare"));
    return;
  }
  setEnabled(true);
  mesaj(succes(total) + faraFactura, 64, 0, Caption());
  a->setValue(0);
}

}  // namespace periodclose
