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
  // The method the window prices by ("CUMP", "FIFO", "LIFO"): the code it was opened or last brought forward for,
  // whatever another month-end window made of the module's code since.
  QString Cod;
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
  // The first day the run closes: the chosen one, or the first open day before it of what it validates.
  QDate primaZi(const QDate& dela, const QList<int>& depozite);
  bool verificaDocumente(const QDate& dela, const QList<int>& depozite);
  void valideaza();
};

// The accounting note of a period ("tr-121": profit and loss, "tr-tva": VAT), by the procedure of its own code.
class NC1 : public forms::Form {
  Q_OBJECT
public:
  NC1();
  forms::Label* lblTitlu;
  forms::Frame* fraLuna;
  forms::DatePicker *DeLa, *PanaLa, *DataNC;
  forms::Label *Label3, *Label2, *Label5;
  forms::CheckBox* trT;  // the check box tr ("tr" is taken by Qt)
  forms::ControlArray<forms::CommandButton> cmdAction;
  // The note the window books ("tr-121", "tr-tva"): the code it was opened or last brought forward for, whatever
  // another month-end window made of the module's code since.
  QString Cod;
  // Sets the dates and shows the window; false (the window unloaded) when the company's year is closed.
  bool Rutina();
  void cmdAction_Click(int index);
};

// The month's closing notes: the month's documents transferred, then the checked notes, in one transaction.
class NC : public forms::Form {
  Q_OBJECT
public:
  NC();
  forms::ControlArray<forms::Label> Label2;
  forms::ControlArray<forms::Label> Label3;
  forms::DatePicker* DataNC;
  forms::ComboBox* cmbLuna;
  forms::ControlArray<forms::CheckBox> chk1;
  forms::ProgressBar* a;
  forms::ControlArray<forms::CommandButton> cmdAction;
  bool Rutina();
  void cmdAction_Click(int index);

private:
  void genereaza();
};

// The procedure an accounting note code runs ("tr-121" -> Inchidere), empty for another code.
QString proceduraNC1(const QString& cod);
// The message after a run that booked `note` notes.
QString succes(int note);
// The procedures of the month's transfers and of the closing notes' boxes, in the order they run.
extern const char* const kTransferuri[5];
extern const char* const kNoteInchidere[5];

}  // namespace periodclose
