// The record editor of the simple catalogs: layout and loading, checks, saving.
#include "settings/setupdesk/griddetail.h"

#include "platform/ado/error.h"
#include "platform/com/error.h"
#include "platform/com/guard.h"
#include "platform/forms/numbers.h"
#include "settings/setupdesk/alegegrupaprod.h"
#include "settings/setupdesk/catalogs.h"
#include "settings/setupdesk/gridcomun.h"
#include "settings/setupdesk/setupdesk.h"

#include <cmath>

namespace setupdesk {

using namespace forms;

namespace {

// One shared slot for the open editor. A QPointer clears itself when the window is destroyed, so
// current() then gives null instead of a dangling pointer.
QPointer<GridDetail>& instanceDetail() {
  static QPointer<GridDetail> w;
  return w;
}

// A null label and an empty one differ in Pregateste: null takes the column's name from the list,
// "" leaves the caption the label already has, and other text replaces it.
const char* const kName = nullptr;  // the label shows the column's name
// Kept apart from 0: Pregateste looks up the defined size only for this value, while 0 goes to the
// box as its maximum length unchanged.
constexpr int kSize = -1;           // the box takes the column's defined size

// One entry per catalog, and each field gives the control's name, its column in the open list, its
// label and its length. The column numbers follow the order of the list's columns, so a change in
// that order must be repeated here, in KeyExists and in SaveRecord.
QList<Aranjare> buildLayouts() {
  const QList<CampAranjat> simple{{"txtCheie", 0, kName, kSize}, {"txtDescriere", 1, kName, kSize}};
  const QList<CampAranjat> categorie{{"txtCheie", 0, kName, kSize}, {"txtDescriere", 1, kName, kSize}, {"txtRezerva", 2, kName, 4}};
  // The fields start at column 1 because column 0 holds the row's IdOp, which SaveRecord reads
  // straight from the list for its WHERE.
  const QList<CampAranjat> api{{"txtCheie", 1, "Descriere Operatie", 50}, {"txtDescriere", 2, "Cont", 50}, {"txtRezerva", 3, "Cont TVA", 50}};
  // Column 4 is loaded into txtCod, which stays hidden for document kinds. It still matters:
  // CheieVeche is taken from it, and SaveRecord finds the row to update by that number.
  const QList<CampAranjat> bon{{"txtCheie", 0, kName, kSize}, {"txtCont", 1, kName, 0}, {"cmbRezerva", 2, kName, 0}, {"txtCod", 4, "", 0}};
  const QStringList bonOrdine{"txtCheie", "txtCont", "cmbRezerva", "chkTransferabil"};
  // The catalog names are compared as exact text here and again in KeyExists, Verifica, SaveRecord
  // and the key filters, so a renamed catalog has to be changed in all of them.
  return {
      {"Norme Productie", {{"txtCheie", 0, kName, 50}, {"txtDescriere", 1, kName, 50}}, Loc::Micsorat},
      {"Locatii", {{"txtCheie", 0, kName, 50}, {"txtDescriere", 1, kName, 50}}, Loc::Design},
      {"Grupe Amortizari", {{"txtCheie", 0, kName, 50}, {"txtDescriere", 1, kName, 50}, {"txtRezerva", 2, "Ani Amortizare", 0}}, Loc::Design},
      {"Producatori",
       {{"txtCheie", 0, "Cod Producator:", kSize}, {"txtDescriere", 1, "Denumire:", kSize}, {"txtRezerva", 2, "Telefon:", kSize},
        {"txtRezerva1", 3, "Adresa:", kSize}},
       Loc::Design, "txtCheie", "txtCheie"},
      {"Rate TVA",
       {{"txtCheie", 0, kName, 3}, {"txtDescriere", 1, kName, 50}, {"txtRezerva", 2, kName, 50}, {"txtRezerva1", 3, kName, 50}},
       Loc::Design},
      {"Grupe de produse", {{"txtCheie", 0, kName, kSize}, {"txtDescriere", 1, kName, kSize}, {"txtDiscount", 2, "Discount", 0}}, Loc::Design},
      {"Subgrupe de produse", {{"txtCheie", 1, kName, kSize}, {"txtDescriere", 2, kName, kSize}, {"txtRezerva", 0, kName, kSize}},
       Loc::Design, "txtCheie", "txtCheie"},
      {"Coduri vamale", simple, Loc::Micsorat},
      {"Unitati de vinzare", simple, Loc::Micsorat},
      {"Tipuri de clienti", simple, Loc::Micsorat},
      {"Tipuri de furnizori", simple, Loc::Micsorat},
      {"Categorii de clienti", categorie, Loc::Design},
      {"Categorii de furnizori", categorie, Loc::Design},
      {"Clasa Cont", {{"txtCheie", 0, "Clasa Cont", kSize}, {"txtDescriere", 1, kName, kSize}}, Loc::Micsorat},
      {"Subclasa Cont", {{"txtCheie", 1, "Subclasa Cont", kSize}, {"txtDescriere", 2, kName, kSize}, {"txtRezerva", 0, "Clasa Cont", kSize}},
       Loc::Design, "txtCheie", "txtCheie"},
      {"Plan de conturi", {{"txtCheie", 0, "Cont", 20}, {"txtDescriere", 1, "Titlu Cont", 100}, {"txtRezerva", 2, "Subclasa Cont", 10}},
       Loc::Design, "txtCheie", "txtDescriere", {"txtCheie"}},
      {"Incasari", api, Loc::Design, "txtCheie", "txtCheie"},
      {"Plati", api, Loc::Design, "txtCheie", "txtCheie"},
      {"Documente Corectie Terti", {{"txtCheie", 0, kName, kSize}}, Loc::Corectie, "txtCheie", "txtCheie"},
      {"Grupe Centre", {{"txtCheie", 0, "Cod Centru", 50}, {"txtDescriere", 1, "Denumire Centru", 50}, {"chkTransferabil", 2, "", 0}},
       Loc::GrupeCentre, "txtCheie", "txtCheie", {}, {"txtCheie"}, "    Categoria I"},
      {"Subgrupe Centre",
       {{"txtCheie", 0, "Cod Centru", 50}, {"txtDescriere", 1, "Denumire Centru", 50}, {"txtRezerva", 3, "Grupa Centru :", 50},
        {"chkTransferabil", 4, "", 0}},
       Loc::SubgrupeCentre, "txtCheie", "txtCheie", {}, {"txtCheie"}, "Manopera "},
      {"Banci",
       {{"txtCod", 0, kName, 5}, {"txtCheie", 1, kName, kSize}, {"txtDescriere", 2, kName, kSize}, {"txtRezerva", 3, kName, kSize},
        {"txtRezerva1", 4, kName, kSize}, {"txtCont", 5, kName, kSize}},
       Loc::Banci, "txtCod", "txtCheie", {"txtCod"}, {"txtCod", "txtCheie", "txtDescriere", "txtRezerva", "txtRezerva1", "txtCont"}},
      {"Alte Documente Intrare", bon, Loc::DocIntrare, "txtCheie", "txtCheie", {"cmbRezerva"}, bonOrdine, {}, {"Aviz", "Bon Consum"}},
      {"Alte Documente Iesire", bon + QList<CampAranjat>{{"chkTransferabil", 5, "", 0}}, Loc::DocIesire, "txtCheie", "txtCheie",
       {"cmbRezerva"}, bonOrdine, "Cu conturire de cheltuiala ale produselor", {"Aviz", "Bon Consum"}},
      {"Documente de Transfer", {{"txtCheie", 0, kName, kSize}, {"cmbRezerva", 1, kName, 0}}, Loc::DocTransfer, "txtCheie",
       "cmbRezerva", {"txtCheie", "cmbRezerva"}, {"txtCheie", "cmbRezerva"}, {}, {"Bon Consum", "Aviz"}},
  };
}

// Labels size themselves to their text because Pregateste later replaces the caption with column
// names of differing lengths.
Label* etichetaDetail(const QString& name, const QString& caption, QWidget* in, double l, double t, bool shown) {
  auto* x = new Label(name, caption, in);
  x->setBackStyle(0);
  x->setForeColor(0x0000FF00);
  x->setFont(vbFont("Arial", 9));
  x->setAutoSize(true);
  x->Move(l, t);
  x->setVisible(shown);
  return x;
}

TextBox* casetaDetail(const QString& name, QWidget* in, double l, double t, double w, double h, bool shown) {
  auto* x = new TextBox(name, in);
  x->setFont(vbFont("Arial", 9));
  // Green on black as the window's labels, also once the field is left (never black on black).
  x->setForeColor(0x0000FF00);
  // The same black that the LostFocus handler in filtreTaste puts back; change the two together,
  // or a box alters its colour after the first visit.
  x->setBackColor(0x00000000);
  x->Move(l, t, w, h);
  x->setVisible(shown);
  return x;
}

// The match is exact and case-sensitive, and an empty list gives false.
bool oneOf(const QString& s, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (s == QLatin1String(x)) return true;
  return false;
}

// A value of the list as its box shows it: numbers with "." and no needless decimals.
QString ScrieText(const QVariant& v) {
  // Pregateste fills the boxes with this text, and KeyExists and Verifica compare a box with
  // ScrieText of the stored value. Loading and comparing must share the one format, or an
  // untouched numeric key would look changed.
  switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
      return numberText(v.toDouble(), QLatin1Char(','));  // the Romanian decimal comma
    default:
      return v.toString();
  }
}

}  // namespace

