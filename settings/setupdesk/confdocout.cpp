// The document series window: layout, list, modes, checks and the save.
#include "settings/setupdesk/confdocout.h"

#include "platform/ado/error.h"
#include "platform/com/guard.h"
#include "platform/forms/numbers.h"
#include "settings/setupdesk/conturiambalaje.h"
#include "settings/setupdesk/fereastra.h"
#include "settings/setupdesk/paramsocietate.h"
#include "settings/setupdesk/salarii.h"
#include "settings/setupdesk/setupdesk.h"

#include <climits>

namespace setupdesk {

using namespace forms;

namespace {

QPointer<ConfDocOut>& instanta() {
  static QPointer<ConfDocOut> w;
  return w;
}

const QStringList kTipuriFactura{"Normal", "Alcool", "Cafea", "Cu ambalaje", "Cu chitante"};
const QStringList kRezervate{"CORECTIE", "PLATA", "INCASARE", "AVIZ", "BON CONSUM", "NOTA CONTABILA", "INTRARE/IESIRE", "A NR."};

Label* eticheta(const QString& text, QWidget* in, double l, double t) {
  auto* x = new Label(QStringLiteral("Label"), text, in);
  x->setBackStyle(0);
  x->setForeColor(0x0000FF00);
  x->setFont(vbFont("Arial", 9));
  x->setAutoSize(true);
  x->Move(l, t);
  return x;
}

TextBox* caseta(const QString& name, QWidget* in, double l, double t, double w) {
  auto* x = new TextBox(name, in);
  x->setFont(vbFont("Arial", 9, true));
  x->setForeColor(0x0000FF00);
  x->setBackColor(0x00000000);
  x->setBorderStyle(1);
  x->setBorderColor(0x00004000);
  x->Move(l, t, w, 360);
  return x;
}

ComboBox* lista(const QString& name, QWidget* in, double l, double t, double w) {
  auto* x = new ComboBox(name, in);
  x->setFont(vbFont("Arial", 9, true));
  x->setForeColor(0x0000FF00);
  x->setBackColor(0x00000000);
  x->setShowDropButtonWhen(1);
  x->Move(l, t, w, 360);
  return x;
}

// A text that cannot go into a column of 50 characters: its message, naming the field.
QString textInvalid(const QString& text, const char* camp) {
  if (text.contains(QChar(0)))
    return QStringLiteral("Campul \"%1\" contine un caracter care nu poate fi salvat !").arg(QLatin1String(camp));
  if (text.size() > 50) return QStringLiteral("Campul \"%1\" poate avea cel mult 50 de caractere !").arg(QLatin1String(camp));
  return {};
}

}  // namespace

std::function<void()>& ConfDocOut::dupaStart() {
  static std::function<void()> f;
  return f;
}

ConfDocOut::StareMod ConfDocOut::stareMod(bool editare) { return {editare, !editare, !editare, editare}; }

ConfDocOut* ConfDocOut::current() { return instanta().data(); }

void ConfDocOut::Deschide() {
  ConfDocOut* w = instanta();
  if (!w) {
    w = new ConfDocOut();
    w->setAttribute(Qt::WA_DeleteOnClose);
    instanta() = w;
  }
  inregistreazaFereastra(QStringLiteral("ConfDocOut"), w);
  // The window keeps the rights code of the menu entry that opened it.
  w->codOperatie_ = stare().codDeschidere;
  w->Move((Screen::Width() - w->Width()) / 2.0, (Screen::Height() - w->Height()) / 2.0);
  w->mod = Mod::Vizualizare;
  w->IncarcaSeriile();
  w->PozitioneazaSeria(1);
  w->AfiseazaSeria();
  w->ModEditare(false);
  w->Show();
}

ConfDocOut::ConfDocOut(QWidget* parent) : Form(parent) {
  fereastraComponentei(this, QStringLiteral("ConfDocOut"), 10365, 6540);
  setCaption(QStringLiteral("Documente Fiscale Iesire Gestiune"));

  fraDate = new Frame(QStringLiteral("fraDate"), QString(), this);
  fraDate->setBackColor(0x00000000);
  fraDate->Move(30, 60, 10185, 2130);
  eticheta("Descriere Document:", fraDate, 90, 270);
  txtDescriere = caseta("txtDescriere", fraDate, 2580, 210, 7455);
  eticheta("Seria:", fraDate, 120, 615);
  txtSerie = caseta("txtSerie", fraDate, 120, 930, 2325);
  eticheta("De La Numarul :", fraDate, 2640, 615);
  txtPD = caseta("txtPD", fraDate, 2580, 930, 1845);
  eticheta("Pana La Numarul :", fraDate, 4590, 615);
  txtUD = caseta("txtUD", fraDate, 4590, 930, 1725);
  optAviz = new OptionButton(QStringLiteral("optAviz"), QStringLiteral("Top Avize"), fraDate);
  optAviz->setForeColor(0x0000FF00);
  optAviz->Move(6900, 720, 1320, 285);
  optFacturi = new OptionButton(QStringLiteral("optFacturi"), QStringLiteral("Top Facturi"), fraDate);
  optFacturi->setForeColor(0x0000FF00);
  optFacturi->Move(8310, 720, 1320, 285);
  eticheta("Tip Factura:", fraDate, 120, 1440);
  cmbTipFactura = lista("cmbTipFactura", fraDate, 120, 1695, 1950);
  eticheta("Tip Hartie :", fraDate, 2100, 1440);
  cmbTipHartie = lista("cmbTipHartie", fraDate, 2100, 1695, 915);
  eticheta("Orientare :", fraDate, 3030, 1440);
  lblOrientare = eticheta("Portret", fraDate, 3030, 1695);
  eticheta("Numar copii :", fraDate, 4350, 1440);
  txtNumarCopii = caseta("txtNumarCopii", fraDate, 4350, 1695, 1065);
  eticheta("Numar Linii Factura :", fraDate, 5520, 1440);
  txtNrLinFac = caseta("txtNrLinFac", fraDate, 5520, 1695, 1665);
  eticheta("Casa Bon Fiscal :", fraDate, 7335, 1440);
  cmbCasierie = lista("cmbCasierie", fraDate, 7320, 1680, 1470);
  cmdOK = new CommandButton(QStringLiteral("cmdOK"), QStringLiteral(" Accepta"), fraDate);
  cmdOK->Move(9000, 1200, 1140, 375);
  cmdCancel = new CommandButton(QStringLiteral("cmdCancel"), QStringLiteral(" Renunta"), fraDate);
  cmdCancel->Move(8970, 1658, 1140, 375);

  fraGrid = new Frame(QStringLiteral("fraGrid"), QString(), this);
  fraGrid->setBackColor(0x00000000);
  fraGrid->Move(0, 2235, 10290, 3465);
  Grid = new FlexGrid(QStringLiteral("Grid"), fraGrid);
  Grid->setFixedRows(1);
  Grid->setFixedCols(0);
  Grid->Move(150, 120, 10095, 3375);
  fraMessage = new Frame(QStringLiteral("fraMessage"), QString(), this);
  fraMessage->setBackColor(0x00000000);
  fraMessage->Move(0, 2535, 10530, 3465);
  fraMessage->setVisible(false);
  lblMesaj = new Label(QStringLiteral("lblMesaj"), QStringLiteral("Nu exista serii de documente in baza de date"), fraMessage);
  lblMesaj->setBackStyle(0);
  lblMesaj->setForeColor(0x000000FF);
  lblMesaj->setFont(vbFont("Arial", 14.25, true));
  lblMesaj->setAutoSize(true);
  lblMesaj->Move(2115, 1575);

  const double left[4] = {30, 1395, 2745, 8940};
  const char* text[4] = {" Adauga", " Modifica", " Sterge", " Iesire"};
  for (int i = 0; i < 4; ++i) {
    cmdAction.add(i, new CommandButton(QStringLiteral("cmdAction"), QString::fromLatin1(text[i]), this));
    cmdAction(i)->Move(left[i], i == 3 ? 6120 : 6105, 1290, 375);
  }

  for (const QString& t : kTipuriFactura) cmbTipFactura->AddItem(t);
  cmbTipFactura->setListIndex(0);
  cmbTipHartie->AddItem(QStringLiteral("A4"));
  cmbTipHartie->AddItem(QStringLiteral("A5"));
  cmbTipHartie->setListIndex(0);
  lblOrientare->setCaption(QStringLiteral("Portret"));
  cmbCasierie->AddItem(QString());
  ado::RecordsetPtr casierii = stare().conexiune->Execute(
      QStringLiteral("select convert(nvarchar, [Cod Casierie]) + ' - ' + [Denumire Casierie] from Casierii"));
  for (; !casierii->EOF_(); casierii->MoveNext()) cmbCasierie->AddItem(casierii->fields()[0].toString());
  cmbCasierie->setListIndex(0);

  connect(cmbTipHartie, &ComboBox::Change, this, [this] {
    lblOrientare->setCaption(cmbTipHartie->Text() == u"A4" ? QStringLiteral("Portret") : QStringLiteral("Peisaj"));
  });
  for (TextBox* t : {txtDescriere, txtSerie, txtPD, txtUD, txtNumarCopii, txtNrLinFac}) evidentiazaLaFocus(t);
  for (ComboBox* c : {cmbTipFactura, cmbTipHartie}) {
    connect(c, &ComboBox::GotFocus, this, [c] { c->setBackColor(0x00404040); });
    connect(c, &ComboBox::LostFocus, this, [c] { c->setBackColor(0x00000000); });
  }
  // Typed characters each field takes.
  connect(txtDescriere, &TextBox::KeyPress, this, [](int& k) {
    if (QStringLiteral("';%,\"").contains(QChar(k))) k = 0;
  });
  connect(txtSerie, &TextBox::KeyPress, this, [](int& k) {
    if (QStringLiteral("';%,\" ").contains(QChar(k))) k = 0;
  });
  for (TextBox* t : {txtPD, txtUD})
    connect(t, &TextBox::KeyPress, this, [t](int& k) { filterNumberKey(t, k, 0); });
  connect(txtNumarCopii, &TextBox::KeyPress, this, [this](int& k) {
    if (!txtNumarCopii->Text().isEmpty()) k = 0;
    else if (k >= 32 && (k < '0' || k > '3')) k = 0;
  });
  connect(txtNrLinFac, &TextBox::KeyPress, this, [this](int& k) {
    if (k >= 32 && txtNrLinFac->Text().size() - txtNrLinFac->SelLength() >= 5) k = 0;
    else filterNumberKey(txtNrLinFac, k, 0);
  });
  // Up and Down between the fields.
  const QList<std::tuple<QWidget*, QWidget*, QWidget*>> sageti{
      {txtDescriere, nullptr, txtSerie}, {txtSerie, txtDescriere, txtPD}, {txtPD, txtSerie, txtUD},
      {cmbTipHartie, cmbTipFactura, nullptr}, {txtNumarCopii, cmbTipHartie, cmdOK}};
  for (const auto& [w, sus, jos] : sageti) {
    auto muta = [sus = sus, jos = jos](int& k, int) {
      QWidget* tinta = k == vbKeyUp ? sus : k == vbKeyDown ? jos : nullptr;
      if (!tinta) return;
      k = 0;
      tinta->setFocus();
    };
    if (auto* t = qobject_cast<TextBox*>(w)) connect(t, &TextBox::KeyDown, this, muta);
    else if (auto* c = qobject_cast<ComboBox*>(w)) connect(c, &ComboBox::KeyDown, this, muta);
  }

  connect(cmdAction(0), &CommandButton::Click, this, com::guarded([this] { adauga(); }));
  connect(cmdAction(1), &CommandButton::Click, this, com::guarded([this] { modifica(); }));
  connect(cmdAction(2), &CommandButton::Click, this, com::guarded([this] { sterge(); }));
  connect(cmdAction(3), &CommandButton::Click, this, [this] {
    inchis_ = true;
    Hide();
    InchideTot();
  });
  for (int i = 0; i < 4; ++i)
    connect(cmdAction(i), &CommandButton::KeyDown, this, [this](int& k, int) {
      if (k == vbKeyUp && fraGrid->isVisible() && fraGrid->isEnabled()) {
        k = 0;
        Grid->setFocus();
      }
    });
  connect(cmdOK, &CommandButton::Click, this, com::guarded([this] { accepta(); }));
  connect(cmdCancel, &CommandButton::Click, this, com::guarded([this] { renunta(); }));
  connect(Grid, &FlexGrid::Click, this, com::guarded([this] { randLista(); }));
  connect(Grid, &FlexGrid::KeyDown, this, com::guarded([this](int& k, int) {
            if (k == vbKeyReturn || k == vbKeyUp || k == vbKeyDown) randLista();
          }));
  connect(this, &Form::QueryUnload, this, [this](int&, int UnloadMode) {
    if (UnloadMode != vbFormCode && !inchis_) {
      inchis_ = true;
      inregistreazaFereastra(QStringLiteral("ConfDocOut"), nullptr);
      InchideTot();
    }
  });
}

QWidget* ConfDocOut::camp(const QString& nume) const {
  for (QWidget* w : std::initializer_list<QWidget*>{txtDescriere, txtSerie, txtPD, txtUD, txtNumarCopii, txtNrLinFac, optFacturi})
    if (w->objectName() == nume) return w;
  return nullptr;
}

bool ConfDocOut::eroare(const QString& mesaj, QWidget* focus) {
  Mesaj(mesaj, 16, 0, Caption());
  if (focus) focus->setFocus();
  return false;
}

void ConfDocOut::IncarcaSeriile() {
  Grid->setDataSource(nullptr);
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(QStringLiteral(
               "SELECT s.Descriere, s.Tip, s.Serie, s.FirstDoc, s.LastDoc, s.CurrentDoc, s.TipFactura, s.TipHartie, s.NumarCopii, "
               "s.IdSerie, s.NrLinFactura, s.NrLinAmbalaje AS [Nr. Linii Ambalaje], "
               "CASE WHEN c.[Cod Casierie] IS NULL THEN '' ELSE convert(nvarchar, c.[Cod Casierie]) + ' - ' + "
               "coalesce(c.[Denumire Casierie], '') END AS Casierie "
               "FROM SeriiDocumente s LEFT OUTER JOIN Casierii c ON s.Casierie = c.[Cod Casierie] ORDER BY s.IdSerie"),
           stare().conexiune);
  rsSerii = rs;
  if (rs->RecordCount() == 0) {
    fraGrid->setVisible(false);
    Grid->setVisible(false);
    fraMessage->setVisible(true);
  } else {
    fraMessage->setVisible(false);
    fraGrid->setVisible(true);
    Grid->setVisible(true);
    Grid->setDataSource(rs);
    rs->MoveFirst();
  }
  const char* cap[7] = {"Descriere", "Tip", "Serie", "Primul Nr Document", "Ultimul Nr Document", "Document In Curs", "ID"};
  const int align[7] = {1, 4, 1, 7, 7, 7, 1};
  // The columns and a vertical scroll bar fit the grid, the grid its frame: the cash desk is not cut off.
  const int lat[13] = {2400, 350, 850, 1550, 1600, 1550, 0, 0, 0, 0, 0, 0, 1450};
  if (Grid->Cols() >= 13) {
    for (int i = 0; i < 7; ++i) {
      Grid->setTextMatrix(0, i, QString::fromLatin1(cap[i]));
      Grid->setColAlignment(i, align[i]);
    }
    for (int i = 0; i < 13; ++i) Grid->setColWidth(i, lat[i]);
  }
}

void ConfDocOut::AfiseazaSeria() {
  ado::Recordset* rs = rsSerii.get();
  if (!rs || rs->RecordCount() == 0) return;
  if (rs->EOF_()) rs->MovePrevious();
  if (rs->BOF_()) rs->MoveFirst();
  auto text = [rs](const char* c) { return (*rs)[c].isNull() ? QString() : (*rs)[c].toString(); };
  txtDescriere->setText(text("Descriere"));
  (text("Tip") == u"A" ? optAviz : optFacturi)->setValue(true);
  txtSerie->setText(text("Serie"));
  txtPD->setText(text("FirstDoc"));
  txtUD->setText(text("LastDoc"));
  idSerie = (*rs)["IdSerie"].toInt();
  txtNrLinFac->setText(text("NrLinFactura"));
  const QString tf = text("TipFactura").trimmed();
  cmbTipFactura->setListIndex(int(kTipuriFactura.indexOf(tf)));
  const QString th = text("TipHartie").trimmed();
  cmbTipHartie->setListIndex(th.isEmpty() ? -1 : cmbTipHartie->findText(th));
  if (th.isEmpty()) lblOrientare->setCaption(QStringLiteral("Peisaj"));
  txtNumarCopii->setText(text("NumarCopii"));
  const QString casa = text("Casierie");
  const int i = casa.isEmpty() ? 0 : cmbCasierie->findText(casa);
  cmbCasierie->setListIndex(i < 0 ? 0 : i);
}

void ConfDocOut::GolesteCampurile() {
  txtDescriere->setText(QString());
  txtSerie->setText(QString());
  txtPD->setText(QString());
  txtUD->setText(QString());
  cmbTipFactura->setListIndex(0);
  cmbTipHartie->setListIndex(0);
  lblOrientare->setCaption(QStringLiteral("Portret"));
  txtNumarCopii->setText(QStringLiteral("1"));
  optFacturi->setValue(true);
  cmbCasierie->setListIndex(0);
}

void ConfDocOut::ModEditare(bool editare) {
  const StareMod s = stareMod(editare);
  for (TextBox* t : {txtDescriere, txtSerie, txtPD, txtUD}) t->setLocked(s.textBlocat);
  fraDate->setEnabled(s.detaliu);
  for (int i = 0; i < 3; ++i) cmdAction(i)->setEnabled(s.butoaneLista);
  cmdOK->setVisible(s.butoaneEditare);
  cmdCancel->setVisible(s.butoaneEditare);
}

void ConfDocOut::PozitioneazaSeria(int rand) {
  if (!rsSerii || rsSerii->RecordCount() == 0) return;
  rsSerii->MoveFirst();
  if (rand > 1) rsSerii->Move(rand - 1);
  if (rsSerii->EOF_()) rsSerii->MoveLast();
  if (Grid->Rows() > rand) Grid->setRow(rand);
  selecteazaRand();
}

void ConfDocOut::PozitioneazaSeriaDupaDescriere() {
  if (!rsSerii || rsSerii->RecordCount() == 0) return;
  int gasit = 1;
  const QString cautat = txtDescriere->Text().trimmed();
  for (int r = 1; r <= rsSerii->RecordCount() && r < Grid->Rows(); ++r)
    if (Grid->TextMatrix(r, 0).trimmed() == cautat) {
      gasit = r;
      break;
    }
  PozitioneazaSeria(gasit);
}

void ConfDocOut::selecteazaRand() {
  if (Grid->Rows() > 1) Grid->setCol(0);
}

void ConfDocOut::randLista() {
  if (!rsSerii || rsSerii->RecordCount() == 0) return;
  PozitioneazaSeria(Grid->Row());
  AfiseazaSeria();
  ModEditare(false);
  if (Grid->Row() == Grid->Rows() - 1) cmdAction(0)->setFocus();
  else if (Grid->Row() == 1 && cmbTipHartie->isEnabled()) cmbTipHartie->setFocus();
}

ConfDocOut::Rezultat ConfDocOut::Verifica(const Campuri& c, bool adaugare, const std::function<bool(const QString&)>& existaDescriere) {
  if (c.descriere.trimmed().isEmpty()) return {QStringLiteral("Descriere obligatorie !"), "txtDescriere"};
  if (QString m = textInvalid(c.descriere, "Descriere Document"); !m.isEmpty()) return {m, "txtDescriere"};
  if (adaugare && existaDescriere(c.descriere))
    return {QStringLiteral("Aceasta descriere exista deja in baza de date !"), "txtDescriere"};
  if (!c.aviz && !c.facturi) return {QStringLiteral("Alegeti un tip de document !"), "optFacturi"};
  const QString serie = c.serie.trimmed().toUpper();
  if (serie.isEmpty()) return {QStringLiteral("Serie document obligatorie !"), "txtSerie"};
  if (kRezervate.contains(serie)) return {QStringLiteral("Seria documentului nu poate lua valoarea ") + serie, "txtSerie"};
  if (QString m = textInvalid(c.serie, "Seria"); !m.isEmpty()) return {m, "txtSerie"};
  // The numbers: a box may hold more digits than a number of the series can take.
  const qlonglong primul = c.primul.trimmed().toLongLong(), ultimul = c.ultimul.trimmed().toLongLong();
  if (c.primul.trimmed().isEmpty()) return {QStringLiteral("Primul numar document obligatoriu si >=1 !"), "txtPD"};
  if (c.ultimul.trimmed().isEmpty()) return {QStringLiteral("Ultimul numar document obligatoriu si >=1 !"), "txtUD"};
  if (primul < 1) return {QStringLiteral("Primul numar document obligatoriu si >=1 !"), "txtPD"};
  if (ultimul < 1) return {QStringLiteral("Ultimul numar document obligatoriu si >=1 !"), "txtUD"};
  if (primul > INT_MAX) return {QStringLiteral("Primul numar document poate fi cel mult 2147483647 !"), "txtPD"};
  if (ultimul > INT_MAX) return {QStringLiteral("Ultimul numar document poate fi cel mult 2147483647 !"), "txtUD"};
  if (ultimul <= primul) return {QStringLiteral("Primul numar document trebuie sa fie mai mare ca ultimul document!"), "txtPD"};
  if (c.copii.trimmed().isEmpty() || c.copii.trimmed().toInt() <= 0)
    return {QStringLiteral("Numarul de copii este obligatoriu (1, 2 sau 3)!"), "txtNumarCopii"};
  if (c.linii.trimmed().isEmpty() || c.linii.trimmed().toInt() <= 0)
    return {QStringLiteral("Numarul de linii pe factura este obligatoriu si >=1 !"), "txtNrLinFac"};
  return {};
}

void ConfDocOut::adauga() {
  if (!VerificaDreptul(codOperatie_, QStringLiteral("A"))) return;
  randRetinut = Grid->Row() > 0 ? Grid->Row() : 1;
  mod = Mod::Adaugare;
  GolesteCampurile();
  ModEditare(true);
  fraGrid->setEnabled(false);
  txtDescriere->setFocus();
}

void ConfDocOut::modifica() {
  if (!fraGrid->isVisible()) return;
  if (!VerificaDreptul(codOperatie_, QStringLiteral("M"))) return;
  randRetinut = Grid->Row() > 0 ? Grid->Row() : 1;
  mod = Mod::Modificare;
  ModEditare(true);
  fraGrid->setEnabled(false);
  txtDescriere->setFocus();
}

void ConfDocOut::sterge() {
  if (!fraGrid->isVisible()) return;
  if (!VerificaDreptul(codOperatie_, QStringLiteral("S"))) return;
  if (Mesaj(QStringLiteral("Doriti sa stergeti seria de documente: ") + txtDescriere->Text().trimmed() + QStringLiteral(" ?"), 16, 4,
            Caption()) == 6) {
    int r = 0;
    try {
      r = SalveazaSeria(14);
    } catch (const ado::Error& e) {
      Mesaj(mesajEroare(e), 16, 0, Caption());
    }
    if (r == 10)
      Mesaj(QStringLiteral("Exista documente in curs sau documente cu aceiasi serie !\r\nNu se poate sterge seria selectata!"), 16, 0,
            Caption());
    IncarcaSeriile();
    if (rsSerii->RecordCount() == 0) {
      fraGrid->setEnabled(false);
      adauga();
      return;
    }
    AfiseazaSeria();
    PozitioneazaSeria(1);
  }
  selecteazaRand();
  Grid->setFocus();
}

void ConfDocOut::accepta() {
  Campuri c{txtDescriere->Text(), txtSerie->Text(), txtPD->Text(), txtUD->Text(), txtNumarCopii->Text(), txtNrLinFac->Text(),
            optAviz->Value(), optFacturi->Value()};
  const bool adaugare = mod == Mod::Adaugare;
  const Rezultat v = Verifica(c, adaugare, [](const QString& d) {
    return stare().conexiune->Execute(QStringLiteral("SELECT count(*) FROM SeriiDocumente WHERE Descriere = ?"), {d})->fields()[0].toInt() > 0;
  });
  if (!v.mesaj.isEmpty()) {
    eroare(v.mesaj, camp(v.focus));
    return;
  }
  if (cmbTipFactura->ListIndex() == 3) FrmConturi::instanta()->Incarca(adaugare ? -1 : idSerie);
  const bool aveaSerii = rsSerii && rsSerii->RecordCount() > 0;
  int r = 0;
  try {
    r = SalveazaSeria(adaugare ? 15 : 13);
  } catch (const ado::Error& e) {
    // Nothing was written: the fields stay as typed so the user can correct them.
    Mesaj(mesajEroare(e), 16, 0, Caption());
    return;
  }
  if (r == 11) {
    // The series keeps its edited fields: the last number is corrected and accepted again.
    eroare(QStringLiteral("Seria are documente emise pana la numarul %1 !\r\nUltimul numar document nu poate fi mai mic decat %1.")
               .arg(ultimulEmis_),
           txtUD);
    return;
  }
  if (r == 10)
    Mesaj(adaugare ? QStringLiteral("Exista documente in curs sau documente cu aceiasi serie !")
                   : QStringLiteral("Exista documente in curs sau documente cu aceiasi serie !\r\n"
                                    "Nu se poat modifica campurile: tipul documentului, seria documentului si numarul de inceput!"),
          16, 0, Caption());
  dupaSalvare(aveaSerii);
}

void ConfDocOut::dupaSalvare(bool) {
  fraGrid->setEnabled(true);
  const QString descriere = txtDescriere->Text();
  IncarcaSeriile();
  if (mod == Mod::Adaugare) {
    txtDescriere->setText(descriere);
    PozitioneazaSeriaDupaDescriere();
  } else {
    PozitioneazaSeria(randRetinut);
  }
  ModEditare(false);
  AfiseazaSeria();
  mod = Mod::Vizualizare;
  selecteazaRand();
  if (Grid->isVisible()) Grid->setFocus();
}

void ConfDocOut::renunta() {
  fraGrid->setEnabled(true);
  PozitioneazaSeria(randRetinut);
  ModEditare(false);
  AfiseazaSeria();
  mod = Mod::Vizualizare;
  selecteazaRand();
  if (fraGrid->isVisible()) Grid->setFocus();
}

int ConfDocOut::SalveazaSeria(int operatiune) {
  ado::Connection* cn = stare().conexiune;
  const bool ambalaje = cmbTipFactura->ListIndex() == 3 && operatiune != 14;
  FrmConturi* fc = ambalaje ? FrmConturi::instanta() : nullptr;
  QString serieVeche;
  if (operatiune == 13 && rsSerii && !rsSerii->EOF_() && !rsSerii->BOF_()) serieVeche = (*rsSerii)["Serie"].toString();
  const QString casa = cmbCasierie->Text().section(u' ', 0, 0);

  ado::Command cmd;
  using namespace ado;
  auto text = [&](const char* n, int size, const QVariant& v) { cmd.Append(cmd.CreateParameter(n, adVarChar, adParamInput, size, v)); };
  auto intreg = [&](const char* n, int tip, const QVariant& v) { cmd.Append(cmd.CreateParameter(n, tip, adParamInput, 0, v)); };
  cmd.Append(cmd.CreateParameter("@Return_Value", adInteger, adParamReturnValue, 0));
  text("@Name", 50, QString(""));
  text("@Document", 50, txtDescriere->Text());
  intreg("@Dep", adInteger, txtNrLinFac->Text().trimmed().toInt());
  intreg("@Operatiune", adTinyInt, operatiune);
  intreg("@ec", adTinyInt, 0);
  intreg("@IdTop", adInteger, idSerie);
  intreg("@DataDoc", adDate, QVariant());
  intreg("@DataPlatii", adDate, QVariant());
  intreg("@Agent", adInteger, txtPD->Text().trimmed().toInt());
  text("@DenumireAgent", 50, txtSerie->Text());
  text("@Client", 50, casa.isEmpty() ? QStringLiteral("0") : casa);
  text("@DenumireClient", 50, QString(""));
  intreg("@DebitMaxim", adCurrency, 0);
  intreg("@SoldTotal", adCurrency, 0);
  text("@TipValuta", 20, optAviz->Value() ? QStringLiteral("A") : QStringLiteral("F"));
  intreg("@CursV", adTinyInt, txtNumarCopii->Text().trimmed().toInt());
  text("@DocTransferat", 50, cmbTipFactura->Text());
  intreg("@TipBon", adInteger, txtUD->Text().trimmed().toInt());
  text("@DescriereDepozit", 50, cmbTipHartie->Text());
  intreg("@catreDep", adInteger, ambalaje ? fc->txtNrLinAmbalaje->Text().trimmed().toInt() : 0);
  text("@DesDepozit", 50, QString(""));
  text("@Primitor", 50, serieVeche);
  cmd.Append(cmd.CreateParameter("@IntoarceDocument", adVarChar, adParamInputOutput, 50, QString("")));
  cmd.ActiveConnection = cn;
  cmd.CommandType = adCmdStoredProc;
  cmd.CommandText = QStringLiteral("Start");

  // Start, the removal and the insertion of the packaging accounts stand or fall together.
  cn->BeginTrans();
  try {
    cmd.Execute();
    const int rezultat = cmd.Parameter_("@Return_Value").Value.toInt();
    if (rezultat == 10 || rezultat == 11) {
      if (rezultat == 11) ultimulEmis_ = cmd.Parameter_("@IntoarceDocument").Value.toString();
      cn->RollbackTrans();
      return rezultat;
    }
    const int id = cmd.Parameter_("@IntoarceDocument").Value.toInt();
    if (dupaStart()) dupaStart()();
    cn->Execute(QStringLiteral("DELETE FROM ConturiAmbalaje WHERE IdSeriiD = ?"), {id});
    if (ambalaje)
      for (const QString& cont : fc->conturi())
        cn->Execute(QStringLiteral("INSERT INTO ConturiAmbalaje (IdSeriiD, Cont) VALUES (?, ?)"), {id, cont});
    cn->CommitTrans();
    if (operatiune == 15) idSerie = id;
    return rezultat;
  } catch (...) {
    try {
      if (cn->TransactionLevel() > 0) cn->RollbackTrans();
    } catch (...) {
    }
    throw;
  }
}

void inregistreazaEcraneSocietate() {
  static bool gata = false;
  if (gata) return;
  gata = true;
  inregistreazaEcranImplicit(QStringLiteral("ConfDocOut"), [] { ConfDocOut::Deschide(); });
  inregistreazaParamSocietate();
  inregistreazaSalarii();
}

}  // namespace setupdesk
