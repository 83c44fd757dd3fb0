#include "viewers/voucherprint/clsvoucherprint.h"

#include "platform/com/singlewindow.h"
#include "platform/report/report.h"
#include "viewers/common/texts.h"

namespace voucherprint {

RptStoc::RptStoc(QWidget* parent)
    : viewers::StocWindow({QStringLiteral(":/viewers/voucherprint/CRBonConsum.json"), viewers::text::Voucher,
                           viewers::records::Voucher, 2, true,
                           {{QStringLiteral("Valoare"), QStringLiteral("CantElib"), QStringLiteral("Pret")}}},
                          parent) {}

clsVoucherPrint::clsVoucherPrint(QObject* parent) : QObject(parent) {}

void clsVoucherPrint::Apel(const QString&, ado::Recordset* argRS, const QString& argUmplere, bool argImprimare,
                           int Ec) {
  com::SingleWindow<RptStoc>::open()->Incarca(argRS, argUmplere, argImprimare, [Ec](report::Report& r) {
    // Other kinds keep the layout's own title.
    if (Ec == 4) r.setText(QStringLiteral("Titlu"), viewers::text::TransferTitle);
  });
}

RptStoc* clsVoucherPrint::window() { return com::SingleWindow<RptStoc>::current(); }

}  // namespace voucherprint
