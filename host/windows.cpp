#include "host/windows.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/forms/dates.h"
#include "platform/outside/messageservice.h"
#include "platform/com/registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QVBoxLayout>

#include <thread>

namespace host {

// ------------------------------------------------------------------ sign-in

SignInDialog::SignInDialog(ado::Connection* conn, QWidget* parent) : QDialog(parent), conn_(conn) {
  setObjectName("frmConectare");
  setWindowTitle("Conectare");
  auto* form = new QFormLayout;
  txtUtilizator = new QLineEdit(this);
  txtUtilizator->setObjectName("txtUtilizator");
  txtParola = new QLineEdit(this);
  txtParola->setObjectName("txtParola");
  txtParola->setEchoMode(QLineEdit::Password);
  form->addRow("Utilizator:", txtUtilizator);
  form->addRow("Parola:", txtParola);
  lblMesaj = new QLabel(this);
  lblMesaj->setObjectName("lblMesaj");
  auto* buttons = buttons_ = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Conectare", QDialogButtonBox::AcceptRole);
  ok->setObjectName("cmdConectare");
  ok->setDefault(true);
  buttons->addButton("Renunta", QDialogButtonBox::RejectRole)->setObjectName("cmdRenunta");
  connect(buttons, &QDialogButtonBox::accepted, this, &SignInDialog::tryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(form);
  lay->addWidget(lblMesaj);
  lay->addWidget(buttons);
}

bool SignInDialog::submit(const QString& user, const QString& password) {
  txtUtilizator->setText(user);
  txtParola->setText(password);
  tryAccept();
  return result() == QDialog::Accepted;
}

QString SignInDialog::userName() const { return txtUtilizator->text().trimmed(); }

void SignInDialog::reject() {
  if (!checking_) QDialog::reject();
}

void SignInDialog::tryAccept() {
  if (checking_) return;
  // The server may make a try wait a few seconds after refusals of the name: the check runs on a thread of its
  // own while the window keeps answering, its buttons off.
  checking_ = true;
  buttons_->setEnabled(false);
  lblMesaj->setText("Se verifica numele si parola...");
  const QString user = txtUtilizator->text(), password = txtParola->text();
  int id = 0;
  std::exception_ptr failure;
  QEventLoop wait;
  std::thread check([&] {
    try {
      id = signIn(conn_, user, password, true);
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
  });
  wait.exec();
  check.join();
  checking_ = false;
  buttons_->setEnabled(true);
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const TooManySignIns& e) {
      lblMesaj->setText(e.text);
    } catch (...) {
      const com::Error e = com::toError(std::current_exception());
      lblMesaj->setText(QString("Autentificarea nu s-a putut face: %1").arg(e.Description));
    }
    return;
  }
  userId_ = id;
  txtParola->clear();
  if (userId_ > 0) {
    accept();
    return;
  }
  lblMesaj->setText("Nume de utilizator sau parola gresita.");
  txtParola->setFocus();
}

// ------------------------------------------------------------------ company and date

CompanyDialog::CompanyDialog(ado::Connection* conn, const QList<Company>& list, QWidget* parent)
    : QDialog(parent), conn_(conn), list_(list) {
  setObjectName("frmSocietate");
  setWindowTitle("Societate si data de lucru");
  cmbSocietate = new QComboBox(this);
  cmbSocietate->setObjectName("cmbSocietate");
  for (const Company& c : list_) cmbSocietate->addItem(QString("%1 - %2").arg(c.societate, c.denumire));
  dtpData = new forms::DatePicker("dtpData", this);
  auto pickDefault = [this](int i) {
    if (i >= 0 && i < list_.size()) dtpData->setDate(defaultWorkingDate(list_[i]));
  };
  connect(cmbSocietate, &QComboBox::currentIndexChanged, this, pickDefault);
  pickDefault(cmbSocietate->currentIndex());
  auto* fields = new QWidget(this);
  fields->setObjectName("fraCampuri");
  auto* form = new QFormLayout(fields);
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow("Societatea:", cmbSocietate);
  form->addRow("Data de lucru:", dtpData);
  lblMesaj = new QLabel(this);
  lblMesaj->setObjectName("lblMesaj");
  lblMesaj->setWordWrap(true);
  lblMesaj->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Deschide", QDialogButtonBox::AcceptRole);
  ok->setObjectName("cmdDeschide");
  ok->setDefault(true);
  buttons->addButton("Renunta", QDialogButtonBox::RejectRole)->setObjectName("cmdRenunta");
  connect(buttons, &QDialogButtonBox::accepted, this, &CompanyDialog::tryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* lay = new QVBoxLayout(this);
  // The dialog grows with a message instead of squeezing its fields.
  lay->setSizeConstraint(QLayout::SetMinimumSize);
  lay->addWidget(fields);
  lay->addWidget(lblMesaj);
  lay->addWidget(buttons);
  setMinimumWidth(420);
  if (list_.isEmpty()) {
    // Nothing to choose: no empty list and no button that does nothing, but the way to make one.
    fields->hide();
    ok->hide();
    showMessage("Nu exista nicio societate in baza de date.\n"
                "Creati una din linia de comanda, de exemplu:\n"
                "    catastif-db company NUME AN --name \"Denumirea societatii\"\n"
                "sau societatea demonstrativa cu: catastif-db demo\n"
                "apoi porniti din nou programul.");
  }
}

void CompanyDialog::showMessage(const QString& text) {
  lblMesaj->setText(text);
  adjustSize();
}

bool CompanyDialog::submit(const QString& societate, const QDate& date) {
  for (int i = 0; i < list_.size(); ++i)
    if (list_[i].societate.compare(societate, Qt::CaseInsensitive) == 0) cmbSocietate->setCurrentIndex(i);
  if (company().societate.compare(societate, Qt::CaseInsensitive) != 0) {
    showMessage(QString("Societatea %1 nu exista.").arg(societate));
    return false;
  }
  if (date.isValid()) dtpData->setDate(date);
  tryAccept();
  return result() == QDialog::Accepted;
}

Company CompanyDialog::company() const {
  const int i = cmbSocietate->currentIndex();
  return i >= 0 && i < list_.size() ? list_[i] : Company{};
}

QDate CompanyDialog::workingDate() const { return dtpData->date(); }

void CompanyDialog::tryAccept() {
  if (cmbSocietate->currentIndex() < 0) return;
  Session s;
  s.company = company();
  s.workingDate = workingDate();
  try {
    openCompany(conn_, company(), workingDate());
  } catch (...) {
    const com::Error e = com::toError(std::current_exception());
    bool missing = true;
    try {
      missing = !companyYearExists(conn_, s.schema());
    } catch (...) {
    }
    if (missing) {
      showMessage(QString("Societatea %1 (%2) nu are anul %3: baza de date %4 nu exista.\n"
                          "Alegeti o data de lucru din alt an sau creati anul cu: catastif-db company %1 %3")
                      .arg(s.company.societate, s.company.denumire)
                      .arg(s.year())
                      .arg(s.database()));
    } else {
      showMessage(QString("Baza de date %1 a societatii %2 nu poate fi deschisa: %3 - %4")
                      .arg(s.database(), s.company.denumire)
                      .arg(e.Number)
                      .arg(e.Description));
    }
    return;
  }
  accept();
}

// ------------------------------------------------------------------ main window

MainWindow::MainWindow(Session* session, QWidget* parent)
    : QMainWindow(parent), session_(session), launcher_(new Launcher(session, this)), mdi_(new QMdiArea(this)) {
  setObjectName("frmPrincipal");
  mdi_->setObjectName("mdiDocumente");
  setCentralWidget(mdi_);
  updateTitle();
  buildMenus();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Alt+F4 or the title bar's button end the program only once the user says so: a key meant for a window
  // that has just closed (a run's "Operatiune realizata cu succes") reaches the main window.
  if (!quitChosen_) {
    int answer = outside::mb::No;
    com::guard([&] {
      std::unique_ptr<outside::MessageService> messages(
          com::createObject<outside::MessageService>(QString::fromLatin1(com::kMessageServiceProgId), nullptr));
      answer = messages->Mesaj(QStringLiteral("Inchideti programul?"), outside::mb::Question, outside::mb::YesNo,
                               QStringLiteral("Catastif"));
    });
    if (answer != outside::mb::Yes) {
      event->ignore();
      return;
    }
  }
  mdi_->closeAllSubWindows();
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  // Every other window the user has open closes first, and one the user keeps (a note not saved,
  // "Anulare") keeps the program. Tool windows count: their type shares the popup's bits, but only
  // menus and tips close by themselves.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    if (w == this || !w->isVisible() || w->isHidden() || type == Qt::Popup || type == Qt::ToolTip) continue;
    if (!w->close()) {
      event->ignore();
      w->raise();
      w->activateWindow();
      return;
    }
  }
  event->accept();
}

void MainWindow::updateTitle() {
  setWindowTitle(QString("Catastif - %1 - %2")
                     .arg(session_->company.denumire, session_->workingDate.toString("dd/MM/yyyy")));
  // A permanent part of the status bar: the hints of the menu entries never cover it.
  if (!lblSesiune_) {
    lblSesiune_ = new QLabel(this);
    lblSesiune_->setObjectName("lblSesiune");
    statusBar()->addPermanentWidget(lblSesiune_, 1);
  }
  lblSesiune_->setText(QString("Utilizator: %1    Societate: %2    Data de lucru: %3")
                           .arg(session_->userName, session_->company.denumire,
                                session_->workingDate.toString("dd/MM/yyyy")));
}

namespace {
// The menus let the keyboard stand on a disabled entry too, so that the status line tells why it is
// disabled ("Componenta nu este instalata.") to a user who does not use the mouse.
class MenuStyle : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};
}  // namespace

