// The LookupPanel component: the lookup grid, created by ProgID.
#include "platform/com/component.h"
#include "shared/lookuppanel/dbgrids.h"

class LookupPanelPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "lookuppanel.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  LookupPanelPlugin() { add<dbGRidS>("dbGRidS"); }
};

#include "plugin.moc"
