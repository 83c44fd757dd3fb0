// The PriceLines component: the price list's line area, created by ProgID on a document window.
#include "editors/pricelines/multilinelp.h"
#include "platform/com/component.h"

class PriceLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "pricelines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PriceLinesPlugin() { add<multilineLP>("multilineLP"); }
};

#include "plugin.moc"
