// The InvoiceLines component: the invoice's line area, created by ProgID on a document window.
#include "editors/invoicelines/multiline.h"
#include "platform/com/component.h"

class InvoiceLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "invoicelines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  InvoiceLinesPlugin() { add<multiline>("multiline"); }
};

#include "plugin.moc"
