// The components outside the system, served by ProgID like every component.
#include "platform/com/component.h"
#include "platform/outside/customsrows.h"
#include "platform/outside/messageservice.h"
#include "platform/outside/numbercaption.h"
#include "platform/outside/productionprint.h"
#include "platform/outside/splitrows.h"

namespace outside {

// Q_OBJECT stands in a .cpp here, which is why plugin.moc is included at the end.
class OutsidePlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "outside.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  // The names are the part of the ProgID after the dot, as Repartitii in SplitRows.Repartitii. A
  // new component needs its own line here.
  OutsidePlugin() {
    add<MessageService>("MessageService");
    add<LabelNumar>("LabelNumar");
    add<Repartitii>("Repartitii");
    add<ColDvi>("ColDvi");
    add<dllWorkOrderSQL>("dllWorkOrderSQL");
    add<dllNotaPSQL>("dllNotaPSQL");
  }
};

}  // namespace outside

#include "plugin.moc"
