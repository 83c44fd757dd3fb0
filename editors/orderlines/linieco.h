#pragma once
// One line of an order: line number, code, name, quantity, price, value and the check mark C. A
// value typed in gives the price rounded up to the cent.
#include "editors/template/linefields.h"
#include "platform/forms/buttons.h"

class LinieCo : public lines::LineFields {
  Q_OBJECT
  Q_PROPERTY(QString CodProdus READ CodProdus WRITE setCodProdus)
  Q_PROPERTY(QString DenumireProdus READ DenumireProdus WRITE setDenumireProdus)
  Q_PROPERTY(double Cantitate READ Cantitate WRITE setCantitate)
  Q_PROPERTY(double Pret READ Pret WRITE setPret)
  Q_PROPERTY(bool C READ C WRITE setC)
  Q_PROPERTY(int Count READ Count WRITE setCount)

public:
  LinieCo(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  Q_INVOKABLE void Init() override;
  Q_INVOKABLE void FocusOn(int Index) override { focusPath(Index); }
  Q_INVOKABLE void DeBlocheaza() { Deblocheaza(); }
  Q_INVOKABLE void PuneLinie(const QString& Cod, const QString& Den, double Cantitate, double Pret, int NumarLinie,
                             bool C);
  void PuneLinie(const QString&, const QString& code, const QString& name, double quantity, double price,
                 int number) override {
    PuneLinie(code, name, quantity, price, number, C());
  }

  QString CodProdus() const override { return storedCode(); }
  void setCodProdus(const QString& code) { putCode(code); }
  QString DenumireProdus() const override { return storedName(); }
  void setDenumireProdus(const QString& name) { putName(name); }
  QString Text() const override { return {}; }
  double Cantitate() const override { return number(2); }
  void setCantitate(double v) override { setNumber(2, v); }
  double Pret() const override { return number(3); }
  void setPret(double v) override { setNumber(3, v); }
  bool C() const { return chk->Value() == 1; }
  void setC(bool c) { chk->setValue(c ? 1 : 0); }
  bool Mark() const override { return C(); }
  void setMark(bool m) override { setC(m); }

  // The value after leaving field `field`: a value typed in gives the price (rounded up to the
  // cent); otherwise quantity x price gives the value; what cannot be computed shows "0.00".
  void RecalcLineValue(int field);

  forms::CheckBox* chk;

protected:
  void keyDown(int field, int& key, int shift) override;
  bool mayEnter(int field) const override { return field < 2 || !storedCode().isEmpty(); }
  void left(int field) override { showStored(field); }

private:
  void markKeyDown(int& key, int shift);
};
