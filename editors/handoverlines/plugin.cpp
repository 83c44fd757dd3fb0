// The HandoverLines component: the production note's line area, created by ProgID on a document window.
#include "editors/handoverlines/multilinienp.h"
#include "platform/com/component.h"

class HandoverLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "handoverlines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  HandoverLinesPlugin() { add<multilinieNP>("multilinieNP"); }
};

#include "plugin.moc"
