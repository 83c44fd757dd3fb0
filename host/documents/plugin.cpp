// The Documents component: the host's document windows, opened from the "Documente" menu.
#include "host/documents/clsdocumente.h"
#include "platform/com/component.h"

class DocumentsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "documents.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  DocumentsPlugin() { add<clsDocumente>("clsDocumente"); }
};

#include "plugin.moc"
