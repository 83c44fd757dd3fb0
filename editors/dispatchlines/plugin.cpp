// The DispatchLines component: the delivery note's line area, created by ProgID on a document window.
#include "editors/dispatchlines/multilinea.h"
#include "platform/com/component.h"

class DispatchLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "dispatchlines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DispatchLinesPlugin() { add<multilineA>("multilineA"); }
};

#include "plugin.moc"
