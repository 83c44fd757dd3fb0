#include "viewers/countprint/clscountprint.h"

#include "platform/com/singlewindow.h"
#include "viewers/common/texts.h"

namespace countprint {

RptStoc::RptStoc(QWidget* parent)
    : viewers::StocWindow({QStringLiteral(":/viewers/countprint/CRListaInventar.json"), viewers::text::Inventory,
                           viewers::records::InventoryList, 4, false,
                           // the differences in lei: quantities of different units add up to nothing
                           {{QStringLiteral("ValPlus"), QStringLiteral("DifPlus"), QStringLiteral("Pret")},
                            {QStringLiteral("ValMinus"), QStringLiteral("DifMinus"), QStringLiteral("Pret")}}},
                          parent) {}

clsCountPrint::clsCountPrint(QObject* parent) : QObject(parent) {}

void clsCountPrint::Apel(ado::Recordset* argRS, const QString& argUmplere, bool argImprimare) {
  com::SingleWindow<RptStoc>::open()->Incarca(argRS, argUmplere, argImprimare);
}

RptStoc* clsCountPrint::window() { return com::SingleWindow<RptStoc>::current(); }

}  // namespace countprint
