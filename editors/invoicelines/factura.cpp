#include "editors/invoicelines/factura.h"

#include "editors/template/numbers.h"
#include "platform/forms/convert.h"

#include <cmath>

using lines::FormatNumberText;
using lines::ParseNumber;

namespace {
lines::AvizLayout invoiceLayout() {
  lines::AvizLayout l;
  // The VAT rate's field is wide enough for "19.00" (at 390 twips it showed "9.00").
  l.left = {600, 2040, 5025, 6330, 8070, 8940, 11000};
  l.width = {1215, 2775, 1050, 1500, 615, 2025, 600};
  l.labelWidth = 405;
  l.lineWidth = 11625;
  l.height = 255;
  l.textWidth = 11500;
  l.valueField = 5;
  l.signedNumbers = true;
  // Return after the price opens the next line; discount, value and VAT rate are reached by Right or Tab.
  l.returnLeavesFrom = 3;
  return l;
}

constexpr int kQuantity = 2, kPrice = 3, kDiscount = 4, kValue = 5, kVat = 6;
// Value and price compared with this slack: floating-point noise gives no discount of -0.00.
constexpr double kSlack = 1e-9;

// Amounts to the ban as the server stores them and Romanian practice rounds: a half away from zero
// (1,5 x 100,11 = 150,165 is 150,17).
double rounded(double v) { return forms::roundHalfAway(v, 2); }
}  // namespace

Factura::Factura(int index, lines::LineListener* owner, QWidget* parent)
    : Aviz(index, owner, invoiceLayout(), parent) {}

void Factura::PuneLinie(const QString& Text, const QString& Cod, const QString& Den, double Q, double Pr, double Tv,
                        int NumarLinie, double Disc1) {
  Aviz::PuneLinie(Text, Cod, Den, Q, Pr, NumarLinie);
  if (!Text.isEmpty()) return;
  disc_ = Disc1;
  vat_ = Tv;
  txt[kDiscount]->setText(FormatNumberText(Disc1));
  txt[kValue]->setText(FormatNumberText(Q * Pr * (100 - Disc1) / 100));
  txt[kVat]->setText(FormatNumberText(Tv));
}

void Factura::PuneLinie(const QString& Text, const QString& Cod, const QString& Den, double Q, double Pr, int nr) {
  PuneLinie(Text, Cod, Den, Q, Pr, vat_, nr, disc_);
}

void Factura::Consg() {
  for (int i = kPrice; i <= kVat; ++i) txt[i]->setLocked(true);
}

void Factura::setDisc(double value) {
  disc_ = value;
  txt[kDiscount]->setText(FormatNumberText(value));
}

void Factura::setTva(double value) {
  vat_ = value;
  txt[kVat]->setText(FormatNumberText(value));
}

bool Factura::handsOver(int field, int key, int shift) const {
  return field != kQuantity && shift == 4 && (key == 80 || key == 77 || key == 68 || key == 67);
}

bool Factura::RecalcInvoiceLine(int field) {
  // Every field holds a number (the fields refuse anything else), so what can fail here is a
  // division by a zero quantity or a discount of 100: price and value then show 0.00, the
  // discount and the VAT rate stay.
  const auto fail = [this] {
    txt[kPrice]->setText(QStringLiteral("0,00"));
    txt[kValue]->setText(QStringLiteral("0,00"));
    txt[kDiscount]->setText(FormatNumberText(disc_));
    txt[kVat]->setText(FormatNumberText(vat_));
    return true;
  };
  try {
    if (field == kVat) {
      vat_ = ParseNumber(txt[kVat]->Text());
      return true;
    }
    if (ParseNumber(txt[kDiscount]->Text()) > 99.99) {
      txt[kDiscount]->setText(QStringLiteral("0"));
      return false;
    }
    const double q = ParseNumber(txt[kQuantity]->Text());
    if (field == kDiscount) disc_ = ParseNumber(txt[kDiscount]->Text());
    if (field == kValue) {
      const double v = ParseNumber(txt[kValue]->Text());
      // The value the line shows for its price and discount, passed over and not typed: they stay as typed.
      if (std::abs(v - rounded(q * ParseNumber(txt[kPrice]->Text()) * (100 - disc_) / 100)) <= kSlack) {
        txt[kValue]->setText(FormatNumberText(v));
        return true;
      }
      const double base = (100 - disc_) * q;
      if (base == 0) return fail();
      double price = v * 100 / base;
      if (!std::isfinite(price)) return fail();
      // The price is rounded up to the next hundredth; the discount takes up the difference.
      if (rounded(price) < price - kSlack) price = rounded(price) + 0.01;
      txt[kPrice]->setText(FormatNumberText(price));
      const double g = q * ParseNumber(txt[kPrice]->Text());
      if (g == 0) return fail();
      disc_ = std::abs(g - v) <= kSlack ? 0 : (g - v) * 100 / g;
      txt[kDiscount]->setText(FormatNumberText(disc_));
      txt[kValue]->setText(FormatNumberText(v));
      return true;
    }
    const double p = ParseNumber(txt[kPrice]->Text());
    const double value = q * p * (100 - disc_) / 100;
    if (!std::isfinite(value)) return fail();
    // The value shown to the ban; the discount stays the one typed (only a typed value gives one).
    txt[kValue]->setText(FormatNumberText(value));
    if (field == kPrice || field == kQuantity) txt[field]->setText(FormatNumberText(ParseNumber(txt[field]->Text())));
    if (field == kDiscount) txt[kDiscount]->setText(FormatNumberText(disc_));
    return true;
  } catch (const std::exception&) {
    return fail();
  }
}
