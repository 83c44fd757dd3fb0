// The AllocationCheck component: its one creatable class.
#include "platform/com/component.h"
#include "reports/allocationcheck/clsallocationcheck.h"

namespace allocationcheck {

// Makes the report creatable by name: the constructor registers clsAllocationCheck under the
// string passed to add, so a host must ask for exactly that text.
class AllocationCheckPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "allocationcheck.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AllocationCheckPlugin() { add<clsAllocationCheck>(QStringLiteral("clsAllocationCheck")); }
};

}  // namespace allocationcheck

#include "plugin.moc"
