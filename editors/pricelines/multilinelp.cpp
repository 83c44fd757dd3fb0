/*
 * Connects the price lines on screen with the line window, the line collection and the search
 * strip. Loaded products go through the window into the collection, while a product chosen for the
 * current line is written to both its control and its collection item.
 */
#include "editors/pricelines/multilinelp.h"

#include "editors/pricelines/pricewindow.h"
#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 23;
}

multilineLP::multilineLP(QWidget* parent) : lines::LineEditor(parent) {
  // The strip keeps a pointer to the window, so the lines and the window come before it.
  lines_ = placeLines<LinieLP>(kLines, 0, 9945);
  build(pricelist::windowSetup());
  resize(forms::twipsToPixelsX(9975), forms::twipsToPixelsY(5610));
  strip_ = new lines::SearchStrip(this, window_.get(), QStringLiteral("Cauta articol in lista de pret"), 2280, 2055,
                                  [this] { emit EscapeDocument(true); });
}

void multilineLP::lineKeyDown(int i, int& k, int s, int f, bool& sj) {
  if (k == 70 && s == 4) {
    window_->updateTotals(i);
    strip_->open();
    return;
  }
  window_->lineKeyDown(i, k, s, f, sj);
}

void multilineLP::PuneValuta(const QStringList& b) {
  for (LinieLP* l : lines_) l->PuneValuta(b);
}

void multilineLP::PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Pret, bool Incarcare,
                            const QString& Valuta) {
  strip_->fill();
  if (Incarcare) {
    lines::LineRecord r;
    r.text = Valuta;
    r.code = CodProdus;
    r.name = DenumireProdus;
    r.price = Pret;
    r.kind = 1;
    loadLine(r);
    return;
  }
  LinieLP* l = LinieDoc(current());
  const int n = l->Count();
  l->PuneLinie(CodProdus, DenumireProdus, Pret, n, Valuta);
  clsLiniiS* line = collection_->Item(n);
  line->setCodProdus(CodProdus);
  line->setDenumireProdus(DenumireProdus);
  line->setPret(Pret);
  line->settText(Valuta);
}
