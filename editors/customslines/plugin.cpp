// The CustomsLines component: the customs declaration's line area, created by ProgID on the
// import's window.
#include "editors/customslines/liniidvi.h"
#include "platform/com/component.h"

class CustomsLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "customslines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  CustomsLinesPlugin() { add<LiniiDvi>("LiniiDvi"); }
};

#include "plugin.moc"
