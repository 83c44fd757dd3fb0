// The FormDesigner component: the print template editor, created by ProgID.
#include "platform/com/component.h"
#include "viewers/formdesigner/clsformdesigner.h"

class FormDesignerPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "formdesigner.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  FormDesignerPlugin() { add<formdesigner::clsFormDesigner>("clsFormDesigner"); }
};

#include "plugin.moc"
