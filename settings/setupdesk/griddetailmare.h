#pragma once
// GridDetailMare: the editor of the four catalogs with many fields (depots, cash desks, production
// staff, production centres): one set of slots, relabelled, shown or hidden per catalog from a table.
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"
#include "settings/setupdesk/fereastra.h"

#include <QPointer>

namespace setupdesk {

// One slot of a catalog: the field, its label (nullptr: the list column's name), the list column it
// edits and its length (-1: the column's declared width, 0: none).
struct Slot {
  const char* camp;
  const char* eticheta;
  int coloana;
  int lungime;
};
struct AranjareMare {
  QString catalog;
  QList<Slot> sloturi;
  QStringList sectiuni;  // the three section headings (empty: hidden)
  QString bifa;          // caption of the check box (empty: hidden)
  int coloanaBifa = -1;  // the list column the check box shows (-1: none)
  QString eticheta = {}; // caption of the drop-down list
  QStringList lista = {};  // its entries, an entry's index the value of the list column `coloanaLista` (empty: hidden)
  int coloanaLista = -1;
};
const QList<AranjareMare>& aranjariMari();

class GridDetailMare : public EditorCatalog {
  Q_OBJECT
public:
  explicit GridDetailMare(QWidget* parent = nullptr);

  static void Deschide(const QString& catalog, const QString& mod, const QString& tabela);
  static GridDetailMare* current();

  forms::TextBox* camp(const QString& name) const;
  forms::Label* eticheta(const QString& name) const;
  forms::CheckBox* chkTransferabil = nullptr;
  forms::ComboBox* cboLista = nullptr;
  forms::Label* lblLista = nullptr;
  forms::ControlArray<forms::Label> lblSectiune;
  forms::ControlArray<forms::CommandButton> cmdAction;

  bool Verifica() override;
  void SaveRecord() override;

private:
  void Pregateste();
  bool exista(const QString& sql, const QVariant& valoare);
  bool partener() const;
  bool campuriLibere() const;
  bool verificaPartener();
  bool verificaProdus();
  bool verificaSalariat();

  QHash<QString, forms::TextBox*> campuri_;
  QHash<QString, forms::Label*> etichete_;
};

}  // namespace setupdesk
