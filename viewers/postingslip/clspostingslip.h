#pragma once
// clsPostingSlip: the accounting note print viewer. The caller hands over the note's postings in one
// recordset (records::PostingSlip, read by position), a fill text (shown through the layout's fourth
// formula), the currency and its rate, and whether the note is a reversal, which gets the reversal
// title and its amounts in red. The note prints at once (one copy) or shows in the window RptStoc
// ("Nota Contabila"), whose print button asks for the printer.
#include "platform/ado/ado.h"
#include "viewers/common/stocwindow.h"

#include <QObject>
#include <QString>

namespace postingslip {

class RptStoc : public viewers::StocWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

class clsPostingSlip : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsPostingSlip(QObject* parent = nullptr);

  Q_INVOKABLE void Apel(ado::Recordset* argRS = nullptr, const QString& argUmplere = QString(),
                        bool argImprimare = false, const QString& Valuta = QStringLiteral("ROL"), double Curs = 1,
                        bool Storno = false);

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptStoc* window();
};

}  // namespace postingslip
