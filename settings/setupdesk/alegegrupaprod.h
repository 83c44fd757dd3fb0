#pragma once
// AlegeGrupaProd: the modal pick list of accounts, product groups, account classes and centre groups.
// The purpose chooses the list; the choice is written into the caller's field.
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"

#include <QPointer>
#include <functional>

namespace setupdesk {

// The list a purpose shows: its query (with `?` for the pattern when the filter is set), headers,
// widths and the columns the quick filter reads.
struct ListaAlegere {
  QString interogare;
  QString conditie;  // the LIKE condition added when the filter holds more than blanks
  QString ordine;
  QStringList antet;
  QVector<int> latimi;
  QStringList coloane;
};
ListaAlegere listaPentru(const QString& scop);

class AlegeGrupaProd : public forms::Form {
  Q_OBJECT
public:
  explicit AlegeGrupaProd(QWidget* parent = nullptr);

  // Opens the picker modally for a purpose, filtered by `valoare` ("/" stands for any characters);
  // a non-empty choice is written into `camp` and handed to `dupa`. Returns the choice ("" when none).
  static QString Alege(const QString& scop, const QString& valoare, forms::TextBox* camp,
                       std::function<void(const QString&)> dupa = {});
  static AlegeGrupaProd* current();

  QString strCaption, Valoare;
  forms::FlexGrid* Grid = nullptr;
  forms::ControlArray<forms::CommandButton> cmdAction;
  ado::RecordsetPtr rs;

  void LoadPickList();
  void AcceptPick(bool accepta);
  void NarrowPickList(int KeyAscii);
  void inchideInLiniste() { UnloadForm(); }
  QString Alegerea() const { return alegerea_; }

signals:
  void ales(const QString& alegerea);

private:
  QPointer<forms::TextBox> camp_;
  std::function<void(const QString&)> dupa_;
  QStringList coloane_;
  QString tastat_;
  QString alegerea_;
};

}  // namespace setupdesk
