// The ItemSheet component: its one creatable class.
#include "platform/com/component.h"
#include "reports/itemsheet/clsitemsheet.h"

namespace itemsheet {

class ItemSheetPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "itemsheet.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ItemSheetPlugin() { add<clsItemSheet>(QStringLiteral("clsItemSheet")); }
};

}  // namespace itemsheet

#include "plugin.moc"
