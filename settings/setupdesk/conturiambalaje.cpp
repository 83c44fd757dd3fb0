// The packaging accounts window: lookup in the chart of accounts, the list, the line count.
#include "settings/setupdesk/conturiambalaje.h"

#include "platform/com/guard.h"
#include "settings/setupdesk/fereastra.h"
#include "settings/setupdesk/setupdesk.h"

namespace setupdesk {

using namespace forms;

namespace {

// Builds the list of packaging accounts of one series in memory, for the caller to read. A typed
// text becomes a LIKE pattern, CautaConturi shows the matches in a grid laid over the window,
// Return there copies the row into txtCont, and adauga moves it to the list. The enabled state of
// cmdC doubles as the mark that the list holds an account: Iesire reads it, so code that fills or
// empties the list must set it too. Entries have the form "code - title", on which the duplicate
// test and conturi depend.
const QString kTitlu = QStringLiteral("Selectati conturile aferente ambalajelor");

}  // namespace

// The QPointer turns null if the window is ever destroyed, so the next call makes a new one
// instead of returning a dangling pointer.
FrmConturi* FrmConturi::instanta() {
  static QPointer<FrmConturi> w;
  if (!w) w = new FrmConturi();
  return w;
}

FrmConturi::FrmConturi(QWidget* parent) : Form(parent) {
  fereastraComponentei(this, QStringLiteral("frmConturi"), 7020, 6075);
  setCaption(kTitlu);
  // Without the control box, the ways out offered here are Escape and cmdC, and both end in
  // Iesire, which checks before it hides.
  setControlBox(false);

  txtCont = new TextBox(QStringLiteral("txtCont"), this);
  txtCont->Move(150, 240, 5055, 360);
  btnAdauga = new CommandButton(QStringLiteral("btnAdauga"), QStringLiteral(" Adauga"), this);
  btnAdauga->Move(5400, 240, 1455, 375);
  btnAdauga->setEnabled(false);
  txtConturi = new ListBox(QStringLiteral("txtConturi"), this);
  txtConturi->Move(150, 720, 5055, 4300);
  btnStergeTot = new CommandButton(QStringLiteral("btnStergeTot"), QStringLiteral(" Sterge tot"), this);
  btnStergeTot->Move(5400, 720, 1455, 375);
  lblNrLin = new Label(QStringLiteral("lblNrLin"), QStringLiteral("Numar Linii Factura :"), this);
  lblNrLin->setBackStyle(0);
  lblNrLin->setForeColor(0x0000FF00);
  lblNrLin->Move(150, 5280);
  txtNrLinAmbalaje = new TextBox(QStringLiteral("txtNrLinAmbalaje"), this);
  txtNrLinAmbalaje->Move(2100, 5220, 1200, 360);
  cmdC = new CommandButton(QStringLiteral("cmdC"), QStringLiteral("Accepta"), this);
  cmdC->Move(5400, 5220, 1455, 375);
  cmdC->setEnabled(false);
  fmeConturi = new Frame(QStringLiteral("fmeConturi"), QStringLiteral("Alege Conturi"), this);
  fmeConturi->setForeColor(0x000000FF);
  fmeConturi->setBackColor(0x00000000);
  // The frame ends at 100 + 4900 = 5000, above the line count and cmdC at 5220: an open lookup
  // covers the account field and the list but not those two.
  fmeConturi->Move(150, 100, 6720, 4900);
  fmeConturi->setVisible(false);
  GridC = new FlexGrid(QStringLiteral("GridC"), fmeConturi);
  GridC->setFixedRows(1);
  GridC->Move(60, 300, 6600, 4500);

  connect(txtCont, &TextBox::GotFocus, this, [this] { txtCont->setBackColor(0x00404040); });
  connect(txtCont, &TextBox::LostFocus, this, [this] { txtCont->setBackColor(0x00000000); });
  connect(txtCont, &TextBox::KeyPress, this, com::guarded([this](int& KeyAscii) {
            if (KeyAscii == vbKeyReturn) {
              KeyAscii = 0;
              cauta();
            } else if (KeyAscii == vbKeyEscape) {
              KeyAscii = 0;
              Iesire();
            } else if (QStringLiteral("';%,\" ").contains(QChar(KeyAscii))) {
              // "%" is refused while typing because tipar makes the wildcards itself, out of "/".
              KeyAscii = 0;
            }
          }));
  connect(txtConturi, &ListBox::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == vbKeyEscape) {
      KeyAscii = 0;
      Iesire();
    }
  });
  for (CommandButton* b : {btnAdauga, btnStergeTot, cmdC})
    connect(b, &CommandButton::KeyPress, this, [this](int& KeyAscii) {
      if (KeyAscii == vbKeyEscape) {
        KeyAscii = 0;
        Iesire();
      }
    });
  evidentiazaLaFocus(txtNrLinAmbalaje);
  connect(txtNrLinAmbalaje, &TextBox::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == vbKeyEscape) {
      KeyAscii = 0;
      Iesire();
      return;
    }
    if (txtNrLinAmbalaje->Text().size() >= 5) KeyAscii = 0;
    else if (KeyAscii >= 32 && (KeyAscii < '0' || KeyAscii > '9')) KeyAscii = 0;
  });
  connect(GridC, &FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    try {
      tastaGrila(KeyAscii);
    } catch (...) {
      // A key the filter cannot take is dropped.
    }
  });
  connect(btnAdauga, &CommandButton::Click, this, com::guarded([this] { adauga(); }));
  connect(btnStergeTot, &CommandButton::Click, this, [this] { stergeTot(); });
  connect(cmdC, &CommandButton::Click, this, com::guarded([this] { Iesire(); }));
}

