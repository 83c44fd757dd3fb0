#pragma once
// dllFisaTSQL: the technical sheet print viewer. The caller hands over the sheet read into one
// recordset (records::TechnicalSheet, read by position); the viewer opens the plain sheet or the
// sheet with consumption, binds the recordset and prints at once or shows the sheet in its window
// RptFactura. Failures reach the caller as the error of the call.
#include "platform/ado/ado.h"

#include <QObject>
#include <QString>

namespace recipeprint {

class RptFactura;

class dllFisaTSQL : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit dllFisaTSQL(QObject* parent = nullptr);

  // myrs is moved to its first record (an empty one fails the call).
  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* myrs, const QString& AppPath, bool FCons = false);

  // The viewer's window while it is loaded (one per process), nullptr otherwise.
  static RptFactura* window();
};

}  // namespace recipeprint
