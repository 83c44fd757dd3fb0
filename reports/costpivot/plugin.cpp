// The CostPivot component: its one creatable class.
#include "platform/com/component.h"
#include "reports/costpivot/clscostpivot.h"

namespace costpivot {

class CostPivotPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "costpivot.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  CostPivotPlugin() { add<clsCostPivot>(QStringLiteral("clsCostPivot")); }
};

}  // namespace costpivot

#include "plugin.moc"
