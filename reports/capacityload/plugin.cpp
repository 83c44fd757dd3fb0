// The CapacityLoad component: its one creatable class.
#include "platform/com/component.h"
#include "reports/capacityload/clscapacityload.h"

namespace capacityload {

class CapacityLoadPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "capacityload.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  CapacityLoadPlugin() { add<clsCapacityLoad>(QStringLiteral("clsCapacityLoad")); }
};

}  // namespace capacityload

#include "plugin.moc"
