#pragma once
// What the component's windows share: their look, their single instance, and for the two record
// editors the opening from the list window and the return to it.
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"
#include "settings/setupdesk/setupdesk.h"

#include <QPointer>

namespace setupdesk {

// A fixed dialog without minimise and maximise buttons, out of the task bar, black, of the design
// size, kept above the other windows without taking the focus from them.
void fereastraComponentei(forms::Form* f, const QString& nume, double latime, double inaltime);

// A field that turns dark grey with its whole text selected while it has the focus, black after.
void evidentiazaLaFocus(forms::TextBox* t);

// Whether a one-line field's text holds a control character (a line break, a tab, NUL ...), which it refuses.
bool areCaractereDeControl(const QString& text);

// The window's one instance made anew (each opening starts from the design state): an open one is
// unloaded by code, quietly; the new one deletes itself when it closes and InchideTot knows it.
template <class W>
W* fereastraNoua(QPointer<W>& slot, const QString& nume) {
  if (W* old = slot) old->inchideInLiniste();
  W* w = new W();
  w->setAttribute(Qt::WA_DeleteOnClose);
  slot = w;
  inregistreazaFereastra(nume, w);
  return w;
}

// A record editor of the list window's catalog: it reads the list's current row, keeps the list
// disabled while it is open and, however it closes, has the list read its rows again.
class EditorCatalog : public forms::Form {
  Q_OBJECT
public:
  explicit EditorCatalog(QWidget* parent = nullptr);

  QString Catalog, Mod, Tabela, CheieVeche;
  ado::RecordsetPtr rsLista;

  void inchideInLiniste();  // unloads without touching the list

  // The checks of the save button in their order (false after the first failure has been shown) and
  // the one statement that writes the row, run through scrie.
  virtual bool Verifica() = 0;
  virtual void SaveRecord() = 0;

  // Runs a statement of SaveRecord and keeps how many rows it wrote: a change that wrote none found
  // the row deleted by another user meanwhile.
  void scrie(const QString& sql, const QVariantList& valori);
  long randuriScrise = -1;

protected:
  // Stores the catalog, mode and table, takes the list's rows, disables the list, centres the window
  // (`sus` twips above the middle) and shows it.
  void deschide(const QString& catalog, const QString& mod, const QString& tabela, int sus);
  // A check's message under the window's title; the focus goes to the field.
  bool eroare(const QString& mesaj, QWidget* focus);
  // The save button: the checks, then the statement; a refusal of the server shows its reason and
  // keeps the window open with what was typed.
  void salveaza();

private:
  bool inchis_ = false;
};

}  // namespace setupdesk
