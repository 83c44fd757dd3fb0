// The Depreciation component: its one creatable class.
#include "platform/com/component.h"
#include "reports/assets/entries.h"

namespace assets {

class DepreciationPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "depreciation.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DepreciationPlugin() { add<clsDepreciation>(QStringLiteral("clsDepreciation")); }
};

}  // namespace assets

#include "plugin_depreciation.moc"
