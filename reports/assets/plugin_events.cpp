// The AssetEvents component: its one creatable class.
#include "platform/com/component.h"
#include "reports/assets/entries.h"

namespace assets {

class AssetEventsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "events.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AssetEventsPlugin() { add<clsAssetEvents>(QStringLiteral("clsAssetEvents")); }
};

}  // namespace assets

#include "plugin_events.moc"
