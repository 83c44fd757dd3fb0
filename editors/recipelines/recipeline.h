#pragma once
// One line of a technical sheet: the line type ("P" a product that goes in, "R" a result, "O" an
// operation) in a type box before the code, name, quantity (or time), price (or cost) and value.
// A change of the type empties the line; an operation is looked up among operations.
#include "editors/template/linefields.h"
#include "platform/forms/lists.h"

namespace recipe {

class Aviz : public lines::LineFields {
  Q_OBJECT
  Q_PROPERTY(QString CodProdus READ CodProdus WRITE setCodProdus)
  Q_PROPERTY(QString DenumireProdus READ DenumireProdus WRITE setDenumireProdus)
  Q_PROPERTY(double Cantitate READ Cantitate WRITE setCantitate)
  Q_PROPERTY(double Pret READ Pret WRITE setPret)
  Q_PROPERTY(QString Tip READ Tip WRITE setTip)
  Q_PROPERTY(int Count READ Count WRITE setCount)

public:
  Aviz(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  Q_INVOKABLE void Init() override;
  Q_INVOKABLE void FocusOn(int Index) override { focusPath(Index); }
  // The type first; an empty type is "P".
  Q_INVOKABLE void PuneLinie(const QString& Tip, const QString& Cod, const QString& Den, double Q, double Pret,
                             int NumarLinie) override;

  QString CodProdus() const override { return storedCode(); }
  void setCodProdus(const QString& code) { putCode(code); }
  QString DenumireProdus() const override { return storedName(); }
  void setDenumireProdus(const QString& name) { putName(name); }
  QString Text() const override { return {}; }
  double Cantitate() const override { return number(2); }
  void setCantitate(double v) override { setNumber(2, v); }
  double Pret() const override { return number(3); }
  void setPret(double v) override { setNumber(3, v); }
  QString Tip() const { return cmb->Text(); }
  void setTip(const QString& tip) { cmb->setText(tip); }  // another type empties the line
  // The window shows a stored line's type without emptying it.
  QString Tag() const override { return Tip(); }
  void setTag(const QString& tip) override;

  // Field 4 shows quantity x price and field 3 its own number in the shown form; what cannot be
  // computed shows "0.00".
  void RecalcLineValue();

  forms::ComboBox* cmb;

protected:
  void keyDown(int field, int& key, int shift) override;
  bool mayEnter(int field) const override { return field < 2 || !storedCode().isEmpty(); }
  void left(int field) override { showStored(field); }

private:
  void fillTypes();
};

}  // namespace recipe
