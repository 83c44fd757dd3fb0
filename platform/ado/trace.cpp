/*
 * Turns a failed SQL statement into short Romanian wording for a message box and a full entry in a
 * log file. operationName strips leading comments, matches the text against a table of patterns
 * and yields a phrase, which serverFailureText can join with a cause looked up by SQLSTATE;
 * statementExcerpt cuts a window out of a statement around a position. logFailedStatement stands
 * apart from these: it asks statementLogPath for the file on each call and returns quietly when
 * the folder or the file cannot be had. The functions share no state beyond constant tables.
 */
#include "platform/ado/trace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace ado {

namespace {
constexpr int kAround = 40;                  // characters kept on each side of the fault
constexpr qint64 kLogLimit = 8 * 1024 * 1024;  // the log is started anew past this size (the old one kept as .1)
}  // namespace

// Positions past the end are clamped to it. The second clamp of from widens the window to the left
// when the right edge was cut: in a statement of 200 characters, position 195 gives at 194, from
// 154, to 200, and then from 120, so 80 characters are still taken. Blanks are folded after the
// cut, so the result can be shorter.
QString statementExcerpt(const QString& statement, int position) {
  const int at = position > 0 ? qMin(position - 1, int(statement.size())) : 0;
  int from = qMax(0, at - kAround);
  int to = qMin(int(statement.size()), from + 2 * kAround);
  from = qMax(0, to - 2 * kAround);
  static const QRegularExpression space(QStringLiteral("\\s+"));
  QString text = statement.mid(from, to - from).replace(space, QStringLiteral(" "));
  if (from > 0) text.prepend(QStringLiteral("..."));
  if (to < statement.size()) text.append(QStringLiteral("..."));
  return text;
}

