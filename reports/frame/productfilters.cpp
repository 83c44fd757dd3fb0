#include "reports/frame/productfilters.h"

#include "reports/frame/controller.h"

namespace frame {
namespace {
bool blank(const QString& s) { return s.trimmed().isEmpty(); }
}  // namespace

void ProductPartnerFilters::readProductPartner(FrameController& fc) {
  Controls& c = fc.controls();
  producerCode = fc.chosen(QStringLiteral("ChosenProducerCode"));
  productKind = qMax(0, c.listIndex(QStringLiteral("cmbCategorie")));
  productType = c.text(QStringLiteral("txtTipProdus"));
  productGroup = c.text(QStringLiteral("txtGrupaProdus"));
  productSubgroup = c.text(QStringLiteral("txtSubGrupaProdus"));
  productText = c.text(QStringLiteral("txtCodProdus"));
  productCode = fc.chosen(QStringLiteral("ChosenProductCode"));
  partnerType = c.text(QStringLiteral("txtTipClient"));
  partnerCategory = c.text(QStringLiteral("txtCatClient"));
  partnerCode = fc.chosen(QStringLiteral("ChosenPartnerCode"));
  if (partnerCode.trimmed().isEmpty()) c.setText(QStringLiteral("txtCodClient"), QString());
}

void ProductPartnerFilters::addProductPartnerConditions(QStringList& where, Statement& st,
                                                        const PartnerColumns& partner) const {
  if (!producerCode.isEmpty()) where << QStringLiteral("CoduriProdus.P = %1").arg(st.bind(producerCode));
  if (productKind > 0) where << QStringLiteral("TipuriProduse.Fel = %1").arg(st.bind(productKind - 1));
  if (!blank(productType)) where << QStringLiteral("TipuriProduse.[Tip Produs] = %1").arg(st.bind(productType));
  if (!blank(productGroup)) where << QStringLiteral("GrupeProdus.[Grupa Produs] = %1").arg(st.bind(productGroup));
  if (!blank(productSubgroup))
    where << QStringLiteral("Subgrupeprodus.[Subgrupa Produs] = %1").arg(st.bind(productSubgroup));
  if (!blank(productText)) where << QStringLiteral("CoduriProdus.[Cod Produs] = %1").arg(st.bind(productCode));
  if (!blank(partnerType)) where << QStringLiteral("%1 = %2").arg(partner.type, st.bind(partnerType));
  if (!blank(partnerCategory)) where << QStringLiteral("%1 = %2").arg(partner.category, st.bind(partnerCategory));
  if (!blank(partnerCode)) where << QStringLiteral("%1 = %2").arg(partner.key, st.bind(partnerCode));
}

}  // namespace frame
