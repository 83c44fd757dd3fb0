#include "entry/ledgerentry/inrgcont.h"
#include "platform/com/component.h"

class LedgerEntryPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "ledgerentry.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  LedgerEntryPlugin() { add<ClasaConta>("ClasaConta"); }
};
#include "plugin.moc"
