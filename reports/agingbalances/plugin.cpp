// The AgingBalances component: its one creatable class.
#include "platform/com/component.h"
#include "reports/agingbalances/clsagingbalances.h"

namespace agingbalances {

class AgingBalancesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "agingbalances.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AgingBalancesPlugin() { add<clsAgingBalances>(QStringLiteral("clsAgingBalances")); }
};

}  // namespace agingbalances

#include "plugin.moc"
