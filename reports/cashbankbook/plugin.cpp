// The CashBankBook component: its one creatable class.
#include "platform/com/component.h"
#include "reports/cashbankbook/clscashbankbook.h"

namespace cashbankbook {

class CashBankBookPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "cashbankbook.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  CashBankBookPlugin() { add<clsCashBankBook>(QStringLiteral("clsCashBankBook")); }
};

}  // namespace cashbankbook

#include "plugin.moc"
