#pragma once
// A cake maker's production for the network program's tests: a three-level cake (sponge and cream
// under it, five materials under those, sugar in both), an eight-level chain, a centre of capacity 0,
// production orders (one without a due date) and a client order reserved.
#include "network/model/network.h"
#include "network/program/loader.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ado { class Connection; }

namespace fixture {

inline const QString kTort = QStringLiteral("TORT-ȘĂ");

int year();
QString schema();         // the cake maker, this year
QString otherSchema();    // a company of last year, without technical sheets
ado::Connection* cakes();  // the cake maker, made on first use (as the server's superuser)

// The cake maker's catalogue for the filter window's lists (made once, after cakes()): product types,
// groups, subgroups and products with diacritics and long names, client types and categories, clients
// (one inactive), agents, depots, a client order "CMD 8" of cream (5, reserved) and sponge (2, not
// reserved) and a production order "CP 5" of 2 creams allocated to it.
void catalog();
inline const QString kLongCakeName = QStringLiteral("Tort „Ștefăniță” cu cremă de ciocolată și vișine");

// Every filter open, the dates over the whole year, the product chosen.
network::OrderChoice choiceOf(const QString& product);

// Nodes "key quantity x y" in order, then links "key length" with their marks (C critical, T tree).
QString describe(const network::Network& net);

}  // namespace fixture