// Built on the first call and kept until the program ends, which is what lets aranjare hand out
// pointers into the list.
const QList<Aranjare>& aranjari() {
  static const QList<Aranjare> t = buildLayouts();
  return t;
}

// Returns null for a catalog without a layout; Pregateste then stops after setting the caption.
const Aranjare* aranjare(const QString& catalog) {
  for (const Aranjare& a : aranjari())
    if (a.catalog == catalog) return &a;
  return nullptr;
}

// Creates the controls of all the layouts at once, in their default places. Pregateste later shows
// the ones a catalog uses and moves them, and several of its sums start from the positions given
// here.
GridDetail::GridDetail(QWidget* parent) : EditorCatalog(parent) {
  fereastraComponentei(this, QStringLiteral("GridDetail"), 5835, 3405);

  lblCheie = etichetaDetail("lblCheie", "Cheie", this, 300, 420, true);
  txtCheie = casetaDetail("txtCheie", this, 2280, 360, 3225, 345, true);
  lblDescriere = etichetaDetail("lblDescriere", "Descriere", this, 300, 1080, true);
  txtDescriere = casetaDetail("txtDescriere", this, 2280, 1020, 3225, 345, true);
  lblRezerva = etichetaDetail("lblRezerva", "Rezerva", this, 285, 1755, false);
  txtRezerva = casetaDetail("txtRezerva", this, 2280, 1695, 3225, 345, true);
  // Shares the third row with txtRezerva (top 1680 against 1695) and uses the same label,
  // lblRezerva, so a layout can name one of the two but not both.
  txtDiscount = new NumericField(this);
  txtDiscount->setObjectName(QStringLiteral("txtDiscount"));
  txtDiscount->setNumarZecimale(2);
  txtDiscount->setGeometry(twipsRect(2280, 1680, 3255, 375));
  txtDiscount->setVisible(false);
  lblRezerva1 = etichetaDetail("lblRezerva1", "Rezerva1", this, 300, 2400, true);
  txtRezerva1 = casetaDetail("txtRezerva1", this, 2280, 2340, 3225, 345, true);
  // Starts hidden at 3870, below the 3405 given as the window's height; the layouts of document
  // kinds bring it up into a row.
  cmbRezerva = new ComboBox(QStringLiteral("cmbRezerva"), this);
  cmbRezerva->Move(2070, 3870, 3495, 360);
  cmbRezerva->setVisible(false);
  chkTransferabil = new CheckBox(QStringLiteral("chkTransferabil"), QString(), this);
  chkTransferabil->setForeColor(0x0000FF00);
  chkTransferabil->setBackColor(0x00000000);
  chkTransferabil->Move(2670, 4410, 2745, 435);
  chkTransferabil->setVisible(false);
  lblCod = etichetaDetail("lblCod", "Cheie", this, 300, 3900, false);
  txtCod = casetaDetail("txtCod", this, 2220, 5370, 3285, 375, false);
  lblCont = etichetaDetail("lblCont", "Cheie", this, 300, 5010, false);
  txtCont = casetaDetail("txtCont", this, 2430, 4950, 3315, 345, false);
  // Index 0 saves and index 1 gives up. Pregateste moves both by these indexes to keep them on one
  // line.
  cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral(" &Salveaza"), this));
  cmdAction(0)->Move(195, 2790, 1290, 375);
  cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral(" &Renunta"), this));
  cmdAction(1)->Move(4215, 2790, 1290, 375);

  connect(cmdAction(0), &CommandButton::Click, this, com::guarded([this] { salveaza(); }));
  connect(cmdAction(1), &CommandButton::Click, this, [this] { UnloadForm(); });
  // Esc gives up the record, as "Renunta" does.
  KeyPreview = true;
  // KeyCode comes by reference: setting it to 0 uses up the key, so the control with the focus
  // does not act on Esc while the window is closing.
  connect(this, &Form::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode != vbKeyEscape) return;
    KeyCode = 0;
    UnloadForm();
  });
  // Marks the group as edited, which Verifica asks before it looks up the group of a centre
  // subgroup. Loading a record can set the mark too, so Pregateste assigns it again once the boxes
  // are filled.
  connect(txtRezerva, &TextBox::Change, this, [this] { txtRezerva->DataChanged = true; });
  filtreTaste();
}

// Null when no editor is open.
GridDetail* GridDetail::current() { return instanceDetail().data(); }

// Turns the names used in the layouts into controls. An unknown name gives null, and Pregateste
// shows the result without testing it, so a control added to a layout must be added here as well.
QWidget* GridDetail::control(const QString& name) const {
  if (name == u"txtCheie") return txtCheie;
  if (name == u"txtDescriere") return txtDescriere;
  if (name == u"txtRezerva") return txtRezerva;
  if (name == u"txtRezerva1") return txtRezerva1;
  if (name == u"txtCod") return txtCod;
  if (name == u"txtCont") return txtCont;
  if (name == u"txtDiscount") return txtDiscount;
  if (name == u"cmbRezerva") return cmbRezerva;
  if (name == u"chkTransferabil") return chkTransferabil;
  return nullptr;
}

// The order matters: deschide takes the catalog, the mode and the table, and Pregateste arranges
// the window from Catalog and Mod.
void GridDetail::Deschide(const QString& catalog, const QString& mod, const QString& tabela) {
  GridDetail* w = fereastraNoua(instanceDetail(), QStringLiteral("GridDetail"));
  w->deschide(catalog, mod, tabela, 0);
  w->Pregateste();
}

// The name serves both as a label and inside SQL text, so the list must expose the table's real
// column names. Without an open list the result is empty.
QString GridDetail::coloana(int i) const { return rsLista ? rsLista->fields()[i].Name() : QString(); }

