// The OrderLines component: the order's line area, created by ProgID on a document window.
#include "editors/orderlines/multilineco.h"
#include "platform/com/component.h"

class OrderLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "orderlines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  OrderLinesPlugin() { add<multilineCo>("multilineCo"); }
};

#include "plugin.moc"
