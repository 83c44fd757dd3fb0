// The PaymentPrint component: the payment and receipt document print viewer, created by ProgID.
#include "platform/com/component.h"
#include "viewers/paymentprint/dllpaymentprint.h"

class PaymentPrintPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "paymentprint.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PaymentPrintPlugin() { add<paymentprint::dllPaymentPrint>("dllPaymentPrint"); }
};

#include "plugin.moc"
