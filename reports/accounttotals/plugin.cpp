// The AccountTotals component: its one creatable class.
#include "platform/com/component.h"
#include "reports/accounttotals/clsaccounttotals.h"

namespace accounttotals {

class AccountTotalsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "accounttotals.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AccountTotalsPlugin() { add<clsAccountTotals>(QStringLiteral("clsAccountTotals")); }
};

}  // namespace accounttotals

#include "plugin.moc"
