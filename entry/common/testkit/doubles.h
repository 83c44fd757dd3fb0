#pragma once
// Doubles of the children an entry window opens, put over their ProgIDs while a `Children` lives: the
// lookup grid, the rate picker, the settings, the utilities, the account editor and the cost
// allocation. Each records how it was called; a test raises its events to answer the window. While a
// `FakeGrids` lives, only the lookup grid is a double, one that runs its statement on the caller's
// connection and keeps the rows a user would see.
#include "platform/ado/ado.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"

#include "platform/forms/textbox.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>
#include <vector>

class ColLiniiS;

namespace entry::testkit {

class FakeGrid : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* Repartitii MEMBER repartitii)
public:
  using QObject::QObject;
  // The rows of `sql` on `c`, each as the grid hands it back.
  QStringList run(ado::Connection* c) const;
  Q_INVOKABLE void SeteazaGridParametri(const QString& strSQL, const QVariantList& Parametri, const QString& NumeGRid,
                                        ado::Connection* c) {
    sql = strSQL;
    params = Parametri;
    list = NumeGRid;
    if (runs) rows = run(c);
  }
  // The allocation mode: what is split, and the split it starts from.
  Q_INVOKABLE void SeteazaGridParametri(const QString& strSQL, const QVariantList& Parametri, const QString& NumeGRid,
                                        ado::Connection* c, short, short, const QString& Valuta, QObject* Rp,
                                        double Valoare, double CursV, const QDateTime& DataF, short EcF) {
    SeteazaGridParametri(strSQL, Parametri, NumeGRid, c);
    allocation = {Valuta, Valoare, CursV, DataF, EcF};
    start = Rp;
  }
  Q_INVOKABLE void FaUnload() { ++unloads; }
  Q_INVOKABLE void FocuseazaButon() { ++buttonFocus; }
  QString sql, list;
  QVariantList params;
  bool runs = false;  // the statement is run and its rows kept
  QStringList rows;   // ";cell;cell" a row, as the grid hands a chosen row back
  QVariantList allocation;  // currency, amount, rate, date, kind
  QPointer<QObject> start;
  QObject* repartitii = nullptr;  // what "Salveaza" hands back; the test sets it
  int unloads = 0, buttonFocus = 0;

  // What the user does in the list.
  void choose(int row) { emit ApasaGrid(list, rows.value(row)); }
  void escape() { emit ApasaEscape(); }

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

// While it lives, every lookup grid the windows create is a FakeGrid that runs its statement.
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

// Whether `x` (or a part of it) is the control the window's focus is on, or goes to when the window is active.
bool focused(QWidget* window, QWidget* x);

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
  // Types `text` into a text field that has the focus given to it first; letters beyond ASCII are put in as
  // a paste would.
  void type(forms::TextBox* t, const QString& text) {
    t->setFocus();
    t->selectAll();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii && !text.isEmpty()) QTest::keyClicks(t, text);
    else t->insert(text);
    settle();
  }
  // Types into a lookup field, presses Enter and chooses the row `cells` in the list that opens.
  void choose(forms::TextBox* t, const QString& typed, const QString& cells) {
    type(t, typed);
    key(t, Qt::Key_Return);
    ASSERT_TRUE(children.grid) << "no list opened";
    emit children.grid->ApasaGrid(children.grid->list, cells);
    settle();
  }
};

}  // namespace entry::testkit
