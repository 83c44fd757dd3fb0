// The ForeignPurchases component: its one creatable class.
#include "platform/com/component.h"
#include "reports/foreignpurchases/clsforeignpurchases.h"

namespace foreignpurchases {

class ForeignPurchasesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "foreignpurchases.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ForeignPurchasesPlugin() { add<clsForeignPurchases>(QStringLiteral("clsForeignPurchases")); }
};

}  // namespace foreignpurchases

#include "plugin.moc"
