#include "editors/invoicelines/multiline.h"

#include "platform/com/error.h"
#include "platform/forms/convert.h"

#include <QMetaMethod>

namespace {
constexpr int kLines = 16;
constexpr int kAltP = 80, kAltM = 77, kAltD = 68, kAltC = 67, kDelete = 46, kDiscountRefused = 65;

const char* const kExciseAboveValue =
    "Valoarea Accizelor mai mare decat valoare neta ! \r\nModificati valoarea accizelor.";
const char* const kDiscountAbove100 = "Discount mai mare decat 100% !";
}  // namespace

bool multiline::MovesStock(int Ec, int kind) {
  static const QList<int> kinds{5, 9, 13, 56, 60, 70, 72, 73, 74, 77, 79, 81, 82, 83, 88};
  static const QList<int> stocked{0, 1, 3, 4, 7, 8};
  return kinds.contains(Ec) && stocked.contains(kind);
}

lines::LineWindowSpec multiline::windowConfig() {
  using lines::LineControl;
  using lines::LineRecord;
  using lines::LineWindow;
  lines::LineWindowSpec s = lines::LineWindowSpec::goods(kLines);
  // Column map: discount, VAT rate and excise per unit in their own fields of the line.
  s.draw = [](LineControl& c, const LineRecord& r, int number) {
    static_cast<Factura&>(c).PuneLinie(r.text, r.code, r.name, r.quantity, r.price, r.vat, number, r.discount);
  };
  s.writeBack = [](const LineControl& c, const LineRecord& stored) {
    const auto& f = static_cast<const Factura&>(c);
    LineRecord r = stored;
    r.text = f.Text();
    r.kind = r.text.isEmpty() ? stored.kind : 100;
    r.excise = r.text.isEmpty() ? stored.excise : 0;
    r.code = f.CodProdus();
    r.name = f.DenumireProdus();
    r.quantity = f.Cantitate();
    r.price = f.Pret();
    r.vat = f.Tva();
    r.discount = f.Disc();
    return r;
  };
  s.stock = lines::StockPolicy::PerLine;
  s.movesStock = &multiline::MovesStock;
  s.edit.noInsertKinds = {11, 12, 61, 62, 72, 73, 82, 83};
  s.edit.noRemoveKinds = {11, 12, 61, 62};
  s.edit.centreNotices = true;
  s.edit.fullReset = true;

  const auto entry = [](LineWindow& w, int i) { return w.store().read(w.line(i).Count()); };
  s.altKeys = {
      {kAltD,
       [this, entry](LineWindow& w, int i) {
         static const QList<int> noExcise{13, 77, 78, 79, 87, 88, 89};
         if (noExcise.contains(w.state.Ec)) return true;
         w.updateTotals(i);
         const LineRecord L = entry(w, i);
         emit Accize(L.net, L.quantity * L.excise, L.customsCode, true);
         w.lock();
         return true;
       }},
      {kAltM,
       [this, entry](LineWindow& w, int i) {
         w.updateTotals(i);
         const LineRecord L = entry(w, i);
         emit Accize(L.net, L.net * L.vat / 100, QString(), false);
         w.lock();
         return true;
       }},
      {kAltC,
       [this, entry](LineWindow& w, int i) {
         w.updateTotals(i);
         const LineRecord L = entry(w, i);
         emit Centre(L.net, short(L.key));
         return true;
       }},
      {kAltP,
       [this, entry](LineWindow& w, int i) {
         if (w.state.Ec != 10 && w.state.Ec != 12) return false;
         w.updateTotals(i);
         emit PretAchizitie(entry(w, i).customs, short(i));
         return true;
       }},
  };
  s.checkWritten = [this, entry](LineWindow& w, int i, int key) {
    const LineRecord L = entry(w, i);
    if (L.excise > 0 && key != kDelete && L.quantity * L.excise > L.net) {
      tell(kExciseAboveValue);
      w.line(i).FocusOn(1);
      return false;
    }
    if (key == kDiscountRefused) {
      tell(kDiscountAbove100);
      w.line(i).FocusOn(4);
      return false;
    }
    return true;
  };
  s.totals = [this](const lines::LineStore&) { total(0); };
  return s;
}

multiline::multiline(QWidget* parent) : QWidget(parent), collection_(new ColLiniiS(this)) {
  store_.setCollection(collection_);
  QList<lines::LineControl*> controls;
  for (int j = 1; j <= kLines; ++j) {
    auto* l = new Factura(j, static_cast<lines::LineListener*>(this), this);
    l->setGeometry(forms::twipsRect(0, (j - 1) * 240, 11625, 255));
    l->hide();
    lines_ << l;
    controls << l;
  }
  window_ = std::make_unique<lines::LineWindow>(windowConfig(), controls, &store_, static_cast<lines::LineHost*>(this));
  resize(forms::twipsToPixelsX(11625), forms::twipsToPixelsY(kLines * 240 + 15));
}

multiline::~multiline() = default;