// Fits the common window to one catalog in a fixed order: show and label the boxes, move them,
// load the row, lock what may not change, then remember the old key and place the focus. The later
// steps use what the earlier ones leave in the controls.
void GridDetail::Pregateste() {
  setCaption(Catalog + QStringLiteral(" - ") + (Mod == u"A" ? QStringLiteral("Adaugare") : QStringLiteral("Modificare")));
  const Aranjare* a = aranjare(Catalog);
  if (!a) return;
  // Change mode also needs a current row in the list. Without one the boxes stay unfilled, nothing
  // is locked and CheieVeche is empty.
  const bool modifica = Mod == u"M" && rsLista && !rsLista->EOF_() && !rsLista->BOF_();

  // Every box the layout does not name is hidden with its label.
  for (QWidget* w : {static_cast<QWidget*>(txtCheie), static_cast<QWidget*>(txtDescriere), static_cast<QWidget*>(txtRezerva),
                     static_cast<QWidget*>(txtRezerva1), static_cast<QWidget*>(lblCheie), static_cast<QWidget*>(lblDescriere),
                     static_cast<QWidget*>(lblRezerva), static_cast<QWidget*>(lblRezerva1)})
    w->setVisible(false);
  // The combo and the check box have no label of their own, hence the null; for document kinds the
  // combo borrows one just below.
  auto labelOf = [this](const QString& c) -> Label* {
    if (c == u"txtCheie") return lblCheie;
    if (c == u"txtDescriere") return lblDescriere;
    if (c == u"txtRezerva" || c == u"txtDiscount") return lblRezerva;
    if (c == u"txtRezerva1") return lblRezerva1;
    if (c == u"txtCod") return lblCod;
    if (c == u"txtCont") return lblCont;
    return nullptr;
  };
  const bool doc = a->loc == Loc::DocIntrare || a->loc == Loc::DocIesire || a->loc == Loc::DocTransfer;
  for (const CampAranjat& c : a->campuri) {
    const QString nume = QString::fromLatin1(c.control);
    QWidget* w = control(nume);
    Label* l = labelOf(nume);
    // The account and the print form of a document kind stand in the rows of the description and
    // the third box, under their labels.
    if (doc && nume == u"txtCont") l = lblDescriere;
    if (doc && nume == u"cmbRezerva") l = a->loc == Loc::DocTransfer ? lblDescriere : lblRezerva;
    // A hidden control still takes part in loading and saving. The number in txtCod of a document
    // kind works this way, and so does the check box of "Subgrupe Centre", whose value is read
    // from column 4 and written back as R.
    const bool ascuns = (nume == u"txtCod" && doc) || (nume == u"chkTransferabil" && a->loc != Loc::GrupeCentre && a->loc != Loc::DocIesire);
    w->setVisible(!ascuns);
    if (l && !ascuns) {
      l->setVisible(true);
      QString text;
      // Given text wins; a null label falls back to the column's name; an empty one leaves text
      // empty, so the caption is not touched.
      if (c.eticheta && *c.eticheta) text = QString::fromUtf8(c.eticheta);
      else if (!c.eticheta && rsLista && c.coloana >= 0) text = coloana(c.coloana);
      if (!text.isEmpty()) l->setCaption(text);
    }
    // Only plain text boxes get a length limit; the discount field, the combo and the check box
    // fail the cast and are skipped.
    if (auto* t = qobject_cast<TextBox*>(w)) {
      int n = c.lungime;
      // kSize becomes the column's defined size, so a column defined with 50 characters limits the
      // box to 50. With no list open the length is 0.
      if (n == kSize) n = rsLista && c.coloana >= 0 ? rsLista->fields()[c.coloana].DefinedSize() : 0;
      t->setMaxLength(n > 0 ? n : 0);
    }
  }
  if (!a->bifa.isEmpty()) chkTransferabil->setCaption(a->bifa);
  // The entries must be in place before loading, which selects the first one and then looks for
  // the stored one.
  cmbRezerva->Clear();
  for (const QString& item : a->lista) cmbRezerva->AddItem(item);

  // Places.
  const int dy = int(std::lround((txtRezerva->Top() + txtRezerva->Height()) - (txtDescriere->Top() + txtDescriere->Height())));
  auto butoane = [this](double top) {
    cmdAction(0)->setTop(top);
    cmdAction(1)->setTop(top);
  };
  // Changes the height only; the width stays as it is.
  auto inaltime = [this](double h) { setClientSize(ScaleWidth(), h); };
  switch (a->loc) {
    case Loc::Design:
      break;
    // The third and fourth boxes are unused, so the window loses one row: the buttons go from 2790
    // to 2115, still below the description, which ends at 1365.
    case Loc::Micsorat:
      inaltime(ScaleHeight() - dy);
      butoane(cmdAction(0)->Top() - dy);
      break;
    // The check box takes the third row, at 1695 - 100 = 1595. With its height of 435 it ends at
    // 2030, just above the buttons, which move up to 2115.
    case Loc::GrupeCentre:
      chkTransferabil->Move(txtRezerva->Left(), txtRezerva->Top() - 100);
      inaltime(ScaleHeight() - dy);
      butoane(cmdAction(0)->Top() - dy);
      break;
    case Loc::SubgrupeCentre:
      chkTransferabil->Move(txtRezerva->Left(), txtRezerva->Top() + 450);
      break;
    // With a single field the buttons rise by one box height, from 2790 to 2445; the window keeps
    // its size.
    case Loc::Corectie:
      butoane(cmdAction(0)->Top() - txtDescriere->Height());
      break;
    // Six rows instead of four. The code takes over the place of the key, the four original rows
    // slide down, and the account is added below them. The code must be placed before the loop,
    // while lblCheie and txtCheie still stand in the first row.
    case Loc::Banci: {
      lblCod->Move(lblCheie->Left(), lblCheie->Top());
      txtCod->Move(txtCheie->Left(), txtCheie->Top());
      // The code box's height plus the space between rows: 375 + 300 = 675, the same step as
      // between the other rows, so the spacing stays even.
      const int jos = txtCod->Height() + 300;
      for (Control* c : std::initializer_list<Control*>{lblCheie, txtCheie, lblDescriere, txtDescriere, lblRezerva, txtRezerva,
                                                         lblRezerva1, txtRezerva1})
        c->setTop(c->Top() + jos);
      // The free space between two boxes, 300 with the constructor's places. Both boxes have
      // already moved by the same amount, so the difference is unaffected.
      const int gap = txtRezerva1->Top() - txtRezerva->Top() - txtRezerva->Height();
      txtCont->Move(txtRezerva1->Left(), txtRezerva1->Top() + txtRezerva1->Height() + gap);
      // Moves the label down from lblRezerva1 by as much as txtCont lies below txtRezerva1, so
      // label and box keep the alignment of the row above.
      lblCont->Move(lblRezerva1->Left(), lblRezerva1->Top() + (txtCont->Top() - txtRezerva1->Top()));
      // The window grows by two rows, the code's and the account's: 675 + 345 + 300 = 1320. The
      // buttons go from 2790 to 4110, under the account, which ends at 4005.
      const int creste = jos + txtCont->Height() + gap;
      butoane(cmdAction(0)->Top() + creste);
      inaltime(ScaleHeight() + creste);
      break;
    }
    // The account and the print form replace the description and the third box. The buttons are
    // placed from the combo's real height, and the window's height from the buttons, so butoane
    // has to run before inaltime.
    case Loc::DocIntrare:
      txtCont->Move(txtDescriere->Left(), txtDescriere->Top());
      cmbRezerva->Move(txtRezerva->Left(), txtRezerva->Top());
      butoane(cmbRezerva->Top() + cmbRezerva->Height() + 100);
      inaltime(cmdAction(0)->Top() + cmdAction(0)->Height() + 500);
      break;
    // As for the incoming kinds, with the check box as a fourth row: 1695 + 650 = 2345, ending at
    // 2995. The buttons move down by 250 to 3040 to clear it.
    case Loc::DocIesire:
      txtCont->Move(txtDescriere->Left(), txtDescriere->Top());
      cmbRezerva->Move(txtRezerva->Left(), txtRezerva->Top(), txtRezerva->Width(), cmbRezerva->Height());
      chkTransferabil->Move(cmbRezerva->Left(), cmbRezerva->Top() + 650, chkTransferabil->Width(), 650);
      butoane(cmdAction(0)->Top() + 250);
      inaltime(cmdAction(0)->Top() + cmdAction(0)->Height() + 500);
      break;
    // The combo stands in the second row. lblRezerva is hidden here but keeps its place, and the
    // buttons are measured from it.
    case Loc::DocTransfer:
      cmbRezerva->Move(txtDescriere->Left(), lblDescriere->Top());
      butoane(lblRezerva->Top() + lblRezerva->Height() + 250);
      inaltime(cmdAction(0)->Top() + cmdAction(0)->Height() + 500);
      break;
  }
  // Qt builds the tab chain from pairs, so each pair must start with the control that ended the
  // previous one; going through the list in order does that.
  if (!a->ordine.isEmpty())
    for (int i = 1; i < a->ordine.size(); ++i) setTabOrder(control(a->ordine[i - 1]), control(a->ordine[i]));

  // Loading.
  txtDiscount->setValoare(0);
  // A new record starts with the first entry of the layout's list, "Aviz" for the other incoming
  // and outgoing documents and "Bon Consum" for transfers. Loading replaces the choice in change
  // mode.
  if (cmbRezerva->ListCount() > 0) cmbRezerva->setListIndex(0);
  if (modifica) {
    for (const CampAranjat& c : a->campuri) {
      // A field with a negative column belongs to no column of the list and is not loaded.
      if (c.coloana < 0) continue;
      const QVariant v = rsLista->fields()[c.coloana].Value();
      const QString nume = QString::fromLatin1(c.control);
      if (nume == u"txtDiscount") {
        // A discount that is NULL in the table is shown as 0.
        txtDiscount->setValoare(v.isNull() ? 0.0 : v.toDouble());
      } else if (nume == u"chkTransferabil") {
        bool bifat = false;
        // The list gives the tick in three forms: the text "I" for groups of centres, any text but
        // "Nu" for outgoing documents, and a number other than 0 elsewhere. NULL counts as
        // unticked in all three.
        if (a->loc == Loc::GrupeCentre) bifat = v.toString() == u"I";
        else if (a->loc == Loc::DocIesire) bifat = !v.isNull() && v.toString() != u"Nu";
        else bifat = !v.isNull() && v.toDouble() != 0;
        chkTransferabil->setValue(bifat ? 1 : 0);
      } else if (nume == u"cmbRezerva") {
        // The print form as stored, also when it is neither of the two entries.
        const QString forma = v.isNull() ? QString() : v.toString();
        // MatchFixedString ignores case, so a stored "aviz" selects "Aviz". A value that is not
        // found is added and selected, so that saving without touching the combo does not replace
        // it with another form; NULL is handled as an empty entry.
        int i = cmbRezerva->findText(forma, Qt::MatchFixedString);
        if (i < 0) {
          cmbRezerva->AddItem(forma);
          i = cmbRezerva->NewIndex();
        }
        cmbRezerva->setListIndex(i);
      } else if (auto* t = qobject_cast<TextBox*>(control(nume))) {
        t->setText(v.isNull() ? QString() : ScrieText(v));
      }
    }
    // Locking applies in change mode only. It also steers Verifica, which skips the checks of a
    // locked code, key or description.
    for (const QString& b : a->blocateM) {
      if (auto* t = qobject_cast<TextBox*>(control(b))) t->setLocked(true);
      else if (auto* l = qobject_cast<ComboBox*>(control(b))) l->setLocked(true);
    }
  }
  // A new subgroup of centres starts as edited, so its group is looked up even if the user never
  // typed in the box. An existing one is checked only after a change. This must follow the
  // loading, which can set the mark through the Change event.
  txtRezerva->DataChanged = !modifica && a->loc == Loc::SubgrupeCentre;
  if (modifica) txtRezerva->DataChanged = false;
  // The key the row had when it was opened, used by most UPDATE statements to find it. Banks and
  // document kinds are found by the number in txtCod, the others by txtCheie. It is the text of
  // the box, so a numeric key such as a VAT rate has to be converted back before use.
  CheieVeche = modifica ? ((Catalog == u"Banci" || a->loc == Loc::DocIntrare || a->loc == Loc::DocIesire) ? txtCod->Text() : txtCheie->Text())
                        : QString();
  const QString focus = modifica ? a->focusM : a->focusA;
  // Qt's isVisible is true only when the window itself is shown too, so the focus is not forced
  // into a box that cannot take it.
  if (!focus.isEmpty())
    if (QWidget* w = control(focus); w && w->isVisible() && w->isEnabled()) w->setFocus();
}

