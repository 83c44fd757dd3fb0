// The ReceiptLines component: the receipt note's line area, created by ProgID on a document window.
#include "editors/receiptlines/multilinenir.h"
#include "platform/com/component.h"

class ReceiptLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "receiptlines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ReceiptLinesPlugin() { add<multilineNir>("multilineNir"); }
};

#include "plugin.moc"
