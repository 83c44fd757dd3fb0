// The HoldingsCosted component: its one creatable class.
#include "platform/com/component.h"
#include "reports/holdingsnow/classes.h"

namespace holdingsnow {

class HoldingsCostedPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "holdingscosted.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  HoldingsCostedPlugin() { add<clsHoldingsCosted>(QStringLiteral("clsHoldingsCosted")); }
};

}  // namespace holdingsnow

#include "plugin_costed.moc"
