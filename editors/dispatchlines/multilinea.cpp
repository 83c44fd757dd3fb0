#include "editors/dispatchlines/multilinea.h"

#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 21;
}

multilineA::multilineA(QWidget* parent) : QWidget(parent), collection_(new ColLiniiS(this)) {
  store_.setCollection(collection_);
  QList<lines::LineControl*> controls;
  for (int j = 1; j <= kLines; ++j) {
    auto* l = new lines::Aviz(j, static_cast<lines::LineListener*>(this), this);
    l->setGeometry(forms::twipsRect(0, (j - 1) * 240, 11100, 255));
    l->hide();
    lines_ << l;
    controls << l;
  }
  window_ = std::make_unique<lines::LineWindow>(lines::LineWindowSpec::goods(kLines), controls, &store_,
                                                 static_cast<lines::LineHost*>(this));
  resize(forms::twipsToPixelsX(11100), forms::twipsToPixelsY(kLines * 240 + 15));
}

multilineA::~multilineA() = default;

void multilineA::Initial(bool doardebloc, bool DoarOlinie) {
  if (DoarOlinie) {
    lines::Aviz* l = LinieDoc(window_->current());
    l->Init();
    const int n = l->Count();
    if (n >= 1 && n <= collection_->Count()) {
      clsLiniiS* line = collection_->Item(n);
      line->setTip(100);
      line->settText(QString());
      line->setValoareNeta(0);
    }
    return;
  }
  for (lines::Aviz* l : lines_) {
    if (!doardebloc) {
      l->hide();
      l->Init();
    }
    l->Deblocheaza();
  }
  if (!doardebloc) {
    // A host that still holds the old collection keeps a valid object: it stays this control's child.
    collection_ = new ColLiniiS(this);
    store_.setCollection(collection_);
    window_->setCurrent(0);
  } else {
    LinieDoc(window_->current())->FocusOn(0);
  }
}

void multilineA::Vizul() {
  for (lines::Aviz* l : lines_) l->Vizual();
}

void multilineA::PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Cantitate, double Pret,
                           bool Incarcare) {
  const bool textLine = DenumireProdus == QLatin1String(";");
  if (Incarcare) {
    lines::LineRecord r;
    r.kind = 100;
    if (textLine) {
      r.text = CodProdus;
    } else {
      r.code = CodProdus;
      r.name = DenumireProdus;
      r.quantity = Cantitate;
      r.price = Pret;
    }
    window_->load(r);
    window_->setCurrent(1);
    return;
  }
  lines::Aviz* l = LinieDoc(window_->current());
  const int n = l->Count();
  if (textLine) {
    l->PuneLinie(CodProdus, QString(), QString(), 0, 0, n);
    return;
  }
  l->PuneLinie(QString(), CodProdus, DenumireProdus, Cantitate, Pret, n);
  clsLiniiS* line = collection_->Item(n);
  line->setCodVamal(QString());
  line->setTaxeVamale(0);
  line->setTip(100);
  line->setCodProdus(CodProdus);
  line->setDenumireProdus(DenumireProdus);
  line->setCantitate(Cantitate);
  line->setPret(Pret);
  line->setDiscount(0);
  line->setTva(0);
  line->setAccize(0);
}

void multilineA::Foc(short txt) { LinieDoc(window_->current())->FocusOn(txt); }

void multilineA::AmIncarcat() { collection_->NeSChimbat(); }

bool multilineA::ask(const QString& q) {
  bool cancel = false;
  emit MesajDeJos(q, 4, cancel);
  return cancel;
}

void multilineA::tell(const QString& m) {
  bool cancel = false;
  emit MesajDeJos(m, 0, cancel);
}

void multilineA::stock(bool release, const QString& code, double held, double& granted) {
  emit ScadeStoc(release, code, held, granted);
}

void multilineA::lineKeyDown(int i, int& k, int s, int f, bool& sj) { window_->lineKeyDown(i, k, s, f, sj); }

void multilineA::lineProductRequest(int i, int k, int s, const QString& f) {
  window_->lineProductRequest(i, k, s, f);
}
