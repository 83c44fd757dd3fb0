// The Daybook component: its one creatable class.
#include "platform/com/component.h"
#include "reports/daybook/clsdaybook.h"

namespace daybook {

class DaybookPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "daybook.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DaybookPlugin() { add<clsDaybook>(QStringLiteral("clsDaybook")); }
};

}  // namespace daybook

#include "plugin.moc"
