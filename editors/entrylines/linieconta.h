#pragma once
// One line of an accounting entry: line number, account, account title, debit and credit. The
// account is kept as it was last put (a typed account counts only once a lookup confirmed it);
// typing a digit into one amount zeroes the other.
#include "editors/template/linefields.h"

class LinieConta : public lines::LineFields {
  Q_OBJECT
  Q_PROPERTY(QString Cont READ Cont WRITE setCont)
  Q_PROPERTY(QString TitluCont READ TitluCont WRITE setTitluCont)
  Q_PROPERTY(double Debit READ Debit WRITE setDebit)
  Q_PROPERTY(double Credit READ Credit WRITE setCredit)
  Q_PROPERTY(int Count READ Count WRITE setCount)

public:
  LinieConta(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  Q_INVOKABLE void Init() override;
  Q_INVOKABLE void FocusOn(int Index) override { focusPath(Index); }
  Q_INVOKABLE void DeBlocheaza() { Deblocheaza(); }
  // Note the order: the credit before the debit.
  Q_INVOKABLE void PuneLinie(int Crtiteriu, const QString& Contu, const QString& TitluCOntu, double Creditu,
                             double Debitu);
  void PuneLinie(const QString&, const QString& code, const QString& name, double quantity, double price,
                 int number) override {
    PuneLinie(number, code, name, quantity, price);
  }

  QString Cont() const { return storedCode(); }
  void setCont(const QString& account);
  QString TitluCont() const { return txt[1]->Text(); }
  void setTitluCont(const QString& title) { txt[1]->setText(title); }
  double Debit() const { return amount(2); }
  void setDebit(double v) { setNumber(2, v); }
  double Credit() const { return amount(3); }
  void setCredit(double v) { setNumber(3, v); }

  // The window's view: account in the code, title in the name, credit as the quantity, debit as
  // the price.
  QString CodProdus() const override { return Cont(); }
  QString DenumireProdus() const override { return TitluCont(); }
  QString Text() const override { return {}; }
  double Cantitate() const override { return Credit(); }
  void setCantitate(double v) override { setCredit(v); }
  double Pret() const override { return Debit(); }
  void setPret(double v) override { setDebit(v); }

protected:
  void keyDown(int field, int& key, int shift) override;
  bool mayEnter(int field) const override { return field < 2 || !storedCode().isEmpty(); }
  void left(int field) override {
    if (field == 0) showStored(0);
  }

private:
  double amount(int field) const;  // an amount that is no number reads 0
  void showAmounts();
};
