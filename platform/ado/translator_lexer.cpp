// Tokens of SQL Server's dialect and the names PostgreSQL must see quoted.
#include "platform/ado/translator_p.h"

#include <QSet>

namespace ado::dialect {

namespace {

// With `@` and `#` allowed at the start, `@@rowcount` and `#t` each come out as one word. Digits
// and `$` may only follow. Letters are judged by Unicode, so those with diacritics count too.
bool wordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#'; }
bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

}  // namespace

// Works in two passes: the text becomes a flat list of tokens, then parentheses are folded into a
// tree of groups, so none remain as tokens of their own. Positions are 0-based offsets into `src`,
// also in the Failure thrown for text that can't be read. `params` may be null.
Toks lex(const QString& src, int* params) {
  const qsizetype n = src.size();
  // Flat list first; the groups are built from it below.
  Toks flat;
  int paramCount = 0;
  // Remembers that a blank or a comment came before the next token; push stores it there and
  // resets it.
  bool space = false;
  qsizetype i = 0;
  // The reference it returns points into `flat` and is good only until the next push, so callers
  // fill in `low` or `param` at once.
  auto push = [&](K kind, qsizetype at, QString text) -> Tok& {
    Tok t;
    t.kind = kind;
    t.pos = int(at);
    t.space = space;
    t.text = std::move(text);
    space = false;
    flat.push_back(std::move(t));
    return flat.back();
  };
  while (i < n) {
    const QChar c = src[i];
    if (c.isSpace()) {
      space = true;
      ++i;
      continue;
    }
    // Comments are tested before the operators, or `--` would be read as two minus signs. The
    // newline itself is left for the blank branch.
    if (c == u'-' && i + 1 < n && src[i + 1] == u'-') {  // comment to the end of the line
      while (i < n && src[i] != u'\n') ++i;
      space = true;
      continue;
    }
    if (c == u'/' && i + 1 < n && src[i + 1] == u'*') {  // block comment, nested as the server nests them
      const qsizetype start = i;
      int depth = 0;
      while (i < n) {
        if (src[i] == u'/' && i + 1 < n && src[i + 1] == u'*') {
          ++depth;
          i += 2;
        } else if (src[i] == u'*' && i + 1 < n && src[i + 1] == u'/') {
          i += 2;
          if (--depth == 0) break;
        } else {
          ++i;
        }
      }
      if (depth) throw Failure{int(start), QStringLiteral("Comentariu neterminat")};
      space = true;
      continue;
    }
    // 'text' and N'text'
    if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && src[i + 1] == u'\'')) {
      // This branch stands before the one for words, or the N of N'text' would become a word of
      // its own. The position is that of the prefix when there is one.
      const qsizetype start = i;
      if (c != u'\'') ++i;
      ++i;
      QString value;
      bool closed = false;
      while (i < n) {
        if (src[i] == u'\'') {
          // A doubled quote is one quote of the text: 'l''a' gives the value l'a. The token holds
          // the decoded value, so it must pass through sqlString to become SQL again.
          if (i + 1 < n && src[i + 1] == u'\'') {
            value += u'\'';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        value += src[i++];
      }
      if (!closed) throw Failure{int(start), QStringLiteral("Text neterminat (lipseste ')")};
      push(K::Str, start, value);
      continue;
    }
    if (c == u'[' || c == u'"') {
      // Only the closing character is doubled inside a name: `[a]]b]` is a]b, while a `[` inside
      // stands for itself.
      const QChar close = c == u'[' ? u']' : u'"';
      const qsizetype start = i++;
      QString name;
      bool closed = false;
      while (i < n) {
        if (src[i] == close) {
          if (i + 1 < n && src[i + 1] == close) {
            name += close;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        name += src[i++];
      }
      if (!closed)
        throw Failure{int(start), QStringLiteral("Nume neterminat (lipseste %1)").arg(close)};
      // The kind Ident keeps a quoted name apart from a bare word, so `[order]` is not the Word
      // `order`. `text` keeps the case written and `low` serves comparison.
      Tok& t = push(K::Ident, start, name);
      t.low = name.toLower();
      continue;
    }
    // A number may start with its point, as `.5`, or end with it, as `1.`. A sign before it is a
    // separate operator.
    if (c.isDigit() || (c == u'.' && i + 1 < n && src[i + 1].isDigit())) {
      const qsizetype start = i;
      while (i < n && src[i].isDigit()) ++i;
      if (i < n && src[i] == u'.') {
        ++i;
        while (i < n && src[i].isDigit()) ++i;
      }
      if (i < n && (src[i] == u'e' || src[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (src[j] == u'+' || src[j] == u'-')) ++j;
        // The exponent belongs to the number only when a digit follows: `2e-5` is one token, but
        // `2ex` gives the number 2 and then the word ex.
        if (j < n && src[j].isDigit()) {
          i = j;
          while (i < n && src[i].isDigit()) ++i;
        }
      }
      push(K::Num, start, src.mid(start, i - start));
      continue;
    }
    if (wordStart(c)) {
      const qsizetype start = i;
      while (i < n && wordChar(src[i])) ++i;
      Tok& t = push(K::Word, start, src.mid(start, i - start));
      t.low = t.text.toLower();
      continue;
    }
    if (c == u'?') {
      Tok& t = push(K::Param, i, QStringLiteral("?"));
      // Numbered from 1 in written order, whatever the nesting, since groups don't exist yet. A
      // `?` in a text, a quoted name or a comment was consumed above and doesn't count.
      t.param = ++paramCount;
      ++i;
      continue;
    }
    // Pairs are tried before single characters, or `<=` would come out as `<` and `=`. The two
    // characters must touch: `< =` stays two tokens.
    static const char* const twoChar[] = {"<>", "!=", "<=", ">=", "!<", "!>", "+=", "-=", "*=", "/=", "%=",
                                          "&=", "|=", "^="};
    if (i + 1 < n) {
      bool matched = false;
      for (const char* op : twoChar) {
        if (src[i] == QLatin1Char(op[0]) && src[i + 1] == QLatin1Char(op[1])) {
          push(K::Op, i, QString::fromLatin1(op, 2));
          i += 2;
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    // Parentheses pass as operators here and become groups below. A character outside this list
    // fails, including a `$` that isn't inside a word.
    if (QStringLiteral("(),.;=<>+-*/%&|^~:!").contains(c)) {
      push(K::Op, i, QString(c));
      ++i;
      continue;
    }
    throw Failure{int(i), QStringLiteral("Caracter neasteptat '%1'").arg(c)};
  }
  if (params) *params = paramCount;

  // Groups: each '(' ... ')' becomes one node holding its contents.
  std::vector<Toks> stack(1);
  // `stack` holds the lists being filled, outermost first, and is one longer than `opens`. For
  // `f(a,(b))` it grows to three lists and folds back to f and a group of a, the comma and a group
  // of b.
  std::vector<Tok> opens;
  for (Tok& t : flat) {
    if (t.op("(")) {
      // Checked before the new group is added, so exactly kMaxDepth levels are accepted and the
      // next one fails.
      if (int(opens.size()) >= kMaxDepth)
        throw Failure{t.pos, QStringLiteral("Instructiunea are prea multe paranteze una in alta (cel mult %1)").arg(kMaxDepth),
                      QStringLiteral("54001")};
      Tok g;
      g.kind = K::Group;
      g.pos = t.pos;
      g.space = t.space;
      opens.push_back(std::move(g));
      stack.emplace_back();
    } else if (t.op(")")) {
      if (opens.empty()) throw Failure{t.pos, QStringLiteral("Paranteza ')' fara pereche")};
      Tok g = std::move(opens.back());
      opens.pop_back();
      // The finished list moves into its group before being popped; only then is the enclosing
      // list on top, ready to receive the group.
      g.kids = std::move(stack.back());
      g.end = t.pos;
      stack.pop_back();
      stack.back().push_back(std::move(g));
    } else {
      stack.back().push_back(std::move(t));
    }
  }
  // Reports the innermost parenthesis still open, the last one pushed.
  if (!opens.empty()) throw Failure{opens.back().pos, QStringLiteral("Paranteza '(' neinchisa")};
  // With every parenthesis closed only the outermost list is left. The move is written out because
  // an element of a local vector is not moved on return by itself.
  return std::move(stack.front());
}

// Expects the word in lower case, as in Tok::low. The set is built on the first call and only read
// afterwards.
bool tsqlReserved(const QString& low) {
  static const QSet<QString> words = [] {
    QSet<QString> s;
    for (const char* w :
         {"add", "all", "alter", "and", "any", "as", "asc", "authorization", "backup", "begin", "between",
          "break", "browse", "bulk", "by", "cascade", "case", "check", "checkpoint", "close", "clustered",
          "coalesce", "collate", "column", "commit", "compute", "constraint", "contains", "containstable",
          "continue", "convert", "create", "cross", "current", "current_date", "current_time",
          "current_timestamp", "current_user", "cursor", "database", "dbcc", "deallocate", "declare",
          "default", "delete", "deny", "desc", "disk", "distinct", "distributed", "double", "drop", "dump",
          "else", "end", "errlvl", "escape", "except", "exec", "execute", "exists", "exit", "external",
          "fetch", "file", "fillfactor", "for", "foreign", "freetext", "freetexttable", "from", "full",
          "function", "goto", "grant", "group", "having", "holdlock", "identity", "identity_insert",
          "identitycol", "if", "in", "index", "inner", "insert", "intersect", "into", "is", "join", "key",
          "kill", "left", "like", "lineno", "load", "merge", "national", "nocheck", "nonclustered", "not",
          "null", "nullif", "of", "off", "offsets", "on", "open", "opendatasource", "openquery",
          "openrowset", "openxml", "option", "or", "order", "outer", "over", "percent", "pivot", "plan",
          "precision", "primary", "print", "proc", "procedure", "public", "raiserror", "read", "readtext",
          "reconfigure", "references", "replication", "restore", "restrict", "return", "revert", "revoke",
          "right", "rollback", "rowcount", "rowguidcol", "rule", "save", "schema", "securityaudit",
          "select", "session_user", "set", "setuser", "shutdown", "some", "statistics", "system_user",
          "table", "tablesample", "textsize", "then", "to", "top", "tran", "transaction", "trigger",
          "truncate", "try_convert", "tsequal", "union", "unique", "unpivot", "update", "updatetext", "use",
          "user", "values", "varying", "view", "waitfor", "when", "where", "while", "with", "writetext"})
      s.insert(QString::fromLatin1(w));
    return s;
  }();
  return words.contains(low);
}

// True for whatever PostgreSQL would not read back bare as the same name: `cod produs` for its
// blank, `1a` for its first digit, `user` as a keyword, and names with capitals, which it would
// fold. `cod_1` needs none.
bool pgNeedsQuotes(const QString& low) {
  // Reserved, type/function-name and column-name keywords of PostgreSQL.
  static const QSet<QString> words = [] {
    QSet<QString> s;
    for (const char* w :
         {"all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "both", "case", "cast",
          "check", "collate", "column", "constraint", "create", "current_catalog", "current_date",
          "current_role", "current_time", "current_timestamp", "current_user", "default", "deferrable",
          "desc", "distinct", "do", "else", "end", "except", "false", "fetch", "for", "foreign", "from",
          "grant", "group", "having", "in", "initially", "intersect", "into", "lateral", "leading", "limit",
          "localtime", "localtimestamp", "not", "null", "offset", "on", "only", "or", "order", "placing",
          "primary", "references", "returning", "select", "session_user", "some", "symmetric", "table",
          "then", "to", "trailing", "true", "union", "unique", "user", "using", "variadic", "when", "where",
          "window", "with",
          "authorization", "binary", "collation", "concurrently", "cross", "current_schema", "freeze", "full",
          "ilike", "inner", "is", "isnull", "join", "left", "like", "natural", "notnull", "outer", "overlaps",
          "right", "similar", "tablesample", "verbose",
          "between", "bigint", "bit", "boolean", "char", "character", "coalesce", "dec", "decimal", "exists",
          "extract", "float", "greatest", "grouping", "inout", "int", "integer", "interval", "least",
          "national", "nchar", "none", "normalize", "nullif", "numeric", "out", "overlay", "position",
          "precision", "real", "row", "setof", "smallint", "substring", "time", "timestamp", "treat", "trim",
          "values", "varchar", "xmlattributes", "xmlconcat", "xmlelement", "xmlexists", "xmlforest",
          "xmlnamespaces", "xmlparse", "xmlpi", "xmlroot", "xmlserialize", "xmltable"})
      s.insert(QString::fromLatin1(w));
    return s;
  }();
  // Must come first, as low[0] needs at least one character.
  if (low.isEmpty()) return true;
  const QChar f = low[0];
  if (!((f >= u'a' && f <= u'z') || f == u'_')) return true;
  // Only ASCII letters pass, so a name with diacritics is quoted too; quoting a lower-case name
  // doesn't change which object it means.
  for (QChar c : low)
    if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$')) return true;
  return words.contains(low);
}

// Keeps the case as given and doubles inner quotes: a"b becomes "a""b".
QString quoted(const QString& name) {
  QString s = name;
  s.replace(u'"', QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

// The name must already be in lower case: one with capitals would be quoted with them and miss the
// object stored in lower case.
QString pgIdent(const QString& low) { return pgNeedsQuotes(low) ? quoted(low) : low; }

// Turns a decoded value back into a literal: l'a becomes 'l''a'. Backslashes pass unchanged, which
// reads back right while standard_conforming_strings is on, the server's default.
QString sqlString(const QString& value) {
  QString s = value;
  s.replace(u'\'', QStringLiteral("''"));
  return u'\'' + s + u'\'';
}

// Commas inside parentheses sit in a group's `kids` and are not seen here, so `a, f(b, c), d`
// gives three parts. The parts are views into the caller's tokens and must not outlive them.
std::vector<Span> splitCommas(Span s) {
  std::vector<Span> parts;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i].op(",")) {
      parts.push_back(s.subspan(start, i - start));
      start = i + 1;
    }
  }
  // The rest after the last comma is added even when empty, so there is at least one part: an
  // empty span gives one empty part, and `a,` gives a and an empty one.
  parts.push_back(s.subspan(start));
  return parts;
}

}  // namespace ado::dialect
