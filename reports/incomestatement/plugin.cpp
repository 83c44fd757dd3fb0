// The IncomeStatement component: its one creatable class.
#include "platform/com/component.h"
#include "reports/incomestatement/clsincomestatement.h"

namespace incomestatement {

class IncomeStatementPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "incomestatement.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  IncomeStatementPlugin() { add<clsIncomeStatement>(QStringLiteral("clsIncomeStatement")); }
};

}  // namespace incomestatement

#include "plugin.moc"
