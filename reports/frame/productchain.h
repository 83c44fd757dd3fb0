#pragma once
// The partner and agent lists of the windows that put a producer first (the gross profit window among
// them): the partner categories, the active partners and the active agents. Their product lists are the
// product chain's (stockfilters.h). Each value typed or chosen is a parameter.
#include "reports/frame/descriptor.h"

namespace frame {

// txtCatClient: the category codes of the clients (or the suppliers, by the report kind).
Statement partnerCategoryLookup(const LookupContext& ctx);
// txtCodClient: the active clients (or suppliers) of the typed type and category, by name.
Statement partnerLookup(const LookupContext& ctx);
// txtCodAgent: the active agents, by name.
Statement agentLookup(const LookupContext& ctx);

}  // namespace frame
