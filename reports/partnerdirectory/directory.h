#pragma once
// The client and supplier lists: one row per partner with its code, name, registration, authorisations,
// contact, address, type, category, commercial terms, bank, agent, inactive mark and notes, ordered by
// name, narrowed by type, category, agent, partner and town.
#include "reports/frame/descriptor.h"

#include <QString>

namespace partnerdirectory {

struct ListFilter {
  QString type;         // partner type, compared whole
  QString category;     // partner category, compared whole
  QString agentCode;    // the chosen agent's code (a whole number)
  QString partnerCode;  // the chosen partner's code
  QString town;         // the town as typed or chosen, compared whole
  QString county;       // the county of a town chosen in the grid, else empty
};

// "Lista Clienti" or "Liste furnizori" (exactly); an empty statement for another kind. Every value is
// a parameter; an agent code that is not a whole number is refused (error 3001). The composed texts
// count a missing (null) part as empty; the supplier list's delivery address is its loading address.
frame::Statement listStatement(const QString& reportKind, const ListFilter& filter);

// The locality lookup: the counties and towns of the partners that the other filters leave, the typed
// town matched whole unless it holds "/" (the wildcard).
frame::Statement localityLookup(const frame::LookupContext& ctx);

// The window: the card's four lookups and the locality, no currency, the list's run.
const frame::WindowDescriptor& windowDescriptor();

}  // namespace partnerdirectory
