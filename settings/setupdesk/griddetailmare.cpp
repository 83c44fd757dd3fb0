// The large catalog editor.
#include "settings/setupdesk/griddetailmare.h"

#include "platform/ado/error.h"
#include "platform/com/guard.h"
#include "platform/forms/numbers.h"
#include "settings/setupdesk/alegegrupaprod.h"
#include "settings/setupdesk/gridcomun.h"
#include "settings/setupdesk/setupdesk.h"

#include <QDir>
#include <QRegularExpression>

namespace setupdesk {

using namespace forms;

namespace {

// The one shared pointer to the open editor. As a QPointer it turns null by itself when the window
// is destroyed, so current() gives null then instead of a dangling pointer. It is returned by
// reference because Deschide passes the pointer itself to fereastraNoua.
QPointer<GridDetailMare>& instanceMare() {
  static QPointer<GridDetailMare> w;
  return w;
}

// The slots from top to bottom with their row's top; the section headings stand at 1200, 3000, 4800.
struct Rand {
  // Object name of the box and also its key in campuri_ and etichete_; the layouts, checks and
  // saves find the box by this exact text.
  const char* camp;
  const char* eticheta;
  // Top of the box; the constructor puts the label 60 lower so that its text lines up with the
  // box.
  int top;
};
// The constructor creates one box and one label per row of this table, so a slot used by a layout
// must be listed here, otherwise camp() returns null for it. Rows lie 480 apart within a section.
// The step from 5640 to 6600 leaves 6120 free for the drop-down list.
const Rand kRanduri[] = {
    {"txtCodCasierie", "lblCodCasierie", 240},        {"txtDenumireDepozit", "lblDenumireDepozit", 720},
    {"txtDescriereDepozit", "lblDescriereDepozit", 1560}, {"txtAdresaDepozit", "lblAdresaDepozit", 2040},
    {"txtContAnalitic", "lblContAnalitic", 2520},     {"txtNumeGestionar", "lblNumeGestionar", 3360},
    {"txtTelefonAcasa", "lblTelefonAcasa", 3840},     {"txtTelefonMobil", "lblTelefonMobil", 4320},
    {"txtCale", "lblCale", 5160},                     {"txtNumeProgram", "lblNumeProgram", 5640},
    {"txtDocumentExceptie", "lblDocumentExceptie", 6600},
};
// The drop-down list's row, and the check box's when it stands below the slots.
const int kRandLista = 6120;
// One row step below the lowest slot: 6600 + 480 = 7080.
const int kRandBifa = 7080;
// Each heading falls in the gap between two slots, for instance 1200 between the rows at 720 and
// 1560. The index here is also the index into a layout's sectiuni.
const int kSectiuni[] = {1200, 3000, 4800};

// Turns a column's value into box text. Null is tested first so that an empty column gives an
// empty box. The date pattern has to stay the one that verificaSalariat and SaveRecord parse,
// otherwise an unchanged hiring day would be refused when the row is saved again.
QString textMare(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
  return v.typeId() == QMetaType::Double ? numberText(v.toDouble()) : v.toString();
}

}  // namespace

// A client or a supplier: what the documents, the notes (its category's account), the VAT return (its fiscal code,
// country) and the cash rules (its kind, "PERSOANA FIZICA") read of it.
static AranjareMare aranjarePartener(const char* catalog, const char* cod, const char* tip, const char* categorie) {
  // Clients and suppliers differ just in three labels, so one function builds both layouts. A slot
  // holds the box, its label, the column of the list query and the length. Columns 0 to 9 are
  // positions, so the two list queries must deliver these fields in the same order. The agent is
  // cut at 9 characters, and even 999999999 fits the int that the check and the save convert it
  // to.
  return {catalog,
          {{"txtCodCasierie", cod, 0, -1}, {"txtDenumireDepozit", "Denumire:", 1, -1}, {"txtDescriereDepozit", "Cod fiscal:", 2, -1},
           {"txtAdresaDepozit", tip, 3, -1}, {"txtContAnalitic", categorie, 4, -1}, {"txtNumeGestionar", "Termen de plata (zile):", 5, 4},
           {"txtTelefonAcasa", "Cont bancar:", 6, -1}, {"txtTelefonMobil", "Tara:", 7, -1}, {"txtCale", "Agent:", 8, 9},
           {"txtNumeProgram", "Adresa:", 9, -1}},
          {"Partener", "Plata", "Alte date"},
          ""};
}

// The layouts, built at the first call and kept for the life of the program, so a pointer to an
// entry stays valid. The catalog names are compared as text throughout this class: renaming one
// here means renaming it in the checks, the key filters and SaveRecord. Column numbers may skip or
// change order, as in Depozite, where the two phones are 7 and 6, because they follow the list
// query and not the window.
const QList<AranjareMare>& aranjariMari() {
  static const QList<AranjareMare> t{
      {"Depozite",
       {{"txtDenumireDepozit", nullptr, 1, -1}, {"txtDescriereDepozit", nullptr, 2, -1}, {"txtAdresaDepozit", nullptr, 3, -1},
        {"txtNumeGestionar", nullptr, 4, -1}, {"txtTelefonAcasa", nullptr, 7, -1}, {"txtTelefonMobil", nullptr, 6, -1}},
       {"Particularitati Depozit", "Particularitati Gestionar", ""},
       "Depozit  custodie", 8},
      {"Casierii",
       {{"txtCodCasierie", nullptr, 0, 5}, {"txtDenumireDepozit", nullptr, 1, -1}, {"txtDescriereDepozit", nullptr, 2, -1},
        {"txtAdresaDepozit", nullptr, 3, -1}, {"txtContAnalitic", "Cont", 8, 4}, {"txtNumeGestionar", nullptr, 4, -1},
        {"txtTelefonAcasa", nullptr, 7, -1}, {"txtTelefonMobil", nullptr, 6, -1}, {"txtCale", "Cale catre program", 9, 0},
        {"txtNumeProgram", "Nume program", 10, 0}},
       {"Particularitati Casierie", "Particularitati Casier", "Particularitati Program Casa Marcat"},
       ""},
      {"Angajati",
       {{"txtCodCasierie", "Nume:", 0, 0}, {"txtDenumireDepozit", "Prenume:", 1, 0}, {"txtDescriereDepozit", "Seria:", 3, 0},
        {"txtAdresaDepozit", "Numarul:", 4, 0}, {"txtContAnalitic", "Eliberat:", 5, 0}, {"txtNumeGestionar", "Tip Masina:", 6, 0},
        {"txtTelefonAcasa", "Numar Masina:", 7, 0}},
       {"Buletine Identitate", "Alte Informatii", ""},
       ""},
      // A product: what the documents take of it (its type's accounts, its unit, its VAT rate and its price).
      {"Produse",
       {{"txtCodCasierie", "Cod produs:", 0, -1}, {"txtDenumireDepozit", "Denumire:", 1, -1}, {"txtDescriereDepozit", "Tip produs:", 2, -1},
        {"txtAdresaDepozit", "Subgrupa produs:", 3, -1}, {"txtContAnalitic", "Unitate de vanzare:", 4, -1},
        {"txtNumeGestionar", "Cota TVA (%):", 5, 6}, {"txtTelefonAcasa", "Pret vanzare:", 6, 18},
        {"txtTelefonMobil", "Bucati la bax:", 7, 12}, {"txtCale", "Cod vamal:", 8, -1}, {"txtNumeProgram", "Producator:", 9, -1}},
       {"Produs", "Pret si TVA", "Alte date"},
       ""},
      // An employee: what the month's payroll reads of the contract (group, kind, hours a day, base salary, hiring day),
      // the exception from the minimum base of CAS and CASS with its proving document (Fiscal Code art. 146 (5^7), the
      // list's index the value of Sal_Pers.ExceptieBazaMinima) and whether it is the person's main job (art. 77 (1)).
      {"Salariati",
       {{"txtCodCasierie", "Marca:", 0, -1}, {"txtDenumireDepozit", "Nume:", 1, -1}, {"txtDescriereDepozit", "Prenume:", 2, -1},
        {"txtAdresaDepozit", "CNP:", 3, 13}, {"txtContAnalitic", "Data angajarii:", 4, 10}, {"txtNumeGestionar", "Grupa de munca:", 5, -1},
        {"txtTelefonAcasa", "Contract (Permanent/Colaborator/Acord):", 6, -1}, {"txtTelefonMobil", "Ore pe zi:", 7, 1},
        {"txtCale", "Salariu de baza:", 8, 18}, {"txtNumeProgram", "Departament:", 9, -1},
        {"txtDocumentExceptie", "Documentul exceptiei:", 11, -1}},
       {"Salariat", "Contract", "Alte date"},
       "Functia de baza",
       12,
       "Exceptie de la baza minima:",
       {"Fara exceptie", "Elev sau student pana la 26 de ani", "Ucenic pana la 18 ani", "Persoana cu dizabilitati",
        "Pensionar pentru limita de varsta", "Mai multe contracte care ating impreuna salariul minim"},
       10},
      aranjarePartener("Clienti", "Cod client:", "Tip client:", "Categorie client:"),
      aranjarePartener("Furnizori", "Cod furnizor:", "Tip furnizor:", "Categorie furnizor:"),
      {"Centre de productie",
       {{"txtCodCasierie", "Cod:", 0, 0}, {"txtDenumireDepozit", "Denumire:", 1, 0},
        {"txtDescriereDepozit", "Timp disponibil lunar(min.)", 3, 0}, {"txtAdresaDepozit", "Timp disponibil zilnic(min.)", 4, 0},
        {"txtContAnalitic", "Centru de Cost:", 2, 0}},
       {"Caracteristici", "", ""},
       "Manopera ",
       5},
  };
  return t;
}

// Creates the controls of the whole slot table once, without knowing the catalog; Pregateste later
// hides, shows, names and fills them. The key handlers connected here therefore read Catalog at
// the moment a key arrives and not at connection time.
GridDetailMare::GridDetailMare(QWidget* parent) : EditorCatalog(parent) {
  fereastraComponentei(this, QStringLiteral("GridDetailMare"), 5850, 6225);
  for (const Rand& r : kRanduri) {
    auto* l = new Label(QString::fromLatin1(r.eticheta), QString(), this);
    l->setBackStyle(0);
    l->setForeColor(0x0000FF00);
    l->setFont(vbFont("Arial", 9));
    l->setAutoSize(true);
    l->Move(240, r.top + 60);
    auto* t = new TextBox(QString::fromLatin1(r.camp), this);
    t->setFont(vbFont("Arial", 9));
    t->Move(2640, r.top, 3000, 345);
    // Label and box are stored under the same key, the box's name, so that Pregateste can hide or
    // show the pair from a single name.
    etichete_.insert(QString::fromLatin1(r.camp), l);
    campuri_.insert(QString::fromLatin1(r.camp), t);
    // On entry the whole text is selected, so typing replaces it; the lighter background marks the
    // active box until LostFocus turns it black again.
    connect(t, &TextBox::GotFocus, this, [t] {
      t->setBackColor(0x00404040);
      t->setSelStart(0);
      t->setSelLength(int(t->Text().size()));
    });
    connect(t, &TextBox::LostFocus, this, [t] { t->setBackColor(0x00000000); });
  }
  // Three headings exist whatever the catalog; Pregateste hides those whose text is empty.
  for (int i = 0; i < 3; ++i) {
    auto* s = new Label(QStringLiteral("lblSectiune"), QString(), this);
    s->setBackStyle(0);
    s->setForeColor(0x0000FF00);
    s->setFont(vbFont("Arial", 9.75, true));
    s->setAutoSize(true);
    s->Move(240, kSectiuni[i]);
    lblSectiune.add(i, s);
  }
  chkTransferabil = new CheckBox(QStringLiteral("chkTransferabil"), QString(), this);
  chkTransferabil->setForeColor(0x0000FF00);
  chkTransferabil->setBackColor(0x00000000);
  // A starting place on the first row, where the code box also stands. Pregateste moves the check
  // box for the catalogs that show it elsewhere.
  chkTransferabil->Move(2640, 240, 3000, 345);
  lblLista = new Label(QStringLiteral("lblLista"), QString(), this);
  lblLista->setBackStyle(0);
  lblLista->setForeColor(0x0000FF00);
  lblLista->setFont(vbFont("Arial", 9));
  lblLista->setAutoSize(true);
  lblLista->Move(240, kRandLista + 60);
  cboLista = new ComboBox(QStringLiteral("cboLista"), this);
  cboLista->setFont(vbFont("Arial", 9));
  cboLista->Move(2640, kRandLista, 3000, 345);
  cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Salveaza"), this));
  // The buttons start at 5100. A catalog with controls lower than that has to move them through
  // butoane in Pregateste.
  cmdAction(0)->Move(240, 5100, 1290, 375);
  cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Renunta"), this));
  cmdAction(1)->Move(4350, 5100, 1290, 375);
  connect(cmdAction(0), &CommandButton::Click, this, com::guarded([this] { salveaza(); }));
  connect(cmdAction(1), &CommandButton::Click, this, [this] { UnloadForm(); });

  // Key filters.
  auto refuza = [](int& k, const QString& chars) {
    // The key code comes by reference, and setting it to 0 drops the key. A code already dropped
    // by an earlier filter stays 0, so filters can be chained.
    if (chars.contains(QChar(k))) k = 0;
  };
  auto cifre = [](int& k) {
    // Codes below 32 are control keys and must pass, otherwise Backspace (8) would stop working.
    // So '7' (55) and Backspace stay, while 'a' (97) becomes 0.
    if (k >= 32 && (k < '0' || k > '9')) k = 0;
  };
  // Unlike the handlers below, this one does not ask campuriLibere(): the listed characters are
  // refused in this box whichever catalog is open. Cash desk codes are also held to digits, and
  // Verifica tests that again on the finished text.
  connect(camp("txtCodCasierie"), &TextBox::KeyPress, this, [=, this](int& k) {
    if (Catalog == u"Casierii") cifre(k);
    refuza(k, QStringLiteral("';%,.[]"));
  });
  // The partners', products' and employees' fields take what their names and figures are written with (a comma, an
  // apostrophe, a decimal comma): their saves pass every value as a parameter.
  for (const char* t : {"txtDescriereDepozit", "txtAdresaDepozit"})
    connect(camp(t), &TextBox::KeyPress, this, [=, this](int& k) {
      // In the production centres these two boxes hold the available times, so they take a number
      // with up to 3 decimals, the same precision with which SaveRecord reads them.
      if (Catalog == u"Centre de productie") forms::filterNumberKey(camp(t), k, 3);
      else if (!campuriLibere()) refuza(k, QStringLiteral("';%,"));
    });
  for (const char* t : {"txtDenumireDepozit", "txtNumeGestionar", "txtContAnalitic"})
    connect(camp(t), &TextBox::KeyPress, this, [=, this](int& k) {
      if (!campuriLibere()) refuza(k, QStringLiteral("';%,"));
    });
  for (const char* t : {"txtTelefonAcasa", "txtTelefonMobil"})
    connect(camp(t), &TextBox::KeyPress, this, [=, this](int& k) {
      // The phone boxes refuse the double quote as well, which the other boxes accept.
      if (!campuriLibere()) refuza(k, QStringLiteral("';%,\""));
    });
  // Enter in this box opens the picker for the two catalogs that have one, cash accounts or cost
  // centres. The picker gets the present text as its starting value and the box itself as its
  // target. In the other catalogs scop stays empty and Enter is left untouched; otherwise the key
  // is cleared before the picker opens, so it is not handled a second time.
  connect(camp("txtContAnalitic"), &TextBox::KeyDown, this, com::guarded([this](int& KeyCode, int) {
            if (KeyCode != vbKeyReturn) return;
            QString scop;
            if (Catalog == u"Casierii") scop = QStringLiteral("Conturi CASA");
            else if (Catalog == u"Centre de productie") scop = QStringLiteral("Centre de productie");
            if (scop.isEmpty()) return;
            KeyCode = 0;
            AlegeGrupaProd::Alege(scop, camp("txtContAnalitic")->Text(), camp("txtContAnalitic"));
          }));
}

// An unknown name gives null, and the callers use the result without testing it, so names passed
// here must come from kRanduri.
TextBox* GridDetailMare::camp(const QString& name) const { return campuri_.value(name); }
Label* GridDetailMare::eticheta(const QString& name) const { return etichete_.value(name); }

// Null when no editor is open.
GridDetailMare* GridDetailMare::current() { return instanceMare().data(); }

// The order matters: the window must exist first, then deschide receives the catalog, the mode and
// the list table, and Pregateste comes last because it reads Catalog, Mod and rsLista to lay out
// the boxes.
void GridDetailMare::Deschide(const QString& catalog, const QString& mod, const QString& tabela) {
  GridDetailMare* w = fereastraNoua(instanceMare(), QStringLiteral("GridDetailMare"));
  w->deschide(catalog, mod, tabela, 500);
  w->Pregateste();
}

// Fits the window to the catalog: finds its layout, shows and fills the slots, sets headings,
// check box and list, moves the buttons, then locks the key and remembers its old value. The
// filling must come before CheieVeche is taken, since that is read back from the boxes.
void GridDetailMare::Pregateste() {
  setCaption(Catalog + QStringLiteral(" - ") + (Mod == u"A" ? QStringLiteral("Adaugare") : QStringLiteral("Modificare")));
  const AranjareMare* a = nullptr;
  for (const AranjareMare& x : aranjariMari())
    if (x.catalog == Catalog) a = &x;
  // A catalog without a layout stops here, with just the caption set.
  if (!a) return;
  // Besides the mode, this requires a list that stands on a row, because the column values below
  // are read from the list's current row. Without one the boxes are not filled.
  const bool modifica = Mod == u"M" && rsLista && !rsLista->EOF_() && !rsLista->BOF_();
  // Everything is hidden first, so a box outside the layout stays hidden. Verifica relies on that:
  // it skips the code check when the code box is hidden, as in Depozite.
  for (auto it = campuri_.begin(); it != campuri_.end(); ++it) {
    it.value()->setVisible(false);
    etichete_.value(it.key())->setVisible(false);
  }
  for (const Slot& s : a->sloturi) {
    TextBox* t = camp(s.camp);
    Label* l = eticheta(s.camp);
    t->setVisible(true);
    l->setVisible(true);
    // Without a label in the layout, the column's name serves as the caption; without a list there
    // is no column to ask and the caption stays empty.
    l->setCaption(s.eticheta ? QString::fromUtf8(s.eticheta) : (rsLista ? rsLista->fields()[s.coloana].Name() : QString()));
    // A negative length means the column's defined size, and 0 means no limit. So the CNP slot of
    // Salariati stays at 13, a slot with -1 over a 50-character column gets 50, and the 0 slots of
    // Angajati take text of any length until Verifica measures it.
    int n = s.lungime;
    if (n < 0) n = rsLista ? rsLista->fields()[s.coloana].DefinedSize() : 0;
    t->setMaxLength(n > 0 ? n : 0);
    if (modifica) t->setText(textMare(rsLista->fields()[s.coloana].Value()));
  }
  for (int i = 0; i < 3; ++i) {
    // value(i) gives an empty string past the end of the list, so a layout with fewer than three
    // headings works too.
    lblSectiune(i)->setCaption(a->sectiuni.value(i));
    lblSectiune(i)->setVisible(!a->sectiuni.value(i).isEmpty());
  }
  chkTransferabil->setVisible(!a->bifa.isEmpty());
  chkTransferabil->setCaption(a->bifa);
  cboLista->Clear();
  for (const QString& e : a->lista) cboLista->AddItem(e);
  cboLista->setVisible(!a->lista.isEmpty());
  lblLista->setVisible(!a->lista.isEmpty());
  lblLista->setCaption(a->eticheta);
  if (!a->lista.isEmpty()) {
    // The stored number is the list index itself, which is why the order of the items in the
    // layout must not change. Null reads as 0. With the six items of Salariati, a stored 5 selects
    // the last one, while 6 or -1 falls back to 0, "Fara exceptie".
    const int i = modifica ? rsLista->fields()[a->coloanaLista].Value().toInt() : 0;
    cboLista->setListIndex(i >= 0 && i < cboLista->ListCount() ? i : 0);
  }
  // Puts both buttons on one line and ends the window 600 below them. For Casierii the label of
  // txtNumeProgram stands at 5640 + 60 = 5700, so the buttons go to 6300 and the client height
  // becomes 6300 + 375 + 600 = 7275.
  auto butoane = [this](int top) {
    cmdAction(0)->setTop(top);
    cmdAction(1)->setTop(top);
    setClientSize(ScaleWidth(), top + cmdAction(0)->Height() + 600);
  };
  // The slots of the cash desks reach down to 5640, past the buttons' starting place, so the
  // buttons move below the last one.
  if (Catalog == u"Casierii") {
    butoane(eticheta("txtNumeProgram")->Top() + 600);
  } else if (Catalog == u"Centre de productie") {
    // The second heading is empty in this catalog, so its place is free: the check box goes to
    // 3000 + 300 = 3300 and the buttons to 3900.
    chkTransferabil->setTop(lblSectiune(1)->Top() + 300);
    butoane(chkTransferabil->Top() + 600);
  } else if (Catalog == u"Depozite") {
    // Depozite has no code box, so the check box takes the free first row. The last slot used is
    // at 4320, which leaves the buttons where they were created.
    chkTransferabil->setTop(camp("txtCodCasierie")->Top());
  } else if (Catalog == u"Salariati") {
    // Here the list and the document box fill the rows down to 6600, so the check box takes the
    // row after them and the buttons go to 7680.
    chkTransferabil->setTop(kRandBifa);
    butoane(kRandBifa + 600);
  }
  // A new employee's contract is his main job unless unchecked; the other boxes start unchecked.
  if (a->coloanaBifa >= 0)
    chkTransferabil->setValue(modifica ? (rsLista->fields()[a->coloanaBifa].toDouble() != 0 ? 1 : 0) : (Catalog == u"Salariati" ? 1 : 0));
  // In these catalogs the code identifies the row in the UPDATE, so it may not change, and the
  // checks for a free code are skipped while the box is locked. Depozite and Angajati are absent
  // because their rows are found by a key column of the list, which leaves their names free to
  // change.
  if (modifica) {
    if (Catalog == u"Casierii" || Catalog == u"Centre de productie" || Catalog == u"Produse" || Catalog == u"Salariati" || partener())
      camp("txtCodCasierie")->setLocked(true);
  }
  // The key as it was when the window opened. It lets Verifica recognise the row's own value and
  // gives several UPDATE statements their WHERE value. Depozite keeps the name, as it has no code.
  // In add mode it is empty.
  CheieVeche = modifica ? (Catalog == u"Depozite" ? camp("txtDenumireDepozit")->Text() : camp("txtCodCasierie")->Text()) : QString();
  // The code box is hidden in Depozite, so the focus goes to the name there.
  TextBox* focus = Catalog == u"Depozite" ? camp("txtDenumireDepozit") : camp("txtCodCasierie");
  focus->setFocus();
}

// True when the query finds a row. The value is bound as the one parameter, so the SQL text must
// hold exactly one question mark.
bool GridDetailMare::exista(const QString& sql, const QVariant& valoare) {
  return stare().conexiune->Execute(sql, {valoare})->RecordCount() > 0;
}

// The column sizes come first, for whichever catalog is open; after that Angajati is checked in
// place, the partners, products and employees go to their own methods, and the rest of the body
// serves Depozite, Casierii and Centre de productie. A failed check shows its message through
// eroare and ends the save.
bool GridDetailMare::Verifica() {
  // A text the column cannot hold is refused whole, naming the field.
  for (const AranjareMare& a : aranjariMari()) {
    // Without the list there are no column sizes to compare with, so this check is skipped.
    if (a.catalog != Catalog || !rsLista) continue;
    for (const Slot& s : a.sloturi) {
      const ado::Field f = rsLista->fields()[s.coloana];
      // Just text columns are measured. In ADO the defined size of a number is its storage in
      // bytes, for example 8 for a double, which says nothing about how many characters may be
      // typed.
      const bool text = f.Type() == ado::adVarWChar || f.Type() == ado::adVarChar || f.Type() == ado::adWChar || f.Type() == ado::adChar;
      TextBox* t = camp(s.camp);
      // Staff and production centres are stored as typed, the others trimmed.
      const bool caTastat = Catalog == u"Angajati" || Catalog == u"Centre de productie";
      // The length is taken from the text in the form it is stored in: "AB " counts 3 in the two
      // catalogs stored as typed and 2 elsewhere. The message names the field by its caption
      // without the colon, so "Nume:" is shown as "Nume".
      if (text && f.DefinedSize() > 0 && (caTastat ? t->Text() : t->Text().trimmed()).size() > f.DefinedSize())
        return eroare(QStringLiteral("Campul \"%1\" poate avea cel mult %2 de caractere !")
                          .arg(eticheta(s.camp)->Caption().remove(u':').trimmed())
                          .arg(f.DefinedSize()),
                      t);
    }
  }
  if (Catalog == u"Angajati") {
    // A person has a name; the same name with the same identity card is the same person.
    TextBox* nume = camp("txtCodCasierie");
    // The boxes keep the names of another catalog: for staff the code box holds the surname and
    // this one the first name.
    TextBox* prenume = camp("txtDenumireDepozit");
    if (nume->Text().trimmed().isEmpty()) return eroare(QStringLiteral("Numele este obligatoriu !"), nume);
    if (prenume->Text().trimmed().isEmpty()) return eroare(QStringLiteral("Prenumele este obligatoriu !"), prenume);
    // Column 8 is the row's own Id. Leaving it out of the search keeps a row saved again from
    // being its own duplicate. In add mode there is no such row, and -1 stands for an Id that is
    // not expected to occur.
    const QVariant id = Mod == u"M" && rsLista ? rsLista->fields()[8].Value() : QVariant(-1);
    // Staff rows are stored as typed, so the stored columns are trimmed and raised to upper case
    // in the query too: a stored " Popescu" matches a typed "POPESCU". A null series or number
    // counts as empty, so two people of the same name without a card on record are taken as the
    // same person.
    if (stare().conexiune
            ->Execute(QStringLiteral("SELECT 'x' FROM pTerti WHERE upper(btrim(Nume)) = upper(?) AND upper(btrim(Prenume)) = upper(?) "
                                     "AND upper(btrim(coalesce(SeriaBi, ''))) = upper(?) AND upper(btrim(coalesce(NrBi, ''))) = upper(?) "
                                     "AND Id <> ?"),
                      {nume->Text().trimmed(), prenume->Text().trimmed(), camp("txtDescriereDepozit")->Text().trimmed(),
                       camp("txtAdresaDepozit")->Text().trimmed(), id})
            ->RecordCount() > 0)
      return eroare(QStringLiteral("Exista deja un angajat cu acest nume si acest act de identitate !"), nume);
    return true;
  }
  if (partener()) return verificaPartener();
  if (Catalog == u"Produse") return verificaProdus();
  if (Catalog == u"Salariati") return verificaSalariat();
  TextBox* cod = camp("txtCodCasierie");
  TextBox* nume = camp("txtDenumireDepozit");
  TextBox* cont = camp("txtContAnalitic");
  // True when the value is still the edited row's own key. Case and outer blanks are ignored, so
  // changing "Central" to "CENTRAL" is not reported as a duplicate of itself.
  auto propria = [this](const QString& v) { return Mod == u"M" && v.trimmed().compare(CheieVeche.trimmed(), Qt::CaseInsensitive) == 0; };
  // isHidden() reports whether the box itself was hidden by Pregateste, whatever the state of its
  // window, which isVisible() would not. The block is thus skipped for Depozite and for a locked
  // code.
  if (!cod->isHidden() && !cod->Locked()) {
    const QString v = cod->Text().trimmed();
    if (v.isEmpty()) return eroare(QStringLiteral("Cod casierie obligatoriu !"), cod);
    // "0" stands for "no cash desk" in the document series: no cash desk takes it.
    if (Catalog == u"Casierii" && v.count(u'0') == v.size())
      return eroare(QStringLiteral("Codul casieriei nu poate fi 0: 0 inseamna \"fara casierie\" la seriile de documente !"), cod);
    if (Catalog == u"Casierii" && v.startsWith(u'-')) return eroare(QStringLiteral("Codul casieriei nu poate fi negativ !"), cod);
    if (Catalog == u"Casierii" && !numarCod(v))
      return eroare(QStringLiteral("Codul casieriei se scrie numai cu cifre: \"%1\" nu este un cod !").arg(v), cod);
    // A cash desk code is compared in its number form, the form SaveRecord stores: "007" is looked
    // up as "7" and is refused if desk 7 exists.
    const bool dublu = Catalog == u"Casierii"
                           ? exista(QStringLiteral("SELECT 'x' FROM Casierii WHERE [Cod Casierie] = ?"), QString::number(v.toLongLong()))
                           : exista(QStringLiteral("SELECT 'x' FROM poft WHERE Cod = ?"), v);
    if (!propria(v) && dublu) return eroare(QStringLiteral("Exista deja o inregistrare cu acest cod !"), cod);
  }
  if (nume->Text().trimmed().isEmpty()) return eroare(QStringLiteral("Denumire obligatorie !"), nume);
  // A warehouse's name stays editable in modify mode, so its own old name has to be let through
  // before the search for a duplicate.
  if (Catalog == u"Depozite" && !propria(nume->Text()) &&
      exista(QStringLiteral("SELECT 'x' FROM Depozite WHERE [Denumire Depozit] = ?"), nume->Text().trimmed()))
    return eroare(QStringLiteral("Exista deja o inregistrare cu aceasta denumire !"), nume);
  if (Catalog == u"Casierii") {
    const QString c = cont->Text().trimmed();
    // A cash account belongs to group 53 of the chart of accounts.
    if (c.size() < 2 || !c.startsWith(QStringLiteral("53")))
      return eroare(QStringLiteral("Cont obligatoriu si in grupa 53 de conturi !"), cont);
    // The prefix alone is not enough: 5311 passes the test above, but it must also be an account
    // of the chart.
    if (!exista(QStringLiteral("SELECT 'x' FROM zConta_Plan WHERE Cont = ?"), c))
      return eroare(QStringLiteral("Contul nu exista in planul de conturi in grupa 53 !"), cont);
    // The cash register's program: an absolute folder and a bare file name.
    bool gresit = false;
    const QString cale = camp("txtCale")->Text().trimmed();
    // Both program fields may stay empty. Their errors do not return at once: a wrong folder and a
    // wrong file name are both shown, and gresit ends the check afterwards. What counts as
    // absolute depends on the system: a path with a drive letter is absolute on Windows but not on
    // Unix.
    if (!cale.isEmpty() && !QDir::isAbsolutePath(cale)) {
      eroare(QStringLiteral("Calea catre program nu este corecta !"), camp("txtCale"));
      gresit = true;
    }
    const QString program = camp("txtNumeProgram")->Text().trimmed();
    // "casa.exe" passes; "bin/casa.exe" and "C:casa.exe" are refused because they carry a path or
    // a drive.
    if (!program.isEmpty() && (program.contains(u'/') || program.contains(u'\\') || program.contains(u':'))) {
      eroare(QStringLiteral("Numele programlui nu este corect !"), camp("txtNumeProgram"));
      gresit = true;
    }
    if (gresit) return false;
  }
  if (Catalog == u"Centre de productie" &&
      !exista(QStringLiteral("SELECT 'x' FROM yC1 WHERE Cod = ?"), cont->Text().trimmed()))
    return eroare(QStringLiteral("Centru de cost inexistent !"), cont);
  if (Catalog == u"Centre de productie")
    for (const char* timp : {"txtDescriereDepozit", "txtAdresaDepozit"})
      if (camp(timp)->Text().trimmed().startsWith(u'-'))
        return eroare(QStringLiteral("Timpul disponibil nu poate fi negativ !"), camp(timp));
  return true;
}

// Clients and suppliers share their layout, checks and save; this test is what sends both down the
// same branch.
bool GridDetailMare::partener() const { return Catalog == u"Clienti" || Catalog == u"Furnizori"; }
// Switches off the character filters for names and figures. A catalog may be added here if its
// save binds its values as parameters.
bool GridDetailMare::campuriLibere() const { return partener() || Catalog == u"Produse" || Catalog == u"Salariati"; }

// A partner's checks, in the order of its fields: a code once, a name, the fiscal code as the server reads it
// (CodTVANormalizat) and, for a partner of another member state, with that state's prefix (the VAT return classes
// a partner by it); the type and the category the notes read, a whole term, an agent that exists.
bool GridDetailMare::verificaPartener() {
  // Clients are kept in Magazine with the key Magazin, suppliers in Furnizori with the key
  // Furnizor; this flag chooses the names through the whole method.
  const bool client = Catalog == u"Clienti";
  const QString tabel = client ? QStringLiteral("Magazine") : QStringLiteral("Furnizori");
  TextBox* cod = camp("txtCodCasierie");
  // The box is locked when an existing partner is edited, so a code is tested for being free just
  // when it can be typed.
  if (!cod->Locked()) {
    const QString v = cod->Text().trimmed();
    if (v.isEmpty()) return eroare(QStringLiteral("Codul partenerului este obligatoriu !"), cod);
    // Table and column names cannot be bound as parameters, so they are put into the text, but
    // they come from the two fixed pairs here; the typed code is bound.
    if (exista(QStringLiteral("SELECT 'x' FROM %1 WHERE %2 = ?").arg(tabel, client ? QStringLiteral("Magazin") : QStringLiteral("Furnizor")), v))
      return eroare(QStringLiteral("Exista deja un partener cu codul %1 !").arg(v), cod);
  }
  if (camp("txtDenumireDepozit")->Text().trimmed().isEmpty())
    return eroare(QStringLiteral("Denumirea partenerului este obligatorie !"), camp("txtDenumireDepozit"));
  TextBox* fiscal = camp("txtDescriereDepozit");
  // The server's own reading of the code is used for the prefix test below, because SaveRecord
  // stores that same reading.
  const QString codFiscal =
      stare().conexiune->Execute(QStringLiteral("SELECT CodTVANormalizat(?)"), {fiscal->Text()})->fields()[0].toString();
  TextBox* tara = camp("txtTelefonMobil");
  // No row means that the country is blank, is Romania or is not in the table of member states,
  // and then no prefix is asked for. If the row found has the prefix DE, "DE123456789" passes and
  // "123456789" is refused.
  ado::RecordsetPtr stat = stare().conexiune->Execute(
      QStringLiteral("SELECT Prefix FROM StateMembre WHERE lower(Tara) = lower(?) AND Prefix <> 'RO'"), {tara->Text().trimmed()});
  if (!stat->EOF_() && !codFiscal.startsWith(stat->fields()[0].toString()))
    return eroare(QStringLiteral("Codul de TVA al unui partener din %1 incepe cu %2 (de exemplu %3) !")
                      .arg(tara->Text().trimmed(), stat->fields()[0].toString(), stat->fields()[0].toString() + QStringLiteral("123456789")),
                  fiscal);
  // Each of these lookup tables has a column of the same name as the table, so the one text fills
  // both places in the query.
  const QString tip = client ? QStringLiteral("Tip Client") : QStringLiteral("Tip Furnizor");
  const QString categorie = client ? QStringLiteral("Categorie Client") : QStringLiteral("Categorie Furnizor");
  TextBox* t = camp("txtAdresaDepozit");
  if (!exista(QStringLiteral("SELECT 'x' FROM [%1] WHERE [%1] = ?").arg(tip), t->Text().trimmed()))
    return eroare(QStringLiteral("Tipul „%1” nu exista: il adaugati din „Setari” → „Parteneri” → „Tipuri de %2” !")
                      .arg(t->Text().trimmed(), client ? QStringLiteral("clienti") : QStringLiteral("furnizori")),
                  t);
  TextBox* c = camp("txtContAnalitic");
  if (!exista(QStringLiteral("SELECT 'x' FROM [%1] WHERE [%1] = ?").arg(categorie), c->Text().trimmed()))
    return eroare(QStringLiteral("Categoria „%1” nu exista: o adaugati din „Setari” → „Parteneri” → „Categorii de %2” !")
                      .arg(c->Text().trimmed(), client ? QStringLiteral("clienti") : QStringLiteral("furnizori")),
                  c);
  TextBox* termen = camp("txtNumeGestionar");
  if (!termen->Text().trimmed().isEmpty() && !numarCod(termen->Text().trimmed()))
    return eroare(QStringLiteral("Termenul de plata este un numar intreg de zile !"), termen);
  TextBox* agent = camp("txtCale");
  // The number test stands before the search, so toInt() runs on text already accepted as a
  // number. An empty agent is allowed and is saved as null.
  if (!agent->Text().trimmed().isEmpty() &&
      (!numarCod(agent->Text().trimmed()) || !exista(QStringLiteral("SELECT 'x' FROM Agenti WHERE Agent = ?"), agent->Text().trimmed().toInt())))
    return eroare(QStringLiteral("Agentul %1 nu exista !").arg(agent->Text().trimmed()), agent);
  return true;
}

// A product's checks, in the order of its fields: a code once, a name, a type, a subgroup and a unit that exist, a VAT
// rate of the table still in force (SfarsitCotaTva: 19, 9 and 5 % only correct older documents), a price not below 0
// and a positive number a case, a customs code and a producer that exist when given.
bool GridDetailMare::verificaProdus() {
  TextBox* cod = camp("txtCodCasierie");
  // A locked code belongs to an existing product and would be found as its own duplicate.
  if (!cod->Locked()) {
    if (cod->Text().trimmed().isEmpty()) return eroare(QStringLiteral("Codul produsului este obligatoriu !"), cod);
    if (exista(QStringLiteral("SELECT 'x' FROM CoduriProdus WHERE [Cod Produs] = ?"), cod->Text().trimmed()))
      return eroare(QStringLiteral("Exista deja un produs cu codul %1 !").arg(cod->Text().trimmed()), cod);
  }
  if (camp("txtDenumireDepozit")->Text().trimmed().isEmpty())
    return eroare(QStringLiteral("Denumirea produsului este obligatorie !"), camp("txtDenumireDepozit"));
  // The three required lookups as a table, checked in this order; ce and fereastra fill the
  // message with what is missing and where to add it. From here to the end of the method the name
  // Catalog means this struct and not the member that holds the catalog's name.
  struct Catalog {
    const char* camp;
    const char* sql;
    const char* ce;
    const char* fereastra;
  } const cataloage[] = {
      {"txtDescriereDepozit", "SELECT 'x' FROM TipuriProduse WHERE [Tip Produs] = ?", "Tipul de produs", "Tipuri de produse"},
      {"txtAdresaDepozit", "SELECT 'x' FROM Subgrupeprodus WHERE [Subgrupa Produs] = ?", "Subgrupa", "Subgrupe de produse"},
      {"txtContAnalitic", "SELECT 'x' FROM UnitateVanzare WHERE [Unitate De Vanzare] = ?", "Unitatea", "Unitati de vinzare"},
  };
  for (const Catalog& k : cataloage) {
    TextBox* t = camp(k.camp);
    if (!exista(QString::fromLatin1(k.sql), t->Text().trimmed()))
      return eroare(QStringLiteral("%1 „%2” nu exista: o adaugati din „Setari” → „Produse” → „%3” !")
                        .arg(QLatin1String(k.ce), t->Text().trimmed(), QLatin1String(k.fereastra)),
                    t);
  }
  TextBox* tva = camp("txtNumeGestionar");
  const std::optional<double> cota = forms::readNumber(tva->Text().trimmed(), 2);
  // Text that is no number gives an empty optional, and the first half of the condition then stops
  // before *cota is read.
  if (!cota || !exista(QStringLiteral("SELECT 'x' FROM TVA WHERE TVA = ?"), *cota))
    return eroare(QStringLiteral("Cota de TVA „%1” nu exista in „Rate TVA” !").arg(tva->Text().trimmed()), tva);
  const QString sfarsit = stare().conexiune->Execute(QStringLiteral("SELECT SfarsitCotaTva(?)"), {*cota})->fields()[0].toString();
  // An empty answer means that the rate has no end and may be used; a text is the end of a rate
  // that is over.
  if (!sfarsit.isEmpty())
    return eroare(QStringLiteral("Cota de TVA %1% s-a incheiat: un produs nou ia o cota in vigoare (21, 11 sau 0) !")
                      .arg(tva->Text().trimmed()),
                  tva);
  TextBox* pret = camp("txtTelefonAcasa");
  // Unreadable text is turned into -1 and so fails the same test as a negative price. A price of 0
  // passes, and an empty one is allowed.
  if (!pret->Text().trimmed().isEmpty() && forms::readNumber(pret->Text().trimmed(), 4).value_or(-1) < 0)
    return eroare(QStringLiteral("Pretul de vanzare este un numar de cel putin 0 !"), pret);
  TextBox* bax = camp("txtTelefonMobil");
  // Here 0 is refused as well, so unreadable text is turned into 0. An empty box passes and is
  // saved as 1.
  if (!bax->Text().trimmed().isEmpty() && forms::readNumber(bax->Text().trimmed(), 3).value_or(0) <= 0)
    return eroare(QStringLiteral("Bucatile la bax sunt un numar mai mare decat 0 !"), bax);
  TextBox* vamal = camp("txtCale");
  if (!vamal->Text().trimmed().isEmpty() && !exista(QStringLiteral("SELECT 'x' FROM [Cod Vamal] WHERE [Cod Vamal] = ?"), vamal->Text().trimmed()))
    return eroare(QStringLiteral("Codul vamal %1 nu exista !").arg(vamal->Text().trimmed()), vamal);
  TextBox* producator = camp("txtNumeProgram");
  if (!producator->Text().trimmed().isEmpty() && !exista(QStringLiteral("SELECT 'x' FROM Cpp WHERE P = ?"), producator->Text().trimmed()))
    return eroare(QStringLiteral("Producatorul %1 nu exista !").arg(producator->Text().trimmed()), producator);
  return true;
}

namespace {
// A personal numeric code: 13 digits whose last is the remainder of the first twelve weighted by 2, 7, 9, 1, 4, 6, 3, 5,
// 8, 2, 7, 9 divided by 11 (10 gives 1), its first 1 to 8.
bool cnpValid(const QString& cnp) {
  static const QRegularExpression forma(QStringLiteral("^[1-8][0-9]{12}$"));
  // Must come first: the loop and the last line index 13 characters and take them for digits,
  // which this pattern guarantees.
  if (!forma.match(cnp).hasMatch()) return false;
  const char* ponderi = "279146358279";
  int suma = 0;
  // The weights are kept as characters, so '0' is subtracted to get their value. With
  // "100000000000" as the first twelve digits the sum is 1 * 2 = 2 and the last digit must be 2.
  for (int i = 0; i < 12; ++i) suma += cnp[i].digitValue() * (ponderi[i] - '0');
  const int rest = suma % 11;
  // A remainder of 10 has no single digit and is written as 1: "500000000000" gives 5 * 2 = 10, so
  // "5000000000001" passes.
  return cnp[12].digitValue() == (rest == 10 ? 1 : rest);
}
}  // namespace

// An employee's checks, in the order of the fields: a marca once, a name, a valid personal numeric code, a hiring day,
// a work group that has its rate sheet, a kind of contract the payroll knows, 1 to 8 hours a day, a base salary
// above 0 and an exception from the minimum base with its document (the server's trigger refuses one without).
bool GridDetailMare::verificaSalariat() {
  TextBox* cod = camp("txtCodCasierie");
  // In modify mode the marca is locked and its own row would be found, so the test runs just for
  // an unlocked box.
  if (!cod->Locked()) {
    if (cod->Text().trimmed().isEmpty()) return eroare(QStringLiteral("Marca salariatului este obligatorie !"), cod);
    if (exista(QStringLiteral("SELECT 'x' FROM Sal_Pers WHERE Cod = ?"), cod->Text().trimmed()))
      return eroare(QStringLiteral("Exista deja un salariat cu marca %1 !").arg(cod->Text().trimmed()), cod);
  }
  for (const char* c : {"txtDenumireDepozit", "txtDescriereDepozit"})
    if (camp(c)->Text().trimmed().isEmpty()) return eroare(QStringLiteral("Numele si prenumele sunt obligatorii !"), camp(c));
  if (!cnpValid(camp("txtAdresaDepozit")->Text().trimmed()))
    return eroare(QStringLiteral("CNP-ul are 13 cifre si cifra de control a lor !"), camp("txtAdresaDepozit"));
  // Day comes before month: 01/02/2024 is 1 February. A day that does not exist, such as
  // 31/02/2024, is refused too. SaveRecord parses the same pattern again and counts on this check.
  if (!QDate::fromString(camp("txtContAnalitic")->Text().trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
    return eroare(QStringLiteral("Data angajarii se scrie zz/ll/aaaa !"), camp("txtContAnalitic"));
  TextBox* grupa = camp("txtNumeGestionar");
  if (!exista(QStringLiteral("SELECT 'x' FROM sal_grupe WHERE Grupe = ?"), grupa->Text().trimmed()))
    return eroare(QStringLiteral("Grupa de munca „%1” nu exista: o adaugati din „Setari” → „Societate si salarii” → „Salarii” !")
                      .arg(grupa->Text().trimmed()),
                  grupa);
  TextBox* tip = camp("txtTelefonAcasa");
  // The comparison is exact, including case: "permanent" is refused.
  if (!QStringList{QStringLiteral("Permanent"), QStringLiteral("Colaborator"), QStringLiteral("Acord")}.contains(tip->Text().trimmed()))
    return eroare(QStringLiteral("Contractul este Permanent, Colaborator sau Acord !"), tip);
  TextBox* ore = camp("txtTelefonMobil");
  // Empty or unreadable text gives 0 and so falls under the lower limit.
  const int h = ore->Text().trimmed().toInt();
  if (h < 1 || h > 8) return eroare(QStringLiteral("Orele pe zi sunt intre 1 si 8 !"), ore);
  if (forms::readNumber(camp("txtCale")->Text().trimmed(), 2).value_or(0) <= 0)
    return eroare(QStringLiteral("Salariul de baza este un numar mai mare decat 0 !"), camp("txtCale"));
  // Item 0 of the list is "no exception", so a document is required from item 1 on.
  if (cboLista->ListIndex() > 0 && camp("txtDocumentExceptie")->Text().trimmed().isEmpty())
    return eroare(QStringLiteral("Exceptia de la baza minima a CAS si CASS cere documentul care o dovedeste (de exemplu "
                                 "adeverinta de elev sau decizia de pensionare) !"),
                  camp("txtDocumentExceptie"));
  return true;
}

// Writes the row with one statement chosen by catalog and mode. It counts on Verifica having
// passed, since it converts texts without reporting errors. The values are bound by position: in
// every branch the list v must keep the order of the columns in both INSERT and UPDATE, and the
// UPDATE takes the key as one more value at the end.
void GridDetailMare::SaveRecord() {
  // tr gives the trimmed text and tx the text as typed. Which one is used has to agree with
  // caTastat in Verifica, where the length is measured.
  auto tr = [this](const char* c) { return camp(c)->Text().trimmed(); };
  auto tx = [this](const char* c) { return camp(c)->Text(); };
  const bool a = Mod == u"A";
  const int bifat = chkTransferabil->Value() == 1 ? 1 : 0;
  if (Catalog == u"Depozite") {
    // One list serves both statements. The UPDATE finds the warehouse by column 0 of the list's
    // current row and not by its name, because the name may have just been changed.
    const QVariantList v{tr("txtDenumireDepozit"), tr("txtDescriereDepozit"), tr("txtAdresaDepozit"), tr("txtNumeGestionar"),
                         tx("txtTelefonAcasa"), tx("txtTelefonMobil"), bifat};
    if (a) scrie("INSERT INTO Depozite ([Denumire Depozit], [Descriere Depozit], AdresaDepozitului, Gestionar, "
                         "[Telefon Acasa], [Telefon Mobil], Custodie) VALUES (?, ?, ?, ?, ?, ?, ?)", v);
    else scrie("UPDATE Depozite SET [Denumire Depozit] = ?, [Descriere Depozit] = ?, AdresaDepozitului = ?, Gestionar = ?, "
                       "[Telefon Acasa] = ?, [Telefon Mobil] = ?, Custodie = ? WHERE Depozit = ?",
                       v + QVariantList{rsLista->fields()[0].Value()});
  } else if (Catalog == u"Casierii") {
    // Trailing separators are cut from the folder, but one character is left, so "/casa//" becomes
    // "/casa" while the root "/" remains.
    QString cale = tr("txtCale");
    while (cale.size() > 1 && (cale.endsWith(u'/') || cale.endsWith(u'\\'))) cale.chop(1);
    // The code is stored as a plain number, "007" as "7", the same form that Verifica searched
    // for.
    const QVariantList v{QString::number(tr("txtCodCasierie").toLongLong()), tr("txtDenumireDepozit"), tr("txtDescriereDepozit"),
                         tr("txtAdresaDepozit"), tr("txtNumeGestionar"), tx("txtTelefonAcasa"), tx("txtTelefonMobil"),
                         tr("txtContAnalitic"), cale, tr("txtNumeProgram")};
    const QString cols = QStringLiteral("[Cod Casierie], [Denumire Casierie], [Descriere Casierie], [Adresa Casierie], Casier, "
                                        "[Telefon Acasa], [Telefon Mobil], Analitic, CaleProgram, NumeProgram");
    // The UPDATE writes its columns out again in the order of cols. Its WHERE puts the old key
    // through the same number conversion, so a key shown with leading zeros still finds its row.
    if (a) scrie(QStringLiteral("INSERT INTO Casierii (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(cols), v);
    else scrie("UPDATE Casierii SET [Cod Casierie] = ?, [Denumire Casierie] = ?, [Descriere Casierie] = ?, "
                       "[Adresa Casierie] = ?, Casier = ?, [Telefon Acasa] = ?, [Telefon Mobil] = ?, Analitic = ?, "
                       "CaleProgram = ?, NumeProgram = ? WHERE [Cod Casierie] = ?",
                       v + QVariantList{QString::number(CheieVeche.trimmed().toLongLong())});
  } else if (Catalog == u"Angajati") {
    // The texts go in untrimmed, as caTastat says. TipAngajat gets its 'P' on insert and is not
    // touched by an update.
    const QVariantList v{tx("txtCodCasierie"), tx("txtDenumireDepozit"), tx("txtDescriereDepozit"), tx("txtAdresaDepozit"),
                         tx("txtContAnalitic"), tx("txtNumeGestionar"), tx("txtTelefonAcasa")};
    if (a) scrie("INSERT INTO pTerti (Nume, Prenume, SeriaBi, NrBi, Eliberat, MijlocT, Auto, TipAngajat) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, 'P')", v);
    // A staff member is found by the row's own key, so a renamed one keeps the change.
    else scrie("UPDATE pTerti SET Nume = ?, Prenume = ?, SeriaBi = ?, NrBi = ?, Eliberat = ?, MijlocT = ?, Auto = ? "
                       "WHERE Id = ?", v + QVariantList{rsLista->fields()[8].Value()});
  } else if (Catalog == u"Salariati") {
    // Its first character is read below; the check of the CNP guarantees that it is not empty.
    const QString cnp = tr("txtAdresaDepozit");
    const QDateTime angajat(QDate::fromString(tr("txtContAnalitic"), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    // The list index goes straight into ExceptieBazaMinima, with 0 also when nothing is selected.
    // A missing document is sent as a null of text type and not as an empty text. The marca is not
    // in the list: the INSERT puts it in front and the UPDATE adds it at the end. Valuta, Durata
    // and Invaliditate get fixed values on insert and are left alone by an update.
    const QVariantList v{tr("txtDenumireDepozit"), tr("txtDescriereDepozit"), cnp,
                         // the sex of the code: 1, 3, 5 and 7 a man ("0"), 2, 4, 6 and 8 a woman ("1")
                         cnp[0].digitValue() % 2 == 1 ? QStringLiteral("0") : QStringLiteral("1"), angajat, tr("txtNumeGestionar"),
                         tr("txtTelefonAcasa"), tr("txtTelefonMobil"), forms::readNumber(tr("txtCale"), 2).value_or(0),
                         tr("txtNumeProgram"), cboLista->ListIndex() > 0 ? cboLista->ListIndex() : 0,
                         tr("txtDocumentExceptie").isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(tr("txtDocumentExceptie")),
                         bifat};
    // His pay rows of the open months are the server's, made or paid again at the commit for every writer
    // (randuri_lunare, LuniDeschiseSalariat).
    if (a)
      scrie("INSERT INTO Sal_Pers (Cod, Nume, Prenume, CNP, Sex, DataAngajarii, GrupaMunca, Tip, Timp, Salariu, Departament, "
            "ExceptieBazaMinima, DocumentExceptie, FunctieBaza, Valuta, Durata, Invaliditate) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ROL', '0', 'Nu')",
            QVariantList{tr("txtCodCasierie")} + v);
    else
      scrie("UPDATE Sal_Pers SET Nume = ?, Prenume = ?, CNP = ?, Sex = ?, DataAngajarii = ?, GrupaMunca = ?, Tip = ?, Timp = ?, "
            "Salariu = ?, Departament = ?, ExceptieBazaMinima = ?, DocumentExceptie = ?, FunctieBaza = ? WHERE Cod = ?",
            v + QVariantList{CheieVeche.trimmed()});
  } else if (Catalog == u"Produse") {
    // For the optional customs code and producer: an empty box is stored as null, so the column
    // holds either nothing or a value that verificaProdus has found in its table.
    auto nul = [&tr](const char* c) { return tr(c).isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(tr(c)); };
    // An empty price is stored as null, which keeps "no price given" apart from a price of 0.
    const QVariant pret = tr("txtTelefonAcasa").isEmpty() ? QVariant(QMetaType(QMetaType::Double))
                                                          : QVariant(forms::readNumber(tr("txtTelefonAcasa"), 4).value_or(0));
    // An empty box means one piece a case, so the column gets 1 and not null or 0.
    const double bax = tr("txtTelefonMobil").isEmpty() ? 1 : forms::readNumber(tr("txtTelefonMobil"), 3).value_or(1);
    const QVariantList v{tr("txtDenumireDepozit"), tr("txtDescriereDepozit"), tr("txtAdresaDepozit"), tr("txtContAnalitic"),
                         forms::readNumber(tr("txtNumeGestionar"), 2).value_or(0), pret, bax, nul("txtCale"), nul("txtNumeProgram")};
    if (a)
      scrie("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], [Unitate De Vanzare], TVA, "
            "[Pret Vanzare], [Bucati La Bax], [Cod Vamal], P) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            QVariantList{tr("txtCodCasierie")} + v);
    else
      scrie("UPDATE CoduriProdus SET [Denumire Produs] = ?, [Tip Produs] = ?, [Subgrupa Produs] = ?, [Unitate De Vanzare] = ?, TVA = ?, "
            "[Pret Vanzare] = ?, [Bucati La Bax] = ?, [Cod Vamal] = ?, P = ? WHERE [Cod Produs] = ?",
            v + QVariantList{CheieVeche.trimmed()});
  } else if (partener()) {
    const bool client = Catalog == u"Clienti";
    // The columns stand in the order of the values in v below, nine of each; a column added here
    // needs its value at the same position there.
    const QStringList cols{client ? QStringLiteral("[Denumire Magazin]") : QStringLiteral("[Denumire Furnizor]"), QStringLiteral("[Cod Fiscal]"),
                           client ? QStringLiteral("[Tip Client]") : QStringLiteral("[Tip Furnizor]"),
                           client ? QStringLiteral("[Categorie Client]") : QStringLiteral("[Categorie Furnizor]"),
                           QStringLiteral("[Termen De Plata]"), QStringLiteral("[Cont Bancar]"), QStringLiteral("Tara"),
                           QStringLiteral("Agent"), QStringLiteral("[Adresa Facturare]")};
    const QString tabel = client ? QStringLiteral("Magazine") : QStringLiteral("Furnizori");
    const QString cheie = client ? QStringLiteral("Magazin") : QStringLiteral("Furnizor");
    // An empty term or agent is stored as a null integer, not as 0. The check has already accepted
    // the rest as numbers.
    auto numar = [&tr](const char* c) { return tr(c).isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(tr(c).toInt()); };
    // A blank country is saved as Romania, which agrees with the check, where a blank country asks
    // for no prefix.
    const QString tara = tr("txtTelefonMobil").isEmpty() ? QStringLiteral("Romania") : tr("txtTelefonMobil");
    const QVariantList v{tr("txtDenumireDepozit"), tr("txtDescriereDepozit"), tr("txtAdresaDepozit"), tr("txtContAnalitic"),
                         numar("txtNumeGestionar"), tr("txtTelefonAcasa"), tara, numar("txtCale"), tr("txtNumeProgram")};
    // The fiscal code is kept as the server reads it (CodTVANormalizat): one reading for the cash rules and the return.
    QStringList semne, perechi;
    // Builds the value list of the INSERT and the assignments of the UPDATE from the same columns,
    // so the two cannot drift apart. The fiscal code gives "[Cod Fiscal] = CodTVANormalizat(?)",
    // the others "column = ?". Either way there is one question mark a column, so v fits both
    // statements.
    for (const QString& c : cols) {
      const QString semn = c == u"[Cod Fiscal]" ? QStringLiteral("CodTVANormalizat(?)") : QStringLiteral("?");
      semne << semn;
      perechi << c + QStringLiteral(" = ") + semn;
    }
    if (a)
      scrie(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, %4)").arg(tabel, cheie, cols.join(u", "), semne.join(u", ")),
            QVariantList{tr("txtCodCasierie")} + v);
    else
      scrie(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabel, perechi.join(u", "), cheie), v + QVariantList{CheieVeche.trimmed()});
  } else if (Catalog == u"Centre de productie") {
    // An available time of 0 is not stored: an empty box becomes "0" and then "1", and a typed 0
    // becomes "1" too. The text is changed in the box itself, so this must run before v is built
    // from the boxes.
    for (const char* t : {"txtDescriereDepozit", "txtAdresaDepozit"}) {
      TextBox* x = camp(t);
      if (x->Text().trimmed().isEmpty()) x->setText(QStringLiteral("0"));
      if (forms::readNumber(x->Text(), 3).value_or(0) == 0) x->setText(QStringLiteral("1"));
    }
    // Reads a time with up to 3 decimals. The boxes are labelled in minutes and no conversion to
    // hours takes place, whatever the name suggests.
    const auto hours = [&tr](const char* t) { return forms::readNumber(tr(t), 3).value_or(0); };
    const QVariantList v{tx("txtDenumireDepozit"), hours("txtDescriereDepozit"), hours("txtAdresaDepozit"),
                         tx("txtContAnalitic"), bifat};
    // The UPDATE can take its key from the code box instead of CheieVeche, because that box is
    // locked in modify mode and still holds the old code.
    if (a) scrie("INSERT INTO poft (Cod, Denumire, TMax, TZi, CodC, NrU) VALUES (?, ?, ?, ?, ?, ?)",
                         QVariantList{tx("txtCodCasierie")} + v);
    else scrie("UPDATE poft SET Denumire = ?, TMax = ?, TZi = ?, CodC = ?, NrU = ? WHERE Cod = ?",
                       v + QVariantList{tx("txtCodCasierie")});
  }
}

}  // namespace setupdesk
