// The product types editor.
#include "settings/setupdesk/tipuriprodus.h"

#include "platform/ado/error.h"
#include "platform/com/guard.h"
#include "settings/setupdesk/alegegrupaprod.h"
#include "settings/setupdesk/fereastra.h"
#include "settings/setupdesk/gridcomun.h"
#include "settings/setupdesk/setupdesk.h"

namespace setupdesk {

using namespace forms;

namespace {

// QPointer goes null by itself when the window is destroyed, so current() gives null rather than a
// dangling pointer after a close. It is returned by reference because fereastraNoua works on this
// same variable.
QPointer<TipuriProdus>& instanceTipuri() {
  static QPointer<TipuriProdus> w;
  return w;
}

}  // namespace

// A kind's position here is its number: the combo's ListIndex goes into the Fel column, and
// conturiPentru and Salveaza switch on it. "Servicii" is 5, for example. Moving or inserting an
// entry would change the meaning of rows already saved, and a tenth kind at the end would fall
// into the default branches.
const QStringList& feluri() {
  static const QStringList f{"Mat. Stocate cu NIR", "Mat. Stocate fara NIR", "Materiale Nestocate", "Produse Finite",
                             "Prod. Fin. Consignatie", "Servicii", "Alte Cheltuieli", "Mijloace Fixe", "Produse Lohn"};
  return f;
}

// The accounts a kind's window shows. The stored goods and materials show a revenue account too, which a sale
// of them is booked on (goods on 707, packaging on 708); a material never sold leaves it empty.
ConturiFel conturiPentru(int fel) {
  // The three flags are stock, expense and revenue, in that order: kind 5, a service, gives false,
  // true, true and so shows no stock box. Kind 8 falls to the default and shows no account at all.
  // Salveaza has its own switch on the same numbers, so the two must be changed together.
  switch (fel) {
    case 0: case 1: return {true, true, true};
    case 2: case 6: return {false, true, false};
    case 3: case 4: case 7: return {true, true, true};
    case 5: return {false, true, true};
    default: return {false, false, false};
  }
}

// Builds the controls and the keyboard table once; Deschide fills in the data afterwards. The
// handlers wired here share incarca_, which is true while code rather than the user changes a
// control, and salvat_, which lets the window close without a question.
TipuriProdus::TipuriProdus(QWidget* parent) : Form(parent) {
  fereastraComponentei(this, QStringLiteral("TipuriProdus"), 6285, 4920);
  setCaption(QStringLiteral("Tipuri Produs"));
  auto label = [this](const char* name, const char* caption, double l, double t, bool shown) {
    auto* x = new Label(QString::fromLatin1(name), QString::fromLatin1(caption), this);
    x->setBackStyle(0);
    x->setForeColor(0x0000FF00);
    x->setFont(vbFont("Arial", 9));
    x->setAutoSize(true);
    x->Move(l, t);
    x->setVisible(shown);
    return x;
  };
  auto box = [this](const char* name, double l, double t) {
    auto* x = new TextBox(QString::fromLatin1(name), this);
    x->Move(l, t, 3345, 345);
    connect(x, &TextBox::GotFocus, this, [x] { x->setBackColor(0x00404040); });
    connect(x, &TextBox::LostFocus, this, [x] { x->setBackColor(0x00000000); });
    return x;
  };
  lblTipProdus = label("lblTipProdus", "Tip Produs :", 240, 420, true);
  txtTipProdus = box("txtTipProdus", 2190, 300);
  lblFel = label("lblFel", "Categorie Produs :", 240, 1051, true);
  cmbFel = new ComboBox(QStringLiteral("cmbFel"), this);
  cmbFel->Move(2190, 931, 3345, 345);
  lblDescriere = label("lblDescriere", "Descriere", 240, 1682, true);
  txtDescriere = box("txtDescriere", 2190, 1562);
  lblCh = label("lblCh", "Cont Cheltuiala :", 240, 2313, true);
  txtCh = box("txtCh", 2220, 2190);
  lblV = label("lblV", "Cont Venit :", 240, 2944, false);
  txtV = box("txtV", 2190, 2824);
  lblStoc = label("lblStoc", "Cont Stoc :", 240, 3578, false);
  txtStoc = box("txtStoc", 2190, 3458);
  auto* linie = new Line(QStringLiteral("LinieButoane"), this);
  linie->setBorderColor(0x00008000);
  linie->setLine(360, 4140, 5910, 4140);
  cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral(" Salveaza"), this));
  cmdAction(0)->Move(270, 4380, 1290, 375);
  cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral(" Renunta"), this));
  cmdAction(1)->Move(4620, 4380, 1290, 375);

  connect(cmdAction(0), &CommandButton::Click, this, com::guarded([this] { Salveaza(); }));
  connect(cmdAction(1), &CommandButton::Click, this, [this] { InchideEditor(); });
  // Choosing a kind wipes the three accounts through AfiseazaConturi, so the handler stays quiet
  // while the list is being filled.
  connect(cmbFel, &ComboBox::Click, this, [this] {
    if (!incarca_) AfiseazaConturi();
  });
  // Typing into an account box forgets the account chosen: only the picker sets one.
  connect(txtCh, &TextBox::Change, this, [this] { if (!incarca_) Cheltuiala.clear(); });
  connect(txtV, &TextBox::Change, this, [this] { if (!incarca_) Venit.clear(); });
  connect(txtStoc, &TextBox::Change, this, [this] { if (!incarca_) Stoc.clear(); });
  // KeyPress passes the character code by reference, and setting it to 0 drops the keystroke. Only
  // the code and description boxes use this filter.
  auto filtru = [](int& k) {
    if (QStringLiteral("';%,\"").contains(QChar(k))) k = 0;
  };
  connect(txtTipProdus, &TextBox::KeyPress, this, filtru);
  connect(txtDescriere, &TextBox::KeyPress, this, filtru);
  // The keyboard table: forward is Enter, Tab, Down, or Right at the end of the text; back is Up, or
  // Left at its start. An account box with no account chosen opens the picker instead of moving on.
  auto* keys = new FocusChain(this);
  const std::initializer_list<QWidget*> toate{txtTipProdus, cmbFel, txtDescriere, txtCh, txtV, txtStoc};
  keys->on(toate, {vbKeyEscape}).run([this] { InchideEditor(); });
  // Gives the two forward rules of a text box: Enter, Tab and Down apply at any caret position,
  // Right only with the caret at the end, so that it can still move inside the text.
  auto inainte = [keys](TextBox* t) -> std::pair<FocusChain::Rule*, FocusChain::Rule*> {
    FocusChain::Rule& a = keys->on(t, {vbKeyReturn, vbKeyTab, vbKeyDown});
    FocusChain::Rule& b = keys->on(t, {vbKeyRight});
    b.when(caretAtEnd(t));
    return {&a, &b};
  };
  auto obligatoriu = [this] {
    Mesaj(QStringLiteral("Camp obligatoriu!!"), 16, 0, Caption());
  };
  auto pasi = [&](TextBox* t, std::function<void()> fa) {
    auto [a, b] = inainte(t);
    a->run(fa);
    b->run(fa);
  };
  pasi(txtTipProdus, [this, obligatoriu] {
    if (txtTipProdus->Text().isEmpty()) obligatoriu();
    else cmbFel->setFocus();
  });
  keys->on(cmbFel, {vbKeyReturn, vbKeyTab}).to(txtDescriere);
  // On an edit the kind is locked, so the arrows leave the combo at once. On an add they walk the
  // list first: with nine kinds, Down moves on only from index 8, and Up goes back only from index
  // 0 or with nothing selected (-1).
  keys->on(cmbFel, {vbKeyDown}).when([this] { return Mod == u"M" || cmbFel->ListIndex() == cmbFel->ListCount() - 1; }).to(txtDescriere);
  keys->on(cmbFel, {vbKeyUp}).when([this] { return Mod == u"M" || cmbFel->ListIndex() <= 0; }).to(txtTipProdus);
  keys->on(cmbFel, {vbKeyUp, vbKeyDown}).keep();
  keys->on(cmbFel, {});  // the kind is chosen, never typed
  pasi(txtDescriere, [this, obligatoriu] {
    if (txtTipProdus->Text().isEmpty()) obligatoriu();
    else if (!txtCh->isHidden()) txtCh->setFocus();
    else cmdAction(0)->setFocus();
  });
  // Goes to the first box of the list that the current kind shows, or to the save button if there
  // is none. From the expense box, a service (5) goes to revenue, while kind 2 shows neither box
  // and goes straight to saving. isHidden tells whether the box itself was hidden, whatever the
  // state of its window.
  auto urmatorul = [this](std::initializer_list<QWidget*> dupa) {
    for (QWidget* w : dupa)
      if (!w->isHidden()) {
        w->setFocus();
        return;
      }
    cmdAction(0)->setFocus();
  };
  // The first Enter, with no account chosen, opens the picker; once one is chosen the next Enter
  // moves on. Typing over the account clears Cheltuiala again, so the picker comes back with the
  // typed text as its starting point.
  pasi(txtCh, [this, urmatorul] {
    if (Cheltuiala.isEmpty()) alege(txtCh, Cheltuiala, QStringLiteral("Conturi de cheltuieli - Tipuri produse"));
    else urmatorul({txtV, txtStoc});
  });
  pasi(txtV, [this, urmatorul] {
    if (Venit.isEmpty()) alege(txtV, Venit, QStringLiteral("Conturi de venituri - Tipuri produse"));
    else urmatorul({txtStoc});
  });
  pasi(txtStoc, [this, urmatorul] {
    if (Stoc.isEmpty()) alege(txtStoc, Stoc, QStringLiteral("Conturi de stocuri - Tipuri produse"));
    else urmatorul({});
  });
  keys->on(txtDescriere, {vbKeyUp}).to(cmbFel);
  keys->on(txtDescriere, {vbKeyLeft}).when(caretAtStart(txtDescriere)).to(cmbFel);
  keys->on(txtCh, {vbKeyUp}).to(txtDescriere);
  keys->on(txtCh, {vbKeyLeft}).when(caretAtStart(txtCh)).to(txtDescriere);
  keys->on(txtV, {vbKeyUp}).to(txtCh);
  keys->on(txtV, {vbKeyLeft}).when(caretAtStart(txtV)).to(txtCh);
  keys->on(txtStoc, {vbKeyUp}).to({txtV, txtCh});
  keys->on(txtStoc, {vbKeyLeft}).when(caretAtStart(txtStoc)).to({txtV, txtCh});
  connect(this, &Form::QueryUnload, this, [this](int& Cancel, int UnloadMode) {
    // The close box asks as the leave button does; an unload by code asks nothing.
    if (UnloadMode == vbFormControlMenu && !salvat_) {
      // This close is cancelled first because InchideEditor unloads the window itself once the
      // user agrees; if the user declines, the window simply stays open.
      Cancel = 1;
      InchideEditor();
    }
  });
}

