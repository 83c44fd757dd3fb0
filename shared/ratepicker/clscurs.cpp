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
  // A window already closing (this call comes from its FaUnload, or right after it was left) is not
  // reused: it would vanish under the new caller, who would never hear FaUnload.
  Curs* w = window();
  if (w) {
    // The open picker stays on the date it shows and reads that day's rate of the new currency.
    w->TipVAl = TipVAl;
    w->ReadRate();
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

Curs* clsCurs::window() {
  Curs* w = theWindow();
  return (w && !w->closing()) ? w : nullptr;
}
clsCurs* clsCurs::current() { return theCaller(); }
ado::Connection* clsCurs::connection() { return theConnection(); }

void clsCurs::NotifyClosed() {
  if (clsCurs* c = theCaller()) emit c->FaUnload();
}

void clsCurs::NotifyRate(double cursVal) {
  if (clsCurs* c = theCaller()) emit c->IesireCuCurs(cursVal);
}
