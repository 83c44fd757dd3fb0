#pragma once
// One line of a production note: type, code and name as labels, the actual quantity (or time) and
// price (or cost) as the only fields, the standard quantity and price of the technical sheet as
// labels. Keys that would add or remove a line do nothing here.
#include "editors/template/linefields.h"

namespace handover {

class Aviz : public lines::LineFields {
  Q_OBJECT
  Q_PROPERTY(QString CodProdus READ CodProdus WRITE setCodProdus)
  Q_PROPERTY(QString DenumireProdus READ DenumireProdus WRITE setDenumireProdus)
  Q_PROPERTY(QString Tip READ Tip WRITE setTip)
  Q_PROPERTY(double Cantitate READ Cantitate WRITE setCantitate)
  Q_PROPERTY(double Pret READ Pret WRITE setPret)
  Q_PROPERTY(double Qs READ Qs WRITE setQs)
  Q_PROPERTY(double PretS READ PretS WRITE setPretS)
  Q_PROPERTY(int Count READ Count WRITE setCount)

public:
  Aviz(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  Q_INVOKABLE void FocusOn(int Index) override;
  Q_INVOKABLE void PuneLinie(const QString& Tip, const QString& Cod, const QString& Den, double Q, double Pret,
                             int NumarLinie, double PretS, double CantS);
  void PuneLinie(const QString&, const QString& code, const QString& name, double quantity, double price,
                 int number) override;
  void Init() override {}  // a note's line is never emptied

  QString CodProdus() const override { return lblS[3]->text(); }
  void setCodProdus(const QString& code) { lblS[3]->setText(code); }
  QString DenumireProdus() const override { return lblS[4]->text(); }
  void setDenumireProdus(const QString& name) { lblS[4]->setText(name); }
  QString Tip() const { return lblS[2]->text(); }
  void setTip(const QString& tip) { lblS[2]->setText(tip); }
  QString Text() const override { return {}; }
  double Cantitate() const override { return number(0); }
  void setCantitate(double v) override { setNumber(0, v); }
  double Pret() const override { return number(1); }
  void setPret(double v) override { setNumber(1, v); }
  double Qs() const;
  void setQs(double v);
  double PretS() const;
  void setPretS(double v);
  QString Tag() const override { return Tip(); }
  void setTag(const QString& tip) override { setTip(tip); }
  void setStandard(double quantity, double price) override {
    setQs(quantity);
    setPretS(price);
  }

  QList<QLabel*> lblS;  // 0 standard quantity, 1 standard price, 2 type, 3 code, 4 name

protected:
  void keyDown(int field, int& key, int shift) override;
};

}  // namespace handover
