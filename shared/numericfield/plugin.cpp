// The NumericField component: the numeric field control, created by ProgID on a window.
#include "platform/com/component.h"
#include "shared/numericfield/numericfield.h"

class NumericFieldPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "numericfield.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  NumericFieldPlugin() { add<NumericField>("NumericField"); }
};

#include "plugin.moc"
