#pragma once
// GridDetail: the record editor of the simple catalogs. One window whose boxes are laid out anew for
// each catalog from a table (labels, columns, lengths, places, locks, focus); the checks and the one
// statement that saves the row follow the catalog too.
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"
#include "settings/setupdesk/fereastra.h"
#include "shared/numericfield/numericfield.h"

#include <QPointer>

namespace setupdesk {

// One box of a catalog's layout: the control, the list query's column it shows (from 0; -1 none),
// its label (nullptr: the column's name) and its length (-1: the column's defined size, 0: none).
struct CampAranjat {
  const char* control;
  int coloana;
  const char* eticheta;
  int lungime;
};

enum class Loc { Design, Micsorat, Banci, DocIntrare, DocIesire, DocTransfer, Corectie, GrupeCentre, SubgrupeCentre };

struct Aranjare {
  Aranjare(QString catalog_, QList<CampAranjat> campuri_, Loc loc_ = Loc::Design, QString focusA_ = {}, QString focusM_ = {},
           QStringList blocateM_ = {}, QStringList ordine_ = {}, QString bifa_ = {}, QStringList lista_ = {})
      : catalog(std::move(catalog_)), campuri(std::move(campuri_)), loc(loc_), focusA(std::move(focusA_)),
        focusM(std::move(focusM_)), blocateM(std::move(blocateM_)), ordine(std::move(ordine_)), bifa(std::move(bifa_)),
        lista(std::move(lista_)) {}
  QString catalog;
  QList<CampAranjat> campuri;
  Loc loc = Loc::Design;
  QString focusA, focusM;  // the box that takes the focus in add and in modify mode (empty: none)
  QStringList blocateM;    // boxes locked in modify mode
  QStringList ordine;      // tab order (empty: the design order)
  QString bifa;            // caption of chkTransferabil
  QStringList lista;       // the items of cmbRezerva
};
const QList<Aranjare>& aranjari();
QString contInexistent(const QString& cont);
const Aranjare* aranjare(const QString& catalog);

class GridDetail : public EditorCatalog {
  Q_OBJECT
public:
  explicit GridDetail(QWidget* parent = nullptr);

  // Opens the editor for a catalog of the list window in mode "A" (add) or "M" (modify, on the list's
  // current row).
  static void Deschide(const QString& catalog, const QString& mod, const QString& tabela);
  static GridDetail* current();

  forms::Label *lblCheie, *lblDescriere, *lblRezerva, *lblRezerva1, *lblCod, *lblCont;
  forms::TextBox *txtCheie, *txtDescriere, *txtRezerva, *txtRezerva1, *txtCod, *txtCont;
  NumericField* txtDiscount;
  forms::ComboBox* cmbRezerva;
  forms::CheckBox* chkTransferabil;
  forms::ControlArray<forms::CommandButton> cmdAction;

  // The control named in the layout tables.
  QWidget* control(const QString& name) const;

  // The checks of the save button in their order; false after the first failure has been shown.
  bool Verifica() override;
  void SaveRecord() override;

private:
  void Pregateste();
  bool KeyExists(const QString& valoare);
  bool AccountExists(const QString& cont);
  bool GroupExists(const QString& grupa);
  QString coloana(int i) const;
  void filtreTaste();
  void alege(forms::TextBox* camp, const QString& scop);
};

}  // namespace setupdesk
