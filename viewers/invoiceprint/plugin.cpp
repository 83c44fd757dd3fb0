// The InvoicePrint component: the invoice print viewer, created by ProgID.
#include "platform/com/component.h"
#include "viewers/invoiceprint/dllfacturasql.h"

class InvoicePrintPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "invoiceprint.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  InvoicePrintPlugin() { add<invoiceprint::dllFacturaSQL>("dllFacturaSQL"); }
};

#include "plugin.moc"
