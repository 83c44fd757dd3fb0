/*
 * Places the order line controls and takes in products, either as loaded lines or on the line
 * being edited.
 */
#include "editors/orderlines/multilineco.h"

#include "editors/orderlines/orderwindow.h"
#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 20;
}

multilineCo::multilineCo(QWidget* parent) : lines::LineEditor(parent) {
  lines_ = placeLines<LinieCo>(kLines, 0, 11625);
  build(order::windowSetup());
  resize(forms::twipsToPixelsX(11580), forms::twipsToPixelsY(4875));
}

void multilineCo::PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Pret, bool Incarcare,
                            double Q, bool C) {
  if (Incarcare) {
    lines::LineRecord r;
    r.code = CodProdus;
    r.name = DenumireProdus;
    r.quantity = Q;
    r.price = Pret;
    r.vat = C ? 1 : 0;
    r.kind = 1;
    loadLine(r);
    return;
  }
  LinieCo* l = LinieDoc(current());
  // Count is the number of the order line shown, which differs from the control's index once the
  // window has scrolled. Control and collection are both written here, so they agree without
  // waiting for a write-back.
  const int n = l->Count();
  l->PuneLinie(CodProdus, DenumireProdus, Q, Pret, n, C);
  clsLiniiS* line = collection_->Item(n);
  line->setCodProdus(CodProdus);
  line->setDenumireProdus(DenumireProdus);
  line->setPret(Pret);
  line->setCantitate(Q);
  line->setTva(C ? 1 : 0);
}
