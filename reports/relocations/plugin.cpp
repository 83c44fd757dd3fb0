// The Relocations component: its one creatable class.
#include "platform/com/component.h"
#include "reports/relocations/clstransfersql.h"

namespace relocations {

class RelocationsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "relocations.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  RelocationsPlugin() { add<clsTransferSQL>(QStringLiteral("clsTransferSQL")); }
};

}  // namespace relocations

#include "plugin.moc"
