// Command: a text with '?' markers bound by position, a table, or a stored procedure (a PL/pgSQL
// function of the same name whose result row carries the output parameters).
#include "platform/ado/ado_p.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ado {

using namespace detail;

struct Command::Impl {
  QVector<Parameter> params;
};

namespace {

QString bare(const QString& name) {
  QString n = name.trimmed();
  if (n.startsWith(u'@')) n.remove(0, 1);
  return n;
}

// "dbo.Proc", "[AdmVarnel].[dbo].[Proc]", "Proc" -> its parts without brackets or quotes.
QStringList nameParts(const QString& text) {
  QStringList parts;
  QString cur;
  QChar close;
  for (QChar c : text.trimmed()) {
    if (!close.isNull()) {
      if (c == close) close = QChar();
      else cur += c;
    } else if (c == u'[') {
      close = u']';
    } else if (c == u'"') {
      close = u'"';
    } else if (c == u'.') {
      parts << cur.trimmed();
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts << cur.trimmed();
  return parts;
}

struct ProcArg {
  QString name;
  Oid type = InvalidOid;
  QChar mode;  // i, o, b (in and out), v (variadic), t (table column)
  bool input() const { return mode == u'i' || mode == u'b' || mode == u'v'; }
};

struct Proc {
  Oid id = InvalidOid;
  QString schema, name;
  bool returnsSet = false;
  bool returnsVoid = false;
  bool scalar = false;  // one value, not a row
  QVector<ProcArg> args;
};

QVector<Proc> findProcs(Access::Conn& c, const QString& commandText) {
  const QStringList parts = nameParts(commandText);
  const QString name = parts.last();
  QStringList schemas;
  if (parts.size() >= 3 && !parts.first().isEmpty()) schemas << parts.first().toLower();
  else if (parts.size() == 2 && parts.first().compare(u"dbo", Qt::CaseInsensitive) != 0) schemas << parts.first().toLower();
  else {
    if (!c.company.isEmpty()) schemas << c.company.toLower();
    schemas << QStringLiteral("admvarnel") << QStringLiteral("compat");
  }
  QStringList quoted;
  for (const QString& s : schemas) quoted << quoteIdent(s);
  Params p;
  p.add(name);
  p.add(QString(u'{' + quoted.join(u',') + u'}'));
  ResultPtr r = c.query(
      "SELECT p.oid, n.nspname::text, p.proname::text, p.proretset, p.prorettype, t.typtype, "
      "       a.ord, a.type, coalesce(p.proargmodes[a.ord]::text, 'i'), coalesce(p.proargnames[a.ord], '') "
      "FROM pg_proc p "
      "JOIN pg_namespace n ON n.oid = p.pronamespace "
      "JOIN pg_type t ON t.oid = p.prorettype "
      "LEFT JOIN LATERAL unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) WITH ORDINALITY AS a(type, ord) "
      "  ON true "
      "WHERE lower(p.proname) = lower($1::text) AND lower(n.nspname) = ANY ($2::text[]) AND p.prokind = 'f' "
      "ORDER BY array_position($2::text[], lower(n.nspname)::text), p.pronargs, p.oid, a.ord",
      p);
  QVector<Proc> procs;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    auto val = [&](int col) { return QString::fromUtf8(PQgetvalue(r.get(), i, col)); };
    const Oid id = Oid(val(0).toUInt());
    if (procs.isEmpty() || procs.last().id != id) {
      Proc pr;
      pr.id = id;
      pr.schema = val(1);
      pr.name = val(2);
      pr.returnsSet = val(3) == u"t";
      pr.returnsVoid = val(4).toUInt() == 2278;
      pr.scalar = val(5) != u"c" && val(5) != u"p";
      procs << pr;
    }
    if (PQgetisnull(r.get(), i, 6)) continue;  // no arguments
    ProcArg a;
    a.type = Oid(val(7).toUInt());
    a.mode = val(8).isEmpty() ? QChar(u'i') : val(8).at(0);
    a.name = val(9);
    procs.last().args << a;
  }
  for (Proc& pr : procs) {
    bool hasOut = false;
    for (const ProcArg& a : pr.args) hasOut = hasOut || !a.input();
    if (hasOut) pr.scalar = false;  // OUT arguments make the result a row
  }
  return procs;
}

// The function's argument for each input parameter (-1 when it has none).
std::optional<QVector<int>> bindArgs(const Proc& pr, const QVector<Parameter>& params) {
  QVector<int> bound(params.size(), -1);
  QVector<bool> used(pr.args.size(), false);
  int nextPositional = 0;
  for (int i = 0; i < params.size(); ++i) {
    const Parameter& p = params[i];
    if (p.Direction == adParamOutput || p.Direction == adParamReturnValue) continue;
    const QString n = bare(p.Name);
    int found = -1;
    if (!n.isEmpty()) {
      for (int a = 0; a < pr.args.size(); ++a)
        if (pr.args[a].input() && pr.args[a].name.compare(n, Qt::CaseInsensitive) == 0) found = a;
    }
    if (found < 0) {  // unnamed, or the function's arguments have no names: by position
      while (nextPositional < pr.args.size() && (!pr.args[nextPositional].input() || used[nextPositional]))
        ++nextPositional;
      if (nextPositional >= pr.args.size()) return std::nullopt;
      found = nextPositional;
    }
    if (used[found]) return std::nullopt;
    used[found] = true;
    bound[i] = found;
  }
  return bound;
}

}  // namespace

Command::Command(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}

Command::~Command() = default;

Parameter Command::CreateParameter(const QString& name, int type, int direction, int size, const QVariant& value) const {
  Parameter p;
  p.Name = name;
  p.Type = type;
  p.Direction = direction;
  p.Size = size;
  p.Value = value;
  return p;
}

QVector<Parameter>& Command::Parameters() { return d->params; }

Parameter& Command::Parameter_(const QString& name) {
  const QString n = bare(name);
  for (Parameter& p : d->params)
    if (bare(p.Name).compare(n, Qt::CaseInsensitive) == 0) return p;
  raise(err::ItemNotFound);
}

Parameter& Command::Parameter_(int index) {
  if (index < 0 || index >= d->params.size()) raise(err::ItemNotFound);
  return d->params[index];
}

void Command::Append(const Parameter& p) { d->params.push_back(p); }

RecordsetPtr Command::Execute(long* recordsAffected) {
  if (!Access::usable(ActiveConnection)) raise(err::ConnectionUnusable);
  Connection::Impl& c = Access::of(ActiveConnection);

  if (CommandType != adCmdStoredProc) {
    const QString text = CommandType == adCmdTable ? QStringLiteral("SELECT * FROM ") + CommandText : CommandText;
    Params p;
    try {
      if (CommandType != adCmdTable)
        for (const Parameter& prm : std::as_const(d->params))
          if (prm.Direction != adParamReturnValue) p.add(prm.Value, kindForAdoType(prm.Type), InvalidOid, prm.Name);
    } catch (const Error& e) {
      c.fail(e);  // a value the server cannot hold
    }
    QHash<QString, QString> spellings;
    ResultPtr res = c.execText(text, p, recordsAffected, CommandTimeout, &spellings);
    if (!res) return std::make_shared<Recordset>();
    return recordsetFrom(ActiveConnection, res, spellings, CommandText);
  }

  // Stored procedure.
  c.errors.clear();
  const QVector<Proc> procs = findProcs(c, CommandText);
  if (procs.isEmpty())
    c.fail(Error(err::TranslateError,
                 QStringLiteral("Procedura \"%1\" nu exista.").arg(CommandText.trimmed()), QStringLiteral("42883")));
  const Proc* proc = nullptr;
  std::optional<QVector<int>> bound;
  for (const Proc& pr : procs) {
    if (pr.schema != procs.first().schema) break;  // overloads of the first schema that has the name
    bound = bindArgs(pr, d->params);
    if (bound) {
      proc = &pr;
      break;
    }
  }
  if (!proc)
    c.fail(Error(err::SqlError,
                 QStringLiteral("Parametrii dati nu se potrivesc cu procedura \"%1\".").arg(CommandText.trimmed()),
                 QStringLiteral("42883")));

  // Named notation when every bound argument has a name, positional otherwise.
  bool named = true;
  for (int i = 0; i < d->params.size(); ++i)
    if ((*bound)[i] >= 0 && proc->args[(*bound)[i]].name.isEmpty()) named = false;
  QVector<int> order;
  for (int i = 0; i < d->params.size(); ++i)
    if ((*bound)[i] >= 0) order << i;
  if (!named) {
    std::sort(order.begin(), order.end(), [&](int a, int b) { return (*bound)[a] < (*bound)[b]; });
    for (int k = 0; k < order.size(); ++k) {
      int expected = 0;  // positional arguments must be the leading inputs, without gaps
      for (int a = 0, seen = 0; a < proc->args.size(); ++a) {
        if (!proc->args[a].input()) continue;
        if (seen++ == k) {
          expected = a;
          break;
        }
      }
      if ((*bound)[order[k]] != expected)
        c.fail(Error(err::SqlError,
                     QStringLiteral("Parametrii dati nu se potrivesc cu procedura \"%1\".").arg(CommandText.trimmed()),
                     QStringLiteral("42883")));
    }
  }
  Params p;
  QStringList args;
  for (int i : order) {
    const Parameter& prm = d->params[i];
    const ProcArg& a = proc->args[(*bound)[i]];
    ParamKind kind = kindForAdoType(prm.Type);
    try {
      p.add(prm.Value, kind, kind == ParamKind::Bytes ? InvalidOid : a.type, prm.Name);
    } catch (const Error& e) {
      c.fail(e);
    }
    const QString marker = QStringLiteral("$") + QString::number(p.size());
    args << (named ? quoteIdent(a.name) + QStringLiteral(" => ") + marker : marker);
  }
  const QString sql = QStringLiteral("SELECT * FROM %1.%2(%3)")
                          .arg(quoteIdent(proc->schema), quoteIdent(proc->name), args.join(QStringLiteral(", ")));
  c.applyTimeout(CommandTimeout);
  ResultPtr res;
  try {
    res = c.run(sql, {}, p, recordsAffected, false);
  } catch (const Error& e) {
    if (e.SqlState.isEmpty()) throw;
    c.failStatement(e, CommandText, sql, -1, QStringLiteral("Procedura %1").arg(nameParts(CommandText).last()));
  }

  // Output, input-output and RETURN_VALUE parameters from the first row.
  PGresult* r = res.get();
  const bool haveRow = r && PQntuples(r) > 0;
  for (Parameter& prm : d->params) {
    if (prm.Direction == adParamInput) continue;
    int col = -1;
    if (haveRow) {
      if (prm.Direction == adParamReturnValue && proc->scalar && !proc->returnsVoid) {
        col = 0;
      } else {
        const QString want = prm.Direction == adParamReturnValue ? QStringLiteral("return_value") : bare(prm.Name);
        for (int f = 0; f < PQnfields(r); ++f)
          if (QString::fromUtf8(PQfname(r, f)).compare(want, Qt::CaseInsensitive) == 0) col = f;
      }
    }
    if (col < 0) {
      prm.Value = QVariant();
      continue;
    }
    int ado = adVarWChar;
    const Conv conv = convFor(PQftype(r, col), c.citext, &ado);
    prm.Value = PQgetisnull(r, 0, col) ? QVariant() : convertCell(conv, PQgetvalue(r, 0, col), PQgetlength(r, 0, col));
  }
  if (!res || !proc->returnsSet) return std::make_shared<Recordset>();  // outputs only: no rows to return
  return recordsetFrom(ActiveConnection, res, {}, CommandText);
}

}  // namespace ado
