#pragma once
// clsCurs: the currency rate picker. The caller hands it its connection, a currency and the working
// date; the window `Curs` shows the currency's rate of the day chosen on its calendar and hands it
// back through IesireCuCurs when the user accepts it. FaUnload follows every closing of the window.
#include "platform/ado/ado.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class Curs;

class clsCurs : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit clsCurs(QObject* parent = nullptr);

  // Opens the picker (or reuses the open one, reading the rate of the new currency on the day it
  // shows) and returns at once. The connection is kept, never
  // closed; this instance receives the events from now on.
  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, const QString& TipVAl, const QDateTime& DataProgram);

  // The picker's window while it is open, nullptr otherwise, and once it has begun to close (one
  // window per process).
  static Curs* window();
  // The instance that receives the window's events, and the connection it gave.
  static clsCurs* current();
  static ado::Connection* connection();

  // The window's unload handler: raises FaUnload on the current instance.
  static void NotifyClosed();
  static void NotifyRate(double cursVal);

signals:
  void FaUnload();
  void IesireCuCurs(double cursVal);
};
