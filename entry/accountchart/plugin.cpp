#include "entry/accountchart/clscont.h"
#include "platform/com/component.h"

class AccountChartPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "accountchart.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AccountChartPlugin() { add<clsCont>("clsCont"); }
};
#include "plugin.moc"
