// The VoucherPrint component: the consumption and transfer voucher print viewer, created by ProgID.
#include "platform/com/component.h"
#include "viewers/voucherprint/clsvoucherprint.h"

class VoucherPrintPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "voucherprint.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  VoucherPrintPlugin() { add<voucherprint::clsVoucherPrint>("clsVoucherPrint"); }
};

#include "plugin.moc"
