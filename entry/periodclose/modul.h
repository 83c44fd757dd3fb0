#pragma once
// The month-end operations' shared state (one set per process, written by every `OperSpec::Apel`), the table
// of operation codes and the routines the windows share.
#include "platform/ado/ado.h"
#include "platform/outside/messageservice.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class OperSpec;

namespace periodclose {

struct Modul {
  static inline QPointer<ado::Connection> Legatura;
  static inline QPointer<OperSpec> Intrare;  // the entry object the windows raise Iesire through
  static inline QPointer<outside::MessageService> Mesaje;
  static inline short Anul = 0;
  static inline QDateTime dataP;
  static inline int IdSoc1 = 0;
  static inline QString CodOperatie;
};

// What an operation code opens.
enum class Fereastra { Niciuna, CalculPump, NC1, NC, ValidareDate };

struct CodOperatie {
  const char* cod;
  bool schimbaCodul;  // CodOperatie becomes the code
  Fereastra fereastra;
};

// The codes of Apel, compared exactly, in order.
inline constexpr CodOperatie kCoduri[] = {
    {"CUMP", true, Fereastra::CalculPump}, {"FIFO", true, Fereastra::CalculPump}, {"LIFO", true, Fereastra::CalculPump},
    {"tr-121", true, Fereastra::NC1},      {"tr-tva", true, Fereastra::NC1},      {"tr-JC", false, Fereastra::NC},
    {"validare", false, Fereastra::ValidareDate},
};

// The code's entry, or null for a code the table does not hold.
const CodOperatie* cauta(const QString& argCaption);

// The months, capitalised as the lists offer them, and in lower case as they are compared.
QString lunaMare(int luna);  // 1..12
QString lunaMica(int luna);
// The number of a capitalised month's name (exact), 0 for any other text.
int NumarLuna(const QString& nume);

int mesaj(const QString& prompt, int icon, int buttons, const QString& title);
// The error being handled (called inside a catch): "number - description", the stop icon.
void mesajEroare(const QString& title);

}  // namespace periodclose

// The component's public class: `Apel` keeps the caller's connection, financial year, working date and
// company and opens the window of the operation code; `Iesire` says that window has closed.
class OperSpec : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit OperSpec(QObject* parent = nullptr);
  Q_INVOKABLE void Apel(ado::Connection* Legatura, const QString& argCaption, short Anul, const QDateTime& dataP,
                        int IdSoc1);
  // Raises Iesire (called from inside the component only).
  void AnuntaIesirea();
signals:
  void Iesire();
};
