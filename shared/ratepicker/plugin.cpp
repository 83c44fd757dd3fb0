// The RatePicker component: the currency rate picker, created by ProgID.
#include "platform/com/component.h"
#include "shared/ratepicker/clscurs.h"

class RatePickerPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "ratepicker.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  RatePickerPlugin() { add<clsCurs>("clsCurs"); }
};

#include "plugin.moc"
