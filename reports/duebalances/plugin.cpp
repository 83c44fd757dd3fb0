// The DueBalances component: its one creatable class.
#include "platform/com/component.h"
#include "reports/duebalances/clsexpiraresolduri.h"

namespace duebalances {

class DueBalancesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "duebalances.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DueBalancesPlugin() { add<clsExpirareSolduriSQL>(QStringLiteral("clsExpirareSolduriSQL")); }
};

}  // namespace duebalances

#include "plugin.moc"
