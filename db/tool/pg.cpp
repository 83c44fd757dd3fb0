#include "db/tool/pg.h"

#include "platform/ado/error.h"

#include <libpq-fe.h>
#include <vector>

namespace dbtool {

PgResult::PgResult(PGresult* r) : r_(r, [](PGresult* p) { if (p) PQclear(p); }) {}

int PgResult::rows() const { return r_ ? PQntuples(r_.get()) : 0; }

QString PgResult::value(int row, int column) const {
  if (!r_ || PQgetisnull(r_.get(), row, column)) return {};
  return QString::fromUtf8(PQgetvalue(r_.get(), row, column));
}

bool PgResult::isNull(int row, int column) const { return !r_ || PQgetisnull(r_.get(), row, column); }

Pg::Pg(const QString& conninfo) {
  conn_ = PQconnectdb(conninfo.toUtf8().constData());
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    const QString msg = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QStringLiteral("memorie insuficienta");
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    throw ado::Error(ado::err::ProviderError, QStringLiteral("Nu ma pot conecta la server: %1").arg(msg), "08001");
  }
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  exec(QStringLiteral("SET client_encoding = 'UTF8'; SET DateStyle = ISO, MDY"));
}

Pg::~Pg() {
  if (conn_) PQfinish(conn_);
}

PgResult Pg::exec(const QString& sql, const QStringList& params) {
  // libpq takes C strings: a NUL would silently cut the text or a value where it stands.
  if (sql.contains(QChar(0)))
    throw ado::Error(ado::err::InvalidArgument, QStringLiteral("Instructiunea contine caracterul NUL (cod 0); nu s-a trimis."));
  for (int i = 0; i < params.size(); ++i)
    if (params[i].contains(QChar(0)))
      throw ado::Error(ado::err::InvalidArgument,
                       QStringLiteral("Valoarea parametrului nr. %1 contine caracterul NUL (cod 0); nu s-a trimis.").arg(i + 1));
  const QByteArray text = sql.toUtf8();
  PGresult* r = nullptr;
  if (params.isEmpty()) {
    r = PQexec(conn_, text.constData());
  } else {
    std::vector<QByteArray> values;
    std::vector<const char*> ptrs;
    values.reserve(params.size());
    for (const QString& p : params) {
      values.push_back(p.toUtf8());
      ptrs.push_back(p.isNull() ? nullptr : values.back().constData());
    }
    r = PQexecParams(conn_, text.constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
  }
  PgResult result(r);
  const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) {
    QString msg = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    const QString state = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    const QString where = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_CONTEXT)) : QString();
    if (!where.isEmpty()) msg += QStringLiteral(" (%1)").arg(where.section(u'\n', 0, 0));
    throw ado::Error(state.startsWith(u"08") ? ado::err::ProviderError : ado::err::SqlError, msg, state);
  }
  return result;
}

QString Pg::value(const QString& sql, const QStringList& params) {
  const PgResult r = exec(sql, params);
  return r.rows() > 0 ? r.value(0, 0) : QString();
}

QString withDatabase(const QString& conninfo, const QString& database) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
  if (!opts) {
    const QString msg = err ? QString::fromUtf8(err).trimmed() : QString();
    if (err) PQfreemem(err);
    throw ado::Error(ado::err::InvalidArgument, QStringLiteral("Sir de conectare invalid: %1").arg(msg));
  }
  auto quote = [](const QString& v) {
    QString q = v;
    q.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + q + u'\'';
  };
  QStringList parts;
  for (PQconninfoOption* o = opts; o->keyword; ++o) {
    const QString key = QString::fromUtf8(o->keyword);
    if (key == u"dbname") continue;
    if (o->val) parts << key + u'=' + quote(QString::fromUtf8(o->val));
  }
  PQconninfoFree(opts);
  parts << QStringLiteral("dbname=") + quote(database);
  return parts.join(u' ');
}

QString databaseOf(const QString& conninfo) {
  PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), nullptr);
  if (!opts) return {};
  QString db;
  for (PQconninfoOption* o = opts; o->keyword; ++o)
    if (qstrcmp(o->keyword, "dbname") == 0 && o->val) db = QString::fromUtf8(o->val);
  PQconninfoFree(opts);
  return db;
}

QString quoteIdent(const QString& name) {
  QString q = name;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

}  // namespace dbtool
