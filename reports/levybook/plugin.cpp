// The LevyBook component: its one creatable class.
#include "platform/com/component.h"
#include "reports/levybook/clslevybook.h"

namespace levybook {

class LevyBookPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "levybook.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  LevyBookPlugin() { add<clsLevyBook>(QStringLiteral("clsLevyBook")); }
};

}  // namespace levybook

#include "plugin.moc"