// The refusal of an account the chart lacks: the account, and the window that adds it.
QString contInexistent(const QString& cont) {
  return QStringLiteral("Contul „%1” nu există în planul de conturi: îl adăugați din „Setari” → „Contabilitate si productie” → "
                        "„Plan de conturi” !")
      .arg(cont.trimmed());
}

// Looks for the trimmed account, passed as a parameter. The test needs a recordset that knows its
// row count.
bool GridDetail::AccountExists(const QString& cont) {
  return stare().conexiune->Execute(QStringLiteral("SELECT 'x' FROM zConta_Plan WHERE zConta_Plan.Cont = ?"), {cont.trimmed()})
             ->RecordCount() > 0;
}

// Only "Subclasa Cont" looks among the account classes; any other catalog falls through to the
// product groups, so a new caller with another kind of group needs a branch of its own.
bool GridDetail::GroupExists(const QString& grupa) {
  const QString sql = Catalog == u"Subclasa Cont"
                          ? QStringLiteral("SELECT 'x' FROM zContaGrupa WHERE zContaGrupa.Grupa = ?")
                          : QStringLiteral("SELECT 'x' FROM GrupeProdus WHERE GrupeProdus.[Grupa Produs] = ?");
  return stare().conexiune->Execute(sql, {grupa.trimmed()})->RecordCount() > 0;
}

