#pragma once
// The product kinds and the lookups that every window with product and partner filters lists the
// same way: producers, product types and partner types.
#include "reports/frame/descriptor.h"
#include "reports/frame/lookupquery.h"

#include <QStringList>

namespace frame {

// The product kind labels of TipuriProduse.Fel 0 to 8.
const QStringList& productKindLabels();
// CASE expression giving the label of `felColumn`.
QString productKindLabelSql(const QString& felColumn);

// A lookup of the product and partner fields.
struct ProductLookup : LookupQuery {
  using LookupQuery::LookupQuery;

  // The product kind chosen in cmbCategorie (its label); false, adding nothing, while none is chosen.
  bool chosenKind();
  // The chosen producer, while the producer field is not empty.
  void producer();
};

// txtProducator: the producers whose name starts with the typed text.
Statement producerLookup(const LookupContext& ctx);
// txtTipProdus: the product types of the chosen kind (of the stocked and finished kinds without one)
// and producer.
Statement productTypeLookup(const LookupContext& ctx);
// txtTipProdus of the windows whose kinds are those of their category combo alone: the types used by a
// product of the chosen kind (of any kind without one) and producer.
Statement usedProductTypeLookup(const LookupContext& ctx);
// txtTipProdus of the windows with a producer field: the types used by a product of the chosen kind (of
// `kinds` while none is chosen, "0, 1, 3, 4, 7, 8"; empty: every kind) and producer. The two lookups above are
// this list with the stocked kinds and with every kind.
Statement productTypeList(const LookupContext& ctx, const QString& kinds);
// The product chain with the accounts of the product type (the sales window, the article list): the stock,
// expense and revenue account fields txtContPStoc, txtContPCh and txtContPVenit, each list narrowed by the
// type, the chosen kind and the accounts before it; the group, subgroup and product lists narrowed by the
// type, the kind, the three accounts and (not the product list) the producer. The product list keeps to
// the state chosen in cmbStare ("Articole Active", "Articole Inactive") in a window that has one. Every
// table read without locking hints, only values used by at least one product listed.
Statement productAccountLookup(const LookupContext& ctx, const QString& field);
Statement accountChainGroupLookup(const LookupContext& ctx);
Statement accountChainSubgroupLookup(const LookupContext& ctx);
Statement accountChainProductLookup(const LookupContext& ctx);
// txtTipClient: the client or the supplier types, as the report kind reads partners.
Statement partnerTypeLookup(const LookupContext& ctx);
// txtCatClient: the categories some client (or supplier) uses, of the chosen partner type.
Statement usedPartnerCategoryLookup(const LookupContext& ctx);
// txtCodClient: the clients (or suppliers) of the chosen type, category and category account (txtContC),
// inactive ones included, by name.
Statement partnerOfAccountLookup(const LookupContext& ctx);
// txtContC: the accounts of the categories some client (or supplier) of the chosen type and category
// uses; the client list ordered by account and title, the supplier list in the server's order.
Statement partnerCategoryAccountLookup(const LookupContext& ctx);
// txtCodAgent: every agent, inactive ones included, by name.
Statement anyAgentLookup(const LookupContext& ctx);

}  // namespace frame
