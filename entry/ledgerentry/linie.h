#pragma once
// Linie: one line of a predefined entry: its number, the account and the account's title. The account
// counts only once the lookup (or the loading) put it: typed text is dropped when the field is left.
// Enter on a typed account asks the window for the account lookup (ApasaCodProdus, with the text as
// typed); the keys that move between lines go to the line window.
#include "editors/template/linefields.h"

namespace ledgerentry {

class Linie : public lines::LineFields {
  Q_OBJECT
public:
  Linie(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  Q_INVOKABLE void Init() override;
  Q_INVOKABLE void Focus() { focusPath(0); }
  void FocusOn(int field) override { focusPath(field); }
  Q_INVOKABLE void PuneLinie(const QString& Cont, const QString& Denumire, int NumarLinie);
  void PuneLinie(const QString&, const QString& code, const QString& name, double, double, int number) override {
    PuneLinie(code, name, number);
  }

  QString Cont() const { return txt[0]->Text(); }
  void setCont(const QString& text) { txt[0]->setText(text); }  // the confirmed account stays
  QString Denumire() const { return txt[1]->Text(); }
  void setDenumire(const QString& text) { txt[1]->setText(text); }
  // The field shows exactly the confirmed account, and there is one.
  bool Salvat() const { return !storedCode().isEmpty() && txt[0]->Text() == storedCode(); }

  // The line window's view: the confirmed account as the code, the title as the name.
  QString CodProdus() const override { return Salvat() ? storedCode() : QString(); }
  QString DenumireProdus() const override { return Denumire(); }
  QString Text() const override { return {}; }
  double Cantitate() const override { return 0; }
  void setCantitate(double) override {}
  double Pret() const override { return 0; }

signals:
  void ApasaCodProdus(int KeyCode, int Shift, const QString& txtCod);

protected:
  void keyDown(int field, int& key, int shift) override;
  // A line without an account takes the focus in its account field first.
  bool mayEnter(int field) const override { return field == 0 || !storedCode().isEmpty(); }
  void left(int field) override {
    if (field == 0) showStored(0);
  }
};

}  // namespace ledgerentry