// "401" gives "401%", the codes that begin with 401. "40/1" gives "40%1", with nothing appended,
// so the code must also end in 1. An empty text gives "%", which lists the chart.
QString FrmConturi::tipar(const QString& tastat) {
  if (tastat.contains(u'/')) return QString(tastat).replace(u'/', u'%');
  return tastat + u'%';
}

// "381 - Ambalaje" gives "381". The cut is at the first blank, so a code must not contain one
// itself.
QStringList FrmConturi::conturi() const {
  QStringList out;
  for (int i = 0; i < txtConturi->ListCount(); ++i) out << txtConturi->List(i).section(u' ', 0, 0);
  return out;
}

// The loading has to come first: a modal Show returns only when the window is hidden again.
void FrmConturi::Incarca(int intSeriiId) {
  IncarcaConturi(intSeriiId);
  Show(vbModal);
}

void FrmConturi::IncarcaConturi(int id) {
  txtConturi->Clear();
  txtCont->setText(QString());
  // A series being added has no rows to read yet. Its count starts at 0, which
  // VerificaLiniiAmbalaje refuses, so the user has to type one before leaving.
  if (id == -1) {
    cmdC->setEnabled(false);
    txtNrLinAmbalaje->setText(QStringLiteral("0"));
    return;
  }
  // An account that has left the chart is still listed, so that the next save keeps it.
  ado::RecordsetPtr rs = stare().conexiune->Execute(
      QStringLiteral("SELECT a.Cont + ' - ' + coalesce(p.[Titlu Cont], '(nu mai exista in planul de conturi)') "
                     "FROM ConturiAmbalaje a LEFT JOIN zConta_Plan p ON p.Cont = a.Cont WHERE a.IdSeriiD = ?"),
      {id});
  for (; !rs->EOF_(); rs->MoveNext()) txtConturi->AddItem(rs->fields()[0].toString());
  cmdC->setEnabled(txtConturi->ListCount() > 0);
  ado::RecordsetPtr n = stare().conexiune->Execute(QStringLiteral("SELECT NrLinAmbalaje FROM SeriiDocumente WHERE IdSerie = ?"), {id});
  // A series that has no row any more shows 0, and that too must be replaced before Iesire lets
  // the window go.
  txtNrLinAmbalaje->setText(n->EOF_() ? QStringLiteral("0") : n->fields()[0].toString());
}

