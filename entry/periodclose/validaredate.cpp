// The validation of a period: the stock document families by depot and the accounting journals, after the
// warning, the negative stock check and the check of documents not yet carried through; every call of
// Validari in one transaction.
#include "entry/periodclose/modul.h"
#include "entry/periodclose/windows.h"
#include "platform/com/guard.h"

#include <QApplication>

using namespace forms;

namespace periodclose {

namespace {
const QString kTitlu = QStringLiteral("Validare Date");

// One row of a list box: the text shown to the user and the code handed to the server as the
// validation type. The codes are three characters long because valideaza declares the "tip"
// parameter with size 3.
struct Intrare {
  const char* text;
  const char* cod;
};
// Row order matters: the constructor fills lstGest in this order, and the row number is later used
// to index this array. verificaDocumente also tests rows 0, 1 and 3 directly, so inserting or
// reordering entries means changing those numbers too.
const Intrare kGest[] = {{"Avize Consignatie", "vac"},   {"Documente Furnizori", "vdf"},
                         {"Plati ", "vif"},              {"Documente Clienti", "vdc"},
                         {"Incasari ", "vic"},           {"Operatiuni Speciale Stocuri", "vos"},
                         {"Corectii Terti", "vot"},      {"Curs Valutar", "vcv"}};
// Matched to lstConta by row number in the same way. These codes are sent with depot 0, so the
// depot list has no effect on them.
const Intrare kConta[] = {{"Cumparari", "vjc"},       {"Vanzari", "vjv"},
                          {"Plati Diverse", "vrc"},   {"Incasari Diverse", "vjb"},
                          {"Operatiuni Diverse", "vod"}, {"Salarii Acord", "vsa"}};

// The size suits the two upper frames; the constructor moves lstConta again because its frame is
// shorter.
ListBox* lista(const QString& name, Frame* in) {
  auto* l = new ListBox(name, in);
  l->setStyle(ListBox::vbListBoxCheckbox);
  l->Move(120, 270, 3525, 2325);
  return l;
}

QString zi(const QDate& d) { return QLocale::system().toString(d, QLocale::ShortFormat); }
}  // namespace

ValidareDate::ValidareDate() {
  setObjectName(QStringLiteral("ValidareDate"));
  setCaption(kTitlu);
  setBorderStyle(vbFixedDialog);
  setClientSize(8145, 6300);
  fraGest = new Frame(QStringLiteral("fraGest"), QStringLiteral("Gestiune"), this);
  fraGest->Move(210, 270, 3765, 2715);
  fraDep = new Frame(QStringLiteral("fraDep"), QStringLiteral("Pentru Depozitele"), this);
  fraDep->Move(4170, 270, 3765, 2715);
  fraConta = new Frame(QStringLiteral("fraConta"), QStringLiteral("Contabilitate"), this);
  fraConta->Move(210, 3120, 3765, 2145);
  lstGest = lista(QStringLiteral("lstGest"), fraGest);
  lstDep = lista(QStringLiteral("lstDep"), fraDep);
  lstConta = lista(QStringLiteral("lstConta"), fraConta);
  lstConta->Move(120, 270, 3525, 1755);
  for (const Intrare& g : kGest) lstGest->AddItem(QString::fromLatin1(g.text));
  for (const Intrare& c : kConta) lstConta->AddItem(QString::fromLatin1(c.text));

  lblPerioada = new Label(QStringLiteral("lblPerioada"), QStringLiteral("Perioada:"), this);
  lblPerioada->Move(4440, 3360, 1500, 255);
  // The indexes run against the reading order: PinaLa(1), on the left, is the first day and
  // PinaLa(0), on the right, is the last. Every later use of the pair depends on this.
  PinaLa.add(1, new DatePicker(QStringLiteral("PinaLa"), this))->Move(4440, 3630, 1575, 315);
  lblLiniuta = new Label(QStringLiteral("lblLiniuta"), QStringLiteral("-"), this);
  lblLiniuta->Move(6030, 3660, 90, 255);
  PinaLa.add(0, new DatePicker(QStringLiteral("PinaLa"), this))->Move(6120, 3630, 1575, 315);
  for (int k = 0; k < 2; ++k) {
    PinaLa(k)->setFormat(DatePicker::dtpCustom);
    PinaLa(k)->setCustomFormat(QStringLiteral("dd/MMM/yyyy"));
  }
  trGlobal = new CheckBox(QStringLiteral("tr"), QStringLiteral("Validare globala "), this);
  trGlobal->Move(4200, 4230, 3000, 315);
  cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Accepta            "), this))
      ->Move(4290, 4890, 1620, 495);
  cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("&Iesire       "), this))
      ->Move(6030, 4890, 1620, 495);
  // Both buttons share one handler, told apart by index: 0 starts the validation, 1 leaves.
  cmdAction.on(&CommandButton::Click, [this](int k) { com::guard([&] { cmdAction_Click(k); }); });
  lblProgres = new Label(QStringLiteral("lblProgres"), QStringLiteral("Progres:"), this);
  lblProgres->Move(210, 5880, 960, 255);
  a = new ProgressBar(QStringLiteral("a"), this);
  a->Move(1200, 5850, 6780, 255);

  connect(this, &Form::Load, this, [this] { Incarca(); });
  connect(this, &Form::Activate, this, [this] { raise(); });
  // Esc leaves the window as its "Iesire" button does (Alt+I), wherever the focus is.
  KeyPreview = true;
  // Does nothing while the window is disabled, so Esc cannot close it in the middle of a run.
  // Setting key to 0 marks the key as used.
  connect(this, &Form::KeyDown, this, [this](int& key, int shift) {
    if (key != vbKeyEscape || shift != 0 || !isEnabled()) return;
    key = 0;
    com::guard([&] { cmdAction_Click(1); });
  });
  // Announces the exit only when the unload has not been cancelled and the entry object still
  // exists.
  connect(this, &Form::Unload, this, [](int& cancel) {
    if (!cancel && Modul::Intrare) Modul::Intrare->AnuntaIesirea();
  });
}

