// The HoldingsNow component: its one creatable class.
#include "platform/com/component.h"
#include "reports/holdingsnow/classes.h"

namespace holdingsnow {

class HoldingsNowPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "holdingsnow.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  HoldingsNowPlugin() { add<clsHoldingsNow>(QStringLiteral("clsHoldingsNow")); }
};

}  // namespace holdingsnow

#include "plugin_now.moc"
