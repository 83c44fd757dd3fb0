#include "db/tool/ddl.h"

#include "db/tool/pg.h"
#include "platform/ado/ado.h"

#include <QHash>
#include <QSet>

namespace dbtool {
namespace {

struct Tok {
  enum Kind { Word, Name, String, Punct };  // Name: [bracketed] or "quoted"
  Kind kind;
  QString text;  // a Name without its delimiters
  int start;     // offset in the statement
  int end;
  bool is(const char* w) const { return kind == Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
  bool isName() const { return kind == Name || kind == Word; }
};

[[noreturn]] void fail(const QString& where, const QString& what) {
  throw ado::Error(ado::err::SqlError, QStringLiteral("%1: %2").arg(where, what));
}

// Tokens of one statement; comments are skipped.
QVector<Tok> tokens(const QString& s, const QString& where) {
  QVector<Tok> out;
  int i = 0;
  const int n = int(s.size());
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) { ++i; continue; }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      const int e = int(s.indexOf(QStringLiteral("*/"), i + 2));
      i = e < 0 ? n : e + 2;
      continue;
    }
    const int start = i;
    if (c == u'[' || c == u'"') {
      const QChar close = c == u'[' ? u']' : u'"';
      QString text;
      ++i;
      while (true) {
        if (i >= n) fail(where, QStringLiteral("nume neterminat"));
        if (s[i] == close) {
          if (i + 1 < n && s[i + 1] == close) { text += close; i += 2; continue; }
          ++i;
          break;
        }
        text += s[i++];
      }
      out.push_back({Tok::Name, text, start, i});
    } else if (c == u'\'') {
      ++i;
      while (true) {
        if (i >= n) fail(where, QStringLiteral("text neterminat"));
        if (s[i] == u'\'') {
          if (i + 1 < n && s[i + 1] == u'\'') { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      out.push_back({Tok::String, s.mid(start, i - start), start, i});
    } else if (c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'@') {
      while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'#' || s[i] == u'@' || s[i] == u'$')) ++i;
      out.push_back({Tok::Word, s.mid(start, i - start), start, i});
    } else {
      ++i;
      out.push_back({Tok::Punct, QString(c), start, i});
    }
  }
  return out;
}

// A possibly qualified name starting at `i` (a.b.c); returns its last part and moves `i` past it.
QString qualifiedName(const QVector<Tok>& t, int& i, const QString& where) {
  if (i >= t.size() || !t[i].isName()) fail(where, QStringLiteral("lipseste numele"));
  QString last = t[i++].text;
  while (i + 1 < t.size() && t[i].kind == Tok::Punct && t[i].text == u".") {
    ++i;
    if (t[i].kind == Tok::Punct && t[i].text == u".") continue;  // X..Y
    if (!t[i].isName()) fail(where, QStringLiteral("nume calificat incomplet"));
    last = t[i++].text;
  }
  return last;
}

// Index of the token that closes the parenthesis opened at `open`.
int closing(const QVector<Tok>& t, int open, const QString& where) {
  int depth = 0;
  for (int i = open; i < t.size(); ++i) {
    if (t[i].kind != Tok::Punct) continue;
    if (t[i].text == u"(") ++depth;
    else if (t[i].text == u")" && --depth == 0) return i;
  }
  fail(where, QStringLiteral("paranteza neinchisa"));
}

// Column definitions among the comma-separated elements of t[from, to); table constraints are skipped.
QVector<ColumnDef> columnList(const QString& s, const QVector<Tok>& t, int from, int to) {
  static const QSet<QString> constraints = {"constraint", "primary", "unique", "foreign", "check", "index"};
  QVector<ColumnDef> cols;
  int depth = 0;
  int elem = from;
  for (int i = from; i <= to; ++i) {
    const bool end = i == to;
    if (!end && t[i].kind == Tok::Punct) {
      if (t[i].text == u"(") ++depth;
      else if (t[i].text == u")") --depth;
    }
    if (end || (depth == 0 && t[i].kind == Tok::Punct && t[i].text == u",")) {
      if (i > elem && !(t[elem].kind == Tok::Word && constraints.contains(t[elem].text.toLower())))
        cols.push_back({t[elem].text, s.mid(t[elem].start, t[i - 1].end - t[elem].start)});
      elem = i + 1;
    }
  }
  return cols;
}

DdlStatement readStatement(const QString& s, const QString& where) {
  const QVector<Tok> t = tokens(s, where);
  DdlStatement st;
  st.text = s.trimmed();
  st.where = where;
  int i = 0;
  if (t.size() > 2 && t[0].is("create") && t[1].is("table")) {
    i = 2;
    st.kind = DdlStatement::CreateTable;
    st.table = qualifiedName(t, i, where);
    if (i >= t.size() || t[i].text != u"(") fail(where, QStringLiteral("CREATE TABLE fara coloane"));
    const int close = closing(t, i, where);
    st.columns = columnList(s, t, i + 1, close);
    if (st.columns.isEmpty()) fail(where, QStringLiteral("CREATE TABLE fara coloane"));
    return st;
  }
  if (t.size() > 2 && t[0].is("create")) {
    i = 1;
    while (i < t.size() && (t[i].is("unique") || t[i].is("clustered") || t[i].is("nonclustered"))) ++i;
    if (i < t.size() && t[i].is("index")) {
      ++i;
      st.kind = DdlStatement::CreateIndex;
      st.index = qualifiedName(t, i, where);
      if (i >= t.size() || !t[i].is("on")) fail(where, QStringLiteral("CREATE INDEX fara ON"));
      ++i;
      st.table = qualifiedName(t, i, where);
      return st;
    }
  }
  if (t.size() > 3 && t[0].is("alter") && t[1].is("table")) {
    i = 2;
    st.kind = DdlStatement::AlterTableAdd;
    st.table = qualifiedName(t, i, where);
    if (i >= t.size() || !t[i].is("add")) fail(where, QStringLiteral("doar ALTER TABLE ... ADD este folosit in scripturi"));
    st.columns = columnList(s, t, i + 1, int(t.size()));
    return st;
  }
  fail(where, QStringLiteral("scripturile de tabele contin doar CREATE TABLE, CREATE INDEX si ALTER TABLE ... ADD"));
}

}  // namespace

