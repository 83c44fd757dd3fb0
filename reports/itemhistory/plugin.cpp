// The ItemHistory component: its one creatable class.
#include "platform/com/component.h"
#include "reports/itemhistory/clsitemhistory.h"

namespace itemhistory {

class ItemHistoryPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "itemhistory.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ItemHistoryPlugin() { add<clsItemHistory>(QStringLiteral("clsItemHistory")); }
};

}  // namespace itemhistory

#include "plugin.moc"
