// The AccountSheet component: its one creatable class.
#include "platform/com/component.h"
#include "reports/accountsheet/clsaccountsheet.h"

namespace accountsheet {

class AccountSheetPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "accountsheet.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AccountSheetPlugin() { add<clsAccountSheet>(QStringLiteral("clsAccountSheet")); }
};

}  // namespace accountsheet

#include "plugin.moc"
