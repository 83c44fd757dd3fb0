#pragma once
// A lookup grid double for the entry windows' tests: while a FakeGrids lives, every "LookupPanel.dbGRidS"
// the windows create is a FakeGrid that runs the statement it is given on the caller's connection and
// keeps the rows a user would see, as the grid hands a chosen row back (";" before every cell).
#include "platform/ado/ado.h"
#include "platform/com/registry.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>

namespace recordentry::testkit {

class FakeGrid : public QObject {
  Q_OBJECT
public:
  explicit FakeGrid(QObject* parent = nullptr) : QObject(parent) {}
  Q_INVOKABLE void SeteazaGridParametri(const QString& strSQL, const QVariantList& Parametri, const QString& NumeGRid,
                                        ado::Connection* aLegatura);
  Q_INVOKABLE void FocuseazaButon() { ++buttonFocused; }
  Q_INVOKABLE void FaUnload() { unloaded = true; }

  QString sql, listName;
  QVariantList params;
  QStringList rows;  // ";cell;cell" per row
  int buttonFocused = 0;
  bool unloaded = false;

  // What the user does in the list.
  void choose(int row) { emit ApasaGrid(listName, rows.value(row)); }
  void escape() { emit ApasaEscape(); }

signals:
  void MesajDeEroare(double Numar, QString& Descriere);
  void ApasaEscape();
  void ApasaGrid(const QString& Deunde, const QString& TextulTrimis);
  void CevaNou(const QString& Deunde);
};

// Whether `x` (or a part of it) is the control the window's focus is on, or goes to when the window
// is active.
bool focused(QWidget* window, QWidget* x);

class FakeGrids {
public:
  FakeGrids();
  ~FakeGrids();
  FakeGrid* last() const { return last_; }  // the latest grid opened (nullptr before any)
  int opened() const { return opened_; }

private:
  QPointer<FakeGrid> last_;
  int opened_ = 0;
  std::unique_ptr<com::ScopedFactory> factory_;
};

}  // namespace recordentry::testkit
