#include "shared/ratepicker/clscurs.h"

#include "shared/ratepicker/curs.h"

#include <QPointer>

namespace {
QPointer<Curs>& theWindow() {
  static QPointer<Curs> w;
  return w;
}
QPointer<clsCurs>& theCaller() {
  static QPointer<clsCurs> c;
  return c;
}
QPointer<ado::Connection>& theConnection() {
  static QPointer<ado::Connection> c;
  return c;
}
}  // namespace

clsCurs::clsCurs(QObject* parent) : QObject(parent) {}

void clsCurs::SetazaGrid(ado::Connection* aPriza, const QString& TipVAl, const QDateTime& DataProgram) {
  theCaller() = this;
  theConnection() = aPriza;
  Curs* w = theWindow();
  if (w) {
    // The open picker stays on the date it shows; the new currency applies from the next read.
    w->TipVAl = TipVAl;
    w->raise();
    w->activateWindow();
    return;
  }
  w = new Curs;
  theWindow() = w;
  w->TipVAl = TipVAl;
  w->DataProgram = DataProgram.date();
  w->Open();
}

Curs* clsCurs::window() { return theWindow(); }
clsCurs* clsCurs::current() { return theCaller(); }
ado::Connection* clsCurs::connection() { return theConnection(); }

void clsCurs::NotifyClosed() {
  if (clsCurs* c = theCaller()) emit c->FaUnload();
}

void clsCurs::NotifyRate(double cursVal) {
  if (clsCurs* c = theCaller()) emit c->IesireCuCurs(cursVal);
}
