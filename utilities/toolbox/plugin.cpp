// The Toolbox component: the utility panel and its tools, created by ProgID.
#include "platform/com/component.h"
#include "utilities/toolbox/module.h"

class ToolboxPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "toolbox.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ToolboxPlugin() { add<Utile>("Utile"); }
};

#include "plugin.moc"
