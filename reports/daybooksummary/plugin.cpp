// The DaybookSummary component: its one creatable class.
#include "platform/com/component.h"
#include "reports/daybooksummary/clsregjurnalssql.h"

namespace daybooksummary {

class DaybookSummaryPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "daybooksummary.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DaybookSummaryPlugin() { add<clsRegJurnalSSQL>(QStringLiteral("clsRegJurnalSSQL")); }
};

}  // namespace daybooksummary

#include "plugin.moc"
