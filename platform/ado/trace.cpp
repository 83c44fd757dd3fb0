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
  if (info.exists() && info.size() > kLogLimit) {
    QFile::remove(path + QStringLiteral(".1"));
    QFile::rename(path, path + QStringLiteral(".1"));
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  QString entry = QStringLiteral("---- %1  %2\n%3\n-- instructiunea:\n%4\n")
                      .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), sqlState, description, statement);
  if (!serverText.isEmpty() && serverText != statement) entry += QStringLiteral("-- trimisa serverului:\n%1\n").arg(serverText);
  f.write(entry.toUtf8());
}

}  // namespace ado
