/*
 * Shows received goods in sixteen rows and keeps their sale prices in a line collection. PuneLinie
 * loads records through the line window, which draws them on the rows and writes edited rows back
 * using the functions set up in the constructor. Totals are then summed from the collection, not
 * from the rows.
 */
#include "editors/receiptlines/multilinenir.h"

#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 16;
}

multilineNir::multilineNir(QWidget* parent) : QWidget(parent), collection_(new ColLiniiS(this)) {
  store_.setCollection(collection_);
  QList<lines::LineControl*> controls;
  for (int j = 1; j <= kLines; ++j) {
    auto* l = new LinieNIR(j, static_cast<lines::LineListener*>(this), this);
    l->move(0, forms::twipsToPixelsY((j - 1) * 240));
    l->hide();
    lines_ << l;
    controls << l;
  }
  // Column map: purchase price in Pret, sale price in Accize, markup in Discount.
  lines::LineWindowSpec config = lines::LineWindowSpec::navigationOnly(kLines);
  // The casts here and in writeBack hold because every control given to the window is a LinieNIR.
  config.draw = [](lines::LineControl& c, const lines::LineRecord& r, int number) {
    static_cast<LinieNIR&>(c).PuneAVIZ(number, r.code, r.name, r.quantity, r.price, r.excise);
  };
  config.writeBack = [](const lines::LineControl& c, const lines::LineRecord& stored) {
    const auto& l = static_cast<const LinieNIR&>(c);
    // Starts from the stored record, so only sale price and markup change.
    lines::LineRecord r = stored;
    r.excise = l.PretVanzare();
    r.discount = l.Discount();
    return r;
  };
  config.recompute = false;
  config.totals = [this](const lines::LineStore&) { totals(); };
  // The window points to store_, which is declared before window_ and so outlives it.
  window_ = std::make_unique<lines::LineWindow>(config, controls, &store_, static_cast<lines::LineHost*>(this));
  window_->state.NrLiniiDoc = 0;
  resize(forms::twipsToPixelsX(11745), forms::twipsToPixelsY(3855));
}

multilineNir::~multilineNir() = default;

// Bought at 10 and sold at 12.5, a line gets a markup of 25 per cent.
void multilineNir::PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Cantitate, double PretA,
                             double Pret) {
  lines::LineRecord r;
  r.code = CodProdus;
  r.name = DenumireProdus;
  r.quantity = Cantitate;
  r.price = PretA;
  // Without a purchase price there is no markup.
  r.discount = PretA == 0 ? 0 : (Pret / PretA - 1) * 100;
  r.excise = Pret;
  r.kind = 100;
  window_->load(r);
}

void multilineNir::Foc() {
  LinieDoc(1)->FocusOn(0);
  window_->updateTotals(1);
}

void multilineNir::Bloc(bool debloc) {
  for (LinieNIR* l : lines_) debloc ? l->Deblocheaza() : l->Blocheaza();
  // Unlocking puts the user in the first row's sale price; locking leaves the focus alone.
  if (debloc) LinieDoc(1)->FocusOn(0);
}

void multilineNir::Vizul() {
  for (LinieNIR* l : lines_) l->Vizual();
}

// Covers the whole collection, including lines scrolled out of view. Three pieces bought at 10 and
// sold at 12 add 30 to net and 6 to markup; sold at 9 they take 3 off the markup.
void multilineNir::totals() {
  double net = 0, markup = 0;
  for (int i = 1; i <= collection_->Count(); ++i) {
    const clsLiniiS* l = collection_->at(i);
    const double q = l->Cantitate(), p = l->Pret(), s = l->Accize();
    net += q * p;
    markup += (s - p) * q;
  }
  emit TotalDocument(net, markup);
}
