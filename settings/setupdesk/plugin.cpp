// The SetupDesk component: the door to the settings screens and master-data catalogs, by ProgID.
#include "platform/com/component.h"
#include "settings/setupdesk/setupdesk.h"

class SetupDeskPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "setupdesk.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  SetupDeskPlugin() { add<setupdesk::Parametraj>("Parametraj"); }
};

#include "plugin.moc"
