// The IssueVouchers component: its one creatable class.
#include "platform/com/component.h"
#include "reports/issuevouchers/clsissuevouchers.h"

namespace issuevouchers {

class IssueVouchersPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "issuevouchers.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  IssueVouchersPlugin() { add<clsIssueVouchers>(QStringLiteral("clsIssueVouchers")); }
};

}  // namespace issuevouchers

#include "plugin.moc"
