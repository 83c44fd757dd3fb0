#pragma once
// A sample component for the registry's tests: a class with every kind of member the callers of the
// system use late-bound, a line collection, a control, and a small window with a report seam.
#include "platform/com/component.h"
#include "platform/com/exportable.h"
#include "platform/forms/buttons.h"

#include <QComboBox>
#include <QDateTime>
#include <QList>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace sample {

class clsLinii : public QObject {
  Q_OBJECT
public:
  explicit clsLinii(QObject* parent = nullptr) : QObject(parent) {}
  Q_INVOKABLE void Add(const QString& text) { items << text; }
  Q_INVOKABLE int Count() const { return items.size(); }
  QStringList items;
};

// A report stand-in: busy for a moment after each run, then exportable as text.
class SampleViewer : public QWidget, public com::Exportable {
  Q_OBJECT
  Q_INTERFACES(com::Exportable)
public:
  explicit SampleViewer(QWidget* parent = nullptr);
  void run(const QString& text);
  bool busy() const override { return timer_.isActive(); }
  bool hasContent() const override { return !content_.isEmpty() && !busy(); }
  void exportTo(const QString& path) override;
private:
  QTimer timer_;
  QString pending_, content_;
};

class frmSample : public QWidget {
  Q_OBJECT
public:
  explicit frmSample(QWidget* parent = nullptr);
  void Incarca(const QString& argTipRaport, const QString& Soc);
  bool eventFilter(QObject* watched, QEvent* e) override;
  QString kind, soc;
  QLineEdit* txtNume;
  QPushButton* cmdAfiseaza;
  QPushButton* cmdEsec;
  QPushButton* cmdTarziu;
  QPushButton* cmdDialog;  // opens a modal dialog and waits for it, as a printer set-up does
  // For the runner's steps: a list of months, a field the user cannot change, a hidden one, a
  // disabled button, a control array of three boxes, and a field that answers Enter.
  QComboBox* cmbLuna;
  QLineEdit* txtTotal;
  QLineEdit* txtAscuns;
  QPushButton* cmdInactiv;
  QList<forms::CheckBox*> chk;
  SampleViewer* viewer;
};

class clsSample : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Titlu READ Titlu WRITE setTitlu)
  Q_PROPERTY(short Numar MEMBER numar_)
  Q_PROPERTY(uchar Octet MEMBER octet_)
public:
  explicit clsSample(QObject* parent = nullptr) : QObject(parent) {}

  // Optional trailing arguments: the caller may pass only the leading ones.
  Q_INVOKABLE QString Apel(const QString& argTipRaport, int IdSoc = 0, bool Detaliat = false,
                           const QString& Soc = QString());
  // Two call forms of one member, told apart by the number of arguments.
  Q_INVOKABLE QString Forma(int a);
  Q_INVOKABLE QString Forma(int a, const QString& b, const QDateTime& c);
  // A number by reference.
  Q_INVOKABLE void Dubleaza(double& Valoare);
  // Whole numbers of each width, by value and a byte by reference.
  Q_INVOKABLE QString Add(short Key, uchar Octet, int Lung);
  Q_INVOKABLE void Urmator(uchar& Octet) { ++Octet; }
  // Raises Numara with 1 and 200 and reports what the handler left in them.
  Q_INVOKABLE QString Numaratoare();
  // A collection by reference: the callee adds to the caller's object.
  Q_INVOKABLE void PuneLinie(sample::clsLinii* Linii, const QString& text);
  // Raises Inainte and reports what the handler answered.
  Q_INVOKABLE QString Salveaza();
  Q_INVOKABLE void Esueaza(int numar);
  Q_INVOKABLE void EsueazaBaza();
  Q_INVOKABLE void EsueazaStd();
  // Entry method: one window per process, loaded again by a second call.
  Q_INVOKABLE void Incarca(const QString& argTipRaport, const QString& Soc = QString());

  QString Titlu() const { return titlu_; }
  void setTitlu(const QString& t) { titlu_ = t; }

signals:
  void Inainte(bool& Cancel, double& Cantitate);
  void Numara(short& Numar, uchar& Octet);
  void FaUnload();

private:
  QString titlu_;
  short numar_ = 0;
  uchar octet_ = 0;
};

class ctlSample : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double Valoare READ Valoare WRITE setValoare)
public:
  explicit ctlSample(QWidget* parent = nullptr) : QWidget(parent) {}
  double Valoare() const { return v_; }
  void setValoare(double v) { v_ = v; }
private:
  double v_ = 0;
};

}  // namespace sample
