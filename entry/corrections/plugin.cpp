#include "entry/corrections/cor.h"
#include "platform/com/component.h"

class AdjustmentEntryPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "corrections.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AdjustmentEntryPlugin() { add<clsCor>("clsCor"); }
};
#include "plugin.moc"
