// The PostingSlip component: the accounting note print viewer, created by ProgID.
#include "platform/com/component.h"
#include "viewers/postingslip/clspostingslip.h"

class PostingSlipPlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "postingslip.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  PostingSlipPlugin() { add<postingslip::clsPostingSlip>("clsPostingSlip"); }
};

#include "plugin.moc"
