#pragma once
// One invoice line: the one-line control widened to seven fields (code, name, quantity, price,
// discount, value, VAT rate). The discount is kept at full precision, so that the line's value is
// always the value shown with two decimals.
#include "editors/template/aviz.h"

class Factura : public lines::Aviz {
  Q_OBJECT
  Q_PROPERTY(double Disc READ Disc WRITE setDisc)
  Q_PROPERTY(double Tva READ Tva WRITE setTva)

public:
  Factura(int index, lines::LineListener* owner, QWidget* parent = nullptr);

  Q_INVOKABLE void PuneLinie(const QString& Text, const QString& Cod, const QString& Den, double Q, double Pret,
                             double Tva, int NumarLinie, double Disc1);
  // The template's six-argument form keeps the line's discount and VAT rate.
  void PuneLinie(const QString& Text, const QString& Cod, const QString& Den, double Q, double Pret,
                 int NumarLinie) override;
  // Price, discount, value and VAT rate locked for good.
  Q_INVOKABLE void Consg();

  double Disc() const { return disc_; }
  void setDisc(double value);
  double Tva() const { return vat_; }
  void setTva(double value);

  // The fields recomputed after leaving number field `field`; false: a discount above 99.99 was
  // refused (the field shows "0", nothing else changes).
  bool RecalcInvoiceLine(int field);

protected:
  bool recalc(int field) override { return RecalcInvoiceLine(field); }
  bool handsOver(int field, int key, int shift) const override;

private:
  double disc_ = 0;
  double vat_ = 0;
};
