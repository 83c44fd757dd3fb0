#pragma once
// The windows of the month-end operations.
#include "platform/com/singlewindow.h"
#include "platform/forms/forms.h"

#include <QPointer>

namespace periodclose {

// Places a window centred across and 500 twips above the centre of the screen.
void deasupraCentrului(forms::Form* window);

// The stock prices of a month by the company's method.
class CalculPump : public forms::Form {
  Q_OBJECT
public:
  CalculPump();
  forms::ControlArray<forms::Label> lblTitlu;
  forms::Frame* fraLuna;
  forms::ProgressBar* a;
  forms::Label* Label3;
  forms::ComboBox* cmbLuna;
  forms::ControlArray<forms::CommandButton> cmdAction;
  // Fills the months that can be priced, shows the window and selects the first.
  void IncarcaLuni();
  void cmdAction_Click(int index);
};

// The validation of a period.
class ValidareDate : public forms::Form {
  Q_OBJECT
public:
  ValidareDate();
  forms::Frame *fraGest, *fraDep, *fraConta;
  forms::ListBox *lstGest, *lstDep, *lstConta;
  forms::Label *lblPerioada, *lblLiniuta, *lblProgres;
  forms::ControlArray<forms::DatePicker> PinaLa;
  forms::CheckBox* trGlobal;  // the check box tr ("tr" is taken by Qt)
  forms::ControlArray<forms::CommandButton> cmdAction;
  forms::ProgressBar* a;
  void Incarca();
  void cmdAction_Click(int index);

private:
  bool verificaStocNegativ(const QString& titlu);
  bool verificaDocumente(const QList<int>& depozite);
  void valideaza();
};

}  // namespace periodclose
