#include "shared/rowmodel/linemodel.h"

#include "platform/com/error.h"

#include <QMetaType>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr long kOverflow = 6;
constexpr long kDivisionByZero = 11;
constexpr long kDuplicateKey = 457;

[[noreturn]] void overflow() { throw com::Error(kOverflow, QStringLiteral("Overflow")); }

// Arithmetic results that left the range of a double fail as the run time's overflow.
double checked(double v) {
  if (!std::isfinite(v)) overflow();
  return v;
}

bool isTextKey(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

}  // namespace

// ---------------------------------------------------------------- clsLiniiS

clsLiniiS::clsLiniiS(QObject* parent) : QObject(parent) {}

bool clsLiniiS::isGoodsKind(quint8 tip) {
  return tip == 0 || tip == 2 || tip == 3 || tip == 4 || tip == 7 || tip == 8;
}

bool clsLiniiS::isExpenseKind(quint8 tip) { return tip == 5 || tip == 6; }

// ---------------------------------------------------------------- ColLiniiS

ColLiniiS::ColLiniiS(QObject* parent) : QObject(parent) {}

double ColLiniiS::netValue(double cantitate, double pret, double discount) {
  return checked((1.0 - discount / 100.0) * checked(cantitate * pret));
}

clsLiniiS* ColLiniiS::Add(qint16 Key, const QString& Textul, const QString& CodProdus,
                          const QString& DenumireProdus, double Cantitate, double Pret, double Discount,
                          double Tva, quint8 Tip, double Accize, const QString& sKey) {
  if (!sKey.isEmpty()) {
    for (const Entry& e : std::as_const(lines_)) {
      if (e.key.compare(sKey, Qt::CaseInsensitive) == 0)
        throw com::Error(kDuplicateKey, QStringLiteral("This key is already associated with an element of this collection"));
    }
  }
  const double net = netValue(Cantitate, Pret, Discount);
  auto* line = new clsLiniiS(this);
  line->setKey(Key);
  line->setCodProdus(CodProdus);
  line->setDenumireProdus(DenumireProdus);
  line->setCantitate(Cantitate);
  line->setTva(Tva);
  line->setDiscount(Discount);
  line->settText(Textul);
  line->setPret(Pret);
  line->setValoareNeta(net);
  line->setAccize(Accize);
  line->setTip(Tip);
  lines_.append(Entry{line, sKey});
  return line;
}

