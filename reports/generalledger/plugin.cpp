// The GeneralLedger component: its one creatable class.
#include "platform/com/component.h"
#include "reports/generalledger/clsgeneralledger.h"

namespace generalledger {

class GeneralLedgerPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "generalledger.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  GeneralLedgerPlugin() { add<clsGeneralLedger>(QStringLiteral("clsGeneralLedger")); }
};

}  // namespace generalledger

#include "plugin.moc"
