// The BalanceSheet component: its one creatable class.
#include "platform/com/component.h"
#include "reports/balancesheet/clsbalancesheet.h"

namespace balancesheet {

class BalanceSheetPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "balancesheet.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  BalanceSheetPlugin() { add<clsBalanceSheet>(QStringLiteral("clsBalanceSheet")); }
};

}  // namespace balancesheet

#include "plugin.moc"