// Runs on Load, after the constructor has built the controls, and sets what depends on the working
// year, the working date and the database.
void ValidareDate::Incarca() {
  deasupraCentrului(this);
  const int y = Modul::Anul;
  PinaLa(0)->setMinDate(QDate(y, 1, 1));
  PinaLa(0)->setMaxDate(QDate(y, 12, 31));
  // The first day may go back to 31 December of the previous year, one day further than the last
  // day may.
  PinaLa(1)->setMinDate(QDate(y - 1, 12, 31));
  PinaLa(1)->setMaxDate(QDate(y, 12, 31));
  // The pickers open on the month of the working date (within the year).
  QDate zi = Modul::dataP.date();
  // The local zi hides the formatting function of the same name here. A working date of 15
  // February 2024 in year 2024 gives 1 to 29 February; an invalid date, or one from another year,
  // gives January of the working year.
  if (!zi.isValid() || zi.year() != y) zi = QDate(y, 1, 1);
  PinaLa(1)->setValue(QDate(zi.year(), zi.month(), 1));
  PinaLa(0)->setValue(QDate(zi.year(), zi.month(), zi.daysInMonth()));
  lstDep->Clear();
  // Columns are read by position: the first becomes the number before the dash, the second the
  // label after it.
  ado::RecordsetPtr rs = Modul::Legatura->Execute(QStringLiteral("SELECT * FROM Depozite Order By Depozite.Depozit"));
  for (; !rs->EOF_(); rs->MoveNext())
    lstDep->AddItem(rs->fields()[0].Value().toString() + u'-' + rs->fields()[1].Value().toString());
  a->setMin(0);
  // Each depot and each of the six journals moves the bar by 50. With 4 depots the maximum is 3 *
  // 50 + 400 = 550 and the ten steps reach 500, so the bar does not overrun.
  a->setMax((lstDep->ListCount() - 1) * 50 + 400);
  a->setValue(0);
}

