#pragma once
// The address book's table `AGENDA`: sixteen text columns, one row per person, identified by
// (`Nume`, `Prenume`). The four statements of the address book window and the checks of what it writes.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

namespace ado {
class Connection;
class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;
}

namespace agenda {

inline constexpr int kColumns = 16;
// The columns in table order, and the captions of their fields (for the messages that name one).
const QStringList& columns();
const QStringList& captions();
// The widths of the columns: names 100 characters, the other fields 255.
int widthOf(int column);

using Person = std::array<QString, kColumns>;

// The LIKE pattern of a search box: "%" for a blank box, else the text as typed with "/" as "%".
QString pattern(const QString& box);

// Why a person cannot be written (a field too long or holding a NUL, naming the field), or empty.
// The values are checked as they will be stored: trimmed.
QString check(const Person& p);

// Search: the sixteen columns of the rows matching both patterns, by Nume, then Prenume.
ado::RecordsetPtr search(ado::Connection* conn, const QString& numePattern, const QString& prenumePattern);

enum class Write { Done, Exists, Refused, Missing };
struct Result {
  Write outcome = Write::Refused;
  QString message;  // Exists, Refused, Missing: what the user is told
};
// Add: the sixteen trimmed values; a pair that is already in the book is refused (also when another
// user added it at the same moment).
Result add(ado::Connection* conn, const Person& p);
// Change: columns 3 to 16 of the pair's rows; the pair itself never changes. A pair another user
// deleted meanwhile is Missing: nothing is written and the message says so.
Result change(ado::Connection* conn, const Person& p);
// Delete: the rows of the pair.
void remove(ado::Connection* conn, const QString& nume, const QString& prenume);

}  // namespace agenda
