// The RecipeLines component: the technical sheet's line area, created by ProgID on a document window.
#include "editors/recipelines/multilinieft.h"
#include "platform/com/component.h"

class RecipeLinesPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "recipelines.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  RecipeLinesPlugin() { add<multilinieFt>("multilinieFt"); }
};

#include "plugin.moc"
