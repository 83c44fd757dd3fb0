#pragma once
// One line of the receipt note: number, code, name, quantity and purchase price as labels; the
// sale price, the markup and the sale value as fields, each computed from the one typed. A line
// sold below its purchase price turns red.
#include "editors/template/labelline.h"

class LinieNIR : public lines::LabelLine {
  Q_OBJECT
public:
  LinieNIR(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  void PuneAVIZ(int NrCrt, const QString& Cod, const QString& Den, double Q, double PretA, double PretV);
  double Cantitate() const override;
  double Pret() const override;  // the purchase price
  double PretVanzare() const;
  void setPretVanzare(double value);
  double Discount() const { return markup_; }  // the markup, per cent
  void setDiscount(double value);
  double Valoare() const { return value_; }

  // Sale price, markup and value from the field left (0 sale price, 1 markup, 2 value).
  void RecalcLineValue(int field);

protected:
  void step(int field) override { RecalcLineValue(field); }
  void beforeFocus() override { RecalcLineValue(0); }

private:
  double markup_ = 0;
  double value_ = 0;
};
