// The RecipePrint component: the technical sheet print viewer, created by ProgID.
#include "platform/com/component.h"
#include "viewers/recipeprint/dllfisatsql.h"

class RecipePrintPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "recipeprint.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  RecipePrintPlugin() { add<recipeprint::dllFisaTSQL>("dllFisaTSQL"); }
};

#include "plugin.moc"
