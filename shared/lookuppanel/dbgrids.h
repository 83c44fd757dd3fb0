#pragma once
// dbGRidS: the lookup grid of the entry engines. A caller hands it a query, a list name and its
// connection; the list window shows the rows and tells the caller, by events, which row was chosen
// (ApasaGrid), that something new is wanted (CevaNou), that the user left (ApasaEscape) or that the
// set-up failed (MesajDeEroare). Under the allocation list names the window splits an amount over
// the listed documents and hands the split back through Repartitii on "Salveaza".
//
// Values a user typed go in the statement as '?' markers with their values (SeteazaGridParametri);
// SeteazaGrid takes fixed statements.
//
// The collection a save puts into Repartitii has no parent: a caller that keeps it owns it. The
// collection given as Rp is only read.
#include "platform/ado/ado.h"
#include "platform/outside/splitrows.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class frmGRid;

class dbGRidS : public QObject {
  Q_OBJECT
  Q_PROPERTY(outside::Repartitii* Repartitii READ Repartitii WRITE setRepartitii)

public:
  Q_INVOKABLE explicit dbGRidS(QObject* parent = nullptr);
  ~dbGRidS() override;

  outside::Repartitii* Repartitii() const { return repartitii_; }
  void setRepartitii(outside::Repartitii* r) { repartitii_ = r; }

  // Opens the list window over the rows of `strSQL` and returns at once. A list another caller has
  // open is answered with ApasaEscape before it is replaced. Every failure is reported through
  // MesajDeEroare (the error's number and description), never as an empty list.
  Q_INVOKABLE void SeteazaGrid(const QString& strSQL, const QString& NumeGRid, ado::Connection* aLegatura,
                               short hi = 0, short Sus = 0, const QString& Valuta = QStringLiteral("ROL"),
                               outside::Repartitii* Rp = nullptr, double Valoare = 0, double CursV = 1,
                               const QDateTime& DataF = QDateTime(), short EcF = 0);
  // The same for a statement with '?' markers, whose values travel as the server's parameters.
  Q_INVOKABLE void SeteazaGridParametri(const QString& strSQL, const QVariantList& Parametri, const QString& NumeGRid,
                                        ado::Connection* aLegatura, short hi = 0, short Sus = 0,
                                        const QString& Valuta = QStringLiteral("ROL"), outside::Repartitii* Rp = nullptr,
                                        double Valoare = 0, double CursV = 1, const QDateTime& DataF = QDateTime(),
                                        short EcF = 0);

  Q_INVOKABLE void FocuseazaButon();
  Q_INVOKABLE void FocuseazaPlimbator();
  Q_INVOKABLE void FaUnload();

  QString listName() const { return listName_; }

  // The list window on this thread while a list is open, nullptr otherwise.
  static frmGRid* window();

  // Raisers the window uses.
  void RaisePick(const QString& text);
  void RaiseNew();
  void RaiseEscape();
  void RaiseError(long number, const QString& description);

signals:
  void MesajDeEroare(double Numar, QString& Descriere);
  void ApasaEscape();
  void ApasaGrid(const QString& Deunde, const QString& TextulTrimis);
  void CevaNou(const QString& Deunde);

private:
  void setUp(const QString& strSQL, const QVariantList& params, const QString& NumeGRid, ado::Connection* aLegatura,
             short hi, short Sus, const QString& Valuta, outside::Repartitii* Rp, double Valoare, double CursV,
             const QDateTime& DataF, short EcF);

  QPointer<outside::Repartitii> repartitii_;
  QString listName_;
};
