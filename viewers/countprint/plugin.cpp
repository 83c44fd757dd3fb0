// The CountPrint component: the inventory list print viewer, created by ProgID.
#include "platform/com/component.h"
#include "viewers/countprint/clscountprint.h"

class CountPrintPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "countprint.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  CountPrintPlugin() { add<countprint::clsCountPrint>("clsCountPrint"); }
};

#include "plugin.moc"
