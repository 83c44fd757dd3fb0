#include "host/windows.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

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
  auto* buttons = new QDialogButtonBox(this);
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

QString SignInDialog::userName() const { return txtUtilizator->text().trimmed(); }

void SignInDialog::tryAccept() {
  try {
    userId_ = signIn(conn_, txtUtilizator->text(), txtParola->text());
  } catch (...) {
    const com::Error e = com::toError(std::current_exception());
    lblMesaj->setText(QString("%1 - %2").arg(e.Number).arg(e.Description));
    return;
  }
  txtParola->clear();
  if (userId_ > 0) {
    accept();
    return;
  }
  ++attempts_;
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
  dtpData = new QDateEdit(this);
  dtpData->setObjectName("dtpData");
  dtpData->setDisplayFormat("dd/MM/yyyy");
  dtpData->setCalendarPopup(true);
  auto pickDefault = [this](int i) {
    if (i >= 0 && i < list_.size()) dtpData->setDate(defaultWorkingDate(list_[i]));
  };
  connect(cmbSocietate, &QComboBox::currentIndexChanged, this, pickDefault);
  pickDefault(cmbSocietate->currentIndex());
  auto* form = new QFormLayout;
  form->addRow("Societatea:", cmbSocietate);
  form->addRow("Data de lucru:", dtpData);
  lblMesaj = new QLabel(this);
  lblMesaj->setObjectName("lblMesaj");
  lblMesaj->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Deschide", QDialogButtonBox::AcceptRole);
  ok->setObjectName("cmdDeschide");
  ok->setDefault(true);
  buttons->addButton("Renunta", QDialogButtonBox::RejectRole)->setObjectName("cmdRenunta");
  connect(buttons, &QDialogButtonBox::accepted, this, &CompanyDialog::tryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* lay = new QVBoxLayout(this);
  lay->addLayout(form);
  lay->addWidget(lblMesaj);
  lay->addWidget(buttons);
  if (list_.isEmpty()) lblMesaj->setText("Nu exista nicio societate. Creati-o cu catastif-db.");
}

Company CompanyDialog::company() const {
  const int i = cmbSocietate->currentIndex();
  return i >= 0 && i < list_.size() ? list_[i] : Company{};
}

QDate CompanyDialog::workingDate() const { return dtpData->date(); }

void CompanyDialog::tryAccept() {
  if (cmbSocietate->currentIndex() < 0) return;
  try {
    openCompany(conn_, company(), workingDate());
  } catch (...) {
    Session s;
    s.company = company();
    s.workingDate = workingDate();
    lblMesaj->setText(QString("Baza de date %1 nu exista sau nu poate fi deschisa.").arg(s.database()));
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

void MainWindow::updateTitle() {
  setWindowTitle(QString("Catastif - %1 - %2")
                     .arg(session_->company.denumire, session_->workingDate.toString("dd/MM/yyyy")));
  statusBar()->showMessage(QString("Utilizator: %1    Societate: %2    Data de lucru: %3")
                               .arg(session_->userName, session_->company.denumire,
                                    session_->workingDate.toString("dd/MM/yyyy")));
}

void MainWindow::buildMenus() {
  menuBar()->clear();
  QMenu* file = menuBar()->addMenu("&Fisier");
  QAction* quit = file->addAction("&Iesire");
  quit->setObjectName("mnuIesire");
  connect(quit, &QAction::triggered, this, &QWidget::close);

  QHash<QString, QMenu*> sections;
  for (const MenuEntry& e : menuTable()) {
    QMenu*& m = sections[e.section];
    if (!m) m = menuBar()->addMenu(e.section);
    QAction* a = m->addAction(e.caption);
    a->setObjectName(e.progId + "|" + e.caption);
    a->setEnabled(Launcher::available(e));
    if (!a->isEnabled()) a->setToolTip("Componenta nu este instalata.");
    const MenuEntry* entry = &e;
    connect(a, &QAction::triggered, this, [this, entry] { launcher_->launch(*entry); });
  }
}

}  // namespace host
