// The AssetRegister component: its one creatable class.
#include "platform/com/component.h"
#include "reports/assets/entries.h"

namespace assets {

class AssetRegisterPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "register.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AssetRegisterPlugin() { add<clsAssetRegister>(QStringLiteral("clsAssetRegister")); }
};

}  // namespace assets

#include "plugin_register.moc"
