// The Prepayments component: its one creatable class.
#include "platform/com/component.h"
#include "reports/prepayments/clsprepayments.h"

namespace prepayments {

class PrepaymentsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "prepayments.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PrepaymentsPlugin() { add<clsPrepayments>(QStringLiteral("clsPrepayments")); }
};

}  // namespace prepayments

#include "plugin.moc"
