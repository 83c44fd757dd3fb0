// The Payroll component: its one creatable class.
#include "platform/com/component.h"
#include "reports/payroll/clspayroll.h"

namespace payroll {

class PayrollPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "payroll.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PayrollPlugin() { add<clsPayroll>(QStringLiteral("clsPayroll")); }
};

}  // namespace payroll

#include "plugin.moc"
