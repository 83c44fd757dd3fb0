#pragma once
// clsVoucherPrint: the consumption voucher, or transfer voucher between warehouses, print viewer. The
// caller hands over the voucher's lines in one recordset (records::Voucher, read by position) and a
// fill text, which the layout shows through its second formula; a transfer (Ec 4, the default)
// carries the transfer title. The voucher prints at once (one copy) or shows in the window RptStoc
// ("Bon de Consum"), whose print button asks for the printer.
#include "platform/ado/ado.h"
#include "viewers/common/stocwindow.h"

#include <QObject>
#include <QString>

namespace voucherprint {

class RptStoc : public viewers::StocWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

class clsVoucherPrint : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsVoucherPrint(QObject* parent = nullptr);

  // argTipRaport is accepted and not read (callers pass "BonConsum"). Ec is the voucher's kind:
  // 2 other receipt, 3 other issue, 4 transfer between warehouses.
  Q_INVOKABLE void Apel(const QString& argTipRaport, ado::Recordset* argRS = nullptr,
                        const QString& argUmplere = QString(), bool argImprimare = false, int Ec = 4);

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptStoc* window();
};

}  // namespace voucherprint