// Checks run from cheap to costly: the choices on screen, then the server's first day, the user's
// consent, the stock and document checks, and last the run itself. Each failure returns before
// anything has been written.
void ValidareDate::cmdAction_Click(int index) {
  if (index == 1) {
    UnloadForm();
    return;
  }
  const QDate dela = PinaLa(1)->Value(), la = PinaLa(0)->Value();
  QList<int> depozite;
  // Recovers the depot number from the row text built in Incarca: "3-Central" gives 3. valideaza
  // parses the rows the same way, so the text format must change in all three places together.
  for (int i = 0; i < lstDep->ListCount(); ++i)
    if (lstDep->Selected(i)) depozite << lstDep->List(i).section(u'-', 0, 0).trimmed().toInt();
  const bool gestiune = lstGest->SelCount() > 0;
  const bool global = trGlobal->Value() == 1;
  if (!global && !gestiune && lstConta->SelCount() == 0) {
    mesaj(QStringLiteral("Alegeti documentele sau jurnalele de validat, sau bifati validarea globala !"), 48, 0, kTitlu);
    return;
  }
  if (dela > la) {
    mesaj(QStringLiteral("Perioada nu este corecta: prima zi (%1) este dupa ultima (%2) !").arg(zi(dela), zi(la)), 48, 0, kTitlu);
    return;
  }
  // Journals and the global run need no depot, so this applies only to stock families chosen one
  // by one.
  if (!global && gestiune && depozite.isEmpty()) {
    mesaj(QStringLiteral("Alegeti cel putin un depozit pentru documentele de gestiune !"), 48, 0, kTitlu);
    return;
  }
  // The warning comes before every run, naming what the run closes: from the first day it closes (the first open
  // day of what it validates, when that comes before the chosen first day) to the chosen last.
  QDate prima;
  // primaZi queries the server and may throw; without a first day the warning could not name the
  // period, so the run stops here.
  try {
    prima = primaZi(dela, depozite);
  } catch (...) {
    mesajEroare(kTitlu);
    return;
  }
  if (mesaj(QStringLiteral("Atentie acesta operatiune duce la imposibilitatea modificarii documentelor  \n Pentru perioada %1-%2\n"
                           "Doriti sa continuati ?")
                .arg(zi(prima), zi(la)),
            32, 4, kTitlu) == outside::mb::No)
    return;
  try {
    if (gestiune) {
      if (!verificaStocNegativ(kTitlu)) return;
      // Starts from prima rather than the chosen first day, so documents in earlier days that the
      // run would also close are checked too.
      if (!verificaDocumente(prima, depozite)) return;
    }
  } catch (...) {
    mesajEroare(kTitlu);
    return;
  }
  valideaza();
}

// Looks only at the month of the last day: a period from March to May tests Luna = 5. It covers
// all depots, lists every product found in one message, and returns true when there is none.
bool ValidareDate::verificaStocNegativ(const QString& titlu) {
  const QDate la = PinaLa(0)->Value();
  ado::RecordsetPtr rs = Modul::Legatura->Execute(
      QStringLiteral("SELECT DISTINCT s.[Cod Produs], c.[Denumire Produs] FROM StatisticaProduse s "
                     "INNER JOIN CoduriProdus c ON c.[Cod Produs] = s.[Cod Produs] "
                     "WHERE s.[Stoc Cantitativ] < 0 AND s.Luna = ? ORDER BY c.[Denumire Produs]"),
      {la.month()});
  if (rs->EOF_()) return true;
  QString text = QStringLiteral("ATENTIE !   Nu puteti realiza validarea deoarece urmatoarele produse au stocul negativ : ");
  for (; !rs->EOF_(); rs->MoveNext())
    text += QStringLiteral("\n - ") + rs->fields()[0].Value().toString() + QStringLiteral("  ") + rs->fields()[1].Value().toString();
  mesaj(text, 16, 0, titlu);
  return false;
}

