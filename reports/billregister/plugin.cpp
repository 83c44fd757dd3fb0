// The BillRegister component: its one creatable class.
#include "platform/com/component.h"
#include "reports/billregister/clstoatefacturile.h"

namespace billregister {

class BillRegisterPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "billregister.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  BillRegisterPlugin() { add<clsToateFacturile>(QStringLiteral("clsToateFacturile")); }
};

}  // namespace billregister

#include "plugin.moc"
