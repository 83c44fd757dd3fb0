#include "entry/chargesplit/clscost.h"
#include "platform/com/component.h"

class ChargeSplitPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "chargesplit.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ChargeSplitPlugin() { add<clsCost>("clsCost"); }
};
#include "plugin.moc"
