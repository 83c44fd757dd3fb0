// The look of the component's windows and the record editors' way in and out.
#include "settings/setupdesk/fereastra.h"

#include "platform/ado/error.h"
#include "settings/setupdesk/catalogs.h"
#include "settings/setupdesk/gridcomun.h"

namespace setupdesk {

using namespace forms;

// Gives the windows their common look and carries a record editor from opening to closing.
// deschide notes the catalog and mode, takes the list's recordset and disables the list; salveaza
// runs the subclass's Verifica and SaveRecord, then unloads. The Unload handler hands control back
// through DupaEditor, which enables the list and reads it again, unless inchis_ was set first.
void fereastraComponentei(Form* f, const QString& nume, double latime, double inaltime) {
  f->setObjectName(nume);
  f->setBorderStyle(vbFixedDialog);
  f->setMinButton(false);
  f->setMaxButton(false);
  f->setShowInTaskbar(false);
  f->setBackColor(0x00000000);
  f->setClientSize(latime, inaltime);
  f->setTopmost(true);
}

void evidentiazaLaFocus(TextBox* t) {
  QObject::connect(t, &TextBox::GotFocus, t, [t] {
    t->setBackColor(0x00404040);
    t->setSelStart(0);
    t->setSelLength(int(t->Text().size()));
  });
  QObject::connect(t, &TextBox::LostFocus, t, [t] { t->setBackColor(0x00000000); });
}

EditorCatalog::EditorCatalog(QWidget* parent) : Form(parent) {
  connect(this, &Form::Unload, this, [this](int&) {
    if (inchis_) return;
    // Set before the call, so a repeated Unload cannot make the list read its rows twice.
    inchis_ = true;
    if (GridComun* lista = GridComun::current()) lista->DupaEditor(Mod == u"A");
  });
}

void EditorCatalog::inchideInLiniste() {
  inchis_ = true;
  UnloadForm();
}

void EditorCatalog::deschide(const QString& catalog, const QString& mod, const QString& tabela, int sus) {
  Catalog = catalog;
  Mod = mod;
  Tabela = tabela;
  GridComun* lista = GridComun::current();
  // With no list window open the editor gets no recordset.
  rsLista = lista ? lista->myGrid : nullptr;
  if (lista) lista->setEnabled(false);
  Move((Screen::Width() - Width()) / 2.0, (Screen::Height() - Height()) / 2.0 - sus);
  Show();
}

void EditorCatalog::scrie(const QString& sql, const QVariantList& valori) {
  stare().conexiune->Execute(sql, valori, &randuriScrise);
}

void EditorCatalog::salveaza() {
  if (!Verifica()) return;
  // -1 means that no statement has reported yet, which keeps it apart from 0, a change that found
  // no row.
  randuriScrise = -1;
  try {
    SaveRecord();
  } catch (const ado::Error& e) {
    Mesaj(mesajEroare(e), 16, 0, Caption());
    return;
  }
  // Nothing to change any more: the user is told, and the list shows what is left.
  if (Mod == u"M" && randuriScrise == 0) Mesaj(mesajSters(), 16, 0, Caption());
  UnloadForm();
}

bool EditorCatalog::eroare(const QString& mesaj, QWidget* focus) {
  Mesaj(mesaj, 16, 0, Caption());
  if (focus && focus->isVisible() && focus->isEnabled()) focus->setFocus();
  // The constant false lets a check end with "return eroare(...)".
  return false;
}

bool areCaractereDeControl(const QString& text) {
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

}  // namespace setupdesk