QString operationName(const QString& statement) {
  static const QString name =
      QStringLiteral(R"re((?:\[[^\]]+\]|"[^"]+"|[\w#@$]+)(?:\s*\.\s*(?:\[[^\]]+\]|"[^"]+"|[\w#@$]+))*)re");
  static const QRegularExpression lead(QStringLiteral(R"(^(?:\s+|--[^\n]*(?:\n|$)|/\*.*?\*/)*)"),
                                       QRegularExpression::DotMatchesEverythingOption);
  const auto pattern = [](const QString& p) {
    return QRegularExpression(p, QRegularExpression::CaseInsensitiveOption);
  };
  static const struct {
    QRegularExpression re;
    const char* said;  // %1: the last part of the name
    bool qualified = false;  // only a name with its schema (a call without one is a function of the query's own)
  } named[] = {
      {pattern(QStringLiteral(R"(^INSERT\s+(?:INTO\s+)?()") + name + u')'), "Adaugarea in %1"},
      {pattern(QStringLiteral(R"(^UPDATE\s+(?:TOP\s*\(\s*\d+\s*\)\s*)?()") + name + u')'), "Modificarea in %1"},
      {pattern(QStringLiteral(R"(^DELETE\s+(?:TOP\s*\(\s*\d+\s*\)\s*)?(?:FROM\s+)?()") + name + u')'), "Stergerea din %1"},
      {pattern(QStringLiteral(R"(^MERGE\s+(?:INTO\s+)?()") + name + u')'), "Scrierea in %1"},
      {pattern(QStringLiteral(R"(^TRUNCATE\s+(?:TABLE\s+)?()") + name + u')'), "Golirea tabelei %1"},
      {pattern(QStringLiteral(R"(^(?:EXEC|EXECUTE|CALL)\s+(?:@\w+\s*=\s*)?()") + name + u')'), "Procedura %1"},
      {pattern(QStringLiteral(R"(^SELECT\s+\*\s+FROM\s+()") + name + QStringLiteral(R"()\s*\()")), "Procedura %1"},
      {pattern(QStringLiteral(R"(^SELECT\s+()") + name + QStringLiteral(R"()\s*\()")), "Procedura %1", true},
  };
  static const QRegularExpression part(QStringLiteral(R"re(\[([^\]]+)\]|"([^"]+)"|([\w#@$]+))re"));
  // Leading blanks and comments are taken off first, since the patterns are anchored at the first
  // character.
  const QString s = QString(statement).remove(lead);
  for (const auto& n : named) {
    const QRegularExpressionMatch m = n.re.match(s);
    // SELECT count(*) FROM t fits the last pattern too, but its name has no dot, so it is passed
    // over and ends at the verb as a plain reading; SELECT dbo.f(1) is kept as a procedure call.
    if (!m.hasMatch() || (n.qualified && !m.captured(1).contains(u'.'))) continue;
    QString last;
    for (auto it = part.globalMatch(m.captured(1)); it.hasNext();) {
      const QRegularExpressionMatch p = it.next();
      // Just one of the three groups matches for a part and the others are empty, so the sum is
      // that part without its brackets or quotes. The last round wins: dbo.[Produse] gives
      // Produse.
      last = p.captured(1) + p.captured(2) + p.captured(3);
    }
    return QString::fromLatin1(n.said).arg(last);
  }
  static const QRegularExpression verb(QStringLiteral(R"(^(\w+))"));
  const QString v = verb.match(s).captured(1).toUpper();
  if (v == u"SELECT" || v == u"WITH" || v == u"VALUES" || v == u"TABLE" || v == u"SHOW") return QStringLiteral("Citirea datelor");
  if (v == u"CREATE" || v == u"ALTER" || v == u"DROP") return QStringLiteral("Schimbarea structurii bazei de date");
  return QStringLiteral("Operatia cu baza de date");
}

QString serverFailureText(const QString& operation, const QString& sqlState) {
  static const struct {
    const char* state;  // a whole SQLSTATE, or its class of two characters
    const char* cause;
  } causes[] = {
      {"22012", "impartire la zero"},
      {"22001", "un text este mai lung decat poate pastra baza de date"},
      {"22003", "un numar este prea mare pentru coloana lui"},
      {"22007", "o data calendaristica nu este valida"},
      {"22008", "o data calendaristica nu este valida"},
      {"22P02", "o valoare nu are forma ceruta"},
      {"23505", "exista deja o inregistrare cu aceeasi cheie"},
      {"23503", "inregistrarea este legata de alte date"},
      {"23502", "lipseste o valoare obligatorie"},
      {"23514", "o valoare nu respecta regula coloanei ei"},
      {"42501", "programul nu are dreptul la aceasta operatie"},
      {"40001", "alt utilizator a schimbat aceleasi date in acelasi timp; reluati operatia"},
      {"40P01", "alt utilizator lucra in acelasi timp cu aceleasi date; reluati operatia"},
      {"55P03", "datele sunt blocate de alt utilizator; reluati operatia"},
      {"57014", "a durat mai mult decat timpul de asteptare"},
      {"08", "legatura cu serverul de baze de date s-a intrerupt"},
      {"22", "o valoare nu este potrivita"},
      {"23", "datele ar incalca o regula a bazei de date"},
      {"42", "instructiunea nu se potriveste cu baza de date"},
      {"53", "serverul de baze de date nu are destule resurse"},
  };
  QString cause = QStringLiteral("serverul de baze de date a refuzat-o");
  // First match wins, which is why the whole codes stand before the classes: 23505 must meet its
  // own row before the row 23. A code that fits no row keeps the general cause above.
  for (const auto& c : causes)
    if (sqlState.startsWith(QLatin1String(c.state))) {
      cause = QString::fromUtf8(c.cause);
      break;
    }
  return QStringLiteral("%1 nu a reusit: %2 (cod %3). Textul serverului este in jurnalul de erori.")
      .arg(operation.isEmpty() ? QStringLiteral("Operatia cu baza de date") : operation, cause, sqlState);
}

QString statementLogPath() {
  if (const QString path = qEnvironmentVariable("CATASTIF_ERROR_LOG"); !path.isEmpty()) return path;
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/catastif/erori-sql.log");
}

void logFailedStatement(const QString& description, const QString& sqlState, const QString& statement,
                        const QString& serverText) {
  const QString path = statementLogPath();
  const QFileInfo info(path);
  if (!info.absoluteDir().exists()) {  // a folder of its own, made here: closed to others too
    if (!QDir().mkpath(info.absolutePath())) return;
    QFile::setPermissions(info.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  if (info.exists() && !info.isFile()) return;  // not a log file
  // The size is looked at before the entry is added, so the file may pass the limit by one entry.
  // The old .1 has to go first, because QFile::rename does not replace an existing file.
  if (info.exists() && info.size() > kLogLimit) {
    QFile::remove(path + QStringLiteral(".1"));
    QFile::rename(path, path + QStringLiteral(".1"));
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  // All four values go in through one arg call, which replaces the markers in a single pass; with
  // chained calls a %4 inside the description would be filled in with the statement.
  QString entry = QStringLiteral("---- %1  %2\n%3\n-- instructiunea:\n%4\n")
                      .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), sqlState, description, statement);
  if (!serverText.isEmpty() && serverText != statement) entry += QStringLiteral("-- trimisa serverului:\n%1\n").arg(serverText);
  f.write(entry.toUtf8());
}

}  // namespace ado
