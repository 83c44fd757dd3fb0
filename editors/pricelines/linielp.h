#pragma once
// One line of a price list: line number, product code and name, a price with four decimals and the
// currency of that price, picked from the list the owner gives.
#include "editors/template/linefields.h"
#include "platform/forms/lists.h"

#include <QStringList>

class LinieLP : public lines::LineFields {
  Q_OBJECT
  Q_PROPERTY(QString CodProdus READ CodProdus WRITE setCodProdus)
  Q_PROPERTY(QString DenumireProdus READ DenumireProdus WRITE setDenumireProdus)
  Q_PROPERTY(double Pret READ Pret WRITE setPret)
  Q_PROPERTY(QString Valuta READ Valuta WRITE setValuta)
  Q_PROPERTY(int Count READ Count WRITE setCount)

public:
  LinieLP(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  Q_INVOKABLE void Init() override;
  Q_INVOKABLE void FocusOn(int Index) override { focusPath(Index); }
  Q_INVOKABLE void PuneLinie(const QString& Cod, const QString& Den, double Pret, int NumarLinie,
                             const QString& Valuta);
  void PuneLinie(const QString&, const QString& code, const QString& name, double, double price,
                 int number) override {
    PuneLinie(code, name, price, number, QString());
  }
  // Every call appends the currencies to the list.
  Q_INVOKABLE void PuneValuta(const QStringList& b);

  QString CodProdus() const override { return storedCode(); }
  void setCodProdus(const QString& code) { putCode(code); }
  QString DenumireProdus() const override { return storedName(); }
  void setDenumireProdus(const QString& name) { putName(name); }
  QString Text() const override { return {}; }
  double Cantitate() const override { return 0; }
  void setCantitate(double) override {}
  double Pret() const override { return number(2); }
  void setPret(double v) override { setNumber(2, v); }
  QString Valuta() const { return cmb->Text(); }
  // An empty currency chooses the first of the list.
  void setValuta(const QString& currency);
  QString Tag() const override { return Valuta(); }
  void setTag(const QString& currency) override { setValuta(currency); }

  forms::ComboBox* cmb;

protected:
  void keyDown(int field, int& key, int shift) override;
  bool mayEnter(int field) const override { return field < 2 || !storedCode().isEmpty(); }
  void left(int field) override { showStored(field); }

private:
  void currencyKeyDown(int& key, int shift);
};
