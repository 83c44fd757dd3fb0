// The WorkCentreCharges component: its one creatable class.
#include "platform/com/component.h"
#include "reports/workcentrecharges/clsworkcentrecharges.h"

namespace workcentrecharges {

// Declared in a .cpp, so Q_OBJECT needs plugin.moc included at the end.
class WorkCentreChargesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "workcentrecharges.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  // The name is a separate string, so renaming the type does not change it.
  WorkCentreChargesPlugin() { add<clsWorkCentreCharges>(QStringLiteral("clsWorkCentreCharges")); }
};

}  // namespace workcentrecharges

#include "plugin.moc"
