// The CommissionStock component: its one creatable class.
#include "platform/com/component.h"
#include "reports/commissionstock/clscommissionstock.h"

namespace commissionstock {

class CommissionStockPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "commissionstock.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  // The text here is the part after the dot when the class is created by name, as in
  // "CommissionStock.clsCommissionStock", so it must match what callers write.
  CommissionStockPlugin() { add<clsCommissionStock>(QStringLiteral("clsCommissionStock")); }
};

}  // namespace commissionstock

#include "plugin.moc"