clsLiniiS* multiline::currentEntry() const {
  if (!focused_) return nullptr;
  const int n = LinieDoc(window_->current())->Count();
  return n >= 1 && n <= collection_->Count() ? collection_->Item(n) : nullptr;
}

// The line a key comes from holds the focus: the host's answers (the lets) are for that line.
void multiline::lineKeyDown(int i, int& k, int s, int f, bool& sj) {
  lineFocused(i);
  window_->lineKeyDown(i, k, s, f, sj);
}

void multiline::lineFocused(int i) {
  focused_ = true;
  window_->lineFocused(i);
}

void multiline::Initial(bool doardebloc, bool DoarOlinie) {
  if (DoarOlinie) {
    Factura* l = LinieDoc(window_->current());
    l->Init();
    const int n = l->Count();
    if (n >= 1 && n <= collection_->Count()) {
      clsLiniiS* e = collection_->Item(n);
      e->setAccize(0);
      e->setCodVamal(QString());
      e->setTaxeVamale(0);
      e->setTip(100);
      e->settText(QString());
      e->setValoareNeta(0);
    }
    return;
  }
  for (Factura* l : lines_) {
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
    focused_ = false;
  } else {
    LinieDoc(window_->current())->FocusOn(0);
  }
}

void multiline::Vizul() {
  for (Factura* l : lines_) l->Vizual();
}

void multiline::Deconsing() {
  for (Factura* l : lines_) l->Consg();
}

void multiline::PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double Cantitate, double Pret,
                          double Discount, double Accize, double Tva, quint8 Tip, bool Incarcare,
                          const QString& CodVamal, double TaxeVamale) {
  const bool textLine = DenumireProdus == QLatin1String(";");
  if (Incarcare) {
    lines::LineRecord r;
    if (textLine) {
      r.text = CodProdus;
      r.kind = 100;
    } else {
      r.code = CodProdus;
      r.name = DenumireProdus;
      r.quantity = Cantitate;
      r.price = Pret;
      r.discount = Discount;
      r.vat = Tva;
      r.kind = Tip;
      r.excise = Accize;
    }
    window_->load(r);
    if (!textLine) {
      clsLiniiS* e = collection_->Item(collection_->Count());
      e->setCodVamal(CodVamal);
      e->setTaxeVamale(TaxeVamale);
      e->setAccize(Accize);
    }
    window_->setCurrent(1);
    return;
  }
  Factura* l = LinieDoc(window_->current());
  const int n = l->Count();
  clsLiniiS* e = collection_->Item(n);
  if (textLine) {
    l->PuneLinie(CodProdus, QString(), QString(), 0, 0, 0, n, 0);
    e->setCodVamal(QString());
    e->setTaxeVamale(0);
    e->setAccize(0);
    return;
  }
  l->PuneLinie(QString(), CodProdus, DenumireProdus, Cantitate, Pret, Tva, n, Discount);
  e->setCodVamal(CodVamal);
  e->setTaxeVamale(0);
  e->setTip(Tip);
  e->setCodProdus(CodProdus);
  e->setDenumireProdus(DenumireProdus);
  e->setCantitate(Cantitate);
  e->setPret(Pret);
  e->setDiscount(Discount);
  e->setTva(Tva);
  e->setAccize(Accize);
}

// Before any line had the focus the current line is line 1.
void multiline::Foc(short txt) { LinieDoc(window_->current())->FocusOn(txt); }

void multiline::PuneTaxe(double TaxeVal, short Criteri) { collection_->Item(Criteri)->setTaxeVamale(TaxeVal); }

void multiline::setAccize(double totalExcise) {
  clsLiniiS* e = currentEntry();
  if (!e) return;
  if (e->Cantitate() == 0) throw com::Error(11, QStringLiteral("Division by zero"));
  e->setAccize(totalExcise / e->Cantitate());
}

void multiline::setTva(double rate) {
  if (!currentEntry()) return;
  LinieDoc(window_->current())->setTva(rate);
  window_->updateTotals(window_->current());
}

void multiline::setCodVamal(const QString& code) {
  if (clsLiniiS* e = currentEntry()) e->setCodVamal(code);
}

// Cancel True is the user's No. A question nobody receives is answered No.
bool multiline::ask(const QString& q) {
  if (!isSignalConnected(QMetaMethod::fromSignal(&multiline::MesajDeJos))) return false;
  bool cancel = false;
  emit MesajDeJos(q, 4, cancel);
  return !cancel;
}

void multiline::tell(const QString& m) {
  bool cancel = false;
  emit MesajDeJos(m, 0, cancel);
}

void multiline::stock(bool release, const QString& code, double held, double& granted) {
  stockLine(release, code, held, granted, LinieDoc(window_->current())->Count());
}

void multiline::stockLine(bool release, const QString& code, double held, double& granted, int line) {
  emit ScadeStoc(release, code, held, granted, short(line));
}

void multiline::total(double) {
  emit TotalDocument(collection_->FaTotal(), collection_->FaAccize(), collection_->FaTva());
}

bool multiline::escapeGoesOn() {
  bool cancel = false;
  emit EscapeDocument(cancel);
  return cancel;
}
