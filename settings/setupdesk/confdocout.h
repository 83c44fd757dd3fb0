#pragma once
// ConfDocOut: the window of the company's outgoing document series (pads of invoices and delivery
// notes): the list with each series' cash desk, the fields of one series, the checks before a save
// and the save through the server procedure Start with the packaging accounts in one transaction.
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"

#include <QPointer>
#include <functional>

namespace setupdesk {

class ConfDocOut : public forms::Form {
  Q_OBJECT
public:
  explicit ConfDocOut(QWidget* parent = nullptr);
  static void Deschide();
  static ConfDocOut* current();
  // The rights code the window was opened with: its add, change and delete are checked against it.
  QString codOperatie() const { return codOperatie_; }

  enum class Mod { Vizualizare, Adaugare, Modificare };
  // What the window enables and shows in a mode: viewing or editing.
  struct StareMod {
    bool detaliu, textBlocat, butoaneLista, butoaneEditare;
  };
  static StareMod stareMod(bool editare);

  // The series' fields as the checks read them (kept apart from the window for the table of cases).
  struct Campuri {
    QString descriere, serie, primul, ultimul, copii, linii;
    bool aviz = false, facturi = true;
  };
  // One check of " Accepta": its message (empty: it passes) and the field that takes the focus.
  struct Rezultat {
    QString mesaj;
    QString focus;
  };
  // The six checks in their order; `existaDescriere` answers whether a new series' description is taken.
  static Rezultat Verifica(const Campuri& c, bool adaugare, const std::function<bool(const QString&)>& existaDescriere);

  // The list and its reading.
  void IncarcaSeriile();
  void AfiseazaSeria();
  void GolesteCampurile();
  void ModEditare(bool editare);
  void PozitioneazaSeria(int rand);          // a grid row
  void PozitioneazaSeriaDupaDescriere();     // the row of the typed description
  // Adds (15), changes (13) or deletes (14) the series of the fields with its packaging accounts, in
  // one transaction; the result of Start (10: refused, nothing written).
  int SalveazaSeria(int operatiune);

  // Called between Start and the packaging account rows of a save (a point where tests intervene).
  static std::function<void()>& dupaStart();

  Mod mod = Mod::Vizualizare;
  int randRetinut = 1;
  int idSerie = 0;  // IdSerie of the series whose fields were last shown
  ado::RecordsetPtr rsSerii;

  forms::Frame *fraDate, *fraGrid, *fraMessage;
  forms::TextBox *txtDescriere, *txtSerie, *txtPD, *txtUD, *txtNumarCopii, *txtNrLinFac;
  forms::OptionButton *optAviz, *optFacturi;
  forms::ComboBox *cmbTipFactura, *cmbTipHartie, *cmbCasierie;
  forms::Label* lblOrientare;
  forms::Label* lblMesaj;
  forms::CommandButton *cmdOK, *cmdCancel;
  forms::FlexGrid* Grid;
  forms::ControlArray<forms::CommandButton> cmdAction;

  void adauga();
  void modifica();
  void sterge();
  void accepta();
  void renunta();

private:
  QString codOperatie_;
  QString ultimulEmis_;  // the highest number issued, when Start refused a lower last number
  QWidget* camp(const QString& nume) const;
  bool eroare(const QString& mesaj, QWidget* focus);
  void dupaSalvare(bool aveaSerii);
  void randLista();
  void selecteazaRand();
  bool inchis_ = false;
};

// Registers the company settings screens with the routing of Apel.
void inregistreazaEcraneSocietate();

}  // namespace setupdesk
