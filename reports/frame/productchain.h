#pragma once
// The product and partner chain of the windows that put a producer first (the gross profit window among
// them): the group, subgroup and product lists over the product tables, narrowed by the type, the
// category (or the window's own kinds while none is chosen) and the producer; the partner category and
// partner lists; the agent list. Each value typed or chosen is a parameter.
#include "reports/frame/descriptor.h"

namespace frame {

// The kinds a window lists while its category combo is on its empty entry ("3, 4"); empty: every kind.
Statement chainGroupLookup(const LookupContext& ctx, const QString& fallbackKinds);
Statement chainSubgroupLookup(const LookupContext& ctx, const QString& fallbackKinds);
Statement chainProductLookup(const LookupContext& ctx, const QString& fallbackKinds);

// txtCatClient: the category codes of the clients (or the suppliers, by the report kind).
Statement partnerCategoryLookup(const LookupContext& ctx);
// txtCodClient: the active clients (or suppliers) of the typed type and category, by name.
Statement partnerLookup(const LookupContext& ctx);
// txtCodAgent: the active agents, by name.
Statement agentLookup(const LookupContext& ctx);

}  // namespace frame
