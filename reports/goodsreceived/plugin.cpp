// The GoodsReceived component: its one creatable class.
#include "platform/com/component.h"
#include "reports/goodsreceived/clsgoodsreceived.h"

namespace goodsreceived {

class GoodsReceivedPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "goodsreceived.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  GoodsReceivedPlugin() { add<clsGoodsReceived>(QStringLiteral("clsGoodsReceived")); }
};

}  // namespace goodsreceived

#include "plugin.moc"
