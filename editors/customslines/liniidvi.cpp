#include "editors/customslines/liniidvi.h"

#include "platform/forms/convert.h"

#include <QLabel>
#include <stdexcept>

namespace {
constexpr int kWindow = 18;

// The customs lines as the line window reads them: the goods code as the code, quantity, the
// value in currency as the price, the tax (lei) as the customs tax. Only the tax is written.
class CustomsStore : public lines::LineStore {
public:
  explicit CustomsStore(outside::ColDvi* col) : col_(col) {}
  int count() const override { return col_ ? col_->Count() : 0; }
  lines::LineRecord read(int position) const override {
    const outside::LinieDvi* l = col_->Item(position);
    lines::LineRecord r;
    r.key = position;
    r.code = l->CodVamal();
    r.quantity = l->Cantitate();
    r.price = l->ValoareValuta();
    r.customs = l->CuantumTaxe();
    r.kind = 100;
    return r;
  }
  void set(int position, const lines::LineRecord& r) override { col_->Item(position)->setCuantumTaxe(r.customs); }
  void update(int position, const lines::LineRecord& r) override { set(position, r); }
  void append(const lines::LineRecord&) override { fixed(); }
  void insertEmpty(int) override { fixed(); }
  void remove(int) override { fixed(); }
  void removeLast() override { fixed(); }
  void markChanged(int) override {}
  double total() const override { return 0; }
  bool changed() const override { return false; }

private:
  [[noreturn]] static void fixed() { throw std::logic_error("the customs lines are the declaration's"); }
  outside::ColDvi* col_;
};
}  // namespace

LiniiDvi::LiniiDvi(QWidget* parent) : QWidget(parent) {
  resize(forms::twipsToPixelsX(10860), forms::twipsToPixelsY(6090));
  frmDiv = new QFrame(this);
  frmDiv->setGeometry(forms::twipsRect(0, 0, 10860, 6090));
  frmDiv->setAutoFillBackground(true);
  frmDiv->setFrameShape(QFrame::Box);
  QPalette p = frmDiv->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, forms::vbColor(forms::vbRGB(0, 255, 0)));
  frmDiv->setPalette(p);
  frmDiv->setFont(forms::vbFont(QStringLiteral("Arial"), 9, true));
  frmDiv->setToolTip(QStringLiteral("D.V.I"));
  auto* caption = new QLabel(QStringLiteral("D.V.I"), frmDiv);
  caption->setGeometry(forms::twipsRect(120, 60, 1500, 255));
  const struct {
    const char* text;
    int left;
  } heads[] = {{"Codul Marfurilor:", 480},
               {"Cantitate:", 2160},
               {"Valoare In Valuta:", 3780},
               {"Valoare Totala in Lei:", 5760},
               {"Cuantum Taxe(fara TVA)", 8385}};
  for (const auto& h : heads) {
    auto* l = new QLabel(QString::fromLatin1(h.text), frmDiv);
    l->setGeometry(forms::twipsRect(h.left, 360, 2200, 255));
  }
  for (int j = 1; j <= kWindow + 1; ++j) {
    auto* d = new Div(j, static_cast<lines::LineListener*>(this), frmDiv);
    d->move(forms::twipsToPixelsX(450), forms::twipsToPixelsY(750 + (j - 1) * 270));
    d->hide();
    lines_ << d;
  }
}

LiniiDvi::~LiniiDvi() = default;

void LiniiDvi::PrimesteDvi(outside::ColDvi* a, const QString& valuta, double curs) {
  collection_ = a;
  currency_ = valuta;
  rate_ = curs;
  store_ = std::make_unique<CustomsStore>(a);
  QList<lines::LineControl*> controls;
  for (int j = 1; j <= kWindow; ++j) controls << line(j);
  lines::LineWindowSpec config = lines::LineWindowSpec::navigationOnly(kWindow);
  // The tax is held and shown in lei, as the declaration holds it.
  config.draw = [this](lines::LineControl& c, const lines::LineRecord& r, int number) {
    auto& d = static_cast<Div&>(c);
    d.setCount(number);
    d.setFormatareDollar(currency_);
    d.setCodVAmal(r.code);
    d.setCantiate(r.quantity);
    d.setValDollar(r.price);
    d.setValoareLei(r.price * rate_);
    d.setCuantumTaxe(r.customs);
  };
  // Only a tax the user typed is written; a line merely passed through keeps its tax.
  config.writeBack = [](const lines::LineControl& c, const lines::LineRecord& stored) {
    const auto& d = static_cast<const Div&>(c);
    lines::LineRecord r = stored;
    if (d.edited()) r.customs = d.CuantumTaxe();
    return r;
  };
  config.recompute = false;
  window_ = std::make_unique<lines::LineWindow>(config, controls, store_.get(), static_cast<lines::LineHost*>(this));
  window_->state.NrLiniiDoc = 0;
  window_->state.viewOnly = viewOnly_;
  for (Div* d : lines_) {
    d->hide();
    d->Deblocheaza();
  }
  frmDiv->show();
  const int n = std::min(store_->count(), kWindow);
  for (int i = 1; i <= n; ++i) {
    window_->draw(i, i);
    line(i)->show();
  }
  // An empty declaration shows no line and has none to focus.
  if (n > 0) {
    window_->setCurrent(1);
    line(1)->setFocus();
    line(1)->Focus();
  }
}

void LiniiDvi::Vizual() {
  viewOnly_ = true;
  if (window_) window_->state.viewOnly = true;
  for (int j = 1; j <= kWindow; ++j) line(j)->Vizual();
}

void LiniiDvi::lineKeyDown(int i, int& k, int s, int f, bool& sj) {
  if (!window_) return;
  // A tax typed in a line left by the mouse is written with the next key of any line.
  for (int j = 1; j <= kWindow; ++j)
    if (j != i && line(j)->isShown() && line(j)->edited()) window_->updateTotals(j);
  window_->lineKeyDown(i, k, s, f, sj);
  if (sj) k = 0;
}

void LiniiDvi::escape() {
  frmDiv->hide();
  emit AmTerminatDvi(collection_);
}