QDate ValidareDate::primaZi(const QDate& dela, const QList<int>& depozite) {
  // The server's first day of each call the run makes (InceputulValidarii, as Validari takes it), the earliest.
  QDate prima = dela;
  // Keeps the earliest answer. With 1 March chosen, answers of 5 March and 10 February give 10
  // February; a later or null date leaves prima as it was.
  const auto apel = [&](int dep, const char* tip) {
    const QDate d = Modul::Legatura->Execute(QStringLiteral("SELECT dbo.InceputulValidarii(?, ?, ?) AS [Zi]"),
                                             {dela.startOfDay(), QString::fromLatin1(tip), dep})
                        ->fields()["Zi"].Value().toDate();
    if (d.isValid() && d < prima) prima = d;
  };
  // The calls from here on must mirror those in valideaza, with the same depots and codes, or the
  // warning would name a different period from the one closed.
  if (trGlobal->Value() == 1) {
    apel(0, "glo");
    return prima;
  }
  for (int dep : depozite)
    for (int g = 0; g < lstGest->ListCount(); ++g)
      if (lstGest->Selected(g)) apel(dep, kGest[g].cod);
  for (int j = 0; j < lstConta->ListCount(); ++j)
    if (lstConta->Selected(j)) apel(0, kConta[j].cod);
  return prima;
}

bool ValidareDate::verificaDocumente(const QDate& dela, const QList<int>& depozite) {
  const bool global = trGlobal->Value() == 1;
  struct Test {
    bool cand;
    const char* tabel;
    const char* conditie;
    const char* text;
  };
  // A global run leaves out the first test because the second, which is then on, counts every
  // CapDocInt row with Transferat = 'N', including those with Ec 80 or 81.
  const Test teste[] = {
      {!global && lstGest->Selected(0), "CapDocInt", "Transferat = 'N' AND Ec IN (80, 81)",
       "Aveti avize de consignatie netransferate in gestiune !"},
      {global || lstGest->Selected(1), "CapDocInt", "Transferat = 'N'",
       "Aveti documente de la furnizori interni netransferate in gestiune !"},
      {global || lstGest->Selected(1), "CapDocInt", "EC IN (55, 56)", "Aveti avize de la furnizori netransferate in facturi !"},
      {global || lstGest->Selected(1), "CapDocIntE", "Transferat = 'N' AND EC = 63",
       "Aveti documente de la furnizori externi netransferate in gestiune !"},
      {global || lstGest->Selected(3), "CAP_IESIRI", "EC IN (5, 6)", "Aveti avize catre clienti netransferate in facturi !"},
  };
  // The period's days (to the end of the last) and the chosen depots go to the server as values.
  QString depoz;
  // The upper bound is the start of the day after the last: for 31 March it is 1 April at 00:00,
  // compared with <, so a document dated 31 March 17:30 is still counted.
  QVariantList valori{dela.startOfDay(), PinaLa(0)->Value().addDays(1).startOfDay()};
  // The depot numbers follow the two dates in valori, just as their placeholders follow the date
  // conditions in the query. With no depot chosen the filter is left out and all depots are
  // counted.
  if (!depozite.isEmpty()) {
    QStringList semne;
    for (int d : depozite) {
      semne << QStringLiteral("?");
      valori << d;
    }
    depoz = QStringLiteral(" AND Depozit IN (%1)").arg(semne.join(u", "));
  }
  bool bun = true;
  // Does not stop at the first failure, so the user sees a message for every kind of pending
  // document in one pass.
  for (const Test& t : teste) {
    if (!t.cand) continue;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND [Data Documentului] >= ? AND [Data Documentului] < ?%3")
                            .arg(QLatin1String(t.tabel), QLatin1String(t.conditie), depoz);
    if (Modul::Legatura->Execute(sql, valori)->fields()[0].Value().toInt() > 0) {
      mesaj(QString::fromLatin1(t.text) + QStringLiteral("\nNu se poate realiza validarea datelor !"), 16, 0, kTitlu);
      bun = false;
    }
  }
  return bun;
}