TipuriProdus* TipuriProdus::current() { return instanceTipuri().data(); }

// Opens the editor in mode "A" for a new type, or "M" for the current row of the list. An empty
// origine means it was opened over the catalog list, which is then disabled until the editor gives
// it back.
void TipuriProdus::Deschide(const QString& mod, const QString& origine) {
  TipuriProdus* w = fereastraNoua(instanceTipuri(), QStringLiteral("TipuriProdus"));
  w->Mod = mod;
  w->Origine = origine;
  w->incarca_ = true;
  for (const QString& f : feluri()) w->cmbFel->AddItem(f);
  w->incarca_ = false;
  GridComun* lista = GridComun::current();
  if (mod == u"A") {
    w->cmbFel->setListIndex(0);
  } else if (origine.isEmpty() && lista && lista->myGrid) {
    ado::Fields f = lista->myGrid->fields();
    // The list's columns are read by position: 0 code, 1 name of the kind, 2 description, 3 stock,
    // 4 expense, 5 revenue account. A null becomes an empty text.
    auto t = [&](int i) { return f[i].isNull() ? QString() : f[i].toString(); };
    w->txtTipProdus->setText(t(0));
    // The code as it was loaded. Salveaza compares the typed code with it to detect a rename and
    // finds the row to update by it.
    w->Cheie = t(0);
    QString fel = t(1);
    // The list may hand over this other spelling, which feluri() does not contain; without the
    // mapping indexOf would give -1 and no kind would be selected.
    if (fel == u"Produse Lhoan") fel = QStringLiteral("Produse Lohn");
    // The kind must be set before the accounts: AfiseazaConturi, which a change of kind runs,
    // empties the three account boxes and their members.
    w->cmbFel->setListIndex(int(feluri().indexOf(fel)));
    // Without this guard, each setText on an account box would clear its member as if the user had
    // typed. The members are set after the boxes for the same reason of keeping text and member
    // equal.
    w->incarca_ = true;
    w->txtDescriere->setText(t(2));
    w->txtStoc->setText(t(3));
    w->txtCh->setText(t(4));
    w->txtV->setText(t(5));
    w->incarca_ = false;
    w->Stoc = t(3);
    w->Cheltuiala = t(4);
    w->Venit = t(5);
    w->cmbFel->setLocked(true);
  }
  if (origine.isEmpty() && lista) lista->setEnabled(false);
  w->Move((Screen::Width() - w->Width()) / 2.0, (Screen::Height() - w->Height()) / 2.0);
  w->Show();
  w->txtTipProdus->setFocus();
}

