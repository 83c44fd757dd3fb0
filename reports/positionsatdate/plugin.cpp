// The PositionsAtDate component: its one creatable class.
#include "platform/com/component.h"
#include "reports/positionsatdate/clspositionsatdate.h"

namespace positionsatdate {

class PositionsAtDatePlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "positionsatdate.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  // The text is the name the class is registered under, separate from the C++ type; changing it
  // breaks callers that ask for it by name.
  PositionsAtDatePlugin() { add<clsPositionsAtDate>(QStringLiteral("clsPositionsAtDate")); }
};

}  // namespace positionsatdate

#include "plugin.moc"
