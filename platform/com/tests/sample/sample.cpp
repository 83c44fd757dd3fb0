/*
 * Implements the component the tests load as a plugin: a class called by member name, a line
 * collection, a control and a report window. The class's methods answer with text built from their
 * arguments, or throw, so a caller can check what crossed the call. Its Incarca opens the window,
 * whose show button sends a message and then runs the viewer. The viewer is busy for 300 ms after
 * a run and has no content until then, so an export has to wait for it.
 */
#include "sample.h"

#include "platform/ado/error.h"
#include "platform/com/error.h"
#include "platform/com/guard.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/com/singlewindow.h"

#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace sample {

SampleViewer::SampleViewer(QWidget* parent) : QWidget(parent) {
  setObjectName("crViewer");
  timer_.setSingleShot(true);
  timer_.setInterval(300);
  connect(&timer_, &QTimer::timeout, this, [this] { content_ = pending_; });
}

// The old content goes at once and the new text waits in pending_ until the timer fires. A second
// run within the 300 ms replaces the waiting text and starts the wait again, so only the last text
// ever becomes content.
void SampleViewer::run(const QString& text) {
  pending_ = text;
  content_.clear();
  timer_.start();
}

// Replaces whatever the file held. Between run and the timer content_ is empty, so hasContent has
// to be asked first to get the report's text.
void SampleViewer::exportTo(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw com::Error(75, "Path/File access error");
  f.write(content_.toUtf8());
}

frmSample::frmSample(QWidget* parent) : QWidget(parent) {
  setObjectName("frmSample");
  auto* lay = new QVBoxLayout(this);
  txtNume = new QLineEdit(this);
  txtNume->setObjectName("txtNume");
  cmdAfiseaza = new QPushButton("Afiseaza", this);
  cmdAfiseaza->setObjectName("cmdAfiseaza");
  cmdEsec = new QPushButton("Esec", this);
  cmdEsec->setObjectName("cmdEsec");
  // A failure in work the event loop runs later, outside any handler's own guard: only the
  // application's last-resort guard stands between it and the end of the program.
  cmdTarziu = new QPushButton("Tarziu", this);
  cmdTarziu->setObjectName("cmdTarziu");
  cmdDialog = new QPushButton("Dialog", this);
  cmdDialog->setObjectName("cmdDialog");
  viewer = new SampleViewer(this);
  cmbLuna = new QComboBox(this);
  cmbLuna->setObjectName("cmbLuna");
  cmbLuna->addItems({"Ianuarie", "Februarie", "Martie"});
  txtTotal = new QLineEdit("0,00", this);
  txtTotal->setObjectName("txtTotal");
  txtTotal->setReadOnly(true);
  txtAscuns = new QLineEdit(this);
  txtAscuns->setObjectName("txtAscuns");
  txtAscuns->hide();
  cmdInactiv = new QPushButton("Inactiv", this);
  cmdInactiv->setObjectName("cmdInactiv");
  cmdInactiv->setEnabled(false);
  // The boxes share the object name "chk" and differ by Index; the list keeps them in Index order,
  // which the report line relies on.
  for (int k = 0; k < 3; ++k) {
    auto* box = new forms::CheckBox("chk", QString("Optiunea %1").arg(k), this);
    box->Index = k;
    chk << box;
    lay->addWidget(box);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{cmbLuna, txtTotal, txtAscuns, cmdInactiv}) lay->addWidget(w);
  // Enter in the name shows what is chosen, as a report's fields start it.
  txtNume->installEventFilter(this);
  lay->addWidget(txtNume);
  lay->addWidget(cmdTarziu);
  lay->addWidget(cmdAfiseaza);
  lay->addWidget(cmdEsec);
  lay->addWidget(cmdDialog);
  lay->addWidget(viewer);
  // The viewer runs only after the message call has returned without an error. With kind "Stoc",
  // soc "Demo", name "Ana" and only the first box ticked, the line is "Stoc: Ana (Demo) Ianuarie
  // 0,00  [100]"; the double space is the empty hidden field.
  connect(cmdAfiseaza, &QPushButton::clicked, this, com::guarded([this] {
    std::unique_ptr<QObject> ms(com::createObject(com::kMessageServiceProgId));
    com::invoke(ms.get(), "Mesaj", {QString("Salut, %1!").arg(txtNume->text()), 64, 0, "Proba", 0, 0});
    QString ticked;
    // Value is 0, 1 or 2, so a grey box counts as ticked here.
    for (forms::CheckBox* box : chk) ticked += box->Value() ? "1" : "0";
    viewer->run(QString("%1: %2 (%3) %4 %5 %6 [%7]\n")
                    .arg(kind, txtNume->text(), soc, cmbLuna->currentText(), txtTotal->text(), txtAscuns->text(), ticked));
  }));
  connect(cmdEsec, &QPushButton::clicked, this, com::guarded([] {
    throw ado::Error(-2147217900, "Sintaxa gresita");
  }));
  connect(cmdDialog, &QPushButton::clicked, this, [this] {
    QDialog dlg(this);
    dlg.setWindowTitle("Imprimanta");
    auto* dlay = new QVBoxLayout(&dlg);
    dlay->addWidget(new QLabel("Alegeti imprimanta", &dlg));
    // Runs its own event loop: the click handler returns only when the dialog is closed, and dlg
    // with its children goes then.
    dlg.exec();
  });
  connect(cmdTarziu, &QPushButton::clicked, this, [this] {
    // A zero timer runs the throw after this handler has returned. With the window as context, the
    // call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [] { throw com::Error(91, "Object variable or With block variable not set"); });
  });
}

