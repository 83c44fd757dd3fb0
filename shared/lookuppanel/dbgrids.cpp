/*
 * Runs a query and shows its rows in a single list window shared by the dbGRidS objects of a
 * thread. The object that opened the list is the window's Clasa, and its Raise methods turn
 * answers into signals for the caller. A failure while opening also arrives as a signal, not as an
 * exception.
 */
#include "shared/lookuppanel/dbgrids.h"

#include "platform/com/invoke.h"
#include "platform/forms/error.h"
#include "shared/lookuppanel/frmgrid.h"

#include <exception>

namespace {
// The QPointer becomes null by itself when the window is deleted, and setUp then creates a new
// one.
QPointer<frmGRid>& theWindow() {
  static thread_local QPointer<frmGRid> w;
  return w;
}
}  // namespace

dbGRidS::dbGRidS(QObject* parent) : QObject(parent) {}

// The window is closed only while this object is still its Clasa; a list that another object has
// since opened stays.
dbGRidS::~dbGRidS() {
  // A list nobody can answer any more does not stay on top of the caller's windows.
  if (frmGRid* w = window(); w && w->Clasa == this) w->UnloadForm();
}

// Gives null for an unloaded window even though the object still exists; setUp goes through
// theWindow() instead, to use that object again.
frmGRid* dbGRidS::window() {
  frmGRid* w = theWindow();
  return (w && !w->unloaded()) ? w : nullptr;
}

void dbGRidS::SeteazaGrid(const QString& strSQL, const QString& NumeGRid, ado::Connection* aLegatura, short hi,
                          short Sus, const QString& Valuta, outside::Repartitii* Rp, double Valoare, double CursV,
                          const QDateTime& DataF, short EcF) {
  setUp(strSQL, {}, NumeGRid, aLegatura, hi, Sus, Valuta, Rp, Valoare, CursV, DataF, EcF);
}

void dbGRidS::SeteazaGridParametri(const QString& strSQL, const QVariantList& Parametri, const QString& NumeGRid,
                                   ado::Connection* aLegatura, short hi, short Sus, const QString& Valuta,
                                   outside::Repartitii* Rp, double Valoare, double CursV, const QDateTime& DataF,
                                   short EcF) {
  setUp(strSQL, Parametri, NumeGRid, aLegatura, hi, Sus, Valuta, Rp, Valoare, CursV, DataF, EcF);
}

void dbGRidS::setUp(const QString& strSQL, const QVariantList& params, const QString& NumeGRid,
                    ado::Connection* aLegatura, short hi, short Sus, const QString& Valuta, outside::Repartitii* Rp,
                    double Valoare, double CursV, const QDateTime& DataF, short EcF) {
  // The caller of a list still open hears that its list goes before another takes its place.
  if (frmGRid* open = window(); open && open->Clasa && open->Clasa != this) {
    QPointer<dbGRidS> previous = open->Clasa;
    // Cleared before the signal: if a slot deletes the previous object, its destructor no longer
    // finds itself as Clasa and leaves the window alone.
    open->Clasa = nullptr;
    previous->RaiseEscape();
  }
  try {
    listName_ = NumeGRid;
    repartitii_ = Rp;
    if (!aLegatura) throw com::Error(com::err::ObjectRequired, QStringLiteral("Object required"));
    auto rs = std::make_shared<ado::Recordset>();
    // The query runs before the window is touched, so when it fails no window is created and Clasa
    // is not set to this object.
    rs->Open(strSQL, aLegatura, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText, params);
    frmGRid* w = theWindow();  // the window of the last list, open or closed
    if (!w) {
      w = new frmGRid;
      theWindow() = w;
    }
    w->Clasa = this;
    w->CursvalutarN = CursV;
    w->DataF = DataF;
    w->EcF = EcF;
    w->showList(rs, NumeGRid, hi, Sus, Valuta, Rp, Valoare);
  } catch (...) {
    // Whatever was thrown is reduced to a number and a description, the two things the error
    // signal carries.
    const com::Error e = com::toError(std::current_exception());
    RaiseError(e.Number, e.Description);
  }
}

// Does nothing without an open list, and a failure to set the focus is dropped without a message.
void dbGRidS::FocuseazaButon() {
  if (frmGRid* w = window()) {
    try {
      w->cmdNou->SetFocus();
    } catch (...) {
    }
  }
}

void dbGRidS::FocuseazaPlimbator() {
  if (frmGRid* w = window()) {
    try {
      w->txtPlimbator->SetFocus();
    } catch (...) {
    }
  }
}

void dbGRidS::FaUnload() {
  if (frmGRid* w = window()) w->UnloadForm();
}

// The list's name goes along, so a caller using one object for several lists can tell which one
// was answered.
void dbGRidS::RaisePick(const QString& text) { emit ApasaGrid(listName_, text); }
void dbGRidS::RaiseNew() { emit CevaNou(listName_); }
void dbGRidS::RaiseEscape() { emit ApasaEscape(); }

void dbGRidS::RaiseError(long number, const QString& description) {
  QString d = description;
  emit MesajDeEroare(double(number), d);
}
