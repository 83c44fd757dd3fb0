// The PartnerAccounts component: its one creatable class.
#include "platform/com/component.h"
#include "reports/partneraccounts/clspartneraccounts.h"

namespace partneraccounts {

class PartnerAccountsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "partneraccounts.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PartnerAccountsPlugin() { add<clsPartnerAccounts>(QStringLiteral("clsPartnerAccounts")); }
};

}  // namespace partneraccounts

#include "plugin.moc"
