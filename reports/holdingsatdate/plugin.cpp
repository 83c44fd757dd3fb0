// The HoldingsAtDate component: its one creatable class.
#include "platform/com/component.h"
#include "reports/holdingsatdate/clsholdingsatdate.h"

namespace holdingsatdate {

class HoldingsAtDatePlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "holdingsatdate.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  HoldingsAtDatePlugin() { add<clsHoldingsAtDate>(QStringLiteral("clsHoldingsAtDate")); }
};

}  // namespace holdingsatdate

#include "plugin.moc"
