// The catalog list window.
#include "settings/setupdesk/gridcomun.h"

#include "platform/ado/error.h"
#include "platform/com/guard.h"
#include "settings/setupdesk/fereastra.h"
#include "settings/setupdesk/griddetail.h"
#include "settings/setupdesk/griddetailmare.h"
#include "settings/setupdesk/tipuriprodus.h"
#include "settings/setupdesk/setupdesk.h"

#include <QApplication>

namespace setupdesk {

using namespace forms;

namespace {

// Shows the rows of one catalog, picked by caption, and leads to adding, changing, deleting and
// filtering them. The catalog entry drives it all: deschide takes over its query, IncarcaLista
// runs it and binds the result to the grid, and the same recordset, myGrid, is what an editor
// reads. The current record of myGrid must therefore match the grid's row, which urmeazaRandul
// sees to. An editor works while this window is disabled, and DupaEditor enables it and runs the
// query again. A filter replaces the query and its parameters, so it outlasts such rereads until a
// catalog is opened anew.
QPointer<GridComun>& instanceLista() {
  static QPointer<GridComun> w;
  return w;
}

CommandButton* butonLista(const QString& name, const QString& caption, QWidget* in, double l, double t, double w, double h) {
  auto* b = new CommandButton(name, caption, in);
  b->Move(l, t, w, h);
  return b;
}

}  // namespace

GridComun::GridComun(QWidget* parent) : Form(parent) {
  fereastraComponentei(this, QStringLiteral("GridComun"), 8595, 4335);
  KeyPreview = true;

  cmdAction.add(0, butonLista("cmdAction", " &Adauga", this, 210, 240, 1290, 375));
  cmdAction.add(1, butonLista("cmdAction", " &Modifica", this, 210, 1070, 1290, 375));
  cmdAction.add(2, butonLista("cmdAction", " &Sterge", this, 210, 1900, 1290, 375));
  cmdAction.add(4, butonLista("cmdAction", " Filtru", this, 210, 2730, 1290, 375));
  cmdAction(4)->setVisible(false);
  // The index, not the place on the window, decides what comanda does: 3 closes although it stands
  // below 4, the filter.
  cmdAction.add(3, butonLista("cmdAction", " &Iesire", this, 210, 3765, 1290, 375));
  Line1 = new Line(QStringLiteral("Line1"), this);
  Line1->setBorderColor(0x00008000);
  Line1->setBorderWidth(2);
  Line1->setLine(1725, 4200, 1740, -15);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->setFixedRows(1);
  Grid->setFixedCols(0);
  Grid->Move(1755, -15, 6180, 4230);

  frmFiltru = new Frame(QStringLiteral("frmFiltru"), QString(), this);
  frmFiltru->setBackColor(0x00000000);
  frmFiltru->Move(2820, 1320, 4425, 1695);
  frmFiltru->setVisible(false);
  const double lblLeft[2] = {270, 1590};
  const char* lblText[2] = {"Cont", "Denumire Operatie"};
  for (int i = 0; i < 2; ++i) {
    auto* l = new Label(QStringLiteral("lbl"), QString::fromLatin1(lblText[i]), frmFiltru);
    l->setBackStyle(0);
    l->setForeColor(0x0000FF00);
    l->setFont(vbFont("Arial", 9, true));
    l->setAlignment(2);
    l->setAutoSize(true);
    l->Move(lblLeft[i], 270);
    lbl.add(i, l);
  }
  txt.add(0, new TextBox(QStringLiteral("txt"), frmFiltru));
  txt(0)->Move(180, 555, 1230, 405);
  txt.add(1, new TextBox(QStringLiteral("txt"), frmFiltru));
  txt(1)->Move(1530, 555, 2700, 405);
  cmd.add(0, butonLista("cmd", " Aplica", frmFiltru, 180, 1110, 1770, 375));
  cmd.add(1, butonLista("cmd", " Renunta", frmFiltru, 2460, 1110, 1770, 375));

  for (int i : {0, 1, 2, 3, 4})
    connect(cmdAction(i), &CommandButton::Click, this, com::guarded([this, i] { comanda(i); }));
  connect(cmd(0), &CommandButton::Click, this, com::guarded([this] { aplicaFiltru(true); }));
  connect(cmd(1), &CommandButton::Click, this, com::guarded([this] { aplicaFiltru(false); }));
  txt.on(&TextBox::KeyPress, [](int, int& KeyAscii) {
    if (KeyAscii == '\'' || KeyAscii == ';') KeyAscii = 0;
  });
  txt.on(&TextBox::GotFocus, [this](int Index) {
    txt(Index)->setBackColor(0x00404040);
    txt(Index)->setSelStart(0);
    txt(Index)->setSelLength(int(txt(Index)->Text().size()));
  });
  txt.on(&TextBox::LostFocus, [this](int Index) { txt(Index)->setBackColor(0x00000000); });

  // Mouse and keyboard moves both bring the record along, so that an editor opened next reads the
  // row the user sees.
  connect(Grid, &FlexGrid::Click, this, [this] { urmeazaRandul(); });
  connect(Grid, &FlexGrid::RowColChange, this, [this] { urmeazaRandul(); });
  connect(Grid, &FlexGrid::DblClick, this, com::guarded([this] { modifica(); }));
  connect(Grid, &FlexGrid::KeyDown, this, com::guarded([this](int& KeyCode, int) {
            if (KeyCode == vbKeyReturn) {
              KeyCode = 0;
              modifica();
            }
          }));
  connect(this, &Form::QueryUnload, this, [this](int&, int UnloadMode) {
    // The user closing the list closes the whole component; an unload by code is part of that already.
    if (UnloadMode != vbFormCode && !inchisDeCod_) {
      // Set before InchideTot, so that another QueryUnload during the closing does not start it a
      // second time.
      inchisDeCod_ = true;
      inregistreazaFereastra(QStringLiteral("GridComun"), nullptr);
      InchideTot();
    }
  });
}

GridComun* GridComun::current() { return instanceLista().data(); }

void GridComun::DeschideLista(const QString& caption) {
  const Catalog* c = catalog(caption);
  if (!c) {
    // A caption that names no catalog: say so and give the caller its window back.
    Mesaj(QStringLiteral("Nu exista o lista de configurare pentru \"%1\".").arg(caption), 64, 0, caption);
    InchideTot();
    return;
  }
  GridComun* w = instanceLista();
  // A list that is already open is reused and only switched to the new catalog. Once closed it
  // deletes itself, the QPointer turns null and a new one is made.
  const bool nou = !w;
  if (nou) {
    w = new GridComun();
    w->setAttribute(Qt::WA_DeleteOnClose);
    instanceLista() = w;
    inregistreazaFereastra(QStringLiteral("GridComun"), w);
  }
  w->deschide(caption);
  w->Show();
}

// The caption must name a catalog: the entry is used here without a test, which DeschideLista has
// made before.
void GridComun::deschide(const QString& caption) {
  catalog_ = catalog(caption);
  caption_ = caption;
  codOperatie_ = catalog_->cod;
  interogare_ = catalog_->interogare;
  // Parameters belong to a filter. Left over from the previous catalog, they would be passed to a
  // query that does not expect them.
  parametri_.clear();
  cmdAction(4)->setVisible(!catalog_->filtru.isEmpty());
  cmdAction(2)->setVisible(catalog_->stergere);
  if (!catalog_->filtru.isEmpty()) {
    lbl(0)->setCaption(catalog_->eticheta0);
    lbl(1)->setCaption(catalog_->eticheta1);
  }
  frmFiltru->setVisible(false);
  for (int i : {0, 1, 2, 3, 4}) cmdAction(i)->setEnabled(true);
  Grid->setEnabled(true);
  setEnabled(true);
  // Opening the window for another catalog shows that catalog's rows, never the previous ones.
  IncarcaLista();
}

void GridComun::IncarcaLista() {
  Grid->setDataSource(nullptr);
  ado::RecordsetPtr rs;
  try {
    ado::Connection* conn = stare().conexiune;
    if (!conn) throw ado::Error(ado::err::ConnectionUnusable, QStringLiteral("Nu exista legatura cu baza de date."));
    rs = parametri_.isEmpty() ? conn->Execute(interogare_) : conn->Execute(interogare_, parametri_);
  } catch (const ado::Error& e) {
    // Without a recordset modifica, StergeRand and urmeazaRandul return at once, so a failed read
    // leaves no old rows to act on.
    myGrid.reset();
    Mesaj(e.Description, 16, 0, caption_);
    setCaption(caption_);
    goleste(true);
    return;
  }
  myGrid = rs;
  Grid->setDataSource(myGrid);
  AplicaFormat();

  int total = 0;
  for (int c = 0; c < Grid->Cols(); ++c) total += Grid->ColWidth(c);
  Grid->setWidth(total + 320);
  // With columns adding up to 6000 the grid is 6320 wide; from its left edge at 1755 the window
  // becomes 1755 + 6320 + 100 = 8175 wide.
  const int latime = Grid->Left() + Grid->Width() + 100;
  setCaption(caption_);
  Move((Screen::Width() - latime) / 2.0, (Screen::Height() - Height()) / 2.0 - 500, latime, Height());

  goleste(myGrid->RecordCount() == 0);
  if (myGrid->RecordCount() > 0) {
    Grid->setRow(1);
    // Grid row 1 and the first record are set together, so the two start in step.
    myGrid->MoveFirst();
    selecteazaRandul();
  }
}

// Adding stays possible in an empty catalog; only changing and deleting need a row.
void GridComun::goleste(bool gol) {
  Grid->setVisible(!gol);
  cmdAction(1)->setEnabled(!gol);
  cmdAction(2)->setEnabled(!gol);
}

void GridComun::AplicaFormat() {
  if (!catalog_) return;
  const QList<ColoanaAntet> antet = citesteAntet(catalog_->antet);
  for (int c = 0; c < Grid->Cols(); ++c) {
    if (c < antet.size()) {
      Grid->setTextMatrix(0, c, antet[c].text);
      Grid->setColAlignment(c, antet[c].aliniere);
    }
    // A column without a width in the catalog gets 0 + 1 = 1 twip, too narrow to be seen, yet
    // TextMatrix can still read it. This is how a key can be in the query without showing.
    Grid->setColWidth(c, catalog_->latimi.value(c, 0) + 1);
  }
}

void GridComun::selecteazaRandul() {
  // Rows counts the heading, so more than 1 means there is data. Grid row 3 is data row 2 for
  // selectRow, which is passed a number one lower.
  if (Grid->Rows() > 1) Grid->selectRow(Grid->Row() - 1);
}

void GridComun::urmeazaRandul() {
  if (!myGrid || myGrid->RecordCount() == 0 || Grid->Row() < 1) return;
  myGrid->MoveFirst();
  // Row 3 moves two records on from the first. Starting from the first record each time makes
  // repeated calls land on the same record.
  myGrid->Move(Grid->Row() - 1);
}

void GridComun::comanda(int index) {
  switch (index) {
    case 0: adauga(); break;
    case 1: modifica(); break;
    case 2:
      if (VerificaDreptul(codOperatie_, QStringLiteral("S"))) StergeRand();
      break;
    case 3:
      hide();
      // Tells the QueryUnload handler that the closing is under way, so it does not call
      // InchideTot again.
      inchisDeCod_ = true;
      InchideTot();
      break;
    case 4:
      frmFiltru->setVisible(true);
      // Nothing behind the filter frame may be used while it is open; aplicaFiltru enables it all
      // again, whether the filter is applied or given up.
      for (int i : {0, 1, 2, 3, 4}) cmdAction(i)->setEnabled(false);
      Grid->setEnabled(false);
      txt(0)->SetFocus();
      break;
  }
}

void GridComun::adauga() {
  if (!VerificaDreptul(codOperatie_, QStringLiteral("A"))) return;
  deschideEditor(QStringLiteral("A"));
}

void GridComun::modifica() {
  // A double click and Return in the grid come here too, so the disabled button alone would not
  // keep an empty list out.
  if (!myGrid || myGrid->RecordCount() == 0) return;
  if (!VerificaDreptul(codOperatie_, QStringLiteral("M"))) return;
  // The editor takes its values from the current record, which must be the selected row before it
  // opens.
  urmeazaRandul();
  if (caption_ == u"Coduri vamale" && Grid->TextMatrix(Grid->Row(), 0).toUpper() == u"FARA COD") {
    Mesaj(QStringLiteral("Nu se poate modifica acest cod vamal !"), 16, 0, caption_);
    Grid->setFocus();
    urmeazaRandul();
    return;
  }
  deschideEditor(QStringLiteral("M"));
}

// Each editor opens with this window disabled, so the recordset it reads cannot be moved or
// replaced from here; DupaEditor ends that state.
void GridComun::deschideEditor(const QString& mod) {
  switch (catalog_->editor) {
    case Editor::GridDetail:
      setEnabled(false);
      GridDetail::Deschide(caption_, mod, catalog_->tabela);
      return;
    case Editor::GridDetailMare:
      setEnabled(false);
      GridDetailMare::Deschide(caption_, mod, catalog_->tabela);
      return;
    case Editor::TipuriProdus:
      setEnabled(false);
      TipuriProdus::Deschide(mod, QString());
      return;
  }
}

void GridComun::DupaEditor(bool adaugare) {
  // Comes before the query, so that a failed reread still leaves the window usable, with the rows
  // it had.
  setEnabled(true);
  try {
    ado::Connection* conn = stare().conexiune;
    if (!conn) throw ado::Error(ado::err::ConnectionUnusable, QStringLiteral("Nu exista legatura cu baza de date."));
    // The same query and parameters as before: a filtered list stays filtered after an edit.
    myGrid = parametri_.isEmpty() ? conn->Execute(interogare_) : conn->Execute(interogare_, parametri_);
  } catch (const ado::Error& e) {
    Mesaj(e.Description, 16, 0, caption_);
    return;
  }
  if (myGrid->RecordCount() == 0) {
    Grid->setDataSource(myGrid);
    AplicaFormat();
    goleste(true);
    cmdAction(0)->SetFocus();
    return;
  }
  Grid->setDataSource(myGrid);
  AplicaFormat();
  if (adaugare) Grid->setVisible(true);
  goleste(false);
  // The selection returns to the first row, not to the one just edited, since the order and number
  // of rows may have changed.
  Grid->setRow(1);
  myGrid->MoveFirst();
  selecteazaRandul();
  if (isVisible()) Grid->setFocus();
}

// Counts the uses of the current record's key and stops at the first table that has one. The
// record must already be the selected row. A catalog that names no uses gives false.
bool GridComun::folosit() {
  const QVariant cheie = myGrid->fields()[catalog_->coloanaCheie].Value();
  for (const Folosire& f : catalog_->folosit)
    if (stare().conexiune->Execute(f.numara(), {cheie})->fields()[0].toInt() > 0) return true;
  return false;
}

// Deletes in one of two ways: where the catalog sets stergeServer, through the server procedure
// Sterge, else by a statement of its own with checks for use before and during it. The right to
// delete is checked by the caller, comanda.
void GridComun::StergeRand() {
  if (!myGrid || myGrid->RecordCount() == 0) return;
  urmeazaRandul();
  if (caption_ == u"Depozite") {
    Mesaj(QStringLiteral("Nu se pot sterge depozite ! Se accepta doar modificari! "), 16, 0, caption_);
    Grid->setFocus();
    urmeazaRandul();
    return;
  }
  ado::Fields f = myGrid->fields();
  // A result with a single column leaves the second name and value of the question blank.
  const QString intrebare = QStringLiteral("Sunteti sigur ca doriti stergerea pentru :\r\n%1=%2\r\n%3=%4")
                                .arg(f[0].Name(), f[0].toString(), f.Count() > 1 ? f[1].Name() : QString(),
                                     f.Count() > 1 ? f[1].toString() : QString());
  // Brings the window back after a refusal or an error: enabled, with the row selected again.
  auto dupa = [this] {
    setEnabled(true);
    selecteazaRandul();
    if (Grid->isVisible()) Grid->setFocus();
  };
  ado::Connection* conn = stare().conexiune;
  if (catalog_->stergeServer != 0) {
    // 6 is the Yes of the message box; any other answer leaves the row as it is.
    if (Mesaj(intrebare, 16, 4, caption_) != 6) return;
    try {
      const QString soc = conn->Execute(QStringLiteral("SELECT Societate FROM AdmVarnel.dbo.Societati WHERE ID = ?"),
                                        {stare().idSoc})->fields()[0].toString();
      const QString an = conn->Execute(QStringLiteral("Select An FROM An"))->fields()[0].toString();
      const QVariant cheie = f[0].Value();
      const int what = catalog_->stergeServer;
      ado::Command cmd;
      cmd.ActiveConnection = conn;
      cmd.CommandType = ado::adCmdStoredProc;
      cmd.CommandText = QStringLiteral("Sterge");
      // Company "Demo" and year 2024 are passed as "Demo_2024".
      cmd.Append(cmd.CreateParameter(QStringLiteral("NumeSoc"), ado::adVarWChar, ado::adParamInput, 50, soc + u'_' + an));
      cmd.Append(cmd.CreateParameter(QStringLiteral("what"), ado::adInteger, ado::adParamInput, 0, what));
      // The key travels in one of two parameters depending on what: 5 and 6 use varInt, 7 and 9
      // varString, and the unused one gets 0 or a blank. With 7 and key "A1", varInt is 0 and
      // varString "A1".
      cmd.Append(cmd.CreateParameter(QStringLiteral("varInt"), ado::adInteger, ado::adParamInput, 0,
                                     (what == 5 || what == 6) ? cheie.toInt() : 0));
      cmd.Append(cmd.CreateParameter(QStringLiteral("varString"), ado::adVarWChar, ado::adParamInput, 50,
                                     (what == 7 || what == 9) ? cheie.toString() : QStringLiteral(" ")));
      cmd.Execute();
    } catch (const ado::Error& e) {
      Mesaj(e.Description, 48, 0, QStringLiteral("Stergere Date"));
      dupa();
      return;
    }
    DupaEditor(false);
    return;
  }
  try {
    if (caption_ == u"Coduri vamale" && Grid->TextMatrix(Grid->Row(), 0) == u"Fara Cod") {
      Mesaj(mesajLegaturi(), 16, 0, caption_);
      Grid->setFocus();
      urmeazaRandul();
      return;
    }
    // Asked before the question, so the user is not made to confirm a deletion that would be
    // refused anyway.
    if (folosit()) {
      Mesaj(mesajLegaturi(), 16, 0, caption_);
      Grid->setFocus();
      urmeazaRandul();
      return;
    }
    setEnabled(false);
    if (Mesaj(intrebare, 16, 4, caption_) != 6) {
      dupa();
      return;
    }
    QVariant cheie = myGrid->fields()[catalog_->coloanaCheie].Value();
    if (catalog_->cheieNumerica) cheie = cheie.toDouble();
    else cheie = cheie.toString();
    // A row another user began to use while the question was open stays: the statement checks again.
    QVariantList chei{cheie};
    // The key is passed once for the row itself and once for each use to check: with two uses the
    // list holds it three times.
    for (qsizetype i = 0; i < catalog_->folosit.size(); ++i) chei << cheie;
    long sterse = 0;
    conn->Execute(catalog_->stergereCuVerificare(), chei, &sterse);
    if (sterse == 0) {
      // No row deleted means that it came into use or that someone else removed it; asking folosit
      // again tells which message fits. The reread that follows drops a row that is gone.
      Mesaj(folosit() ? mesajLegaturi() : mesajSters(), 16, 0, caption_);
      dupa();
      DupaEditor(false);
      return;
    }
  } catch (const ado::Error& e) {
    // A constraint of the database can still refuse the row; that is shown as a row in use, and
    // other errors with their own text.
    Mesaj(e.Number == ado::err::IntegrityViolation ? mesajLegaturi() : mesajEroare(e), 16, 0, caption_);
    dupa();
    return;
  }
  DupaEditor(false);
}

void GridComun::aplicaFiltru(bool aplica) {
  // Both patterns are taken before the fields are emptied just below.
  const QString p1 = tiparFiltru(txt(1)->Text()), p0 = tiparFiltru(txt(0)->Text());
  txt(0)->setText(QString());
  txt(1)->setText(QString());
  for (int i : {0, 1, 2, 3, 4}) cmdAction(i)->setEnabled(true);
  Grid->setEnabled(true);
  frmFiltru->setVisible(false);
  cmdAction(4)->SetFocus();
  // Giving up only closes the frame: a filter applied earlier stays in force, because the query
  // and its parameters are not touched.
  if (!aplica) return;
  interogare_ = catalog_->filtru;
  // The values are matched by position, so the second field's pattern goes first, in the order the
  // filter query expects.
  parametri_ = {p1, p0};
  IncarcaLista();
}

}  // namespace setupdesk
