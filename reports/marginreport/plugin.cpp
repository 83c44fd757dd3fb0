// The MarginReport component: its one creatable class.
#include "platform/com/component.h"
#include "reports/marginreport/clsmarginreport.h"

namespace marginreport {

class MarginReportPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "marginreport.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  MarginReportPlugin() { add<clsMarginReport>(QStringLiteral("clsMarginReport")); }
};

}  // namespace marginreport

#include "plugin.moc"
