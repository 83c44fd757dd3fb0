// The StaffRoll component: its one creatable class.
#include "platform/com/component.h"
#include "reports/staffroll/clsstaffroll.h"

namespace staffroll {

class StaffRollPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "staffroll.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  StaffRollPlugin() { add<clsStaffRoll>(QStringLiteral("clsStaffRoll")); }
};

}  // namespace staffroll

#include "plugin.moc"