bool FrmConturi::CautaConturi(const QString& p) {
  auto rs = std::make_shared<ado::Recordset>();
  // The static cursor gives a real RecordCount, which the test for an empty result below needs.
  rs->Open(QStringLiteral("SELECT Cont, [Titlu Cont] FROM zConta_Plan WHERE Cont LIKE ?"), stare().conexiune, ado::adOpenStatic,
           ado::adLockReadOnly, ado::adCmdText, {p});
  // The member keeps the recordset alive after this call, while the grid is still bound to it.
  rsCautare_ = rs;
  if (rs->RecordCount() == 0) {
    Mesaj(QStringLiteral("Nu s-au gasit Inregistrari !!"), 16, 0, Caption());
    return false;
  }
  GridC->Clear();
  GridC->setCol(1);
  fmeConturi->Move(150, 100);
  fmeConturi->setVisible(true);
  fmeConturi->raise();
  GridC->setDataSource(rs);
  // Column 0 holds no field: Cont and the title are in columns 1 and 2, where tastaGrila reads
  // them.
  GridC->setColWidth(0, 10);
  GridC->setColWidth(1, 1700);
  GridC->setColWidth(2, 4600);  // the columns and a vertical scroll bar fit the grid
  GridC->setFocus();
  return true;
}

// After a miss the focus goes back to the text to be corrected; after a hit CautaConturi has
// already put it in the grid.
void FrmConturi::cauta() {
  if (!CautaConturi(tipar(txtCont->Text()))) txtCont->setFocus();
}

// Escape here closes only the lookup frame, not the window. Both Escape and Return empty the
// gathered prefix, so that the next lookup starts without it.
void FrmConturi::tastaGrila(int& KeyAscii) {
  if (KeyAscii == vbKeyEscape) {
    KeyAscii = 0;
    tastat_.clear();
    fmeConturi->setVisible(false);
    txtCont->setFocus();
  } else if (KeyAscii == vbKeyReturn) {
    KeyAscii = 0;
    tastat_.clear();
    const int r = GridC->Row();
    // Row 0 is the heading; with no data row chosen the lookup stays open.
    if (r < 1) return;
    // The text must be built like the one the SELECT of IncarcaConturi returns: adauga finds
    // duplicates by comparing whole entries.
    txtCont->setText(GridC->TextMatrix(r, 1) + QStringLiteral(" - ") + GridC->TextMatrix(r, 2));
    btnAdauga->setEnabled(true);
    fmeConturi->setVisible(false);
    btnAdauga->setFocus();
  } else if (KeyAscii >= 32) {
    tastat_ += QChar(KeyAscii);
    KeyAscii = 0;
    // Keys add up: "4" then "0" looks for "40". When the grid reports no match the prefix is
    // dropped, and the next key begins a new one.
    if (!GridC->FilterByPrefix(tastat_)) tastat_.clear();
  }
}

void FrmConturi::adauga() {
  const QString t = txtCont->Text();
  for (int i = 0; i < txtConturi->ListCount(); ++i)
    if (txtConturi->List(i) == t) {
      Mesaj(QStringLiteral("Contul exista deja in lista  !!"), 16, 0, QStringLiteral("Alegere conturi"));
      txtCont->setText(QString());
      btnAdauga->setEnabled(false);
      txtCont->setFocus();
      return;
    }
  txtConturi->AddItem(t);
  txtCont->setText(QString());
  // The button waits for the next pick from the grid, which enables it again.
  btnAdauga->setEnabled(false);
  cmdC->setEnabled(true);
  txtCont->setFocus();
}

void FrmConturi::stergeTot() {
  txtConturi->Clear();
  // With the list empty Iesire refuses to leave until an account is added; the line count is left
  // as typed.
  cmdC->setEnabled(false);
  txtCont->setFocus();
}

bool FrmConturi::VerificaLiniiAmbalaje() {
  const QString t = txtNrLinAmbalaje->Text().trimmed();
  // A text that is no number converts to 0, so it is refused together with "0" and "000".
  if (t.isEmpty() || t.toLongLong() == 0) {
    Mesaj(QStringLiteral("Numarul de linii pe factura este obligatoriu si >=1 !"), 16, 0, Caption());
    txtNrLinAmbalaje->setFocus();
    return false;
  }
  return true;
}

void FrmConturi::Iesire() {
  if (!VerificaLiniiAmbalaje()) return;
  if (!cmdC->isEnabled()) {
    // Say why the window stays instead of refusing without a word.
    Mesaj(QStringLiteral("Alegeti cel putin un cont de ambalaje !"), 16, 0, Caption());
    txtCont->setFocus();
    return;
  }
  // Hiding ends the modal Show in Incarca but keeps the controls, so the caller can still read the
  // list and the count.
  Hide();
}

}  // namespace setupdesk
