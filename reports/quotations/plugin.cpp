// The Quotations component: its one creatable class.
#include "platform/com/component.h"
#include "reports/quotations/clsquotations.h"

namespace quotations {

class QuotationsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "quotations.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  QuotationsPlugin() { add<clsQuotations>(QStringLiteral("clsQuotations")); }
};

}  // namespace quotations

#include "plugin.moc"
