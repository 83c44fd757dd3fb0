// The Dependants component: its one creatable class.
#include "platform/com/component.h"
#include "reports/dependants/clsdependants.h"

namespace dependants {

class DependantsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "dependants.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DependantsPlugin() { add<clsDependants>(QStringLiteral("clsDependants")); }
};

}  // namespace dependants

#include "plugin.moc"
