// The SimplePositions component: its one creatable class.
#include "platform/com/component.h"
#include "reports/simplepositions/clssimplepositions.h"

namespace simplepositions {

// Registers clsSimplePositions under its class name when the plugin is constructed, so that the
// component factory can create it from that name.
class SimplePositionsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "simplepositions.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  SimplePositionsPlugin() { add<clsSimplePositions>(QStringLiteral("clsSimplePositions")); }
};

}  // namespace simplepositions

#include "plugin.moc"
