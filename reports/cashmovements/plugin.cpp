// The CashMovements component: its one creatable class.
#include "platform/com/component.h"
#include "reports/cashmovements/clscashmovements.h"

namespace cashmovements {

class CashMovementsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "cashmovements.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  CashMovementsPlugin() { add<clsCashMovements>(QStringLiteral("clsCashMovements")); }
};

}  // namespace cashmovements

#include "plugin.moc"
