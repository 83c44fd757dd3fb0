// The PeriodClose component: the month-end operations, created by ProgID.
#include "entry/periodclose/modul.h"
#include "platform/com/component.h"

class PeriodClosePlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "periodclose.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PeriodClosePlugin() { add<OperSpec>("OperSpec"); }
};

#include "plugin.moc"