int ColLiniiS::positionOf(const QVariant& vntIndexKey) const {
  if (isTextKey(vntIndexKey)) {
    const QString key = vntIndexKey.toString();
    for (int i = 0; i < lines_.size(); ++i) {
      if (!lines_[i].key.isEmpty() && lines_[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    throw com::Error(com::err::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
  }
  bool ok = false;
  const double d = vntIndexKey.toDouble(&ok);
  if (!ok || !vntIndexKey.isValid()) throw com::Error::typeMismatch();
  // A fractional position rounds as the run time's whole-number conversion does (half to even).
  const double position = std::nearbyint(d);
  if (position < 1 || position > lines_.size()) throw com::Error::subscriptOutOfRange();
  return int(position) - 1;
}

void ColLiniiS::checkPosition(int position) const {
  if (position < 1 || position > lines_.size()) throw com::Error::subscriptOutOfRange();
}

clsLiniiS* ColLiniiS::Item(const QVariant& vntIndexKey) const {
  return lines_.at(positionOf(vntIndexKey)).line;
}

void ColLiniiS::checkRenumberDown(int fromIndex) const {
  for (int i = fromIndex; i < lines_.size(); ++i) {
    if (lines_[i].line->Key() == std::numeric_limits<qint16>::min()) overflow();
  }
}

void ColLiniiS::renumberDown(int fromIndex, bool markChanged) {
  for (int i = fromIndex; i < lines_.size(); ++i) {
    clsLiniiS* line = lines_[i].line;
    line->setKey(qint16(line->Key() - 1));
    if (markChanged) line->setSchimbat(true);
  }
}

void ColLiniiS::Remove(const QVariant& vntIndexKey) {
  const int index = positionOf(vntIndexKey);
  checkRenumberDown(index + 1);
  lines_.removeAt(index);
  renumberDown(index, true);
}

double ColLiniiS::FaPretAch(double Cheltuieli) {
  double pool = 0;
  double base = 0;
  for (const Entry& e : std::as_const(lines_)) {
    const clsLiniiS* l = e.line;
    if (l->CodProdus().isEmpty()) continue;
    if (clsLiniiS::isExpenseKind(l->Tip())) pool = checked(pool + l->ValoareNeta() + l->TaxeVamale());
    else if (clsLiniiS::isGoodsKind(l->Tip())) base = checked(base + l->ValoareNeta() + l->TaxeVamale());
  }
  pool = checked(pool + Cheltuieli);
  if (base == 0) return pool;

  std::vector<std::pair<clsLiniiS*, double>> prices;
  for (const Entry& e : std::as_const(lines_)) {
    clsLiniiS* l = e.line;
    if (l->CodProdus().isEmpty() || !clsLiniiS::isGoodsKind(l->Tip())) continue;
    if (l->Cantitate() == 0) throw com::Error(kDivisionByZero, QStringLiteral("Division by zero"));
    const double value = l->ValoareNeta() + l->TaxeVamale();
    prices.emplace_back(l, checked(value / base * pool / l->Cantitate() + value / l->Cantitate()));
  }
  for (const auto& [line, price] : prices) line->setPret(price);
  return pool;
}

double ColLiniiS::FaTva() const {
  double sum = 0;
  for (const Entry& e : std::as_const(lines_)) {
    const clsLiniiS* l = e.line;
    sum = checked(sum + (l->TaxeVamale() + l->ValoareNeta()) * l->Tva() / 100.0);
  }
  return sum;
}

double ColLiniiS::FaAccize() const {
  double sum = 0;
  for (const Entry& e : std::as_const(lines_)) sum = checked(sum + e.line->Cantitate() * e.line->Accize());
  return sum;
}

double ColLiniiS::FaTotal() const {
  double sum = 0;
  for (const Entry& e : std::as_const(lines_)) sum = checked(sum + e.line->ValoareNeta());
  return sum;
}

double ColLiniiS::FaTaxe() const {
  double sum = 0;
  for (const Entry& e : std::as_const(lines_)) sum = checked(sum + e.line->TaxeVamale());
  return sum;
}

QVariant ColLiniiS::TransformaLei(double Rata) {
  struct Lei { double pret, taxe, net, accize; };
  std::vector<Lei> lei;
  lei.reserve(lines_.size());
  for (const Entry& e : std::as_const(lines_)) {
    const clsLiniiS* l = e.line;
    lei.push_back({checked(l->Pret() * Rata), checked(l->TaxeVamale() * Rata),
                   checked(l->ValoareNeta() * Rata), checked(l->Accize() * Rata)});
  }
  for (int i = 0; i < lines_.size(); ++i) {
    clsLiniiS* l = lines_[i].line;
    l->setPret(lei[i].pret);
    l->setTaxeVamale(lei[i].taxe);
    l->setValoareNeta(lei[i].net);
    l->setAccize(lei[i].accize);
  }
  return {};
}

void ColLiniiS::Insereaza(qint16 IndexLinie) {
  checkPosition(IndexLinie);
  const int index = IndexLinie - 1;
  for (int i = index; i < lines_.size(); ++i) {
    if (lines_[i].line->Key() == std::numeric_limits<qint16>::max()) overflow();
  }
  auto* line = new clsLiniiS(this);
  line->setKey(IndexLinie);
  lines_.insert(index, Entry{line, {}});
  for (int i = index + 1; i < lines_.size(); ++i) {
    clsLiniiS* l = lines_[i].line;
    l->setKey(qint16(l->Key() + 1));
  }
}

void ColLiniiS::Update(clsLiniiS* toate, qint16 LinieIndex) {
  checkPosition(LinieIndex);
  if (!toate) throw com::Error(com::err::ObjectRequired, QStringLiteral("Object required"));
  const double net = netValue(toate->Cantitate(), toate->Pret(), toate->Discount());
  clsLiniiS* target = lines_.at(LinieIndex - 1).line;
  target->setKey(toate->Key());
  target->setCodProdus(toate->CodProdus());
  target->setDenumireProdus(toate->DenumireProdus());
  target->setCantitate(toate->Cantitate());
  target->setPret(toate->Pret());
  target->setDiscount(toate->Discount());
  target->setValoareNeta(net);
  target->setTva(toate->Tva());
  target->settText(toate->tText());
  target->setAccize(toate->Accize());
  target->setTip(toate->Tip());
}

QVariant ColLiniiS::Delete(qint16 IndexLinie) {
  checkPosition(IndexLinie);
  const int index = IndexLinie - 1;
  checkRenumberDown(index + 1);
  lines_.removeAt(index);
  renumberDown(index, true);
  return {};
}

bool ColLiniiS::SChange() const {
  for (const Entry& e : std::as_const(lines_)) {
    if (e.line->Schimbat()) return true;
  }
  return false;
}

void ColLiniiS::NeSChimbat() {
  for (const Entry& e : std::as_const(lines_)) e.line->setSchimbat(false);
}
