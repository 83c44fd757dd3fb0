#pragma once
// dllnirSQL: the goods receipt note print viewer. The caller hands over the note read into one
// recordset (records::ReceiptNote, 24 fields read by position, one row per line); the viewer binds it
// to its compiled layout and prints at once or shows the note in its window RptNir. A record that
// does not fit the layout, and a print that fails, are reported.
#include "platform/ado/ado.h"

#include <QObject>

namespace receiptprint {

class RptNir;

class dllnirSQL : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit dllnirSQL(QObject* parent = nullptr);

  // x is accepted and not read (callers pass their window's handle).
  Q_INVOKABLE void NrView(bool DePrintat, ado::Recordset* myrs, int x);

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptNir* window();
};

}  // namespace receiptprint
