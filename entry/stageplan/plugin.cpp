#include "entry/stageplan/clsfaze.h"
#include "platform/com/component.h"

class StagePlanPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "stageplan.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  StagePlanPlugin() { add<stageplan::clsFaze>("clsFaze"); }
};
#include "plugin.moc"
