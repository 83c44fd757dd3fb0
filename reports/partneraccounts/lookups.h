#pragma once
// The four filter lookups of the partner windows: partner type, partner category, agent and partner
// name. The type and category match the typed code as a prefix; the agent and the partner match the
// whole name unless the user types "/" (the wildcard). Every value is a parameter.
#include "reports/frame/descriptor.h"
#include "reports/frame/lookupquery.h"

namespace partneraccounts {

// The window reads suppliers when its report kind contains "Furnizor", clients otherwise.
bool supplierMode(const QString& reportKind);

frame::Statement partnerTypeLookup(const frame::LookupContext& ctx);      // txtGrupaProdus
frame::Statement partnerCategoryLookup(const frame::LookupContext& ctx);  // txtSubGrupaProdus
frame::Statement agentLookup(const frame::LookupContext& ctx);            // txtCodAgent
frame::Statement partnerLookup(const frame::LookupContext& ctx);          // txtCodProdus

// The chosen agent (AgentCode) as a condition of a partner lookup: its code compared as a number, as
// the agents list gives it; nothing while no agent is chosen.
void agentCondition(frame::LookupQuery& q);

// The four lookup fields with their grid captions, cascades, choices and moves, as every partner
// window lists them.
QList<frame::LookupField> partnerLookupFields();

}  // namespace partneraccounts
