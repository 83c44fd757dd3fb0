/*
 * Turns the product and partner fields of a window into stored values, and those values into SQL
 * conditions and lines of print. readProductPartner must run first; addProductPartnerConditions
 * and selectionParts then work from the struct without touching the window, so the statement and
 * its printed description rest on the same values. The saleskeys functions stand apart from the
 * filters: they return keyboard rules as data, for the first fields and for the buttons, and the
 * window supplies what lies between.
 */
#include "reports/frame/productfilters.h"

#include "reports/frame/controller.h"

namespace frame {
namespace {
// A field holding only spaces counts as unset; selectionParts trims in the same way, so a print
// does not name a filter that the statement left out.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }
}  // namespace

// The pairs stand in print order and the empty ones are dropped. With `partnerWord` "client",
// productType "A" and partnerCode "12", the result is "Tip: A", "Client: 12". The producer and the
// product kind have no pair here, so they add no line.
QStringList ProductPartnerFilters::selectionParts(const QString& partnerWord) const {
  QString capital = partnerWord;
  // An empty string has no first letter to index, hence the test.
  if (!capital.isEmpty()) capital[0] = capital[0].toUpper();
  const QList<QPair<QString, QString>> filters = {{QStringLiteral("Tip"), productType},
                                                  {QStringLiteral("Grupa"), productGroup},
                                                  {QStringLiteral("Subgrupa"), productSubgroup},
                                                  {QStringLiteral("Produs"), productText},
                                                  {QStringLiteral("Tip ") + partnerWord, partnerType},
                                                  {QStringLiteral("Categorie ") + partnerWord, partnerCategory},
                                                  {capital, partnerCode}};
  QStringList parts;
  for (const auto& [name, value] : filters)
    if (!value.trimmed().isEmpty()) parts << name + QStringLiteral(": ") + value.trimmed();
  return parts;
}

QStringList periodAndDepots(const QDate& from, const QDate& to, const QString& selection, const QList<int>& depots) {
  QStringList parts{QStringLiteral("Perioada: %1 - %2")
                        .arg(from.toString(QStringLiteral("dd/MM/yyyy")), to.toString(QStringLiteral("dd/MM/yyyy")))};
  if (!selection.isEmpty()) parts << selection;
  QStringList numbers;
  for (int d : depots) numbers << QString::number(d);
  // An empty list stands for all depots, not for none.
  parts << (numbers.isEmpty() ? QStringLiteral("Toate depozitele") : QStringLiteral("Depozite: ") + numbers.join(QStringLiteral(", ")));
  return parts;
}

void ProductPartnerFilters::readProductPartner(FrameController& fc) {
  Controls& c = fc.controls();
  producerCode = fc.chosen(QStringLiteral("ChosenProducerCode"));
  // A negative index (nothing selected) is folded into 0, the value for no kind.
  productKind = qMax(0, c.listIndex(QStringLiteral("cmbCategorie")));
  productType = c.text(QStringLiteral("txtTipProdus"));
  productGroup = c.text(QStringLiteral("txtGrupaProdus"));
  productSubgroup = c.text(QStringLiteral("txtSubGrupaProdus"));
  productText = c.text(QStringLiteral("txtCodProdus"));
  productCode = fc.chosen(QStringLiteral("ChosenProductCode"));
  partnerType = c.text(QStringLiteral("txtTipClient"));
  partnerCategory = c.text(QStringLiteral("txtCatClient"));
  partnerCode = fc.chosen(QStringLiteral("ChosenPartnerCode"));
  // The partner condition tests the code, not the text, so text left here would show a filter that
  // is not applied.
  if (partnerCode.trimmed().isEmpty()) c.setText(QStringLiteral("txtCodClient"), QString());
}

// The statement must already name CoduriProdus, TipuriProduse, GrupeProdus and Subgrupeprodus in
// its FROM for the filters that use them. Each value is bound as its condition is appended, which
// keeps both in one order; move them together.
void ProductPartnerFilters::addProductPartnerConditions(QStringList& where, Statement& st,
                                                        const PartnerColumns& partner) const {
  if (!producerCode.isEmpty()) where << QStringLiteral("CoduriProdus.P = %1").arg(st.bind(producerCode));
  // Entry 0 is "no kind", so the list runs one ahead of the column: entry 3 gives Fel = 2.
  if (productKind > 0) where << QStringLiteral("TipuriProduse.Fel = %1").arg(st.bind(productKind - 1));
  if (!blank(productType)) where << QStringLiteral("TipuriProduse.[Tip Produs] = %1").arg(st.bind(productType));
  if (!blank(productGroup)) where << QStringLiteral("GrupeProdus.[Grupa Produs] = %1").arg(st.bind(productGroup));
  if (!blank(productSubgroup))
    where << QStringLiteral("Subgrupeprodus.[Subgrupa Produs] = %1").arg(st.bind(productSubgroup));
  // The text decides whether to filter, but the code of the chosen product is what gets compared.
  if (!blank(productText)) where << QStringLiteral("CoduriProdus.[Cod Produs] = %1").arg(st.bind(productCode));
  if (!blank(partnerType)) where << QStringLiteral("%1 = %2").arg(partner.type, st.bind(partnerType));
  if (!blank(partnerCategory)) where << QStringLiteral("%1 = %2").arg(partner.category, st.bind(partnerCategory));
  if (!blank(partnerCode)) where << QStringLiteral("%1 = %2").arg(partner.key, st.bind(partnerCode));
}

namespace saleskeys {

// Up on the first entry and Down on the last are consumed, so the arrows do not leave a list at
// its ends. Deladata has no rule for Right, unlike the fields before it.
QList<KeyRule> head() {
  const QList<int> fwd = {key::Tab, key::Enter, key::Right};
  return {{ctl::Criterion, fwd, When::Always, Act::Focus, {QStringLiteral("chkTotale")}},
          {ctl::Criterion, {key::Up}, When::AtFirst, Act::Consume, {}},
          {ctl::Criterion, {key::Down}, When::AtLast, Act::Consume, {}},
          {ctl::Criterion, {key::Left}, When::Always, Act::Consume, {}},
          {QStringLiteral("chkTotale"), fwd, When::Always, Act::Focus, {QStringLiteral("cmbSortare"), QStringLiteral("Deladata")}},
          {QStringLiteral("chkTotale"), {key::Left}, When::Always, Act::Focus, {ctl::Criterion}},
          {QStringLiteral("cmbSortare"), fwd, When::Always, Act::Focus, {QStringLiteral("Deladata")}},
          {QStringLiteral("cmbSortare"), {key::Left}, When::Always, Act::Focus, {QStringLiteral("chkTotale")}},
          {QStringLiteral("cmbSortare"), {key::Up}, When::AtFirst, Act::Consume, {}},
          {QStringLiteral("cmbSortare"), {key::Down}, When::AtLast, Act::Consume, {}},
          {QStringLiteral("Deladata"), {key::Tab, key::Enter}, When::Always, Act::Focus, {QStringLiteral("Ladata")}}};
}

QList<KeyRule> buttons(const FocusTarget& beforeRun) {
  const QList<int> press = {key::Enter, key::Space};
  const QList<int> next = {key::Tab, key::Right, key::Down};
  const QList<int> back = {key::Left, key::Up};
  // An empty `forward` marks the end of the chain: the forward keys are then consumed instead of
  // moving the focus. Exit uses this, so Tab does not wrap round to Run.
  auto button = [&](const QString& c, const FocusTarget& forward, const FocusTarget& backward) {
    return QList<KeyRule>{{c, next, When::Always, forward.isEmpty() ? Act::Consume : Act::Focus, forward},
                          {c, back, When::Always, Act::Focus, backward},
                          {c, press, When::Always, Act::Press, {}},
                          {c, {}, When::Always, Act::Consume, {}}};
  };
  return button(ctl::Run, {ctl::ShowViewer}, beforeRun) + button(ctl::ShowViewer, {ctl::Exit}, {ctl::Run}) +
         button(ctl::Exit, {}, {ctl::ShowViewer}) + button(ctl::BackToFilters, {ctl::PrinterSetup}, {ctl::PrinterSetup});
}

}  // namespace saleskeys

}  // namespace frame
