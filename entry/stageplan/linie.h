#pragma once
// faze.Linie: one phase line: its number, the norm code (box 0), the minutes a piece (box 1) and the phase
// (box 2). It filters and routes the keys typed in its boxes and hands the window's keys and the norm
// lookup to the phase editor, which does the moving, storing and lookup. A number typed takes one decimal
// mark ("12,5" and "12.5" are 12.5).
#include "editors/template/linefields.h"

namespace stageplan {

class Linie : public lines::LineFields {
  Q_OBJECT
public:
  Linie(int index, lines::LineListener* owner, QWidget* parent);

  // The editor's names for the line's fields.
  QString Cod() const { return storedCode(); }
  double Minute() const { return number(1); }
  double Faza() const { return number(2); }

  // LineControl: the code in `code`, the minutes in `quantity`, the phase in `price`.
  void Init() override;
  void FocusOn(int field) override { focusPath(field); }
  void PuneLinie(const QString& text, const QString& code, const QString& name, double quantity, double price,
                 int number) override;
  QString CodProdus() const override { return storedCode(); }
  QString DenumireProdus() const override { return {}; }
  QString Text() const override { return {}; }
  double Cantitate() const override { return number(1); }
  void setCantitate(double minutes) override { setNumber(1, minutes); }
  double Pret() const override { return number(2); }
  void setPret(double phase) override { setNumber(2, phase); }

protected:
  void keyDown(int field, int& key, int shift) override;
  bool mayEnter(int field) const override { return field < 2 || !storedCode().isEmpty(); }
  void left(int field) override {
    if (field == 0) showStored(0);
  }
};

}  // namespace stageplan
