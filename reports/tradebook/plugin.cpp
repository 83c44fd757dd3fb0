// The TradeBook component: its one creatable class.
#include "platform/com/component.h"
#include "reports/tradebook/clstradebook.h"

namespace tradebook {

class TradeBookPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "tradebook.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  TradeBookPlugin() { add<clsTradeBook>(QStringLiteral("clsTradeBook")); }
};

}  // namespace tradebook

#include "plugin.moc"
