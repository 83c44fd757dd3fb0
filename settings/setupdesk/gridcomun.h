#pragma once
// GridComun: the list of one master-data catalog, with add, change and delete under the rights check
// and, for six catalogs, a two-field filter.
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"
#include "settings/setupdesk/catalogs.h"

#include <QPointer>

namespace setupdesk {

class GridComun : public forms::Form {
  Q_OBJECT
public:
  explicit GridComun(QWidget* parent = nullptr);

  // Opens the list of the catalog named by the caption (the open window when there is one).
  static void DeschideLista(const QString& caption);
  static GridComun* current();

  void IncarcaLista();
  void AplicaFormat();
  // What an editor does when it closes: the rows are read again and the window enabled.
  void DupaEditor(bool adaugare);

  const Catalog* catalogCurent() const { return catalog_; }
  QString Catalog_() const { return caption_; }
  QString Tabela() const { return catalog_ ? catalog_->tabela : QString(); }
  // The rights code of the catalog shown: every command of the window is checked against it.
  QString codOperatie() const { return codOperatie_; }

  ado::RecordsetPtr myGrid;

  forms::ControlArray<forms::CommandButton> cmdAction;
  forms::ControlArray<forms::CommandButton> cmd;
  forms::ControlArray<forms::TextBox> txt;
  forms::ControlArray<forms::Label> lbl;
  forms::FlexGrid* Grid = nullptr;
  forms::Frame* frmFiltru = nullptr;
  forms::Line* Line1 = nullptr;

private:
  void deschide(const QString& caption);
  void comanda(int index);
  void adauga();
  void modifica();
  void StergeRand();
  void aplicaFiltru(bool aplica);
  void urmeazaRandul();
  void selecteazaRandul();
  void goleste(bool gol);
  void deschideEditor(const QString& mod);
  bool folosit();

  QString caption_;
  const Catalog* catalog_ = nullptr;
  QString codOperatie_;
  QString interogare_;
  QVariantList parametri_;
  bool inchisDeCod_ = false;
};

}  // namespace setupdesk
