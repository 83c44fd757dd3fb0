/*
 * Makes the piecework class available to the component loader under the name "clsSalAco".
 */
#include "entry/salaco/clssalaco.h"
#include "platform/com/component.h"

class PieceworkPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "salaco.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PieceworkPlugin() { add<piecework::clsSalAco>("clsSalAco"); }
};
#include "plugin.moc"
