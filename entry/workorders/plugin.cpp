#include "entry/workorders/clspc.h"
#include "platform/com/component.h"

class WorkOrdersPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "workorders.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  WorkOrdersPlugin() { add<workorders::clspC>("clspC"); }
};
#include "plugin.moc"
