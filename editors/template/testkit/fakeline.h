#pragma once
// A line control without a window: it keeps what the driver puts into it and where the focus is,
// and follows the one-line control's focus rule (a line without a product sends the focus from its
// number fields to field 0; a text line keeps it in field 0).
#include "editors/template/linecontrol.h"

namespace lines::testkit {

class FakeLine : public LineControl {
public:
  FakeLine(int index, LineListener* listener, int* focusedLine, int* focusedField)
      : index_(index), listener_(listener), focusedLine_(focusedLine), focusedField_(focusedField) {}

  void Init() override;
  void FocusOn(int field) override;
  void Blocheaza() override { enabled = false; }
  void Deblocheaza() override { enabled = true; }
  void Vizual() override { locked = true; }
  void PuneLinie(const QString& text, const QString& code, const QString& name, double quantity, double price,
                 int number) override;

  int Count() const override { return number; }
  QString CodProdus() const override { return textLine ? QString() : code; }
  QString DenumireProdus() const override { return name; }
  QString Text() const override { return textLine ? text : QString(); }
  double Cantitate() const override { return quantity; }
  void setCantitate(double q) override { quantity = q; }
  double Pret() const override { return price; }
  void setPret(double p) override { price = p; }
  QString Tag() const override { return tag; }
  void setTag(const QString& t) override { tag = t; }
  bool Mark() const override { return mark; }
  void setMark(bool m) override { mark = m; }
  void setStandard(double q, double p) override {
    standardQuantity = q;
    standardPrice = p;
  }
  bool isShown() const override { return shown; }
  void setShown(bool s) override { shown = s; }

  int number = 0;
  bool textLine = false;
  QString text, code, name;
  double quantity = 0, price = 0;
  QString tag;
  bool mark = false;
  double standardQuantity = 0, standardPrice = 0;
  bool shown = false, enabled = true, locked = false;

private:
  int index_;
  LineListener* listener_;
  int* focusedLine_;
  int* focusedField_;
};

}  // namespace lines::testkit
