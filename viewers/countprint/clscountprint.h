#pragma once
// clsCountPrint: the inventory list print viewer. The caller hands over the list of a count in one
// recordset (records::InventoryList, read by position) and a fill text, which the layout shows
// through its fourth formula; the list prints at once (one copy) or shows in the window RptStoc
// ("Inventar").
#include "platform/ado/ado.h"
#include "viewers/common/stocwindow.h"

#include <QObject>
#include <QString>

namespace countprint {

class RptStoc : public viewers::StocWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);
};

class clsCountPrint : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsCountPrint(QObject* parent = nullptr);

  Q_INVOKABLE void Apel(ado::Recordset* argRS = nullptr, const QString& argUmplere = QString(),
                        bool argImprimare = false);

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptStoc* window();
};

}  // namespace countprint
