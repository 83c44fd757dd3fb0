// The Manufacturing component: its one creatable class.
#include "platform/com/component.h"
#include "reports/manufacturing/clsmanufacturing.h"

namespace manufacturing {

class ManufacturingPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "manufacturing.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ManufacturingPlugin() { add<clsManufacturing>(QStringLiteral("clsManufacturing")); }
};

}  // namespace manufacturing

#include "plugin.moc"
