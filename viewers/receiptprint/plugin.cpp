// The ReceiptPrint component: the goods receipt note print viewer, created by ProgID.
#include "platform/com/component.h"
#include "viewers/receiptprint/dllnirsql.h"

class ReceiptPrintPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "receiptprint.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  ReceiptPrintPlugin() { add<receiptprint::dllnirSQL>("dllnirSQL"); }
};

#include "plugin.moc"