// Whether another row already holds this key. A row keeps its own key: in modify mode the value as
// loaded (the key, or the description of a document kind) is no duplicate.
bool GridDetail::KeyExists(const QString& valoare) {
  const QString v = valoare.trimmed();
  if (Mod == u"M") {
    // Case and outer spaces do not count, so a key can be rewritten from "abc" to "ABC" without
    // being reported as its own duplicate.
    if (v.compare(CheieVeche.trimmed(), Qt::CaseInsensitive) == 0) return false;
    const Aranjare* a = aranjare(Catalog);
    const CampAranjat* camp = nullptr;
    // The second comparison is needed for document kinds: CheieVeche holds their number, say 12,
    // while the value tested is the description, so the unchanged description is recognised only
    // from the list's row.
    const QString box = Catalog == u"Banci" ? QStringLiteral("txtCod") : QStringLiteral("txtCheie");
    for (const CampAranjat& c : a->campuri)
      if (box == QLatin1String(c.control)) camp = &c;
    if (camp && rsLista && v.compare(ScrieText(rsLista->fields()[camp->coloana].Value()).trimmed(), Qt::CaseInsensitive) == 0)
      return false;
  }
  // In the two subgroup catalogs column 0 is the parent group and column 1 the key, as in their
  // layouts.
  const int col = (Catalog == u"Subgrupe de produse" || Catalog == u"Subclasa Cont") ? 1 : 0;
  const QString tabel = QStringLiteral("[%1]").arg(Tabela);
  // Table and column names cannot be bound as parameters, so they go into the text in brackets,
  // while the value itself is bound. Passing both names in one arg call keeps a percent sign in
  // the first from being taken as a placeholder.
  QString sql = QStringLiteral("SELECT 'x' FROM %1 WHERE %1.[%2] = ?").arg(tabel, coloana(col));
  // The three kinds of document share one table and are told apart by EC, with the same 2, 3 and 4
  // that SaveRecord writes. The same description may therefore exist once in each kind.
  if (Catalog == u"Alte Documente Intrare") sql += QStringLiteral(" AND %1.[EC] = 2").arg(tabel);
  if (Catalog == u"Alte Documente Iesire") sql += QStringLiteral(" AND %1.[EC] = 3").arg(tabel);
  if (Catalog == u"Documente de Transfer") sql += QStringLiteral(" AND %1.[EC] = 4").arg(tabel);
  QVariant param = v;
  // These two keys are compared as numbers, so "5,5" and "5,50" are the same rate. Text that is no
  // number is no duplicate here; Verifica refuses it before asking.
  if (Catalog == u"Rate TVA" || Catalog == u"Banci") {
    const std::optional<double> n = readNumber(v, 2);
    if (!n) return false;
    param = *n;
  }
  return stare().conexiune->Execute(sql, {param})->RecordCount() > 0;
}

// Runs the checks from the top box down and stops at the first failure, giving eroare the message
// and the box concerned. Since layouts reuse the same boxes for different data, most steps ask for
// the catalog or for whether the box is shown. SaveRecord relies on these checks when it converts
// the text.
bool GridDetail::Verifica() {
  const QString& c = Catalog;
  auto gol = [](TextBox* t) { return t->Text().trimmed().isEmpty(); };
  // isHidden looks at the box's own state, not at whether the window is on screen, so the outcome
  // does not depend on the window being shown.
  auto vizibil = [](QWidget* w) { return !w->isHidden(); };
  const QString cheieDuplicat = QStringLiteral("Exista deja o inregistrare cu aceasta cheie !");
  const QString obligatoriu = QStringLiteral("Valoare obligatorie !");

  // 1. The code.
  if (vizibil(txtCod) && !txtCod->Locked() && !oneOf(c, {"Grupe Centre", "Subgrupe Centre", "Incasari", "Plati"})) {
    if (gol(txtCod)) return eroare(QStringLiteral("Cod obligatoriu !"), txtCod);
    // Tested before the digits-only check so that a minus sign gets its own message.
    if (c == u"Banci" && txtCod->Text().trimmed().startsWith(u'-')) return eroare(QStringLiteral("Valoarea nu poate fi negativa !"), txtCod);
    if (c == u"Banci" && !numarCod(txtCod->Text().trimmed()))
      return eroare(QStringLiteral("Codul bancii se scrie numai cu cifre: \"%1\" nu este un cod !").arg(txtCod->Text().trimmed()), txtCod);
    if (KeyExists(txtCod->Text())) return eroare(cheieDuplicat, txtCod);
  }
  // 2. The key.
  if (vizibil(txtCheie) && !txtCheie->Locked() && txtCheie->isEnabled() && !oneOf(c, {"Incasari", "Plati"})) {
    if (c == u"Plan de conturi") {
      if (gol(txtCheie)) return eroare(obligatoriu, txtCheie);
      if (KeyExists(txtCheie->Text())) return eroare(QStringLiteral("Contul %1 exista deja in planul de conturi !").arg(txtCheie->Text().trimmed()), txtCheie);
    } else if (c == u"Subclasa Cont") {
      // The subclass must begin with its class: with class 4, 44 passes and 54 is refused. An
      // empty key fails the same test, so it has no check of its own. If the class is empty the
      // prefix always matches, and step 5 refuses the missing class.
      const QString clasa = txtRezerva->Text();
      if (txtCheie->Text().left(clasa.size()) != clasa)
        return eroare(QStringLiteral("Clasa contului trebuie sa fie inclusa in subclasa!!"), txtCheie);
      if (KeyExists(txtCheie->Text())) return eroare(cheieDuplicat, txtCheie);
    } else {
      if (gol(txtCheie)) return eroare(obligatoriu, txtCheie);
      if (c == u"Rate TVA") {
        // Needs a number with at most two decimals between 0 and 100, both ends allowed: 19 and
        // 5,5 pass, 101 does not.
        const std::optional<double> cota = readNumber(txtCheie->Text(), 2);
        if (!cota)
          return eroare(QStringLiteral("Cota TVA se scrie cu cifre si cel mult 2 zecimale, fara \"%\" !"), txtCheie);
        if (*cota < 0) return eroare(QStringLiteral("Valoarea nu poate fi negativa !"), txtCheie);
        if (*cota > 100) return eroare(QStringLiteral("Valoarea TVA trebuie sa fie <= 100% !"), txtCheie);
      }
      // For a bank this box holds the name, which may repeat; its key is the code checked in step
      // 1.
      if (c != u"Banci" && KeyExists(txtCheie->Text()))
        return eroare(oneOf(c, {"Alte Documente Intrare", "Alte Documente Iesire", "Documente Corectie Terti"})
                          ? QStringLiteral("Exista deja o inregistrare cu aceasta descriere !")
                          : cheieDuplicat,
                      txtCheie);
    }
  }
  // 3. The discount.
  if (vizibil(txtDiscount)) {
    // A pasted text that is no number, or a value outside 0 to 99.99.
    double discount = -1;
    // If reading the field throws, discount keeps its starting value of -1 and the range test
    // below refuses it, so bad text and a bad number end in the same message.
    try {
      discount = txtDiscount->Valoare();
    } catch (const com::Error&) {
    }
    if (discount > 99.99 || discount < 0) return eroare(QStringLiteral("Valoare incorecta !"), txtDiscount->txt);
  }
  // The years of a depreciation group: a whole number, not below 0 (0 is stored as 1).
  if (c == u"Grupe Amortizari" && txtRezerva->Text().trimmed().startsWith(u'-'))
    return eroare(QStringLiteral("Valoarea nu poate fi negativa !"), txtRezerva);
  // 4. The description.
  if (vizibil(txtDescriere) && txtDescriere->isEnabled() && !txtDescriere->Locked()) {
    if (oneOf(c, {"Rate TVA", "Grupe Amortizari", "Norme Productie", "Plan de conturi"}) && gol(txtDescriere))
      return eroare(obligatoriu, txtDescriere);
    // For receipts and payments the description box holds the account, as their layout labels it.
    if (oneOf(c, {"Incasari", "Plati"}) && !AccountExists(txtDescriere->Text()))
      return eroare(QStringLiteral("Contul nu exista in planul de conturi !"), txtDescriere);
  }
  // 5. The third box (the account of a document kind).
  if (oneOf(c, {"Categorii de clienti", "Categorii de furnizori", "Rate TVA"})) {
    // In these catalogs the third box is an account, which must be filled in and present in the
    // chart.
    if (gol(txtRezerva)) return eroare(QStringLiteral("Valoarea cont obligatorie ! "), txtRezerva);
    if (!AccountExists(txtRezerva->Text())) return eroare(contInexistent(txtRezerva->Text()), txtRezerva);
  } else if (c == u"Plan de conturi") {
    // An account sits in the subclass its number starts with (4426 in 44).
    const QString sub = txtRezerva->Text().trimmed();
    if (sub.isEmpty()) return eroare(obligatoriu, txtRezerva);
    // The subclass has to exist before the number is compared with it, so a mistyped one is
    // reported as missing and not as a wrong prefix.
    if (stare().conexiune->Execute(QStringLiteral("SELECT 'x' FROM zContaSubGrupa WHERE SubGrupa = ?"), {sub})->RecordCount() == 0)
      return eroare(QStringLiteral("Subclasa %1 nu exista: o adaugati din „Subclasa Cont” !").arg(sub), txtRezerva);
    if (!txtCheie->Text().trimmed().startsWith(sub))
      return eroare(QStringLiteral("Contul %1 nu incepe cu subclasa %2 !").arg(txtCheie->Text().trimmed(), sub), txtRezerva);
  } else if (oneOf(c, {"Subgrupe de produse", "Subclasa Cont"})) {
    const QString cuvant = c == u"Subclasa Cont" ? QStringLiteral("cont") : QStringLiteral("produs");
    if (gol(txtRezerva)) return eroare(obligatoriu, txtRezerva);
    if (!GroupExists(txtRezerva->Text()))
      return eroare(QStringLiteral("Grupa %1 inexistenta !\r\nIntroduceti alta grupa de %1!").arg(cuvant), txtRezerva);
  } else if (c == u"Subgrupe Centre") {
    // A group typed rather than chosen counts once it names a group of centres.
    if (txtRezerva->DataChanged &&
        stare().conexiune->Execute(QStringLiteral("SELECT 'x' FROM yC1 WHERE Cod = ?"), {txtRezerva->Text().trimmed()})->RecordCount() == 0)
      return eroare(QStringLiteral("Introduceti o valoare corecta !"), txtRezerva);
  } else if (c == u"Alte Documente Intrare" || (c == u"Alte Documente Iesire" && chkTransferabil->Value() == 0)) {
    // An outgoing document comes here only with the box unticked. A ticked one needs no account,
    // since SaveRecord empties it.
    if (gol(txtCont))
      return eroare(QStringLiteral("Valoarea cont obligatorie !  Contul trebuie sa existe in planul de conturi !"), txtCont);
    if (!AccountExists(txtCont->Text()))
      return eroare(QStringLiteral("Valoarea cont trebuie sa existe in planul de conturi !"), txtCont);
  }
  // 6. The fourth box.
  if (c == u"Rate TVA") {
    if (gol(txtRezerva1))
      return eroare(QStringLiteral("Valoarea cont obligatorie !  Contul trebuie sa fie in grupa 4427 de conturi !"), txtRezerva1);
    if (!AccountExists(txtRezerva1->Text()))
      return eroare(QStringLiteral("Valoarea cont trebuie sa fie in grupa 4427 de conturi !"), txtRezerva1);
  }
  // 7. The account of a bank or of a document kind.
  if (vizibil(txtCont) && c != u"Alte Documente Iesire") {
    // Banks get their only account check here. Incoming documents have already passed step 5, so
    // for them only the minimum of three characters is new.
    if (txtCont->Text().trimmed().size() < 3) return eroare(QStringLiteral("Cont obligatoriu  !"), txtCont);
    if (!AccountExists(txtCont->Text())) return eroare(QStringLiteral("Contul nu exista in planul de conturi  !"), txtCont);
  }
  // A key still used elsewhere keeps its value: the rows that use it would lose it.
  if (Mod == u"M") {
    // Inside this class Catalog means the member string, so the type has to be written with its
    // namespace.
    const setupdesk::Catalog* cat = catalog(c);
    if (cat && !cat->folosit.isEmpty() &&
        !oneOf(c, {"Incasari", "Plati", "Documente Corectie Terti", "Alte Documente Intrare", "Alte Documente Iesire",
                   "Documente de Transfer"})) {
      // The key as the list holds it, kept in its own type for the queries. Only the comparison
      // uses its text form. When the key really changes, each known use is counted, and a single
      // row is enough to refuse.
      const QVariant veche = rsLista->fields()[cat->coloanaCheie].Value();
      if (txtCheie->Text().trimmed().compare(ScrieText(veche).trimmed(), Qt::CaseInsensitive) != 0)
        for (const Folosire& f : cat->folosit)
          if (stare().conexiune->Execute(f.numara(), {veche})->fields()[0].toInt() > 0)
            return eroare(QStringLiteral("Nu poate fi modificata cheia acestei inregistrari deoarece exista inregistrari "
                                         "conexe care o utilizeaza ! "),
                          txtCheie);
    }
  }
  return true;
}

