#include "entry/sickleave/clscm.h"
#include "platform/com/component.h"

class SickLeavePlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "sickleave.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  SickLeavePlugin() { add<sickleave::clsCM>("clsCM"); }
};
#include "plugin.moc"
