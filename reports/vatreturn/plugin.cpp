// The VatReturn component: its one creatable class.
#include "platform/com/component.h"
#include "reports/vatreturn/clsvatreturn.h"

namespace vatreturn {

class VatReturnPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "vatreturn.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  VatReturnPlugin() { add<clsVatReturn>(QStringLiteral("clsVatReturn")); }
};

}  // namespace vatreturn

#include "plugin.moc"
