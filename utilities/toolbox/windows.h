#pragma once
// The windows of the Toolbox component: the utility panel and its tools. Controls carry the names of
// the window designs; they are public so that tests drive the windows through them.
#include "platform/forms/forms.h"
#include "platform/outside/numbercaption.h"
#include "utilities/toolbox/agenda.h"
#include "utilities/toolbox/calculator.h"
#include "utilities/toolbox/chartdata.h"

#include <QPointer>
#include <QTextEdit>

#include <optional>

class QChartView;
class QChart;

// The floating utility panel: four tool buttons, a caption strip to drag it, roll-up and close images.
class Utilitati : public forms::Form {
  Q_OBJECT
public:
  Utilitati();
  forms::Label* picCaption;
  forms::ControlArray<forms::Label> imgRollup, imgClose;
  forms::ControlArray<forms::CommandButton> cmdAction;
  forms::ControlArray<forms::Label> lblButon;  // Label1 to Label4
  int H = 0, W = 0;            // height and width after loading, twips
  int twipsPerPixelY = 15;
  int focusOnActivation = -1;  // the button an entry call gave the focus before the panel was active
  void EvidentiazaButon(int k);
  int selected() const;        // the button whose label is red
  void openTool(int k);
  void rollUp(bool up);
private:
  void buttonKey(int k, int& keyCode);
};

// The note pad: one formatted note, saved to and loaded from RTF files.
class Notes : public forms::Form {
  Q_OBJECT
public:
  Notes();
  static void ShowForm();
  forms::PictureBox* PctBarreFond;
  forms::ControlArray<forms::CommandButton> ImgBouton;
  QTextEdit* txtNota;
  forms::CommonDialog* dlgCommonDialog;
  forms::Shape* Shape1;          // the hover frame
  forms::Line *Line1, *Line2;    // its light edges
  int hovered = -1;              // the toolbar picture under the pointer
  // Draws (raised or pressed) or hides the hover frame; without `raised` the edges stay where they are.
  void ShowTool(bool visible, std::optional<bool> raised = std::nullopt);
  void button(int k);
  bool loadFile(const QString& path);   // false: nothing replaced (told why, or the user kept the note)
  bool saveFile(const QString& path);
  void toggle(int which);               // 4 bold, 5 italic, 6 underline
};

// The address book.
class Agenda : public forms::Form {
  Q_OBJECT
public:
  Agenda();
  static void ShowForm();
  forms::Frame *fraGrid, *fraPersoana;
  forms::ControlArray<forms::TextBox> TextBoxes;
  forms::FlexGrid* Grid;
  forms::ControlArray<forms::CommandButton> cmdAction;
  QString mode = QStringLiteral("V");
  int storedRow = 1;
  bool collapsed = false;
  QVector<agenda::Person> rows;  // the result of the last search
  QString patNume = QStringLiteral("%"), patPrenume = QStringLiteral("%");
  void search();     // from the search boxes
  bool requery();    // the last search again; false: it failed (told)
  void showEntry(int row);
  void setEditing(bool on);
  void collapse(bool on);
  void add();
  void modify();
  void remove();
  void accept();
  void cancelOrExit();
  agenda::Person person() const;
private:
  void selectRow(int row);
  void boxKey(int index, int& keyCode);
};

// The calculator: lei and a currency side by side.
class frmCalculator : public forms::Form {
  Q_OBJECT
public:
  frmCalculator();
  static frmCalculator* open();
  toolbox::Calculator calc;
  double CursVal() const { return calc.CursVal; }
  outside::LabelNumar *ValLei, *ValValuta;
  forms::Label *lblCurs, *lblM;
  forms::ControlArray<forms::CommandButton> Number, Operator;
  forms::CommandButton *Decimal, *Cancel, *CancelEntry, *cmdUnload, *cmdMPlus, *cmdMMinus, *cmdMR, *cmdMC, *cmdVal;
  forms::ComboBox *cmbUM, *cmbPrecizie;
  forms::Shape *Shape1, *Shape2;
  void show();  // the state onto the displays
  void latestRate();  // the rate the calculator starts with: the newest up to the working day
  void typed(int& keyAscii, QWidget* from);
};

// The currency picker of the calculator.
class AlegeMoneda : public forms::Form {
  Q_OBJECT
public:
  AlegeMoneda();
  static void ShowForm(forms::Form* argForm, const QString& argMoneda);
  forms::ComboBox* cmbMoneda;
  forms::FlexGrid* Grid;
  forms::ControlArray<forms::CommandButton> cmdAction;
  QPointer<forms::Form> caller;
  void Reincarca();
  void IncarcaCursuri();
  void accept();
};

// The exchange-rate table of a range of days.
class CursValutar : public forms::Form {
  Q_OBJECT
public:
  CursValutar();
  static void ShowForm();
  forms::DatePicker *dpDataIn, *dpDataFin;
  forms::CommandButton* cmdRefresh;
  forms::Frame* fraGrid;
  forms::FlexGrid* Grid;
  forms::ControlArray<forms::CommandButton> cmdAction;
  QStringList columns;  // "Data", then the currency codes
  QDate rangeFrom, rangeTo;
  bool Filtreaza();
  bool AfiseazaCursuri();
  QDate selectedDay() const;
  void action(int index);
  void StergeCurs();
};

// The rates of one day: add (mode "A") or change (mode "M").
class CursValutarDetaliu : public forms::Form {
  Q_OBJECT
public:
  CursValutarDetaliu();
  static void ShowForm(QStringList& argMonede, QString& argStareActuala);
  forms::DatePicker* DataCurs;
  forms::FlexGrid* Grid;
  forms::TextBox* txtCursValutar;
  forms::ControlArray<forms::CommandButton> cmdAction;
  QStringList currencies;
  QString mode;
  void MutaEditor();
  bool VerificaValoare();   // commits the editor into its cell; false: refused, the editor keeps the focus
  bool DataLibera();
  bool SalveazaCurs();
private:
  void editorKey(int& keyCode, int shift);
  bool saving_ = false;
};

// A new currency.
class CereMoneda : public forms::Form {
  Q_OBJECT
public:
  CereMoneda();
  QString Operatie;
  forms::Label* lblLabel;
  forms::TextBox* txtMoneda;
  forms::Shape* Shape14;
  forms::ControlArray<forms::CommandButton> cmdAction;
  void accept();
};

// How a currency's rate moved: a chart and a grid.
class EvolutieCurs : public forms::Form {
  Q_OBJECT
public:
  EvolutieCurs();
  forms::ComboBox *cmbAn, *cmbLuna, *cmbMoneda;
  forms::ControlArray<forms::CommandButton> cmdAction;
  forms::Frame* fraMesaj;
  forms::Label *lblMesaj1, *lblMesaj2;
  QChartView* MSChart1;
  QChart* chart;
  forms::FlexGrid* Grid;
  toolbox::ChartData shown;
  double CursMinim = 0, CursMaxim = 0;
  void IncarcaFiltre();
  bool DeseneazaGrafic();
  void actualizare();
};
