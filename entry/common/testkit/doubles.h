#pragma once
// Doubles of the children an entry window opens, put over their ProgIDs while a `Children` lives: the
// lookup grid, the rate picker, the settings, the utilities, the account editor and the cost
// allocation. Each records how it was called; a test raises its events to answer the window.
#include "platform/ado/ado.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"

#include <QApplication>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QWidget>
#include <memory>
#include <vector>

class ColLiniiS;

namespace entry::testkit {

class FakeGrid : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  Q_INVOKABLE void SeteazaGridParametri(const QString& strSQL, const QVariantList& Parametri, const QString& NumeGRid,
                                        ado::Connection*) {
    sql = strSQL;
    params = Parametri;
    list = NumeGRid;
  }
  Q_INVOKABLE void FaUnload() { ++unloads; }
  Q_INVOKABLE void FocuseazaButon() {}
  QString sql, list;
  QVariantList params;
  int unloads = 0;
signals:
  void MesajDeEroare(double Numar, QString& Descriere);
  void ApasaEscape();
  void ApasaGrid(const QString& Deunde, const QString& TextulTrimis);
  void CevaNou(const QString& Deunde);
};

class FakeRates : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  Q_INVOKABLE void SetazaGrid(ado::Connection*, const QString& TipVAl, const QDateTime& DataProgram) {
    currency = TipVAl;
    day = DataProgram;
  }
  QString currency;
  QDateTime day;
signals:
  void FaUnload();
  void IesireCuCurs(double cursVal);
};

// Parametraj and Utile: Apel and Iesire.
class FakeApel : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  Q_INVOKABLE void Apel(ado::Connection*, const QVariant& second, const QVariant& third, const QVariant& fourth) {
    args = {second, third, fourth};
  }
  QVariantList args;
signals:
  void Iesire();
};

class FakeAccount : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  Q_INVOKABLE void SetazaGrid(ado::Connection*, const QDateTime& dtaB, bool Inca, int Idsoce, int IdUser) {
    args = {dtaB, Inca, Idsoce, IdUser};
  }
  QVariantList args;
signals:
  void FaUnload();
};

class FakeCost : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  Q_INVOKABLE void SetazaGrid(ado::Connection*, QObject* LiniiDeLuat, double Vali, bool Viza, int IdUser, int IdSoc) {
    lines = LiniiDeLuat;
    amount = Vali;
    view = Viza;
    Q_UNUSED(IdUser);
    Q_UNUSED(IdSoc);
  }
  QPointer<QObject> lines;
  double amount = 0;
  bool view = false;
signals:
  void FaUnload(QObject* LiniiCV);
};

// Posted events and deferred deletes run, as after a user's action.
void settle();
// A key pressed in `target`, which gets the focus first when it has not.
void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// While it lives, the children's ProgIDs make these doubles; the last one made of each kind is kept.
class Children {
public:
  // `allocation` false leaves the real cost allocation in place.
  explicit Children(bool allocation = true);
  ~Children();
  QPointer<FakeGrid> grid;
  QPointer<FakeRates> rates;
  QPointer<FakeApel> settings, utilities;
  QPointer<FakeAccount> account;
  QPointer<FakeCost> cost;
  int grids = 0;

private:
  std::vector<std::unique_ptr<com::ScopedFactory>> factories_;
};

// A window an entry class opened, with the message double and the children's doubles around it; a window
// still open when the test ends is closed without raising its close event.
template <class W>
struct Opened {
  outside::FakeMessages messages;
  Children children;
  QPointer<W> w;
  int unloads = 0;

  explicit Opened(bool allocation = true) : children(allocation) {}
  ~Opened() {
    if (w) {
      w->notifyClosed = nullptr;
      delete w.data();
    }
    settle();
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

  // The window the entry class made, active.
  void shown(W* window) {
    w = window;
    if (!w) return;
    QApplication::setActiveWindow(w);
    settle();
  }
  QWidget* focus() const { return QApplication::focusWidget(); }
  void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { press(target, k, m); }
};

}  // namespace entry::testkit
