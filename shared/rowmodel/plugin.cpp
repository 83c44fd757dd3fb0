// The RowModel component: creates the line collection and the line by ProgID.
#include "platform/com/component.h"
#include "shared/rowmodel/linemodel.h"

class RowModelPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "rowmodel.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  RowModelPlugin() {
    add<ColLiniiS>("ColLiniiS");
    add<clsLiniiS>("clsLiniiS");
  }
};

#include "plugin.moc"