bool frmSample::eventFilter(QObject* watched, QEvent* e) {
  if (watched == txtNume && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      cmdAfiseaza->click();
      // The key is used up here, so the line edit never sees it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

// The button handler reads kind and soc at the click, so a second call on an open window changes
// what the next report prints.
void frmSample::Incarca(const QString& argTipRaport, const QString& Soc) {
  kind = argTipRaport;
  soc = Soc;
  setWindowTitle("Raport " + argTipRaport);
  show();
}

// With "Stoc", 7, true and "Demo" this gives "Stoc|7|True|Demo"; with the first argument alone,
// "Stoc|0|False|".
QString clsSample::Apel(const QString& argTipRaport, int IdSoc, bool Detaliat, const QString& Soc) {
  return QString("%1|%2|%3|%4").arg(argTipRaport).arg(IdSoc).arg(Detaliat ? "True" : "False", Soc);
}

// The prefix "unu" or "trei" tells the caller which overload was reached.
QString clsSample::Forma(int a) { return QString("unu:%1").arg(a); }

QString clsSample::Forma(int a, const QString& b, const QDateTime& c) {
  return QString("trei:%1,%2,%3").arg(a).arg(b, c.date().toString("dd/MM/yyyy"));
}

void clsSample::Dubleaza(double& Valoare) { Valoare *= 2; }

QString clsSample::Add(short Key, uchar Octet, int Lung) { return QStringLiteral("%1|%2|%3").arg(Key).arg(Octet).arg(Lung); }

void clsSample::PuneLinie(clsLinii* Linii, const QString& text) { Linii->Add(text); }

// The handler writes into these locals through the references, so it must be connected directly
// and run before emit returns. With no handler the answer is "salvat 1"; one that sets the
// quantity to 2.5 gives "salvat 2.5", and one that sets the cancel flag gives "anulat".
QString clsSample::Salveaza() {
  bool cancel = false;
  double qty = 1;
  emit Inainte(cancel, qty);
  return cancel ? QString("anulat") : QString("salvat %1").arg(qty);
}

QString clsSample::Numaratoare() {
  short numar = 1;
  uchar octet = 200;
  emit Numara(numar, octet);
  return QStringLiteral("%1|%2").arg(numar).arg(octet);
}

void clsSample::Esueaza(int numar) { throw com::Error(numar, "Eroare de proba"); }

void clsSample::EsueazaBaza() { throw ado::Error(-2147467259, "Conexiunea a cazut"); }

// An exception from outside the platform's own error types, unlike the two above.
void clsSample::EsueazaStd() { throw std::runtime_error("neasteptat"); }

void clsSample::Incarca(const QString& argTipRaport, const QString& Soc) {
  auto* w = com::SingleWindow<frmSample>::open();
  // A second call may get the same window back; the unique connection keeps FaUnload from being
  // raised twice when that window is destroyed.
  connect(w, &QObject::destroyed, this, &clsSample::FaUnload, Qt::UniqueConnection);
  w->Incarca(argTipRaport, Soc);
}

// Ties each class name to the type it creates. frmSample is not added, so it is reached through
// clsSample::Incarca and not by name.
class SamplePlugin : public com::PluginFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "sample.json")
  Q_INTERFACES(com::ComponentFactory)
public:
  SamplePlugin() {
    add<clsSample>("clsSample");
    add<clsLinii>("clsLinii");
    add<ctlSample>("ctlSample");
    // clsMissing is listed in the metadata but the factory does not know it: creating it is 429.
  }
};

}  // namespace sample

#include "sample.moc"
