#pragma once
// The host's windows: sign-in, choice of company and working date, and the main window with the
// menu of the entry classes.
#include "host/launcher.h"
#include "host/session.h"

#include <QDialog>
#include <QMainWindow>

class QComboBox;
class QDialogButtonBox;
namespace forms {
class DatePicker;
}
class QLabel;
class QLineEdit;
class QMdiArea;

namespace host {

// "Conectare": user name and password, checked against the users of AdmVarnel.
class SignInDialog : public QDialog {
  Q_OBJECT
public:
  explicit SignInDialog(ado::Connection* conn, QWidget* parent = nullptr);
  // Fills in the name and password and confirms them as the button does; true when signed in.
  bool submit(const QString& user, const QString& password);
  int userId() const { return userId_; }
  QString userName() const;

  void reject() override;  // not while the name and password are being checked

private:
  void tryAccept();
  ado::Connection* conn_;
  QDialogButtonBox* buttons_;
  bool checking_ = false;
  QLineEdit* txtUtilizator;
  QLineEdit* txtParola;
  QLabel* lblMesaj;
  int userId_ = 0;
};

// "Societate si data de lucru": the company from Societati and the working date; opens the
// company-year database on the connection.
class CompanyDialog : public QDialog {
  Q_OBJECT
public:
  CompanyDialog(ado::Connection* conn, const QList<Company>& list, QWidget* parent = nullptr);
  // Chooses the company by its code (any case) and the working date (invalid: the one offered) and
  // confirms them as the button does; true when the company-year database is open.
  bool submit(const QString& societate, const QDate& date);
  Company company() const;
  QDate workingDate() const;

private:
  void tryAccept();
  void showMessage(const QString& text);
  ado::Connection* conn_;
  QList<Company> list_;
  QComboBox* cmbSocietate;
  forms::DatePicker* dtpData;  // the working date, typed the Romanian ways (forms::readDate)
  QLabel* lblMesaj;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit MainWindow(Session* session, QWidget* parent = nullptr);
  // Builds the menus from the menu table; commands whose ProgID no plugin registers are disabled.
  void buildMenus();
  QMdiArea* documents() const { return mdi_; }
  Launcher* launcher() const { return launcher_; }

protected:
  // Closing the main window (Alt+F4, Fisier -> Iesire) closes every other open window first, each
  // asking about what it has unsaved (a document, a note); one that stays open keeps the main window
  // open too. Alt+F4 (any close but Fisier -> Iesire) asks "Inchideti programul?" first.
  void closeEvent(QCloseEvent* event) override;

private:
  void updateTitle();
  bool quitChosen_ = false;  // Fisier -> Iesire: the close asks nothing
  Session* session_;
  QLabel* lblSesiune_ = nullptr;
  Launcher* launcher_;
  QMdiArea* mdi_;
};

}  // namespace host