// Closes without a question and without touching the list, so a caller that still needs the list
// must enable it itself.
void TipuriProdus::inchideInLiniste() {
  salvat_ = true;
  UnloadForm();
}

// Starts the accounts afresh for the kind now selected: boxes and members are emptied together,
// then only the boxes of that kind are shown. With no kind selected the accounts are still
// emptied, but the visibility stays as it was.
void TipuriProdus::AfiseazaConturi() {
  incarca_ = true;
  for (TextBox* t : {txtCh, txtV, txtStoc}) t->setText(QString());
  incarca_ = false;
  Venit.clear();
  Cheltuiala.clear();
  Stoc.clear();
  const int fel = cmbFel->ListIndex();
  const ConturiFel c = fel < 0 ? ConturiFel{false, false, false} : conturiPentru(fel);
  if (fel < 0) return;
  lblStoc->setVisible(c.stoc);
  txtStoc->setVisible(c.stoc);
  lblCh->setVisible(c.cheltuiala);
  txtCh->setVisible(c.cheltuiala);
  lblV->setVisible(c.venit);
  txtV->setVisible(c.venit);
}

// membru is the member behind camp, and both are set together, the text under incarca_ so that the
// Change handler does not clear the choice. An empty answer means nothing was chosen and leaves
// both as they were.
void TipuriProdus::alege(TextBox* camp, QString& membru, const QString& scop) {
  const QString ales = AlegeGrupaProd::Alege(scop, camp->Text(), nullptr);
  if (!ales.isEmpty()) {
    incarca_ = true;
    camp->setText(ales);
    incarca_ = false;
    membru = ales;
  } else if (camp == txtCh) {
    txtCh->setFocus();
  }
}

