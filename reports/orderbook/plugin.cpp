// The OrderBook component: its one creatable class.
#include "platform/com/component.h"
#include "reports/orderbook/clsorderbook.h"

namespace orderbook {

class OrderBookPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "orderbook.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  OrderBookPlugin() { add<clsOrderBook>(QStringLiteral("clsOrderBook")); }
};

}  // namespace orderbook

#include "plugin.moc"
