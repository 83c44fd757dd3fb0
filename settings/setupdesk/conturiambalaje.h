#pragma once
// frmConturi: the modal window in which the packaging accounts of an invoice series are chosen from
// the chart of accounts, with the number of invoice lines kept for packaging. It writes nothing: the
// series window reads its list and count once it hides. It is made on first use and stays loaded.
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"

#include <QStringList>

namespace setupdesk {

class FrmConturi : public forms::Form {
  Q_OBJECT
public:
  explicit FrmConturi(QWidget* parent = nullptr);
  static FrmConturi* instanta();  // the one window, made when first asked for

  // Loads the accounts of the series (-1: a series being added) and shows the window modally.
  void Incarca(int intSeriiId);
  // Leaves the window when the line count is valid and the list holds an account.
  void Iesire();

  // The lookup pattern of a typed text: every "/" a wildcard, else "%" appended.
  static QString tipar(const QString& tastat);
  // The account codes of the list, in order (each entry's text up to its first blank).
  QStringList conturi() const;

  forms::TextBox* txtCont;
  forms::CommandButton* btnAdauga;
  forms::ListBox* txtConturi;
  forms::CommandButton* btnStergeTot;
  forms::Label* lblNrLin;
  forms::TextBox* txtNrLinAmbalaje;
  forms::CommandButton* cmdC;
  forms::Frame* fmeConturi;
  forms::FlexGrid* GridC;

  void IncarcaConturi(int id);
  bool CautaConturi(const QString& tipar);
  bool VerificaLiniiAmbalaje();

private:
  void cauta();
  void tastaGrila(int& KeyAscii);
  void adauga();
  void stergeTot();
  ado::RecordsetPtr rsCautare_;
  QString tastat_;
};

}  // namespace setupdesk
