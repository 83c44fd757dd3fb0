// The CountLines component: the inventory list's line area, created by ProgID on a document window.
#include "editors/countlines/multilineinv.h"
#include "platform/com/component.h"

class CountLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "countlines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  CountLinesPlugin() { add<multilineINV>("multilineINV"); }
};

#include "plugin.moc"
