#pragma once
// The order filters that the capacity report and the order network's filter window share: the product,
// client, agent and depot lookups, the client-order and production-order lookups with the quantity still
// open, the order kinds, the date ranges, the key chain of the filter ring, and the arguments of the
// server's OPComenzi read from the window. A window takes these tables and adds its own controls.
#include "reports/frame/descriptor.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace frame::orders {

// The filter fields, combos, date pickers and chosen-code slots, named as both windows name them.
namespace name {
inline const QString ProductType = QStringLiteral("txtTipProdus");
inline const QString ProductGroup = QStringLiteral("txtGrupaProdus");
inline const QString ProductSubgroup = QStringLiteral("txtSubGrupaProdus");
inline const QString Product = QStringLiteral("txtCodProdus");
inline const QString ClientType = QStringLiteral("txtTipClient");
inline const QString ClientCategory = QStringLiteral("txtCatClient");
inline const QString Client = QStringLiteral("txtCodClient");
inline const QString Agent = QStringLiteral("txtCodAgent");
inline const QString Depot = QStringLiteral("cmbDepozit");  // a text field despite its name
inline const QString ClientOrder = QStringLiteral("txtCC");
inline const QString ProductionOrder = QStringLiteral("txtCP");
inline const QString ClientKind = QStringLiteral("cmbTipCC");
inline const QString ProductionKind = QStringLiteral("cmbTipCP");
inline const QString ClientIssuedFrom = QStringLiteral("DeLaCCE"), ClientIssuedTo = QStringLiteral("LaCCE");
inline const QString ClientDueFrom = QStringLiteral("DeLaCCL"), ClientDueTo = QStringLiteral("LaCCL");
inline const QString ProductionIssuedFrom = QStringLiteral("DeLaCP"), ProductionIssuedTo = QStringLiteral("LaCP");
inline const QString ProductionDueFrom = QStringLiteral("delaCPL"), ProductionDueTo = QStringLiteral("laCPL");
inline const QString ProductSlot = QStringLiteral("ChosenProductCode");
inline const QString ClientSlot = QStringLiteral("ChosenClientCode");
inline const QString AgentSlot = QStringLiteral("ChosenAgentCode");
inline const QString DepotSlot = QStringLiteral("ChosenDepotCode");
// The order numbers picked from the order lists (forgotten when their field changes).
inline const QString ClientOrderSlot = QStringLiteral("ChosenClientOrder");
inline const QString ProductionOrderSlot = QStringLiteral("ChosenProductionOrder");
}  // namespace name

// What the two windows differ in.
struct OrderFilterConfig {
  // The production-order kind list offers the three kinds (all, allocated to a client order, allocated to
  // none) and narrows the production-order lookup by them; off: one entry, all orders, narrowing nothing.
  bool productionKinds = false;
  // The delivery ranges end one calendar month after the working date; off: on 31 December of the year.
  bool deliveryMonthAhead = false;
};

// The entries of the two kind lists.
QStringList clientOrderKinds();
QStringList productionOrderKinds(const OrderFilterConfig& config);

// The quantity still open of a client order and product, by the client-order kind (0 all, 1 with goods
// reserved, 2 without): over the lines CL (its column C marks a reservation) less the production already
// allocated to the order, p.Cantitate.
QString clientOrderRest(int clientKind);

// The eleven lookups.
Statement productTypeLookup(const LookupContext& ctx);
Statement productGroupLookup(const LookupContext& ctx);
Statement productSubgroupLookup(const LookupContext& ctx);
Statement productLookup(const LookupContext& ctx);  // finished products with a technical sheet
Statement clientTypeLookup(const LookupContext& ctx);
Statement clientCategoryLookup(const LookupContext& ctx);
Statement clientLookup(const LookupContext& ctx);
Statement agentLookup(const LookupContext& ctx);
Statement depotLookup(const LookupContext& ctx);
// Client orders (kind 161 only) per order and product with the quantity still open, earliest delivery
// first, narrowed by every client and product filter and the order dates.
Statement clientOrderLookup(const LookupContext& ctx);
// Production orders with a quantity not yet handed over, earliest deadline first, narrowed by the product
// filters and their dates; with `byKind` also by the production-order kind.
Statement productionOrderLookup(const LookupContext& ctx, bool byKind);

// The filter ring as data: the lookup fields with their cascade, choices and moves, their grid widths,
// the two kind lists, the key rules of the combos and date pickers, the date ranges, the fields a run
// refuses while edited after their choice and the choices forgotten when their field is empty.
// `addOrderFilters` writes them into a window's descriptor (a window adds its own buttons and layout).
QList<LookupField> orderLookupFields(const OrderFilterConfig& config);
void addOrderFilters(WindowDescriptor& d, const OrderFilterConfig& config);

// The filters of the window at the click, as OPComenzi reads them.
struct OrderFilters {
  int clientKind = 0, productionKind = 0;
  QString clientOrder, productionOrder;  // as typed or chosen; empty: every order
  // The number was picked from its list (and not edited since): matched whole, whatever it holds; typed, it
  // is a pattern in which "/" stands for any characters.
  bool clientOrderPicked = false, productionOrderPicked = false;
  QDate clientIssuedFrom, clientIssuedTo, clientDueFrom, clientDueTo;
  QDate productionIssuedFrom, productionIssuedTo, productionDueFrom, productionDueTo;
  QString clientType, clientCategory, productType, productGroup, productSubgroup;  // texts
  bool clientTyped = false;  // the client field holds a text
  QString clientCode, agentCode, depotCode, productCode;  // chosen codes; empty: none
};
OrderFilters readOrderFilters(const LookupContext& ctx);

// Which orders one call of OPComenzi reads.
enum class OrderPart { Reserved, Unreserved, Production };
// "dbo.OPComenzi(?, ..., ?)" with its 22 arguments for the part and the two marks of a picked order number, each
// value a parameter of `st`.
QString orderItemsCall(Statement& st, const OrderFilters& f, OrderPart part);

// An order number of the filters as a LIKE pattern of the statements that read the orders themselves: empty or a
// lone "%" is every order; picked, the number whole; typed, "/" stands for any characters and "%", "_" and "["
// are themselves (written as sets of one character), as OPComenzi matches them.
QString orderNumberPattern(const QString& number, bool picked);

}  // namespace frame::orders
