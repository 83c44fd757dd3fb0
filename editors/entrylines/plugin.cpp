// The EntryLines component: the accounting entry's line area, created by ProgID on a document window.
#include "editors/entrylines/multilineconta.h"
#include "platform/com/component.h"

class EntryLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "entrylines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  EntryLinesPlugin() { add<multilineConta>("multilineConta"); }
};

#include "plugin.moc"
