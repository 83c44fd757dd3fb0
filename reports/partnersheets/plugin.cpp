// The PartnerSheets component: its one creatable class.
#include "platform/com/component.h"
#include "reports/partnersheets/clspartnersheets.h"

namespace partnersheets {

class PartnerSheetsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "partnersheets.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PartnerSheetsPlugin() { add<clsPartnerSheets>(QStringLiteral("clsPartnerSheets")); }
};

}  // namespace partnersheets

#include "plugin.moc"
