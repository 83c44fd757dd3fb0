// The AssetCount component: its one creatable class.
#include "platform/com/component.h"
#include "reports/assets/entries.h"

namespace assets {

class AssetCountPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "count.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AssetCountPlugin() { add<clsAssetCount>(QStringLiteral("clsAssetCount")); }
};

}  // namespace assets

#include "plugin_count.moc"
