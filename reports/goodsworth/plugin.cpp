// The GoodsWorth component: its one creatable class.
#include "platform/com/component.h"
#include "reports/goodsworth/clsgoodsworth.h"

namespace goodsworth {

class GoodsWorthPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "goodsworth.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  GoodsWorthPlugin() { add<ClsGoodsWorth>(QStringLiteral("ClsGoodsWorth")); }
};

}  // namespace goodsworth

#include "plugin.moc"
