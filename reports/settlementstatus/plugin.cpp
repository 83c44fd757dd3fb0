// The SettlementStatus component: its one creatable class.
#include "platform/com/component.h"
#include "reports/settlementstatus/clssituatieincplati.h"

namespace settlementstatus {

// Q_OBJECT stands in a source file here, so plugin.moc has to be included at the end; without it
// the class's meta-object code would not be compiled in.
class SettlementStatusPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "settlementstatus.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  SettlementStatusPlugin() { add<clsSituatieIncPlati>(QStringLiteral("clsSituatieIncPlati")); }
};

}  // namespace settlementstatus

#include "plugin.moc"
