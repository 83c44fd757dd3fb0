#pragma once
// TipuriProdus: the editor of the product types: the kind decides which of the stock, expense and
// revenue accounts the type needs; the accounts come only from the picker.
#include "platform/forms/forms.h"

#include <QPointer>

namespace setupdesk {

// Which accounts a kind (Fel 0 to 8) needs: stock, expense, revenue.
struct ConturiFel {
  bool stoc, cheltuiala, venit;
};
ConturiFel conturiPentru(int fel);
const QStringList& feluri();

class TipuriProdus : public forms::Form {
  Q_OBJECT
public:
  explicit TipuriProdus(QWidget* parent = nullptr);

  static void Deschide(const QString& mod, const QString& origine);
  static TipuriProdus* current();

  QString Mod, Origine, Cheie, Stoc, Cheltuiala, Venit;

  forms::Label *lblTipProdus, *lblFel, *lblDescriere, *lblCh, *lblV, *lblStoc;
  forms::TextBox *txtTipProdus, *txtDescriere, *txtCh, *txtV, *txtStoc;
  forms::ComboBox* cmbFel;
  forms::ControlArray<forms::CommandButton> cmdAction;

  void AfiseazaConturi();
  void InchideEditor();
  void Salveaza();
  void inchideInLiniste();

private:
  bool eroare(const QString& mesaj, QWidget* focus);
  void alege(forms::TextBox* camp, QString& membru, const QString& scop);
  bool salvat_ = false;
  bool incarca_ = false;
};

}  // namespace setupdesk
