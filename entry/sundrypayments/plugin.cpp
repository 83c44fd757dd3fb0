#include "entry/sundrypayments/clsapi.h"
#include "platform/com/component.h"

class SundryPaymentsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "sundrypayments.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  SundryPaymentsPlugin() { add<clsApi>("clsApi"); }
};
#include "plugin.moc"
