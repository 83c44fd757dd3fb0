// The DispatchPrint component: the delivery note and order note print viewer, created by ProgID.
#include "platform/com/component.h"
#include "viewers/dispatchprint/dllavizsql.h"

class DispatchPrintPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "dispatchprint.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DispatchPrintPlugin() { add<dispatchprint::dllAvizSQL>("dllAvizSQL"); }
};

#include "plugin.moc"
