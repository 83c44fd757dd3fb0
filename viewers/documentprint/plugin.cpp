// The DocumentPrint component: the print viewer of the accounting note and the price list, created by
// ProgID.
#include "platform/com/component.h"
#include "viewers/documentprint/clsdocumentprint.h"

class DocumentPrintPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "documentprint.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DocumentPrintPlugin() { add<documentprint::clsDocumentPrint>("clsDocumentPrint"); }
};

#include "plugin.moc"