void TipuriProdus::InchideEditor() {
  // Any answer but 6 keeps the editor open with its contents.
  if (Mesaj(QStringLiteral("Doriti sa iesiti fara salvare ? "), 16, 4, Caption()) != 6) return;
  salvat_ = true;
  if (Origine.isEmpty())
    if (GridComun* lista = GridComun::current()) {
      // The list is enabled before the focus is set, since a disabled window's controls cannot
      // take it.
      lista->setEnabled(true);
      if (lista->cmdAction(0)->isVisible()) lista->cmdAction(0)->setFocus();
    }
  UnloadForm();
}

// Shows the message and puts the focus on the field concerned, unless that field is hidden. The
// result is false in every case.
bool TipuriProdus::eroare(const QString& mesaj, QWidget* focus) {
  Mesaj(mesaj, 16, 0, Caption());
  if (focus && focus->isVisible()) focus->setFocus();
  return false;
}

// Checks the accounts the kind requires, then the text lengths, the uniqueness of the code and its
// use by products, and only then writes. Each refusal returns with the window open and the input
// intact.
void TipuriProdus::Salveaza() {
  const int fel = cmbFel->ListIndex();
  const QString inexistent = QStringLiteral("Cont inexistent!!");
  switch (fel) {
    // Stock and expense are required here, but revenue is not, although its box is shown. When
    // both are missing, the focus goes to the expense box.
    case 0: case 1:
      if (Stoc.isEmpty() || Cheltuiala.isEmpty()) {
        eroare(inexistent, Cheltuiala.isEmpty() ? txtCh : txtStoc);
        return;
      }
      break;
    case 2: case 6:
      if (Cheltuiala.isEmpty()) {
        eroare(inexistent, txtCh);
        return;
      }
      break;
    case 5:
      if (Venit.isEmpty() || Cheltuiala.isEmpty()) {
        eroare(inexistent, Cheltuiala.isEmpty() ? txtCh : txtV);
        return;
      }
      break;
    case 3: case 4: case 7:
      if (Cheltuiala.isEmpty() || Venit.isEmpty() || Stoc.isEmpty()) {
        eroare(inexistent, Cheltuiala.isEmpty() ? txtCh : Venit.isEmpty() ? txtV : txtStoc);
        return;
      }
      break;
    default:
      break;
  }
  ado::Connection* conn = stare().conexiune;
  const QString cod = txtTipProdus->Text();
  // Only the UPDATE reports its row count here, so after an INSERT the value stays -1 and cannot
  // be mistaken for "no row found".
  long scrise = -1;
  try {
    // A text the column cannot hold is refused whole, naming the field.
    const ado::RecordsetPtr gol = conn->Execute(QStringLiteral("SELECT [Tip Produs], Descrire FROM TipuriProduse WHERE 1 = 0"));
    // The query returns no rows; it is run only for the column sizes. Its column order must match
    // campuri below, as the two are paired by index.
    const ado::Fields coloane = gol->fields();
    const std::pair<TextBox*, Label*> campuri[] = {{txtTipProdus, lblTipProdus}, {txtDescriere, lblDescriere}};
    for (int i = 0; i < 2; ++i) {
      const int n = coloane[i].DefinedSize();
      // A size of 0 or less is taken as no known limit, and that text is not checked.
      if (n > 0 && campuri[i].first->Text().size() > n) {
        eroare(QStringLiteral("Campul \"%1\" poate avea cel mult %2 de caractere !")
                   .arg(campuri[i].second->Caption().remove(u':').trimmed())
                   .arg(n),
               campuri[i].first);
        return;
      }
    }
    // An edit that keeps its code skips the duplicate check, which would otherwise count the row
    // being edited and refuse every such save.
    const bool schimbat = Mod == u"M" && cod != Cheie;
    if ((Mod == u"A" || schimbat) &&
        conn->Execute(QStringLiteral("SELECT count(*) FROM TipuriProduse WHERE [Tip Produs] = ?"), {cod})->fields()[0].toInt() >= 1) {
      eroare(QStringLiteral("Cod deja existent !!"), txtTipProdus);
      txtTipProdus->setSelStart(0);
      txtTipProdus->setSelLength(int(cod.size()));
      return;
    }
    // A type its products use keeps its code.
    if (schimbat && conn->Execute(QStringLiteral("SELECT count(*) FROM CoduriProdus WHERE [Tip Produs] = ?"), {Cheie})->fields()[0].toInt() > 0) {
      eroare(QStringLiteral("Nu poate fi modificata cheia acestei inregistrari deoarece exista inregistrari conexe care o utilizeaza ! "),
             txtTipProdus);
      return;
    }
    // The order must match the columns after the code in both statements below. The UPDATE adds
    // Cheie at the end, so a renamed type is still found by its old code.
    const QVariantList v{fel, txtDescriere->Text(), Venit, Cheltuiala, Stoc};
    if (Mod == u"A")
      conn->Execute("INSERT INTO TipuriProduse ([Tip Produs], Fel, Descrire, [Cont Venit], [Cont Cheltuiala], Cont) "
                    "VALUES (?, ?, ?, ?, ?, ?)", QVariantList{cod} + v);
    else
      conn->Execute("UPDATE TipuriProduse SET [Tip Produs] = ?, Fel = ?, Descrire = ?, [Cont Venit] = ?, [Cont Cheltuiala] = ?, "
                    "Cont = ? WHERE [Tip Produs] = ?", QVariantList{cod} + v + QVariantList{Cheie}, &scrise);
  } catch (const ado::Error& e) {
    Mesaj(mesajEroare(e), 16, 0, Caption());
    return;
  }
  // No row matched the old code, so nothing was written; the user is told, and the editor still
  // closes and reloads the list.
  if (scrise == 0) Mesaj(mesajSters(), 16, 0, Caption());
  salvat_ = true;
  if (Origine.isEmpty())
    if (GridComun* lista = GridComun::current()) {
      lista->setEnabled(true);
      lista->IncarcaLista();
    }
  UnloadForm();
}

}  // namespace setupdesk
