// The ItemCatalog component: its one creatable class.
#include "platform/com/component.h"
#include "reports/itemcatalog/clsitemcatalog.h"

namespace itemcatalog {

class ItemCatalogPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "itemcatalog.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ItemCatalogPlugin() { add<clsItemCatalog>(QStringLiteral("clsItemCatalog")); }
};

}  // namespace itemcatalog

#include "plugin.moc"
