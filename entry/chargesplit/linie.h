#pragma once
// cost.Linie: one allocation line: its number, the category I centre, the category II centre and the
// amount given to the pair. A code counts only once the lookup (or the window) put it; Enter on a typed
// code asks the window for the centre lookup (ApasaCodProdus, with the typed pattern and the field as the
// category); the keys that move between lines go to the line window.
#include "editors/template/linefields.h"

class Linie : public lines::LineFields {
  Q_OBJECT
  Q_PROPERTY(QString Cod READ Cod WRITE setCod)
  Q_PROPERTY(QString Denumire READ Denumire WRITE setDenumire)
  Q_PROPERTY(double Valoare READ Valoare WRITE setValoare)

public:
  Linie(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  Q_INVOKABLE void Init() override;
  Q_INVOKABLE void FocusOn(int Index) override { focusPath(Index); }
  Q_INVOKABLE void PuneLinie(const QString& Cod, const QString& Den, double Valoare, int NumarLinie);
  void PuneLinie(const QString&, const QString& code, const QString& name, double, double price, int number) override {
    PuneLinie(code, name, price, number);
  }

  QString Cod() const { return storedCode(); }
  void setCod(const QString& code) { putCode(code); }
  QString Denumire() const { return storedName(); }
  void setDenumire(const QString& name) { putName(name); }
  double Valoare() const;  // an amount that is no number reads 0
  void setValoare(double v) { setNumber(2, v); }

  // The line window's view: the first centre as the code, the second as the name, the amount as the price.
  QString CodProdus() const override { return Cod(); }
  QString DenumireProdus() const override { return Denumire(); }
  QString Text() const override { return {}; }
  double Cantitate() const override { return 0; }
  void setCantitate(double) override {}
  double Pret() const override { return Valoare(); }
  void setPret(double v) override { setValoare(v); }

signals:
  // Enter on a code typed over the one kept: `Filtru` is the typed text with every "/" as "%", `Tip` the
  // field (0 the category I centre, 1 the category II centre).
  void ApasaCodProdus(int KeyCode, int Shift, const QString& Filtru, int Tip);

protected:
  void keyDown(int field, int& key, int shift) override;
  bool mayEnter(int field) const override { return field < 2 || !storedCode().isEmpty(); }
  void left(int field) override {
    if (field < 2) showStored(field);
  }
};