// Writes the record with one branch per catalog: an INSERT in add mode, otherwise an UPDATE that
// finds the row by its old key or by a value of the list's current row. The values are bound by
// position, so their order must follow the question marks, with the WHERE value last. It expects
// Verifica to have passed.
void GridDetail::SaveRecord() {
  const QString& c = Catalog;
  const bool a = Mod == u"A";
  // tr stores the text without outer spaces, tx exactly as typed. The branches differ in which
  // they use, and a key stored with spaces must be looked for with them.
  auto tr = [](TextBox* t) { return t->Text().trimmed(); };
  auto tx = [](TextBox* t) { return t->Text(); };
  const QString T = QStringLiteral("[%1]").arg(Tabela);
  auto col = [this](int i) { return QStringLiteral("[%1]").arg(coloana(i)); };
  auto bifat = [this] { return chkTransferabil->Value() == 1 ? 1 : 0; };
  // Reads the list's current row, so it is meant for change mode, where the list still stands on
  // the row being edited.
  auto randul = [this](int i) { return rsLista->fields()[i].Value(); };

  if (c == u"Norme Productie") {
    if (a) scrie("INSERT INTO sal_acordcod (Cod, Descriere) VALUES (?, ?)", {tx(txtCheie), tx(txtDescriere)});
    else scrie("UPDATE sal_acordcod SET Cod = ?, Descriere = ? WHERE Cod = ?", {tx(txtCheie), tx(txtDescriere), CheieVeche});
  } else if (c == u"Grupe Amortizari") {
    // An empty box, text that is no number and 0 all become one year. The 1 is written into the
    // box because the next line reads the value from there.
    if (readNumber(txtRezerva->Text(), 0).value_or(0) == 0) txtRezerva->setText(QStringLiteral("1"));
    const qlonglong ani = txtRezerva->Text().trimmed().toLongLong();
    if (a) scrie("INSERT INTO mf_grupe (Cod, Descriere, Amortizare) VALUES (?, ?, ?)", {tr(txtCheie), tr(txtDescriere), ani});
    else scrie("UPDATE mf_grupe SET Cod = ?, Descriere = ?, Amortizare = ? WHERE Cod = ?",
                       {tr(txtCheie), tr(txtDescriere), ani, CheieVeche});
  } else if (c == u"Locatii") {
    if (a) scrie("INSERT INTO mf_Sectii (Sectie, Descriere) VALUES (?, ?)", {tx(txtCheie), tx(txtDescriere)});
    else scrie("UPDATE mf_Sectii SET Sectie = ?, Descriere = ? WHERE Sectie = ?", {tx(txtCheie), tx(txtDescriere), CheieVeche});
  } else if (oneOf(c, {"Categorii de clienti", "Categorii de furnizori"})) {
    // The second column name stands for the key and is used twice in the UPDATE: its first value
    // is the new key, the last value the old one.
    if (a) scrie(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)").arg(T, col(0), col(1), col(2)),
                         {tr(txtCheie), tr(txtDescriere), tr(txtRezerva)});
    else scrie(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %2 = ?").arg(T, col(0), col(1), col(2)),
                       {tr(txtCheie), tr(txtDescriere), tr(txtRezerva), CheieVeche.trimmed()});
  } else if (c == u"Rate TVA") {
    // The rate is stored as a number. In the UPDATE the old one is read back from CheieVeche,
    // where it stands as displayed text such as "5,5".
    const double rata = readNumber(tr(txtCheie), 2).value_or(0);
    // The accounts cross over: the fourth box is the collected VAT account and the third the
    // deductible one, matching the pickers opened from those boxes.
    if (a) scrie("INSERT INTO [TVA] ([TVA], [DenumireTVA], [Cont TVA colectat], [Cont TVA deductibil]) VALUES (?, ?, ?, ?)",
                         {rata, tr(txtDescriere), tr(txtRezerva1), tx(txtRezerva)});
    else scrie("UPDATE [TVA] SET [TVA] = ?, [DenumireTVA] = ?, [Cont TVA colectat] = ?, [Cont TVA deductibil] = ? WHERE [TVA] = ?",
                       {rata, tr(txtDescriere), tr(txtRezerva1), tx(txtRezerva), readNumber(CheieVeche, 2).value_or(0)});
  } else if (oneOf(c, {"Subgrupe de produse", "Subclasa Cont"})) {
    // The names are taken in the order key, description, group, that is columns 1, 2 and 0, so the
    // values can follow the order of the boxes.
    if (a) scrie(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)").arg(T, col(1), col(2), col(0)),
                         {tr(txtCheie), tr(txtDescriere), tr(txtRezerva)});
    else scrie(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %2 = ?").arg(T, col(1), col(2), col(0)),
                       {tr(txtCheie), tr(txtDescriere), tr(txtRezerva), CheieVeche.trimmed()});
  } else if (c == u"Plan de conturi") {
    // a new account is dated from the first day of the company's year, as the chart it joins
    if (a) {
      // With a first year of 2024 the account is dated 1 January 2024 at midnight. If the table
      // has no year the result is 0 and the date is stored as NULL. Changing an account leaves
      // both its number and its date alone.
      const int an = stare().conexiune->Execute(QStringLiteral("SELECT MIN(An) FROM An"))->fields()[0].toInt();
      scrie("INSERT INTO zConta_Plan (Cont, [Titlu Cont], SubGrupa, Data) VALUES (?, ?, ?, ?)",
            {tr(txtCheie), tr(txtDescriere), tr(txtRezerva), an > 0 ? QVariant(QDateTime(QDate(an, 1, 1), QTime(0, 0))) : QVariant()});
    }
    else scrie("UPDATE zConta_Plan SET [Titlu Cont] = ?, SubGrupa = ? WHERE Cont = ?", {tr(txtDescriere), tr(txtRezerva), CheieVeche.trimmed()});
  } else if (c == u"Documente Corectie Terti") {
    // The second column of the list identifies the row, so the description itself can be changed
    // freely.
    if (a) scrie(QStringLiteral("INSERT INTO [TipCorectie] (%1) VALUES (?)").arg(col(0)), {tr(txtCheie)});
    else scrie(QStringLiteral("UPDATE [TipCorectie] SET %1 = ? WHERE %2 = ?").arg(col(0), col(1)), {tr(txtCheie), randul(1)});
  } else if (c == u"Banci") {
    // The boxes hold other data than their names say: txtCheie the name, txtDescriere the address,
    // txtRezerva the phone and txtRezerva1 the contact person. Going through toInt drops leading
    // zeros, so "007" is stored as "7". The UPDATE never changes the code.
    if (a) scrie("INSERT INTO [Banci] ([Cod Banca], [Descriere], [Adresa], [Telefon], [Cont], [Persoana Contact]) "
                         "VALUES (?, ?, ?, ?, ?, ?)",
                         {QString::number(tr(txtCod).toInt()), tr(txtCheie), tr(txtDescriere), tr(txtRezerva), tr(txtCont), tr(txtRezerva1)});
    else scrie("UPDATE [Banci] SET [Descriere] = ?, [Adresa] = ?, [Telefon] = ?, [Cont] = ?, [Persoana Contact] = ? "
                       "WHERE [Cod Banca] = ?",
                       {tr(txtCheie), tr(txtDescriere), tr(txtRezerva), tr(txtCont), tr(txtRezerva1), QString::number(CheieVeche.trimmed().toInt())});
  } else if (oneOf(c, {"Alte Documente Intrare", "Alte Documente Iesire"})) {
    // A ticked document carries no account, so one left in the box is cleared before either
    // statement reads it.
    if (bifat()) txtCont->setText(QString());
    const int ec = c == u"Alte Documente Intrare" ? 2 : 3;
    // EC is written only on adding; a change keeps the document in its kind and finds it by the
    // number loaded into txtCod.
    if (a) scrie("INSERT INTO [TipuriBonConsum] ([Descriere], [Cont], [Forma Tiparire], [EC], Transferabil) VALUES (?, ?, ?, ?, ?)",
                         {tr(txtCheie), tr(txtCont), cmbRezerva->Text(), ec, bifat()});
    else scrie("UPDATE [TipuriBonConsum] SET [Descriere] = ?, [Cont] = ?, [Forma Tiparire] = ?, Transferabil = ? "
                       "WHERE [NumarBonConsum] = ?",
                       {tr(txtCheie), tr(txtCont), cmbRezerva->Text().trimmed(), bifat(), CheieVeche.trimmed().toInt()});
  } else if (c == u"Documente de Transfer") {
    // Transfers have EC fixed at 4 and no txtCod, so the document number comes from column 2 of
    // the list's row.
    if (a) scrie("INSERT INTO [TipuriBonConsum] ([Descriere], [Forma Tiparire], EC) VALUES (?, ?, 4)", {tr(txtCheie), cmbRezerva->Text()});
    else scrie("UPDATE [TipuriBonConsum] SET [Descriere] = ?, [Forma Tiparire] = ? WHERE [NumarBonConsum] = ? AND EC = 4",
                       {tr(txtCheie), cmbRezerva->Text(), randul(2)});
  } else if (oneOf(c, {"Incasari", "Plati"})) {
    // Receipts and payments share a table, with Incasare 1 for the former and 0 for the latter. It
    // is set on adding only, so a change cannot move a row between the two lists.
    const bool incasare = c == u"Incasari";
    if (a && incasare)
      scrie("INSERT INTO TipuriAPI (DenumireOp, Cont, Incasare, ContTVA) VALUES (?, ?, 1, ?)", {tx(txtCheie), tx(txtDescriere), tx(txtRezerva)});
    else if (a)
      scrie("INSERT INTO TipuriAPI (DenumireOp, Cont, ContTVA, Jurnal, Incasare) VALUES (?, ?, ?, ?, 0)",
                    {tx(txtCheie), tx(txtDescriere), tx(txtRezerva), bifat()});
    else
      scrie("UPDATE TipuriAPI SET DenumireOp = ?, Cont = ?, ContTva = ? WHERE IdOp = ?",
                    {tx(txtCheie), tx(txtDescriere), tx(txtRezerva), randul(0)});
  } else if (c == u"Grupe Centre") {
    // The stored value is the reverse of the tick: ticked gives 0, unticked 1. Pregateste reads it
    // back through the list, where a ticked group appears as "I".
    const int tip = bifat() ? 0 : 1;
    if (a) scrie("INSERT INTO yC1 (Cod, Denumire, Tip) VALUES (?, ?, ?)", {tx(txtCheie), tx(txtDescriere), tip});
    else scrie("UPDATE yC1 SET Cod = ?, Denumire = ?, Tip = ? WHERE Cod = ?", {tx(txtCheie), tx(txtDescriere), tip, randul(0)});
  } else if (c == u"Subgrupe Centre") {
    // CodC is the subgroup's own code and Cod the code of its group. The row is found by column 0
    // of the list, so the code may change too.
    if (a) scrie("INSERT INTO yC2 (CodC, Denumire, Cod, R) VALUES (?, ?, ?, ?)", {tx(txtCheie), tx(txtDescriere), tx(txtRezerva), bifat()});
    else scrie("UPDATE yC2 SET CodC = ?, Denumire = ?, Cod = ?, R = ? WHERE CodC = ?",
                       {tx(txtCheie), tx(txtDescriere), tx(txtRezerva), bifat(), randul(0)});
  } else if (c == u"Producatori") {
    if (a) scrie("INSERT INTO Cpp (P, Denumire, Telefon, Adresa) VALUES (?, ?, ?, ?)",
                         {tx(txtCheie), tx(txtDescriere), tx(txtRezerva), tx(txtRezerva1)});
    else scrie("UPDATE Cpp SET P = ?, Denumire = ?, Telefon = ?, Adresa = ? WHERE P = ?",
                       {tr(txtCheie), tr(txtDescriere), tr(txtRezerva), tr(txtRezerva1), CheieVeche});
  } else if (c == u"Grupe de produse") {
    const double discount = txtDiscount->Valoare();
    if (a) scrie("INSERT INTO GrupeProdus ([Grupa Produs], Descriere, Discount) VALUES (?, ?, ?)",
                         {tx(txtCheie), tx(txtDescriere), discount});
    else scrie("UPDATE GrupeProdus SET [Grupa Produs] = ?, Descriere = ?, Discount = ? WHERE [Grupa Produs] = ?",
                       {tx(txtCheie), tx(txtDescriere), discount, CheieVeche.trimmed()});
  } else {
    // The catalogs with just a key and a description end here: customs codes, sales units, the
    // customer and supplier types, and the account classes. A new catalog of this shape needs no
    // branch, provided its key is column 0 and its description column 1.
    if (a) scrie(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(T, col(0), col(1)), {tr(txtCheie), tr(txtDescriere)});
    else scrie(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %2 = ?").arg(T, col(0), col(1)),
                       {tr(txtCheie), tr(txtDescriere), CheieVeche});
  }
}