QVector<DdlStatement> parseDdl(const QString& script, const QString& fileName) {
  QVector<DdlStatement> out;
  int start = 0;
  int line = 1, startLine = 1;
  bool blank = true;
  const int n = int(script.size());
  auto flush = [&](int end) {
    const QString text = script.mid(start, end - start);
    if (!blank) out.push_back(readStatement(text, QStringLiteral("%1:%2").arg(fileName).arg(startLine)));
    start = end + 1;
    blank = true;
  };
  for (int i = 0; i < n; ++i) {
    const QChar c = script[i];
    if (c == u'\n') { ++line; continue; }
    if (c.isSpace()) continue;
    if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
      while (i + 1 < n && script[i + 1] != u'\n') ++i;
      continue;
    }
    if (blank) { blank = false; startLine = line; }
    if (c == u'\'' || c == u'[' || c == u'"') {
      const QChar close = c == u'[' ? u']' : c;
      for (++i; i < n && script[i] != close; ++i)
        if (script[i] == u'\n') ++line;
      continue;
    }
    if (c == u';') flush(i);
  }
  if (!blank) flush(n);
  return out;
}

int applyDdl(ado::Connection& conn, Pg& pg, const QString& schema, const QVector<DdlStatement>& statements) {
  QHash<QString, QSet<QString>> columns;  // lower table -> lower columns
  const PgResult cols = pg.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                               "WHERE table_schema = $1"),
                                {schema});
  for (int r = 0; r < cols.rows(); ++r) columns[cols.value(r, 0)].insert(cols.value(r, 1));
  QSet<QString> indexes;
  const PgResult idx = pg.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = $1"), {schema});
  for (int r = 0; r < idx.rows(); ++r) indexes.insert(idx.value(r, 0));

  int ran = 0;
  auto run = [&](const QString& sql, const DdlStatement& st) {
    try {
      conn.Execute(sql);
    } catch (const ado::Error& e) {
      throw ado::Error(e.Number, QStringLiteral("%1: %2").arg(st.where, e.Description), e.SqlState);
    }
    ++ran;
  };
  auto addMissing = [&](const DdlStatement& st) {
    QSet<QString>& have = columns[st.table.toLower()];
    for (const ColumnDef& c : st.columns) {
      if (have.contains(c.name.toLower())) continue;
      run(QStringLiteral("ALTER TABLE [%1] ADD %2").arg(st.table, c.definition), st);
      have.insert(c.name.toLower());
    }
  };
  for (const DdlStatement& st : statements) {
    switch (st.kind) {
      case DdlStatement::CreateTable:
        if (columns.contains(st.table.toLower())) {
          addMissing(st);
        } else {
          run(st.text, st);
          QSet<QString>& have = columns[st.table.toLower()];
          for (const ColumnDef& c : st.columns) have.insert(c.name.toLower());
        }
        break;
      case DdlStatement::AlterTableAdd:
        addMissing(st);
        break;
      case DdlStatement::CreateIndex:
        if (!indexes.contains(st.index.toLower())) {
          run(st.text, st);
          indexes.insert(st.index.toLower());
        }
        break;
    }
  }
  return ran;
}

QStringList spelledNames(const QVector<DdlStatement>& statements) {
  QStringList out;
  QSet<QString> seen;
  auto add = [&](const QString& name) {
    if (seen.contains(name.toLower())) return;
    seen.insert(name.toLower());
    out << name;
  };
  for (const DdlStatement& st : statements) {
    if (st.kind == DdlStatement::CreateIndex) continue;
    add(st.table);
    for (const ColumnDef& c : st.columns) add(c.name);
  }
  return out;
}

}  // namespace dbtool
