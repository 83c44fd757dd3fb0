// The LateBills component: its one creatable class.
#include "platform/com/component.h"
#include "reports/latebills/clsfacturirestantesql.h"

namespace latebills {

class LateBillsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "latebills.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  LateBillsPlugin() { add<clsFacturiRestanteSQL>(QStringLiteral("clsFacturiRestanteSQL")); }
};

}  // namespace latebills

#include "plugin.moc"
