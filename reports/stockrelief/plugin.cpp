// The StockRelief component: its one creatable class.
#include "platform/com/component.h"
#include "reports/stockrelief/clsstockrelief.h"

namespace stockrelief {

class StockReliefPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "stockrelief.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  StockReliefPlugin() { add<ClsStockRelief>(QStringLiteral("ClsStockRelief")); }
};

}  // namespace stockrelief

#include "plugin.moc"
