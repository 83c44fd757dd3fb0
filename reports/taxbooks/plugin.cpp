// The TaxBooks component: its one creatable class.
#include "platform/com/component.h"
#include "reports/taxbooks/clstaxbooks.h"

namespace taxbooks {

class TaxBooksPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "taxbooks.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  TaxBooksPlugin() { add<clsTaxBooks>(QStringLiteral("clsTaxBooks")); }
};

}  // namespace taxbooks

#include "plugin.moc"
