// The Stocktaking component: its one creatable class.
#include "platform/com/component.h"
#include "reports/stocktaking/clsstocktaking.h"

namespace stocktaking {

class StocktakingPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "stocktaking.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  StocktakingPlugin() { add<clsStocktaking>(QStringLiteral("clsStocktaking")); }
};

}  // namespace stocktaking

#include "plugin.moc"
