// The PartnerDirectory component: its one creatable class.
#include "platform/com/component.h"
#include "reports/partnerdirectory/clspartnerdirectory.h"

namespace partnerdirectory {

// Q_OBJECT in a .cpp file requires the plugin.moc include at the end.
class PartnerDirectoryPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "partnerdirectory.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  // The registered name is a separate string, so renaming the class does not change it.
  PartnerDirectoryPlugin() { add<clsPartnerDirectory>(QStringLiteral("clsPartnerDirectory")); }
};

}  // namespace partnerdirectory

#include "plugin.moc"