void MainWindow::buildMenus() {
  menuBar()->clear();
  static QPointer<QProxyStyle> menuStyle;
  if (!menuStyle) {
    menuStyle = new MenuStyle;
    menuStyle->setParent(qApp);
  }
  QMenu* file = menuBar()->addMenu("&Fisier");
  QAction* quit = file->addAction("&Iesire");
  quit->setObjectName("mnuIesire");
  connect(quit, &QAction::triggered, this, [this] {
    quitChosen_ = true;  // the user chose to end the program: nothing more to ask
    close();
    quitChosen_ = false;
  });

  QHash<QString, QMenu*> menus;  // by the section, or "section/submenu"
  for (const MenuPlace& place : menuLayout()) {
    const MenuEntry& e = *place.entry;
    QMenu* m = menus.value(e.section);
    if (!m) {
      m = menuBar()->addMenu(place.section);
      m->setToolTipsVisible(true);  // the reason a disabled entry is disabled
      m->setStyle(menuStyle);
      menus.insert(e.section, m);
    }
    QMenu* into = m;
    if (!place.group.isEmpty()) {
      const QString where = e.section + QLatin1Char('/') + menuGroup(e);
      into = menus.value(where);
      if (!into) {
        into = m->addMenu(place.group);
        into->setToolTipsVisible(true);
        into->setStyle(menuStyle);
        menus.insert(where, into);
      }
    }
    QAction* a = into->addAction(place.caption);
    a->setObjectName(e.progId + "|" + e.caption);
    const bool installed = Launcher::available(e);
    a->setEnabled(installed && mayOpen(*session_, rightsCode(e)));
    if (!a->isEnabled()) {
      a->setToolTip(installed ? QStringLiteral("Nu aveti drept la aceasta fereastra.") : QStringLiteral("Componenta nu este instalata."));
      a->setStatusTip(a->toolTip());
    }
    const MenuEntry* entry = &e;
    connect(a, &QAction::triggered, this, [this, entry] { launcher_->open(*entry); });
  }
}

}  // namespace host
