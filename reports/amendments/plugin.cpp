// The Amendments component: its one creatable class.
#include "platform/com/component.h"
#include "reports/amendments/clscorectiisql.h"

namespace amendments {

class AmendmentsPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "amendments.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  AmendmentsPlugin() { add<clsCorectiiSQL>(QStringLiteral("clsCorectiiSQL")); }
};

}  // namespace amendments

#include "plugin.moc"
