// The PaySlips component: its one creatable class.
#include "platform/com/component.h"
#include "reports/payslips/clspayslips.h"

namespace payslips {

class PaySlipsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "payslips.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PaySlipsPlugin() { add<clsPaySlips>(QStringLiteral("clsPaySlips")); }
};

}  // namespace payslips

#include "plugin.moc"
