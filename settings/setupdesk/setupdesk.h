#pragma once
// SetupDesk's entry class Parametraj and the state every window of the component shares: the
// caller's connection, company and user, the message service and the callers to notify when the
// windows close. Rights codes are not shared: each window keeps the code it was opened with.
#include "platform/ado/ado.h"
#include "platform/ado/error.h"
#include "platform/outside/messageservice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace forms { class Form; }

namespace setupdesk {

class Parametraj : public QObject {
  Q_OBJECT
public:
  explicit Parametraj(QObject* parent = nullptr);
  ~Parametraj() override;

  // Keeps the caller's connection, company and user for every window of the component and opens the
  // screen named by the caption (routing table in setupdesk.cpp). Returns at once.
  Q_INVOKABLE void Apel(ado::Connection* Legatura, const QString& argCaption, int IDSoc, int IdUsers);

signals:
  // The component's windows were closed: the caller takes its own window back.
  void Iesire();
};

// The component-wide state: one per process, overwritten by every Apel.
struct Stare {
  QPointer<ado::Connection> conexiune;
  int idSoc = 0;
  int idUser = 0;
  // The rights code of the screen Apel is opening now, from its routing row: the screen takes its own
  // copy as it opens and checks that copy, never this field.
  QString codDeschidere;
  QPointer<outside::MessageService> mesaje;
  // Every object that called Apel since the last InchideTot: each is told Iesire once.
  QList<QPointer<Parametraj>> notificati;
};
Stare& stare();

// One row of the routing of Apel: the caption (compared exactly), the screen that opens, the catalog
// the list window shows (for "GridComun") and the rights code set before the screen loads (empty:
// left as it was).
struct Ruta {
  QString caption;
  QString ecran;
  QString catalog;
  QString cod;
};
// The row for a caption; a caption no row names goes to the list window under its own name.
Ruta rutare(const QString& caption);
const QList<Ruta>& rute();

// Screens other parts of the suite add to the component (the salary, company and document series
// windows): the routing opens them by name. A screen opened this way registers its window with
// inregistreazaFereastra so that InchideTot unloads it.
void inregistreazaEcran(const QString& nume, std::function<void()> deschide);
// The same for the component's own screens: a screen registered earlier under the name is kept.
void inregistreazaEcranImplicit(const QString& nume, std::function<void()> deschide);
void inregistreazaFereastra(const QString& nume, forms::Form* fereastra);
forms::Form* fereastra(const QString& nume);

// Unloads every window of the component (in the fixed order of the component) and raises Iesire on
// every caller since the last InchideTot.
void InchideTot();

// The rights check of a window's code for a kind of change ("A", "M", "S"): true when the server's
// Vezi allows it. A refusal or a failure to ask shows its message and answers false.
bool VerificaDreptul(const QString& cod, const QString& tip);

// What the user is told of a failed statement: the refusals the database's own functions raise (a guard's,
// a delete's) as they are, whatever their state; for the server's technical words (too long, against a rule,
// a duplicate key, a number too large) a Romanian message saying that nothing was saved, and for any other
// the data layer's Romanian message (the words themselves are in the error log).
QString mesajEroare(const ado::Error& e);

// Whether a code field's text (already trimmed) is a whole number the code column keeps: ASCII
// digits only, nothing else (no sign, no typographic minus, no letters), and not too long to read.
bool numarCod(const QString& text);

// A number as text with "." for decimals, whatever the regional settings.
QString ScrieNumarSql(double numar);

// A message box through the component's message service.
int Mesaj(const QString& prompt, int stil, int butoane, const QString& titlu, int x = 0, int y = 0);

}  // namespace setupdesk