// Opens the picker with the text now in the box as a start and the box itself as the target. Only
// txtCont and txtRezerva1 are given the focus again here.
void GridDetail::alege(TextBox* camp, const QString& scop) {
  AlegeGrupaProd::Alege(scop, camp->Text(), camp);
  if ((camp == txtCont || camp == txtRezerva1) && camp->isVisible()) camp->setFocus();
}

// Runs once, from the constructor, before a catalog is known. The handlers therefore look at
// Catalog when a key arrives, not when they are connected.
void GridDetail::filtreTaste() {
  // Setting the key to 0 discards it. Backspace and other control codes are not in the refused
  // list and pass.
  auto refuza = [](int& k, const QString& chars) {
    if (chars.contains(QChar(k))) k = 0;
  };
  auto doarCifre = [this](int& k) {
    // Codes below 32, such as Backspace and Enter, are let through so that the box can still be
    // edited.
    if (k >= 32 && (k < '0' || k > '9')) {
      k = 0;
      refuseInput(focusWidget(), QStringLiteral("Aici se scriu doar cifre."));
    }
  };
  const QString baza = QStringLiteral("';%,");
  connect(txtCheie, &TextBox::KeyPress, this, [=, this](int& k) {
    // The common filter refuses the comma, which a rate needs as its decimal mark, so this catalog
    // uses the number filter instead.
    if (Catalog == u"Rate TVA") filterNumberKey(txtCheie, k, 2);  // a rate such as 9 or 5,5
    else refuza(k, baza);
  });
  connect(txtCod, &TextBox::KeyPress, this, [=, this](int& k) { Catalog == u"Banci" ? doarCifre(k) : refuza(k, baza); });
  connect(txtDescriere, &TextBox::KeyPress, this, [=](int& k) { refuza(k, baza); });
  connect(txtCont, &TextBox::KeyPress, this, [=](int& k) { refuza(k, baza); });
  connect(txtRezerva, &TextBox::KeyPress, this, [=, this](int& k) {
    // When the first filter has zeroed the key, doarCifre sees a code below 32 and stays quiet, so
    // a refused comma brings no second message.
    refuza(k, baza);
    if (Catalog == u"Grupe Amortizari") doarCifre(k);
  });
  connect(cmbRezerva, &ComboBox::KeyPress, this, [=](int& k) { refuza(k, baza + u'"'); });
  for (TextBox* t : {txtCheie, txtDescriere, txtRezerva, txtRezerva1, txtCod, txtCont}) {
    // Entering a box lightens it and selects its text, so typing replaces the old value at once.
    connect(t, &TextBox::GotFocus, this, [t] {
      t->setBackColor(0x00404040);
      t->setSelStart(0);
      t->setSelLength(int(t->Text().size()));
    });
    connect(t, &TextBox::LostFocus, this, [t] { t->setBackColor(0x00000000); });
  }
  connect(cmbRezerva, &ComboBox::GotFocus, this, [this] { cmbRezerva->setBackColor(0x00404040); });
  connect(cmbRezerva, &ComboBox::LostFocus, this, [this] { cmbRezerva->setBackColor(0x00000000); });
  // The discount cannot be left while its value is longer than five characters.
  connect(txtDiscount, &NumericField::KeyDown, this, [this](int& KeyCode, int&) {
    if (localNumberText(txtDiscount->Valoare()).size() > 5) KeyCode = 0;
  });
  // Enter in an account or group box opens the picker.
  auto enter = [this](TextBox* t, std::function<QString()> scop) {
    // The purpose is worked out at each press, so it follows the current catalog. An empty one
    // means the box has no picker here, and Enter keeps its usual effect; otherwise the key is
    // used up before the picker opens.
    connect(t, &TextBox::KeyDown, this, com::guarded([this, t, scop](int& KeyCode, int) {
              if (KeyCode != vbKeyReturn) return;
              const QString s = scop();
              if (s.isEmpty()) return;
              KeyCode = 0;
              alege(t, s);
            }));
  };
  // These texts are handed to AlegeGrupaProd::Alege as the purpose, so a change of wording has to
  // be checked against what it expects.
  enter(txtCont, [this] {
    if (Catalog == u"Banci") return QStringLiteral("Conturi curente la banci");
    if (oneOf(Catalog, {"Alte Documente Iesire", "Alte Documente Intrare"}))
      return QStringLiteral("Alegeti contul pentru > %1 <").arg(Catalog);
    return QString();
  });
  enter(txtRezerva1, [this] { return Catalog == u"Rate TVA" ? QStringLiteral("TVA colectat") : QString(); });
  enter(txtDescriere, [this] { return oneOf(Catalog, {"Incasari", "Plati"}) ? QStringLiteral("Incasari/Plati") : QString(); });
  // The third box holds something different in nearly every catalog, and so does its picker. Where
  // it is plain data, such as a producer's phone, the empty result leaves Enter alone.
  enter(txtRezerva, [this] {
    if (Catalog == u"Rate TVA") return QStringLiteral("TVA deductibil");
    if (Catalog == u"Categorii de clienti") return QStringLiteral("Conturi de clienti");
    if (Catalog == u"Categorii de furnizori") return QStringLiteral("Conturi de furnizori");
    if (Catalog == u"Subclasa Cont") return QStringLiteral("Clasa Cont");
    if (Catalog == u"Plan de conturi") return QStringLiteral("Subclasa Cont");
    if (Catalog == u"Subgrupe de produse") return QStringLiteral("Grupe produs");
    if (oneOf(Catalog, {"Incasari", "Plati"})) return QStringLiteral("Incasari/Plati-TVA");
    if (Catalog == u"Subgrupe Centre") return QStringLiteral("Grupe Centre");
    return QString();
  });
}

}  // namespace setupdesk