// Reads the choices from the controls again and sends the chosen first day, not the earlier one
// shown in the warning. The window stays disabled throughout, so the lists cannot change under the
// loops.
void ValidareDate::valideaza() {
  setEnabled(false);
  ado::Connection* c = Modul::Legatura.data();
  ado::Command cmd;
  cmd.Append(cmd.CreateParameter(QStringLiteral("Dela"), ado::adDBTimeStamp, ado::adParamInput, 0, PinaLa(1)->Value().startOfDay()));
  cmd.Append(cmd.CreateParameter(QStringLiteral("La"), ado::adDBTimeStamp, ado::adParamInput, 0, PinaLa(0)->Value().startOfDay()));
  cmd.Append(cmd.CreateParameter(QStringLiteral("dep"), ado::adInteger, ado::adParamInput, 0, 0));
  cmd.Append(cmd.CreateParameter(QStringLiteral("tip"), ado::adChar, ado::adParamInput, 3, QString()));
  cmd.Append(cmd.CreateParameter(QStringLiteral("IdSoc"), ado::adInteger, ado::adParamInput, 0, Modul::IdSoc1));
  cmd.ActiveConnection = c;
  cmd.CommandText = QStringLiteral("Validari");
  cmd.CommandType = ado::adCmdStoredProc;
  // In ADO a timeout of 0 means waiting without limit, so a long validation is not cut off.
  cmd.CommandTimeout = 0;
  // One command serves every call: the dates and IdSoc stay set, and only the depot and type
  // change. Inside this method the lambda hides the method's own name.
  const auto valideaza = [&](int dep, const char* tip) {
    cmd.Parameter_(QStringLiteral("dep")).Value = dep;
    cmd.Parameter_(QStringLiteral("tip")).Value = QString::fromLatin1(tip);
    cmd.Execute();
  };
  const auto inainte = [&] {
    a->setValue(qMin(a->Max(), a->Value() + 50));
    a->repaint();
    // The loop holds the interface thread, so pending events are handled here to keep the window
    // painted; user input is left out so that no click or key gets in during the transaction.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  c->BeginTrans();
  try {
    if (trGlobal->Value() != 1) {
      for (int i = 0; i < lstDep->ListCount(); ++i) {
        if (lstDep->Selected(i)) {
          const int dep = lstDep->List(i).section(u'-', 0, 0).trimmed().toInt();
          for (int g = 0; g < lstGest->ListCount(); ++g)
            if (lstGest->Selected(g)) valideaza(dep, kGest[g].cod);
        }
        // Steps for unticked rows too, so the bar's progress depends on the length of the lists,
        // not on the selection.
        inainte();
      }
      for (int j = 0; j < lstConta->ListCount(); ++j) {
        if (lstConta->Selected(j)) valideaza(0, kConta[j].cod);
        inainte();
      }
    } else {
      // A single call with depot 0 replaces both loops; the ticked families, journals and depots
      // are not sent.
      valideaza(0, "glo");
    }
    c->CommitTrans();
  } catch (...) {
    // Nothing of the run stays; the window is usable again.
    if (c->TransactionLevel() > 0) c->RollbackTrans();
    a->setValue(0);
    setEnabled(true);
    mesajEroare(kTitlu);
    return;
  }
  mesaj(QStringLiteral("Operatiune incheiata cu succes ! "), 64, 0, kTitlu);
  setEnabled(true);
  a->setValue(0);
}

}  // namespace periodclose
