// The GoodsTurnover component: its one creatable class.
#include "platform/com/component.h"
#include "reports/goodsturnover/clsgoodsturnover.h"

namespace goodsturnover {

class GoodsTurnoverPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "goodsturnover.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  GoodsTurnoverPlugin() { add<clsGoodsTurnover>(QStringLiteral("clsGoodsTurnover")); }
};

}  // namespace goodsturnover

#include "plugin.moc"
