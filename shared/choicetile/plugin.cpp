// The ChoiceTile component: the menu option control, created by ProgID on a host window.
#include "platform/com/component.h"
#include "shared/choicetile/optiunemeniu.h"

class ChoiceTilePlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "choicetile.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ChoiceTilePlugin() { add<usrOptiuneMeniu>("usrOptiuneMeniu"); }
};

#include "plugin.moc"
