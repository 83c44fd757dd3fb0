// Translation of statements written in SQL Server's dialect into PostgreSQL's.
//
// The text is split into tokens and a tree of parenthesised groups (translator_lexer.cpp); the rewriter
// walks each statement clause by clause, resolving names and prefixes, dropping table hints (keeping
// their locks), moving TOP to LIMIT, turning SELECT ... INTO into CREATE TABLE ... AS, and calling
// the functions of the schema `compat` where PostgreSQL's own differ or are missing. Types of
// expressions are left to the server: `+` on text is an operator of `compat` (db/compat/00_base.sql),
// so `a + b` stays as written and the server picks addition or NULL-propagating concatenation; a text
// compared with or added to a number finds compat's operators the same way (db/compat/40_compare.sql). LIKE is
// written as compat's operator (the original's patterns). Only the union needs the server's types: its
// branches that mix text and numbers are asked of the server, once per statement text.
#include "platform/ado/translator.h"
#include "platform/ado/trace.h"
#include "platform/ado/ado_p.h"

#include "platform/ado/error.h"
#include "platform/ado/translator_p.h"

#include <QSet>
#include <algorithm>

namespace ado {

using namespace dialect;

namespace {

// Text that is PostgreSQL already. writeOut prints a raw token as it stands and expr copies it
// through, so whatever goes in here must be quoted and lowered beforehand. pos is the place in the
// original statement that an error at this text is traced back to.
Tok raw(const QString& text, int pos, bool space = true) {
  Tok t;
  t.kind = K::Raw;
  t.text = text;
  t.pos = pos;
  t.space = space;
  return t;
}

Tok groupShell(const Tok& g) {
  Tok n;
  n.kind = K::Group;
  n.pos = g.pos;
  n.end = g.end;
  n.space = g.space;
  return n;
}

// Parentheses that the original did not have, or had elsewhere. They are written with a blank
// before them; a caller that builds a function call sets space to false afterwards so that name
// and parenthesis stay together.
Tok groupOf(Toks kids, int pos, int end) {
  Tok n;
  n.kind = K::Group;
  n.pos = pos;
  n.end = end;
  n.space = true;
  n.kids = std::move(kids);
  return n;
}

void append(Toks& out, Toks&& more) {
  for (Tok& t : more) out.push_back(std::move(t));
}

// A word counts as a name unless it is reserved or starts with @, which marks a variable. A
// K::Ident passes whatever its spelling.
bool nameTok(const Tok& t) {
  return t.kind == K::Ident || (t.kind == K::Word && !tsqlReserved(t.low) && !t.low.startsWith(u'@'));
}

bool aliasTok(const Tok& t) { return nameTok(t) || t.kind == K::Str; }

// Tells an implicit alias from an operand in itemExpression: a name right after one of these
// tokens is read as an alias. In Suma Total the word Suma ends an operand, so Total is its alias;
// in a + b the sign does not, so b belongs to the sum. END and NULL are reserved words that still
// close an operand, as in CASE ... END Stare.
bool operandEnd(const Tok& t) {
  switch (t.kind) {
    case K::Ident: case K::Str: case K::Num: case K::Param: case K::Group: return true;
    case K::Word: return !tsqlReserved(t.low) || t.is("end") || t.is("null");
    default: return false;
  }
}

bool comparison(const Tok& t) {
  return t.kind == K::Op && (t.text == u"=" || t.text == u"<>" || t.text == u"!=" || t.text == u"<" || t.text == u">" ||
                             t.text == u"<=" || t.text == u">=" || t.text == u"!<" || t.text == u"!>");
}

// COLLATE is counted with the operators, so a literal carrying one is treated as part of an
// expression and keeps its blanks.
bool arithmetic(const Tok& t) {
  return (t.kind == K::Op && (t.text == u"+" || t.text == u"-" || t.text == u"*" || t.text == u"/" || t.text == u"%" ||
                              t.text == u"||")) ||
         t.is("collate");
}

// A text literal whose trailing blanks do not count: compared as a whole with a column (`Serie = 'DMF '`),
// or a whole item of a list of values (IN (...), VALUES (...)). The database keeps no trailing blanks, so
// 'DMF ' there means 'DMF'. A literal inside an expression ('Total ' + x) keeps them, and so does one
// compared with a computed text (LEFT(Document, 4) = 'NIR ', where the blank is the computed text's own).
bool trimmedLiteral(Span s, size_t i, bool items) {
  const size_t n = s.size();
  const bool first = i == 0, last = i + 1 == n;
  // In a list of values an item is whole when a comma or an end of the list stands on both sides:
  // in ('DMF ', 'A ' + x) the first literal is trimmed and the second is not.
  if (items && (first || s[i - 1].op(",")) && (last || s[i + 1].op(","))) return true;
  // For a name on the left of the comparison the token before it decides, for one on the right the
  // token after it. A group after the name makes it a function call, whose result is computed
  // text, so the literal compared with it keeps its blanks.
  auto column = [&](size_t k, bool before) {  // s[k] a column's name standing alone (a.b counts)
    if (!nameTok(s[k])) return false;
    if (before) return k == 0 || s[k - 1].op(".") || !arithmetic(s[k - 1]);
    return k + 1 == n || s[k + 1].op(".") || (s[k + 1].kind != K::Group && !arithmetic(s[k + 1]));
  };
  if (i >= 2 && comparison(s[i - 1]) && (last || !arithmetic(s[i + 1]))) return column(i - 2, true);
  if (i + 2 < n && comparison(s[i + 1]) && (first || !arithmetic(s[i - 1]))) return column(i + 2, false);
  return false;
}

bool startsQuery(Span s) { return !s.empty() && (s[0].is("select") || s[0].is("with")); }

bool isAggregate(const QString& low) {
  static const QSet<QString> names = {"count", "count_big", "sum", "min", "max", "avg", "stdev", "stdevp",
                                      "var", "varp", "checksum_agg", "string_agg", "grouping"};
  return names.contains(low);
}

// An aggregate call in an expression, its groups included but not its subqueries.
bool hasAggregate(Span s) {
  for (size_t k = 0; k < s.size(); ++k) {
    // The group after the name is required: a column that happens to be called max is no
    // aggregate. selectList passes the answer on to block, which then must not ask for FOR UPDATE.
    if (s[k].kind == K::Word && isAggregate(s[k].low) && k + 1 < s.size() && s[k + 1].kind == K::Group) return true;
    if (s[k].kind == K::Group && !startsQuery(s[k].kids) && hasAggregate(s[k].kids)) return true;
  }
  return false;
}

bool hintWord(const QString& low) {
  static const QSet<QString> words = {"nolock", "readuncommitted", "readcommitted", "readcommittedlock",
                                      "repeatableread", "serializable", "holdlock", "updlock", "xlock",
                                      "rowlock", "paglock", "tablock", "tablockx", "readpast", "nowait",
                                      "noexpand", "forceseek", "forcescan", "index", "keepidentity",
                                      "keepdefaults", "ignore_constraints", "ignore_triggers", "snapshot"};
  return words.contains(low);
}

// A group that holds only table hints: (NOLOCK), (ROWLOCK, XLOCK), (INDEX(ix), NOLOCK).
bool hintGroup(const Tok& g) {
  // Decides between three readings of a parenthesis after a table: hints, a column list, or the
  // arguments of a function. One part that does not begin with a hint word, or a word other than
  // INDEX with something behind it, and the whole group is not taken for hints.
  if (g.kind != K::Group || g.kids.empty()) return false;
  for (Span part : splitCommas(g.kids)) {
    if (part.empty() || part[0].kind != K::Word || !hintWord(part[0].low)) return false;
    if (part.size() > 1 && !part[0].is("index")) return false;
  }
  return true;
}

// The canonical name of a date part (DATEPART(mm, d) -> "month"); "" when unknown.
QString datePart(const QString& low) {
  static const QHash<QString, QString> parts = {
      {"year", "year"}, {"yy", "year"}, {"yyyy", "year"}, {"quarter", "quarter"}, {"qq", "quarter"},
      {"q", "quarter"}, {"month", "month"}, {"mm", "month"}, {"m", "month"}, {"dayofyear", "dayofyear"},
      {"dy", "dayofyear"}, {"y", "dayofyear"}, {"day", "day"}, {"dd", "day"}, {"d", "day"},
      {"week", "week"}, {"wk", "week"}, {"ww", "week"}, {"weekday", "weekday"}, {"dw", "weekday"},
      {"w", "weekday"}, {"hour", "hour"}, {"hh", "hour"}, {"minute", "minute"}, {"mi", "minute"},
      {"n", "minute"}, {"second", "second"}, {"ss", "second"}, {"s", "second"},
      {"millisecond", "millisecond"}, {"ms", "millisecond"}, {"iso_week", "iso_week"}, {"isowk", "iso_week"},
      {"isoww", "iso_week"}};
  return parts.value(low);
}

// Functions renamed as they stand (arguments unchanged).
const QHash<QString, QString>& renames() {
  // The map is applied once per name and its results are not looked up again. That matters for
  // log: SQL Server's LOG is the natural logarithm and becomes ln, while LOG10 becomes log,
  // PostgreSQL's logarithm to base 10.
  static const QHash<QString, QString> map = {
      {"isnull", "coalesce"},         {"len", "compat.len"},           {"str", "compat.str"},
      {"charindex", "compat.charindex"}, {"replicate", "compat.replicate"}, {"space", "compat.space"},
      {"left", "compat.left"},        {"right", "compat.right"},       {"substring", "compat.substring"},
      {"ltrim", "compat.ltrim"},      {"rtrim", "compat.rtrim"},       {"year", "compat.year"},
      {"month", "compat.month"},      {"day", "compat.day"},           {"getdate", "compat.getdate"},
      {"sysdatetime", "compat.getdate"}, {"getutcdate", "compat.getutcdate"}, {"round", "compat.round"},
      {"newid", "compat.newid"},      {"isnumeric", "compat.isnumeric"}, {"count_big", "count"},
      {"log", "ln"},                  {"log10", "log"},                {"char", "chr"},
      {"nchar", "chr"},               {"unicode", "ascii"},            {"stdev", "stddev_samp"},
      {"stdevp", "stddev_pop"},       {"var", "var_samp"},             {"varp", "var_pop"},
      {"scope_identity", "lastval"},  {"ceiling", "ceiling"},          {"floor", "floor"},
      {"abs", "abs"},                 {"upper", "upper"},              {"lower", "lower"},
      {"coalesce", "coalesce"},       {"nullif", "nullif"},            {"replace", "compat.replace"}};
  return map;
}

// What convert chooses a conversion by, and what columnDef checks for an IDENTITY. Bit is apart
// from SmallInt although both are stored as smallint, because values are converted to them by
// different functions.
enum class Cat { Text, Int, BigInt, SmallInt, Numeric, Float, Date, DateTime, Time, Bit, Other };

struct PgType {
  QString text;    // the type as PostgreSQL writes it
  Cat cat = Cat::Other;
  int length = 0;  // text: declared length, 0 = unbounded
  int scale = -1;  // numeric: its scale
};

// What a table source of a FROM clause turns into.
struct Source {
  Toks toks;       // the source as written out: table [AS alias], (subquery) alias, function(...) alias
  QString table;   // resolved table name; "" for a derived table or a function
  QString ref;     // the name the other clauses use for it: its alias, else the table's own name
  QString join;    // "" for the first, "," or the join words ("LEFT OUTER JOIN")
  Toks on;         // its ON condition, rewritten
  int pos = 0;
};

// A table hint that keeps a lock: the table, its reference and the lock asked for.
struct Hinted {
  QString table;
  QString ref;
  bool rowLock = false;    // XLOCK / UPDLOCK: the rows read stay locked until the end of the transaction
  bool tableLock = false;  // TABLOCKX: the whole table, exclusively
};

// Rewrites the statements of one text. translate makes one object per text and calls statement for
// its parts in turn, so the lists at the end collect over the whole text and prelude has to be
// asked for last. The methods that write take a span of source tokens and produce their PostgreSQL
// form; like, source, defaultValue and references also return the index after what they read. What
// cannot be translated ends the work through fail.
class Rewriter {
public:
  // The company is lowered because it is written out as a schema, and names go out in lower case.
  // The catalog may be null; tr is held by reference and filled while the rewriting runs.
  Rewriter(Catalog* catalog, const QString& company, bool inTx, Translation& tr)
      : catalog_(catalog), company_(company.toLower()), inTx_(inTx), tr_(tr) {}

  Toks statement(Span s);
  QStringList prelude(bool single) const { return ensure_ + locks_ + (single ? dropChecks_ : QStringList()); }

private:
  // A dotted name read from the source. The parts point into the token list given to chainAt, so a
  // chain must not outlive it. len counts tokens, dots included, and is what callers add to their
  // index.
  struct Chain {
    std::vector<const Tok*> parts;  // nullptr for the empty part of "db..table"
    bool star = false;
    size_t len = 0;
    int pos = 0;
  };

  // pos counts from 0 in the original text; translate adds one and turns the Failure into the
  // Error that callers see. As it does not return, the code after a fail may rely on the condition
  // that was tested.
  [[noreturn]] void fail(int pos, const QString& message, const char* state = "42601") const {
    throw Failure{pos, message, QString::fromLatin1(state)};
  }

  // Names go out in lower case, so the way the statement wrote them is remembered here under the
  // lowered name. The first spelling met is kept: after Suma, a later SUMA changes nothing.
  void spell(const QString& written) {
    if (written.isEmpty()) return;
    const QString low = written.toLower();
    if (!tr_.spellings.contains(low)) tr_.spellings.insert(low, written);
  }

  Chain chainAt(Span s, size_t i) const;
  QString resolve(const Chain& c);
  QString lastName(const Chain& c);  // the last part, as PostgreSQL names it

  // The shared way for conditions, select items, values and defaults. It walks the tokens of one
  // level and appends their translation; nested parentheses come back here through subGroup and
  // exprGroup. Each branch must move the index on by what it read, or the walk would not end.
  void expr(Span s, Toks& out);
  Tok exprGroup(const Tok& g);
  Tok subGroup(const Tok& g);  // a group that may hold a query
  void call(const Tok& name, const Tok& g, Toks& out);
  size_t like(Span s, size_t i, bool negated, Toks& out);
  void markLabels(Span s, size_t i);
  void markLabels(const std::vector<Span>& values);
  void convert(const Tok& name, Span type, Span value, Span style, Toks& out);
  PgType mapType(Span t, bool ddl);

  void query(Span s, Toks& out, bool top, Chain* into);
  void block(Span s, Toks& out, bool top, Chain* into, bool inUnion);
  void selectList(Span s, Toks& out, bool keepCase, bool selectInto, bool* aggregate, const QStringList* casts);
  std::vector<QStringList> unionCasts(const std::vector<Span>& blocks);
  void markUnionLabels(const std::vector<Span>& blocks);
  void orderBy(Span s, Toks& out, bool top);

  std::vector<Source> from(Span s);
  size_t source(Span s, size_t i, Source& src);
  void writeSources(std::vector<Source>&& sources, Toks& out);  // moves: a subquery is never copied
  void applyHints(const Tok& g, const QString& table, const QString& ref);
  enum class Rows { ForUpdate, TableOnly, Write };  // how the rows a hint locks can be locked
  void requestLocks(size_t mark, Rows rows, Toks& out);

  Toks selectStatement(Span s);
  Toks withStatement(Span s);
  Toks insertStatement(Span s);
  Toks updateStatement(Span s);
  Toks deleteStatement(Span s);
  Toks createStatement(Span s, bool ifNotExists);
  Toks createTable(Span s, size_t i, bool ifNotExists);
  Toks createIndex(Span s);
  Toks alterStatement(Span s);
  Toks dropStatement(Span s, bool ifExists);
  Toks ifStatement(Span s);
  void tableElement(Span e, Toks& out);
  void columnDef(Span e, Toks& out);
  void tableConstraint(Span e, Toks& out);
  Tok nameList(const Tok& g, bool keepOrder);
  QString indexName(const QString& table, const Tok& name);
  size_t defaultValue(Span e, size_t j, Toks& out);
  size_t references(Span e, size_t j, Toks& out);
  void flatten(const Chain& target, std::vector<Source>& sources, Toks& head, Toks& rest, Toks& conds,
               bool deleting);

  Catalog* catalog_;
  QString company_;
  bool inTx_;
  Translation& tr_;
  QHash<QString, QString> aliases_;  // aliases of the outermost select list: lower -> as written, quoted
  // Used as a stack: a block notes the size before it reads its FROM, and requestLocks handles
  // what was added above that mark and cuts the list back to it. So a subquery's hints do not end
  // up in the block around it.
  std::vector<Hinted> hinted_;
  // Calls that make sure of the text domains a CREATE or ALTER TABLE names; they lead the prelude,
  // since the table's definition refers to them.
  QStringList ensure_;
  QStringList locks_;
  QStringList dropChecks_;  // DROP TABLE of a table that must be there: checked first (one statement only)
  QSet<int> labels_;        // positions of the text literals that label the results of a CASE
  bool valueItems_ = false;  // the next expr() reads a list of values (its literals lose trailing blanks)
  const QStringList* itemCasts_ = nullptr;  // conversions of the next block's columns (a union's branch)
};

// Declared ahead because unionCasts needs the finished text of a branch in the middle of the
// rewriting.
void writeOut(const Toks& toks, QString& out, QVector<QPair<int, int>>& map);

// ---------------------------------------------------------------- names

Rewriter::Chain Rewriter::chainAt(Span s, size_t i) const {
  Chain c;
  c.pos = s[i].pos;
  c.parts.push_back(&s[i]);
  size_t j = i + 1;
  // The walk goes past a dot when a name, a second dot or a star follows. For Db..X the first dot
  // adds an empty part and leaves the second for the next round: the parts are Db, null, X and len
  // is 4. A star ends the name: f.* has one part, star set and len 3. A dot followed by anything
  // else stays outside the chain.
  while (j < s.size() && s[j].op(".")) {
    if (j + 1 < s.size() && s[j + 1].op(".")) {
      c.parts.push_back(nullptr);
      j += 1;
      continue;
    }
    if (j + 1 < s.size() && (s[j + 1].kind == K::Ident || s[j + 1].kind == K::Word)) {
      c.parts.push_back(&s[j + 1]);
      j += 2;
      continue;
    }
    if (j + 1 < s.size() && s[j + 1].op("*")) {
      c.star = true;
      j += 2;
    }
    break;
  }
  c.len = j - i;
  return c;
}

// A dotted name as PostgreSQL reads it. "dbo.X" is the company's X; "Db.dbo.X" and "Db..X" are X of the
// schema Db, which must exist; "#t" is the session's temporary table t.
QString Rewriter::resolve(const Chain& c) {
  const auto& p = c.parts;
  QStringList out;
  size_t k = 0;
  auto low = [](const Tok* t) { return t ? t->low : QString(); };
  // A name with a server in front has no counterpart here. Without this test srv.Firma.dbo.X would
  // fall through to the loop at the end and go out in four parts.
  if (p.size() >= 4 && low(p[2]) == u"dbo") {
    fail(c.pos, QStringLiteral("Numele cu server (\"%1\") nu sunt suportate").arg(p[0] ? p[0]->text : QString()),
         "3F000");
  }
  // Db.dbo.X or Db..X. Both leave the schema in out and k at 2, so the loop goes on with X and
  // whatever follows it: Firma.dbo.Facturi.Nr becomes firma.facturi.nr.
  if (p.size() >= 3 && (!p[1] || low(p[1]) == u"dbo")) {
    if (!p[0]) fail(c.pos, QStringLiteral("Nume incomplet"));
    const QString db = p[0]->low;
    const QString prefix = p[0]->text + (p[1] ? QStringLiteral(".") + p[1]->text + u'.' : QStringLiteral(".."));
    // tempdb..#t names the session's temporary table: with pg_temp put in here, the loop just
    // takes the # off and does not add the schema a second time.
    if (db == u"tempdb") {
      out << QStringLiteral("pg_temp");
    } else {
      if (!catalog_ || !catalog_->hasSchema(db))
        fail(c.pos, QStringLiteral("Baza de date \"%1\" nu exista (prefixul \"%2\")").arg(p[0]->text, prefix),
             "3F000");
      out << pgIdent(db);
    }
    k = 2;
  } else if (p.size() >= 2 && low(p[0]) == u"dbo") {
    // dbo stands for the current company's schema. With no company set the prefix is dropped and
    // the server's search path decides.
    if (!company_.isEmpty()) out << pgIdent(company_);
    k = 1;
  }
  for (; k < p.size(); ++k) {
    if (!p[k]) fail(c.pos, QStringLiteral("Nume incomplet"));
    QString name = p[k]->text;
    if (name.startsWith(u'#')) {
      while (name.startsWith(u'#')) name.remove(0, 1);
      if (name.isEmpty()) fail(p[k]->pos, QStringLiteral("Nume de tabel temporar gol"));
      // pg_temp goes in front when #t is the last part, that is, when the table itself is named.
      // In #t.Nr the first part refers to a source of the query, and the name goes out as t.nr.
      if (out.isEmpty() && k + 1 == p.size()) out << QStringLiteral("pg_temp");
      out << pgIdent(name.toLower());
      continue;
    }
    spell(name);
    out << pgIdent(name.toLower());
  }
  QString s = out.join(u'.');
  if (c.star) s += QStringLiteral(".*");
  return s;
}

QString Rewriter::lastName(const Chain& c) {
  // The name by which PostgreSQL refers to a table without an alias: for dbo.Facturi it is
  // facturi, for #t it is t. Also used for the column in SET and in column lists, where a prefix
  // must not appear.
  const Tok* t = c.parts.back();
  if (!t) fail(c.pos, QStringLiteral("Nume incomplet"));
  QString name = t->text;
  while (name.startsWith(u'#')) name.remove(0, 1);
  return pgIdent(name.toLower());
}

// ---------------------------------------------------------------- expressions

void Rewriter::expr(Span s, Toks& out) {
  // The flag is taken and cleared at once, so it holds for this level alone: in VALUES (1, f('A
  // ')) the literal inside the call is judged afresh and keeps its blank.
  const bool items = std::exchange(valueItems_, false);
  for (size_t i = 0; i < s.size();) {
    const Tok& t = s[i];
    switch (t.kind) {
      case K::Group:
        // the rows of VALUES and the list of IN are lists of values
        valueItems_ = i > 0 && (s[i - 1].is("in") || s[i - 1].is("values"));
        out.push_back(subGroup(t));
        valueItems_ = false;
        ++i;
        continue;
      case K::Param:
        out.push_back(raw(QStringLiteral("$%1").arg(t.param), t.pos, t.space));
        ++i;
        continue;
      case K::Str: {
        const QString value = trimmedLiteral(s, i, items) ? detail::withoutTrailingBlanks(t.text) : t.text;
        // A literal is known as a label by its position, so markLabels has to run before the walk
        // comes to it. CASE WHEN x = 1 THEN 'Da' ELSE 'Nu' END goes out with CAST('Da' AS
        // compat.ntext) and CAST('Nu' AS compat.ntext).
        out.push_back(raw(labels_.contains(t.pos) ? QStringLiteral("CAST(%1 AS compat.ntext)").arg(sqlString(value))
                                                  : sqlString(value),
                          t.pos, t.space));
        ++i;
        continue;
      }
      case K::Num:
      case K::Raw:
        out.push_back(t);
        ++i;
        continue;
      case K::Op:
        if (t.op("!<")) out.push_back(raw(QStringLiteral(">="), t.pos, t.space));
        else if (t.op("!>")) out.push_back(raw(QStringLiteral("<="), t.pos, t.space));
        else out.push_back(t);
        ++i;
        continue;
      case K::Word:
      case K::Ident:
        break;
    }
    if (t.kind == K::Word) {
      // Has to come before the next test, which refuses any other word with @ in front.
      if (t.low == u"@@identity") {
        out.push_back(raw(QStringLiteral("lastval()"), t.pos, t.space));
        ++i;
        continue;
      }
      if (t.low.startsWith(u'@')) fail(t.pos, QStringLiteral("Variabilele (%1) nu sunt suportate").arg(t.text));
      if (tsqlReserved(t.low)) {
        const bool callNext = i + 1 < s.size() && s[i + 1].kind == K::Group;
        // LEFT and RIGHT are join words, and the other three are reserved as well; with a
        // parenthesis behind them they are function calls and have to be translated as such.
        // Elsewhere they go out as keywords.
        if (callNext && (t.is("left") || t.is("right") || t.is("convert") || t.is("coalesce") || t.is("nullif"))) {
          call(t, s[i + 1], out);
          i += 2;
          continue;
        }
        if (t.is("current_timestamp")) {
          out.push_back(raw(QStringLiteral("compat.getdate()"), t.pos, t.space));
          ++i;
          continue;
        }
        if (t.is("current") && i + 1 < s.size() && s[i + 1].kind == K::Word && s[i + 1].low == u"row") {
          out.push_back(t);  // CURRENT ROW of a window frame
          out.push_back(raw(s[i + 1].text, s[i + 1].pos));
          i += 2;
          continue;
        }
        if (t.is("collate")) {  // every text compares in the database's own collation
          i += 2;
          continue;
        }
        if (t.is("like")) {
          i = like(s, i, false, out);
          continue;
        }
        // NOT has to be recognised here, before it is written out, because the negated LIKE is an
        // operator of its own. The index handed over is that of LIKE; like looks one token back
        // for the position of NOT.
        if (t.is("not") && i + 1 < s.size() && s[i + 1].is("like")) {
          i = like(s, i + 1, true, out);
          continue;
        }
        if (t.is("case")) markLabels(s, i);
        out.push_back(t);
        ++i;
        continue;
      }
    }
    const Chain c = chainAt(s, i);
    const size_t j = i + c.len;
    // A parenthesis after the name makes it a call. A single name goes to call, where the renamed
    // and special functions are; a name with a schema is the database's own function and keeps its
    // name. count(*) comes this way as well: the star is inside the parenthesis, not in the chain.
    if (!c.star && j < s.size() && s[j].kind == K::Group) {
      if (c.parts.size() == 1) {
        call(t, s[j], out);
      } else {
        out.push_back(raw(resolve(c), t.pos, t.space));
        out.push_back(exprGroup(s[j]));
      }
      i = j + 1;
      continue;
    }
    out.push_back(raw(resolve(c), t.pos, t.space));
    i = j;
  }
}

Tok Rewriter::exprGroup(const Tok& g) {
  Tok n = groupShell(g);
  expr(g.kids, n.kids);
  return n;
}

Tok Rewriter::subGroup(const Tok& g) {
  Tok n = groupShell(g);
  if (startsQuery(g.kids)) {
    // IN (SELECT 'A ') is no list of values. Left on, the flag would be taken up by the first expr
    // inside the query.
    valueItems_ = false;
    query(g.kids, n.kids, false, nullptr);
  } else {
    expr(g.kids, n.kids);
  }
  return n;
}

// LIKE (s[i]) is the operator compat.~~ (NOT LIKE compat.!~~): the original's patterns, its sets
// [a-f] and [^0-9] included, every other character (a backslash too) standing for itself, letter case
// ignored; a number or a date on the left is matched by its text. ESCAPE turns into a pattern with the
// escaped characters as sets. Returns the index after what was read.
size_t Rewriter::like(Span s, size_t i, bool negated, Toks& out) {
  const Tok& t = negated ? s[i - 1] : s[i];
  out.push_back(raw(negated ? QStringLiteral("OPERATOR(compat.!~~)") : QStringLiteral("OPERATOR(compat.~~)"), t.pos, true));
  // The pattern runs to the next word or operator that a pattern can't hold. It is cast to text, so
  // that the server picks the operator over text (evaluated once per statement for a constant
  // pattern) and never the one a text domain has for hand-written statements.
  auto ends = [](const Tok& x) {
    static const char* const words[] = {"and", "or", "then", "when", "else", "end", "like", "not", "escape",
                                        "is", "between", "in"};
    for (const char* w : words)
      if (x.is(w)) return true;
    return x.op(",") || x.op("=") || x.op("<>") || x.op("!=") || x.op("<") || x.op(">") || x.op("<=") ||
           x.op(">=") || x.op("!<") || x.op("!>");
  };
  // For Nume LIKE 'A' + ? AND Nr > 1 the loop stops at AND, the pattern is the three tokens before
  // it, and the output is nume OPERATOR(compat.~~) ('A' + $1)::text. The parentheses are needed:
  // the cast would otherwise bind to the last operand alone.
  size_t e = i + 1;
  while (e < s.size() && !ends(s[e])) ++e;
  if (e == i + 1) fail(s[i].pos, QStringLiteral("LIKE fara model"));
  Toks pattern;
  expr(s.subspan(i + 1, e - i - 1), pattern);
  if (!pattern.empty()) pattern.front().space = false;
  // One token is read after ESCAPE, a literal or a marker. Cod LIKE 'A!_%' ESCAPE '!' gives
  // compat.like_escape('A!_%', '!'), and the returned index is past the escape character.
  if (e < s.size() && s[e].is("escape")) {
    if (e + 1 >= s.size()) fail(s[e].pos, QStringLiteral("ESCAPE fara caracter"));
    Toks esc;
    expr(s.subspan(e + 1, 1), esc);
    if (!esc.empty()) esc.front().space = true;
    pattern.push_back(raw(QStringLiteral(","), s[e].pos, false));
    append(pattern, std::move(esc));
    out.push_back(raw(QStringLiteral("compat.like_escape"), s[i + 1].pos));
    Tok g = groupOf(std::move(pattern), s[i + 1].pos, s[e + 1].pos);
    g.space = false;
    out.push_back(std::move(g));
    return e + 2;
  }
  out.push_back(groupOf(std::move(pattern), s[i + 1].pos, s[e - 1].pos));
  out.push_back(raw(QStringLiteral("::text"), s[e - 1].pos, false));
  return e;
}

// The results of a CASE that are all text literals (or NULL) are typed as stored text, so that they
// sort and compare as the stored texts do (Romanian order, case ignored).
void Rewriter::markLabels(Span s, size_t i) {
  std::vector<Span> values;
  int depth = 0;
  size_t start = 0;
  bool open = false;
  // The walk starts on CASE itself, so depth is 1 for its own branches; while it is 2 or more, the
  // tokens belong to a CASE inside. A result runs from THEN or ELSE to the next WHEN, ELSE or END.
  // A nested CASE makes its result longer than one token, so the outer one gets no labels; the
  // inner one is looked at when expr comes to it.
  for (size_t k = i; k < s.size(); ++k) {
    const Tok& t = s[k];
    if (t.is("case")) {
      ++depth;
      continue;
    }
    if (depth > 1) {
      if (t.is("end")) --depth;
      continue;
    }
    const bool closes = t.is("when") || t.is("else") || t.is("end");
    if (closes && open) {
      values.push_back(s.subspan(start, k - start));
      open = false;
    }
    if (t.is("then") || t.is("else")) {
      start = k + 1;
      open = true;
    }
    if (t.is("end")) break;
  }
  markLabels(values);
}

void Rewriter::markLabels(const std::vector<Span>& values) {
  bool text = false;
  for (Span v : values) {
    // One result that is a column, a number or an expression ends the attempt before anything has
    // been marked. NULL is let through, as it has no type of its own; when all are NULL there is
    // nothing to mark.
    if (v.size() != 1 || !(v[0].kind == K::Str || v[0].is("null"))) return;
    text = text || v[0].kind == K::Str;
  }
  if (!text) return;
  for (Span v : values)
    if (v[0].kind == K::Str) labels_.insert(v[0].pos);
}

void Rewriter::call(const Tok& name, const Tok& g, Toks& out) {
  // The order of the tests matters: forms with arguments that are no plain expressions, such as a
  // type or a date part, come first, then calls that are refused or take no arguments, then the
  // table of renames; what is left keeps its name. Read through expr, the mm of DATEPART would
  // turn into a column.
  const QString fn = name.low;
  const Span kids(g.kids);
  const std::vector<Span> args = kids.empty() ? std::vector<Span>{} : splitCommas(kids);
  auto argCount = [&](size_t lo, size_t hi) {
    if (args.size() < lo || args.size() > hi)
      fail(name.pos, QStringLiteral("Numar gresit de argumente pentru %1").arg(name.text.toUpper()));
    for (Span a : args)
      if (a.empty()) fail(g.pos, QStringLiteral("Argument lipsa in %1").arg(name.text.toUpper()));
  };
  auto withArgs = [&](const QString& pgName, const std::vector<Toks>& list) {
    out.push_back(raw(pgName, name.pos, name.space));
    Toks kidsOut;
    for (size_t k = 0; k < list.size(); ++k) {
      if (k) kidsOut.push_back(raw(QStringLiteral(","), g.pos, false));
      const size_t first = kidsOut.size();
      for (const Tok& t : list[k]) kidsOut.push_back(t);
      if (first < kidsOut.size()) kidsOut[first].space = k > 0;
    }
    Tok n = groupShell(g);
    n.kids = std::move(kidsOut);
    out.push_back(std::move(n));
  };
  auto rewritten = [&](Span a) {
    Toks t;
    expr(a, t);
    return t;
  };

  if (fn == u"convert") {
    argCount(2, 3);
    convert(name, args[0], args[1], args.size() > 2 ? args[2] : Span(), out);
    return;
  }
  if (fn == u"cast") {
    // Searched from the end and on this level alone: the AS of a CAST inside the value sits in
    // that call's own group. CAST(CAST(x AS int) AS varchar(5)) finds the outer one, with the
    // value before it and the type after it.
    size_t as = kids.size();
    for (size_t k = kids.size(); k-- > 0;)
      if (kids[k].is("as")) {
        as = k;
        break;
      }
    if (as == kids.size() || as == 0 || as + 1 == kids.size())
      fail(g.pos, QStringLiteral("CAST fara tip (CAST(valoare AS tip))"));
    convert(name, kids.subspan(as + 1), kids.first(as), Span(), out);
    return;
  }
  if (fn == u"datepart" || fn == u"dateadd" || fn == u"datediff" || fn == u"datename") {
    if (fn == u"datename") fail(name.pos, QStringLiteral("Functia DATENAME nu este suportata"));
    argCount(fn == u"datepart" ? 2 : 3, fn == u"datepart" ? 2 : 3);
    const Span p = args[0];
    QString part;
    // The part may be a bare word, a K::Ident or a text. DATEADD(d, 7, Data) becomes
    // compat.dateadd('day', 7, data); an unknown part is refused here rather than by the server.
    if (p.size() == 1 && (p[0].kind == K::Word || p[0].kind == K::Ident)) part = datePart(p[0].low);
    else if (p.size() == 1 && p[0].kind == K::Str) part = datePart(p[0].text.toLower());
    if (part.isEmpty()) fail(p[0].pos, QStringLiteral("Parte de data necunoscuta in %1").arg(name.text.toUpper()));
    std::vector<Toks> list{{raw(sqlString(part), p[0].pos, false)}};
    for (size_t k = 1; k < args.size(); ++k) list.push_back(rewritten(args[k]));
    withArgs(QStringLiteral("compat.") + fn, list);
    return;
  }
  if (fn == u"iif") {
    argCount(3, 3);
    // Marked before the values are written, as for a CASE. IIF(Suma > 0, 'Da', 'Nu') comes out as
    // (CASE WHEN suma > 0 THEN ... ELSE ... END), with both texts typed as labels.
    markLabels({args[1], args[2]});
    Toks c;
    c.push_back(raw(QStringLiteral("CASE WHEN"), g.pos, false));
    expr(args[0], c);
    c.push_back(raw(QStringLiteral("THEN"), g.pos));
    expr(args[1], c);
    c.push_back(raw(QStringLiteral("ELSE"), g.pos));
    expr(args[2], c);
    c.push_back(raw(QStringLiteral("END"), g.end));
    out.push_back(groupOf(std::move(c), name.pos, g.end));
    return;
  }
  if (fn == u"object_id")
    fail(name.pos, QStringLiteral("OBJECT_ID este suportat doar in IF OBJECT_ID(...) IS [NOT] NULL"));
  if (fn == u"scope_identity" || fn == u"getdate" || fn == u"getutcdate" || fn == u"newid" ||
      fn == u"sysdatetime")
    argCount(0, 0);

  const auto& map = renames();
  if (auto it = map.constFind(fn); it != map.constEnd()) {
    out.push_back(raw(*it, name.pos, name.space));
    out.push_back(exprGroup(g));
    return;
  }
  // Aggregates and the server's own or the database's functions keep their name.
  out.push_back(raw(name.kind == K::Ident ? pgIdent(name.low) : pgIdent(fn), name.pos, name.space));
  out.push_back(exprGroup(g));
}

// CONVERT(type, value[, style]) and CAST(value AS type): texts and dates go through compat (styles,
// lengths), whole numbers are truncated as the original truncates them, the rest is a plain cast.
void Rewriter::convert(const Tok& name, Span type, Span value, Span style, Toks& out) {
  if (type.empty() || value.empty()) fail(name.pos, QStringLiteral("%1 incomplet").arg(name.text.toUpper()));
  const PgType t = mapType(type, false);
  Toks v;
  expr(value, v);
  Toks st;
  // compat.to_text and compat.to_datetime are given the style as an argument, so where none was
  // written, and for a CAST, 0 is sent.
  if (style.empty()) st.push_back(raw(QStringLiteral("0"), name.pos, false));
  else expr(style, st);
  auto fnCall = [&](const QString& fn, std::vector<Toks> list) {
    Toks kids;
    for (size_t k = 0; k < list.size(); ++k) {
      if (k) kids.push_back(raw(QStringLiteral(","), name.pos, false));
      const size_t first = kids.size();
      append(kids, std::move(list[k]));
      if (first < kids.size()) kids[first].space = k > 0;
    }
    Toks r;
    r.push_back(raw(fn, name.pos, name.space));
    r.push_back(groupOf(std::move(kids), name.pos, name.pos));
    r[1].space = false;
    return r;
  };
  auto castAs = [&](Toks inner, const QString& pgType) {
    Toks kids = std::move(inner);
    kids.push_back(raw(QStringLiteral("AS ") + pgType, name.pos));
    Toks r;
    r.push_back(raw(QStringLiteral("CAST"), name.pos, name.space));
    r.push_back(groupOf(std::move(kids), name.pos, name.pos));
    r[1].space = false;
    return r;
  };
  switch (t.cat) {
    case Cat::Text: {
      // CONVERT(varchar(10), Data, 104) gives compat.to_text(data, 104, 10). A length of 0, from
      // varchar(max) or text, is sent as NULL; varchar without a length arrives here as 30 from
      // mapType.
      const QString len = t.length > 0 ? QString::number(t.length) : QStringLiteral("NULL");
      append(out, fnCall(QStringLiteral("compat.to_text"), {std::move(v), std::move(st), {raw(len, name.pos)}}));
      return;
    }
    case Cat::DateTime:
      append(out, fnCall(QStringLiteral("compat.to_datetime"), {std::move(v), std::move(st)}));
      return;
    case Cat::Date:
    case Cat::Time:
      // Read as a full date and time first, so that the style is taken into account, and then cut
      // down by the cast to date or time.
      append(out, castAs(fnCall(QStringLiteral("compat.to_datetime"), {std::move(v), std::move(st)}), t.text));
      return;
    case Cat::Int:
      append(out, fnCall(QStringLiteral("compat.to_int"), {std::move(v)}));
      return;
    case Cat::BigInt:
      append(out, fnCall(QStringLiteral("compat.to_bigint"), {std::move(v)}));
      return;
    case Cat::SmallInt:
      append(out, fnCall(QStringLiteral("compat.to_smallint"), {std::move(v)}));
      return;
    case Cat::Bit:
      append(out, fnCall(QStringLiteral("compat.to_bit"), {std::move(v)}));
      return;
    default:
      append(out, castAs(std::move(v), t.text));
      return;
  }
}

// A type of SQL Server as PostgreSQL stores it. In a table (ddl) a text type without a length holds
// one character and a bounded one becomes the domain compat.varchar_<n>; in CAST and CONVERT it holds 30.
PgType Rewriter::mapType(Span t, bool ddl) {
  if (t.empty() || (t[0].kind != K::Word && t[0].kind != K::Ident)) fail(t.empty() ? 0 : t[0].pos, QStringLiteral("Se astepta un tip de date"));
  // Names of several words are folded into one first, and i moves over them: NATIONAL CHARACTER
  // VARYING(20) becomes character, then varchar, and the group is read as its length. Any token
  // left after the optional group is an error, so callers must pass exactly the type's tokens.
  size_t i = 1;
  QString name = t[0].low;
  const int pos = t[0].pos;
  auto nextIs = [&](const char* w) { return i < t.size() && t[i].is(w); };
  if (name == u"double" && nextIs("precision")) {
    ++i;
    name = QStringLiteral("float");
  }
  if (name == u"national" && (nextIs("char") || nextIs("character"))) name = t[i++].low;
  if ((name == u"char" || name == u"character") && nextIs("varying")) {
    ++i;
    name = QStringLiteral("varchar");
  }
  QStringList args;
  int argPos = pos;
  if (i < t.size() && t[i].kind == K::Group) {
    argPos = t[i].pos;
    for (Span a : splitCommas(t[i].kids)) {
      if (a.size() != 1 || (a[0].kind != K::Num && !a[0].is("max") && a[0].kind != K::Word))
        fail(t[i].pos, QStringLiteral("Argument de tip invalid"));
      args << a[0].text.toLower();
    }
    ++i;
  }
  if (i != t.size()) fail(t[i].pos, QStringLiteral("Tip de date neasteptat"));
  auto number = [&](int k, int fallback) {
    if (k >= args.size()) return fallback;
    bool ok = false;
    const int v = args[k].toInt(&ok);
    if (!ok || v < 0) fail(argPos, QStringLiteral("Dimensiune de tip invalida"));
    return v;
  };
  PgType r;
  static const QSet<QString> textTypes = {"varchar", "nvarchar", "char", "nchar", "character", "sysname"};
  if (textTypes.contains(name)) {
    r.cat = Cat::Text;
    if (!args.isEmpty() && args[0] == u"max") r.length = 0;
    else r.length = name == u"sysname" ? 128 : number(0, ddl ? 1 : 30);
    if (r.length > 0 && ddl) {
      // varchar(50) is stored as the domain compat.varchar_50, and the prelude gets SELECT
      // compat.ensure_varchar(50), once however many columns use that length.
      r.text = QStringLiteral("compat.varchar_%1").arg(r.length);
      const QString e = QStringLiteral("SELECT compat.ensure_varchar(%1)").arg(r.length);
      if (!ensure_.contains(e)) ensure_ << e;
    } else {
      r.text = QStringLiteral("compat.ntext");
    }
  } else if (name == u"text" || name == u"ntext") {
    r.cat = Cat::Text;
    r.text = QStringLiteral("compat.ntext");
  } else if (name == u"int" || name == u"integer") {
    r = {QStringLiteral("integer"), Cat::Int};
  } else if (name == u"bigint") {
    r = {QStringLiteral("bigint"), Cat::BigInt};
  } else if (name == u"smallint" || name == u"tinyint") {
    r = {QStringLiteral("smallint"), Cat::SmallInt};
  } else if (name == u"bit") {
    r = {QStringLiteral("smallint"), Cat::Bit};
  } else if (name == u"decimal" || name == u"numeric" || name == u"dec") {
    // Without arguments numeric means (18,0); numeric(10) gets scale 0 as well. The scale is kept
    // because columnDef accepts a numeric IDENTITY just when it is 0.
    const int p = number(0, 18), s = number(1, 0);
    r = {QStringLiteral("numeric(%1,%2)").arg(p).arg(s), Cat::Numeric, 0, s};
  } else if (name == u"money") {
    r = {QStringLiteral("compat.money"), Cat::Numeric, 0, 4};
  } else if (name == u"smallmoney") {
    r = {QStringLiteral("numeric(10,4)"), Cat::Numeric, 0, 4};
  } else if (name == u"float") {
    // float(24) and below is real; float(25) and above, or without a size, is double precision, as
    // SQL Server divides them.
    r = {number(0, 53) <= 24 && !args.isEmpty() ? QStringLiteral("real") : QStringLiteral("double precision"), Cat::Float};
  } else if (name == u"real") {
    r = {QStringLiteral("real"), Cat::Float};
  } else if (name == u"datetime" || name == u"smalldatetime" || name == u"datetime2") {
    r = {QStringLiteral("timestamp"), Cat::DateTime};
  } else if (name == u"date") {
    r = {QStringLiteral("date"), Cat::Date};
  } else if (name == u"time") {
    r = {QStringLiteral("time"), Cat::Time};
  } else if (name == u"datetimeoffset") {
    r = {QStringLiteral("timestamptz"), Cat::Other};
  } else if (name == u"uniqueidentifier") {
    r = {QStringLiteral("uuid"), Cat::Other};
  } else if (name == u"binary" || name == u"varbinary" || name == u"image" || name == u"rowversion" ||
             name == u"timestamp") {
    // timestamp belongs here: in SQL Server it is another name for rowversion, a binary counter,
    // and not a date.
    r = {QStringLiteral("bytea"), Cat::Other};
  } else if (name == u"xml") {
    r = {QStringLiteral("xml"), Cat::Other};
  } else {
    fail(pos, QStringLiteral("Tip de date necunoscut: %1").arg(t[0].text));
  }
  return r;
}

// ---------------------------------------------------------------- queries

// A query expression: SELECT blocks joined by UNION / EXCEPT / INTERSECT, the last one possibly with
// the ORDER BY of the whole. `top`: the outermost select of a statement, whose aliases name the result.
void Rewriter::query(Span s, Toks& out, bool top, Chain* into) {
  const QStringList* given = itemCasts_;  // a parenthesised branch of a union: its conversions
  itemCasts_ = nullptr;
  std::vector<Span> blocks;
  std::vector<Toks> ops;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Set operators inside parentheses are in a group and are not seen here, so blocks holds the
    // branches of this level. ops[k - 1] stands between blocks k - 1 and k, with ALL when it
    // follows.
    if (s[i].is("union") || s[i].is("except") || s[i].is("intersect")) {
      blocks.push_back(s.subspan(start, i - start));
      Toks op{s[i]};
      if (i + 1 < s.size() && s[i + 1].is("all")) op.push_back(s[++i]);
      ops.push_back(std::move(op));
      start = i + 1;
    }
  }
  blocks.push_back(s.subspan(start));
  const bool inUnion = blocks.size() > 1;
  for (size_t k = 0; k < blocks.size(); ++k)
    if (blocks[k].empty()) fail(k ? ops[k - 1].front().pos : 0, QStringLiteral("SELECT lipsa"));
  // Both looks at the whole union come before any branch is written: labels and conversions of the
  // first branch depend on what the later ones hold.
  if (inUnion) markUnionLabels(blocks);
  const std::vector<QStringList> casts = inUnion && !into ? unionCasts(blocks) : std::vector<QStringList>{};
  for (size_t k = 0; k < blocks.size(); ++k) {
    if (k) append(out, std::move(ops[k - 1]));
    // A union uses the conversions found for its own branches. A single SELECT that came in
    // parentheses uses those found one level up: in (SELECT a ...) UNION SELECT b ... the first
    // branch goes through block, query and block again.
    itemCasts_ = !casts.empty() ? &casts[k] : inUnion ? nullptr : given;
    block(blocks[k], out, top, k == 0 ? into : nullptr, inUnion);
  }
  itemCasts_ = nullptr;
}

namespace {

// A column's type as the original ranks it when the branches of a union differ: a number or a date
// outranks text, and the text branches convert to it. 0 = text, -1 = anything else.
int unionRank(unsigned oid) {
  // The rank is also the index into the table of conversion functions in unionCasts, so a rank
  // added here needs its entry there at the same place.
  switch (oid) {
    case 25: case 1043: case 1042: case 705: return 0;  // text, varchar, char, unknown
    case 21: return 1;
    case 23: return 2;
    case 20: return 3;
    case 1700: return 4;
    case 700: case 701: return 5;
    case 1082: case 1114: return 6;
    default: return -1;
  }
}

// expr has already turned the markers into raw tokens such as $1. The branch is sent to the server
// by itself, with no values for them, so they become NULL at any depth of parentheses.
void nullParams(Toks& toks) {
  for (Tok& t : toks) {
    if (t.kind == K::Group) nullParams(t.kids);
    else if (t.kind == K::Raw && t.text.size() > 1 && t.text[0] == u'$' && t.text[1].isDigit()) t.text = QStringLiteral("NULL");
  }
}

}  // namespace

// The branches of a union whose columns are text in one branch and a number (or a date) in another:
// the server refuses them, the original converts the text to the number. Each branch is asked of the
// server alone (its markers as NULL); the answer is, per branch, the function each column goes
// through ("" for none). Empty when nothing needs converting or the server can't tell.
std::vector<QStringList> Rewriter::unionCasts(const std::vector<Span>& blocks) {
  if (!catalog_) return {};
  std::vector<QVector<unsigned>> types;
  for (Span b : blocks) {
    // (SELECT ...) as a branch: the select inside, unless it is a union itself
    if (b[0].kind == K::Group && b.size() == 1 && !b[0].kids.empty() && b[0].kids[0].is("select")) {
      b = Span(b[0].kids);
      for (const Tok& t : b)
        if (t.is("union") || t.is("except") || t.is("intersect")) return {};
    }
    if (!b[0].is("select")) return {};
    for (size_t k = 0; k + 1 < b.size(); ++k)  // the ORDER BY of the whole union names its columns
      if (b[k].is("order") && b[k + 1].is("by")) b = b.first(k);
    // A separate Rewriter with its own Translation, so that the spellings, labels and locks met in
    // the trial do not enter the real result. It is told there is no transaction, so no LOCK TABLE
    // is noted.
    Translation scratch;
    Rewriter alone(catalog_, company_, false, scratch);
    Toks t;
    try {
      alone.block(b, t, false, nullptr, false);
    } catch (const Failure&) {
      // Not reported here: the branch is rewritten again for the output, and a fault in it is
      // raised there.
      return {};
    }
    nullParams(t);
    QString sql;
    QVector<QPair<int, int>> map;
    writeOut(t, sql, map);
    const QVector<unsigned> ty = catalog_->columnTypes(sql);
    if (ty.isEmpty() || (!types.empty() && ty.size() != types.front().size())) return {};
    types.push_back(ty);
  }
  static const char* const to[] = {"", "compat.to_smallint", "compat.to_int", "compat.to_bigint",
                                   "compat.to_numeric", "compat.to_float", "compat.to_datetime"};
  std::vector<QStringList> casts(blocks.size(), QStringList(types.front().size(), QString()));
  bool any = false;
  for (qsizetype col = 0; col < types.front().size(); ++col) {
    // With int in the first branch and varchar in the second, top is 2 and text is set;
    // casts[1][col] becomes compat.to_int and casts[0][col] stays empty. A column with no text,
    // with text alone or with a type outside the ranks is left to the server.
    int top = 0;
    bool text = false, other = false;
    for (const auto& ty : types) {
      const int r = unionRank(ty[col]);
      if (r < 0) other = true;
      else if (r == 0) text = true;
      else top = std::max(top, r);
    }
    if (other || !text || top == 0) continue;
    for (size_t k = 0; k < blocks.size(); ++k) {
      if (unionRank(types[k][col]) != 0) continue;
      casts[k][col] = QString::fromLatin1(to[top]);
      any = true;
    }
  }
  return any ? casts : std::vector<QStringList>{};
}

void Rewriter::block(Span s, Toks& out, bool top, Chain* into, bool inUnion) {
  const QStringList* casts = itemCasts_;  // this block's own columns, not those of its subqueries
  itemCasts_ = nullptr;
  if (s[0].kind == K::Group) {  // (SELECT ...) UNION ... [ORDER BY ...]
    Tok g = groupShell(s[0]);
    if (startsQuery(s[0].kids)) {
      // Handed on to the select inside, which writes the columns; this level writes the
      // parentheses and a following ORDER BY, the one for the whole union.
      itemCasts_ = casts;
      query(s[0].kids, g.kids, top, nullptr);
    } else {
      expr(s[0].kids, g.kids);
    }
    out.push_back(std::move(g));
    Span rest = s.subspan(1);
    if (rest.size() >= 2 && rest[0].is("order") && rest[1].is("by")) {
      out.push_back(rest[0]);
      out.push_back(rest[1]);
      orderBy(rest.subspan(2), out, top);
    } else if (!rest.empty()) {
      fail(rest[0].pos, QStringLiteral("Constructie neasteptata dupa subinterogare"));
    }
    return;
  }
  if (!s[0].is("select")) fail(s[0].pos, QStringLiteral("Se astepta SELECT"));
  size_t i = 1;
  Toks head{s[0]};
  bool distinct = false;
  if (i < s.size() && (s[i].is("distinct") || s[i].is("all"))) {
    distinct = s[i].is("distinct");
    head.push_back(s[i++]);
  }
  // TOP stands at the front and LIMIT at the end, so it is kept aside until the ORDER BY is
  // written. One token is read as the number: 5, ? or a parenthesis such as (5).
  Toks limit;
  if (i < s.size() && s[i].is("top")) {
    const int topPos = s[i].pos;
    ++i;
    if (i >= s.size()) fail(topPos, QStringLiteral("TOP fara numar"));
    limit.push_back(raw(QStringLiteral("LIMIT"), topPos));
    if (s[i].kind == K::Num || s[i].kind == K::Param || s[i].kind == K::Group) expr(s.subspan(i, 1), limit);
    else fail(s[i].pos, QStringLiteral("TOP fara numar"));
    ++i;
    if (i < s.size() && s[i].is("percent")) fail(s[i].pos, QStringLiteral("TOP ... PERCENT nu este suportat"));
    if (i + 1 < s.size() && s[i].is("with") && s[i + 1].low == u"ties")
      fail(s[i].pos, QStringLiteral("TOP ... WITH TIES nu este suportat"));
  }
  if (i < s.size() && s[i].is("distinct") && !distinct) {  // SELECT TOP 5 DISTINCT is refused by the original too
    fail(s[i].pos, QStringLiteral("DISTINCT trebuie sa stea inaintea lui TOP"));
  }

  // The clauses of this block, in order.
  enum Clause { List, Into, From, Where, Group, Having, Order, Option, For, Count };
  size_t begin[Count], end[Count];
  bool has[Count] = {};
  Clause cur = List;
  begin[List] = i;
  has[List] = true;
  // Closes the clause being read and starts c. The enum gives the order the clauses must have, so
  // a clause met twice or after a later one is refused: in SELECT a WHERE x FROM t the value From
  // is smaller than Where, and it fails. skip is the number of words the clause begins with.
  auto open = [&](Clause c, size_t at, size_t skip) {
    end[cur] = at;
    if (has[c] || c < cur) fail(s[at].pos, QStringLiteral("Clauza %1 nu este la locul ei").arg(s[at].text.toUpper()));
    cur = c;
    has[c] = true;
    begin[c] = at + skip;
  };
  // One pass over this level finds the clauses; words inside subqueries and calls are in groups
  // and are not looked at. GROUP and ORDER count when BY follows.
  for (size_t k = i; k < s.size(); ++k) {
    const Tok& t = s[k];
    if (t.kind != K::Word) continue;
    if (t.is("into")) open(Into, k, 1);
    else if (t.is("from")) open(From, k, 1);
    else if (t.is("where")) open(Where, k, 1);
    else if (t.is("group") && k + 1 < s.size() && s[k + 1].is("by")) open(Group, k, 2);
    else if (t.is("having")) open(Having, k, 1);
    else if (t.is("order") && k + 1 < s.size() && s[k + 1].is("by")) open(Order, k, 2);
    else if (t.is("option")) open(Option, k, 1);
    else if (t.is("for")) open(For, k, 1);
  }
  end[cur] = s.size();
  auto clause = [&](Clause c) { return s.subspan(begin[c], end[c] - begin[c]); };

  Toks body = std::move(head);
  const bool selectInto = has[Into];
  bool aggregate = false;
  if (clause(List).empty()) fail(s[0].pos, QStringLiteral("Lista SELECT este goala"));
  // With INTO the select makes a table, and its column names are to be in lower case like those of
  // other tables, so the aliases are not kept as written.
  selectList(clause(List), body, top && !selectInto, selectInto, &aggregate, casts);
  if (selectInto) {
    if (!into) fail(s[begin[Into] - 1].pos, QStringLiteral("SELECT ... INTO nu este permis aici"));
    const Span target = clause(Into);
    if (target.empty() || !nameTok(target[0])) fail(s[begin[Into] - 1].pos, QStringLiteral("INTO fara tabel"));
    *into = chainAt(target, 0);
    if (into->len != target.size()) fail(target[into->len].pos, QStringLiteral("INTO: se astepta un singur tabel"));
  }
  // Taken before FROM is read. Subqueries in any clause clean up above their own marks, so what is
  // left above this one are the hints of this block's tables.
  const size_t mark = hinted_.size();
  if (has[From]) {
    body.push_back(s[begin[From] - 1]);
    writeSources(from(clause(From)), body);
  }
  if (has[Where]) {
    body.push_back(s[begin[Where] - 1]);
    expr(clause(Where), body);
  }
  if (has[Group]) {
    body.push_back(s[begin[Group] - 2]);
    body.push_back(s[begin[Group] - 1]);
    expr(clause(Group), body);
  }
  if (has[Having]) {
    body.push_back(s[begin[Having] - 1]);
    expr(clause(Having), body);
  }
  Toks order;
  if (has[Order]) {
    order.push_back(s[begin[Order] - 2]);
    order.push_back(s[begin[Order] - 1]);
    orderBy(clause(Order), order, top);
  }
  if (has[For]) fail(s[begin[For] - 1].pos, QStringLiteral("FOR ... nu este suportat in SELECT"));
  // OPTION (...) holds query hints only: dropped.

  Toks lockTail;
  // PostgreSQL refuses FOR UPDATE together with a union, DISTINCT, aggregates, GROUP BY or HAVING;
  // there the lock has to be taken on the table.
  const bool plain = !inUnion && !distinct && !aggregate && !has[Group] && !has[Having];
  requestLocks(mark, plain ? Rows::ForUpdate : Rows::TableOnly, lockTail);
  // A bare LIMIT would not be tied to this branch. SELECT TOP 5 a FROM t UNION ALL ... becomes
  // (SELECT a FROM t LIMIT 5) UNION ALL ..., while an ORDER BY stays outside the parentheses,
  // where it sorts the union.
  if (inUnion && !limit.empty()) {  // TOP of one block of a union: that block alone
    append(body, std::move(limit));
    out.push_back(groupOf(std::move(body), s[0].pos, s.back().pos));
    append(out, std::move(order));
    return;
  }
  // The order PostgreSQL's grammar has: SELECT TOP 5 Nr FROM Facturi (XLOCK) ORDER BY Nr goes out
  // as SELECT nr FROM facturi ORDER BY nr LIMIT 5 FOR UPDATE OF facturi.
  append(out, std::move(body));
  append(out, std::move(order));
  append(out, std::move(limit));
  append(out, std::move(lockTail));
}

// An item of a select list without its alias (Alias = expression, expression [AS] Alias).
Span itemExpression(Span it, const Tok** alias) {
  // The three ways to name a column are tried from the most explicit: Total = Suma * 2, Suma * 2
  // AS Total, Suma * 2 Total. In the last a name counts as an alias when an operand ends before
  // it. alias is left alone when none is found, so callers start it at null.
  const size_t n = it.size();
  if (n >= 3 && aliasTok(it[0]) && it[1].op("=")) {
    *alias = &it[0];
    return it.subspan(2);
  }
  if (n >= 3 && it[n - 2].is("as")) {
    *alias = &it[n - 1];
    return it.first(n - 2);
  }
  if (n >= 2 && aliasTok(it[n - 1]) && operandEnd(it[n - 2])) {
    *alias = &it[n - 1];
    return it.first(n - 1);
  }
  return it;
}

// The expressions of a block's select list; empty for a block that is no plain SELECT.
std::vector<Span> listExpressions(Span b) {
  if (b.empty() || !b[0].is("select")) return {};
  size_t i = 1;
  if (i < b.size() && (b[i].is("distinct") || b[i].is("all"))) ++i;
  if (i < b.size() && b[i].is("top")) i += 2;
  size_t end = i;
  while (end < b.size() && !(b[end].is("into") || b[end].is("from") || b[end].is("where") || b[end].is("group") ||
                             b[end].is("having") || b[end].is("order") || b[end].is("option") || b[end].is("for")))
    ++end;
  if (end <= i) return {};
  std::vector<Span> out;
  for (Span it : splitCommas(b.subspan(i, end - i))) {
    const Tok* alias = nullptr;
    out.push_back(itemExpression(it, &alias));
  }
  return out;
}

// The columns of a union that are text literals (or NULL) in every branch are labels too:
// SELECT 'Incasari' ... UNION ALL SELECT 'Plati' ... ORDER BY 1 sorts them as stored text.
void Rewriter::markUnionLabels(const std::vector<Span>& blocks) {
  std::vector<std::vector<Span>> lists;
  for (Span b : blocks) {
    lists.push_back(listExpressions(b));
    if (lists.back().empty() || lists.back().size() != lists.front().size()) return;
  }
  for (size_t col = 0; col < lists.front().size(); ++col) {
    std::vector<Span> values;
    for (const auto& l : lists) values.push_back(l[col]);
    markLabels(values);
  }
}

void Rewriter::selectList(Span s, Toks& out, bool keepCase, bool selectInto, bool* aggregate, const QStringList* casts) {
  bool first = true;
  const std::vector<Span> items = splitCommas(s);
  if (casts && qsizetype(items.size()) != casts->size()) casts = nullptr;  // a * among them
  int column = -1;
  for (Span it : items) {
    ++column;
    if (it.empty()) fail(s.empty() ? 0 : s[0].pos, QStringLiteral("Element gol in lista SELECT"));
    if (!first) out.push_back(raw(QStringLiteral(","), it[0].pos, false));
    first = false;
    const Tok* alias = nullptr;
    const Span e = itemExpression(it, &alias);
    if (alias && !aliasTok(*alias)) fail(alias->pos, QStringLiteral("Alias invalid"));
    if (hasAggregate(e)) *aggregate = true;
    // The function call would give the column the function's name, so a plain column first gets
    // its own name as alias: Suma becomes compat.to_numeric(suma) AS suma, or AS "Suma" in the
    // outermost select.
    if (casts && !casts->at(column).isEmpty()) {
      // A column converted keeps its name (the union's columns are named by its first branch).
      if (!alias && nameTok(e.back()) && (e.size() == 1 || (e.size() == 3 && nameTok(e[0]) && e[1].op("."))))
        alias = &e.back();
      const QString& fn = casts->at(column);
      Toks inner;
      expr(e, inner);
      if (!inner.empty()) inner.front().space = false;
      // to_datetime is called with a style as its second argument, the other conversions with the
      // value alone.
      if (fn.endsWith(QLatin1String("to_datetime"))) inner.push_back(raw(QStringLiteral(", 0"), e.back().pos, false));
      out.push_back(raw(fn, e[0].pos, e[0].space));
      Tok g = groupOf(std::move(inner), e[0].pos, e.back().pos);
      g.space = false;
      out.push_back(std::move(g));
    } else if (selectInto && e.size() == 1 && e[0].kind == K::Str) {
      // A text constant becomes a column that compares without regard to case, as every text column.
      out.push_back(raw(QStringLiteral("CAST(%1 AS compat.ntext)").arg(sqlString(e[0].text)), e[0].pos, e[0].space));
    } else {
      expr(e, out);
    }
    if (alias) {
      const QString name = alias->text;
      if (name.isEmpty()) fail(alias->pos, QStringLiteral("Alias gol"));
      spell(name);
      out.push_back(raw(QStringLiteral("AS"), alias->pos));
      // In the outermost select the alias is the column name of the result, so it is quoted to
      // keep its case; PostgreSQL would fold Total to total. Inner aliases are written in lower
      // case, as the names that refer to them are. aliases_ keeps the first of two equal names for
      // orderBy.
      if (keepCase) {
        const QString q = quoted(name);
        out.push_back(raw(q, alias->pos));
        if (!aliases_.contains(name.toLower())) aliases_.insert(name.toLower(), q);
      } else {
        out.push_back(raw(pgIdent(name.toLower()), alias->pos));
      }
    }
  }
}

// ORDER BY of the outermost select may name an alias of its list: it is written as the list wrote it.
void Rewriter::orderBy(Span s, Toks& out, bool top) {
  bool first = true;
  for (Span it : splitCommas(s)) {
    if (it.empty()) fail(s.empty() ? 0 : s[0].pos, QStringLiteral("Element gol in ORDER BY"));
    if (!first) out.push_back(raw(QStringLiteral(","), it[0].pos, false));
    first = false;
    // ORDER BY Total DESC must say "Total" DESC, because total in lower case would not find the
    // quoted alias. An alias inside a longer expression is not replaced; such an item goes through
    // expr.
    if (top && nameTok(it[0]) && (it.size() == 1 || (it.size() == 2 && (it[1].is("asc") || it[1].is("desc"))))) {
      if (auto a = aliases_.constFind(it[0].low); a != aliases_.constEnd()) {
        out.push_back(raw(*a, it[0].pos, it[0].space));
        if (it.size() == 2) out.push_back(it[1]);
        continue;
      }
    }
    expr(it, out);
  }
}

// ---------------------------------------------------------------- FROM

bool joinWord(const Tok& t) {
  return t.is("inner") || t.is("left") || t.is("right") || t.is("full") || t.is("outer") || t.is("cross") ||
         t.is("join");
}

// Reads the sources one after the other; join holds the words that stood before the one being
// read. Facturi f LEFT JOIN Clienti c ON c.Id = f.Client, Plati gives three sources with join
// empty, LEFT JOIN and a comma; the condition belongs to the second.
std::vector<Source> Rewriter::from(Span s) {
  std::vector<Source> list;
  QString join;
  size_t i = 0;
  while (i < s.size()) {
    Source src;
    src.join = join;
    src.pos = s[i].pos;
    i = source(s, i, src);
    if (i < s.size() && s[i].is("on")) {
      const size_t b = ++i;
      // the condition runs to the next join (LEFT( and RIGHT( are functions, not joins)
      while (i < s.size() && !s[i].op(",") &&
             !(joinWord(s[i]) && !((s[i].is("left") || s[i].is("right")) && i + 1 < s.size() && s[i + 1].kind == K::Group)))
        ++i;
      if (i == b) fail(s[b - 1].pos, QStringLiteral("ON fara conditie"));
      expr(s.subspan(b, i - b), src.on);
    }
    list.push_back(std::move(src));
    if (i >= s.size()) break;
    if (s[i].op(",")) {
      join = QStringLiteral(",");
      ++i;
      continue;
    }
    QStringList words;
    const int at = s[i].pos;
    while (i < s.size() && joinWord(s[i]) && !s[i].is("join")) words << s[i++].text.toUpper();
    if (i < s.size() && s[i].is("join")) {
      words << QStringLiteral("JOIN");
      join = words.join(u' ');
      ++i;
      if (i >= s.size()) fail(at, QStringLiteral("JOIN fara tabel"));
      continue;
    }
    fail(i < s.size() ? s[i].pos : at, QStringLiteral("Constructie neasteptata in FROM: %1")
                                           .arg(i < s.size() ? s[i].text : words.join(u' ')));
  }
  if (list.empty()) fail(0, QStringLiteral("FROM fara tabel"));
  return list;
}

// Reads one table, function or parenthesis together with its alias and hints and returns the index
// after them. src.table is set for a named table alone; flatten and applyHints take an empty one
// as something that can be neither changed nor locked.
size_t Rewriter::source(Span s, size_t i, Source& src) {
  const Tok& t = s[i];
  if (t.kind == K::Group) {
    Tok g = groupShell(t);
    if (startsQuery(t.kids)) {
      query(t.kids, g.kids, false, nullptr);
    } else {  // a parenthesised join
      writeSources(from(t.kids), g.kids);
    }
    src.toks.push_back(std::move(g));
    ++i;
  } else if (nameTok(t) || (t.kind == K::Word && t.low.startsWith(u'#'))) {
    const Chain c = chainAt(s, i);
    i += c.len;
    // Facturi (NOLOCK) and Vezi(?) look alike, so the contents decide: a group that is no hint
    // list makes the name a function.
    if (i < s.size() && s[i].kind == K::Group && !hintGroup(s[i])) {  // table function
      if (c.parts.size() == 1) {
        call(t, s[i], src.toks);
      } else {
        src.toks.push_back(raw(resolve(c), t.pos, t.space));
        src.toks.push_back(exprGroup(s[i]));
      }
      ++i;
      src.ref = lastName(c);
    } else {
      src.table = resolve(c);
      src.ref = lastName(c);
      src.toks.push_back(raw(src.table, t.pos, t.space));
    }
  } else {
    fail(t.pos, QStringLiteral("Se astepta un tabel, nu %1").arg(t.text));
  }
  bool aliased = false;
  std::vector<const Tok*> hints;
  // Hints may stand before the alias, after it or on both sides, so the loop accepts them in any
  // order and takes one alias at most. A second name ends it and is left to from.
  while (i < s.size()) {
    if (s[i].is("with") && i + 1 < s.size() && hintGroup(s[i + 1])) {
      hints.push_back(&s[i + 1]);
      i += 2;
      continue;
    }
    if (hintGroup(s[i])) {
      hints.push_back(&s[i]);
      ++i;
      continue;
    }
    if (aliased) break;
    size_t a = i;
    if (s[i].is("as")) {
      if (i + 1 >= s.size() || !nameTok(s[i + 1])) fail(s[i].pos, QStringLiteral("AS fara alias"));
      a = i + 1;
    } else if (!nameTok(s[i])) {
      break;
    }
    aliased = true;
    spell(s[a].text);
    src.ref = pgIdent(s[a].low);
    src.toks.push_back(raw(QStringLiteral("AS"), s[a].pos));
    src.toks.push_back(raw(src.ref, s[a].pos));
    i = a + 1;
  }
  if (!aliased && t.kind == K::Group && startsQuery(t.kids))
    fail(t.pos, QStringLiteral("Subinterogarea din FROM are nevoie de un alias"));
  // Applied last, since the alias can follow the hint: for Facturi (XLOCK) f the lock has to name
  // f.
  for (const Tok* h : hints) applyHints(*h, src.table, src.ref);
  return i;
}

void Rewriter::applyHints(const Tok& g, const QString& table, const QString& ref) {
  Hinted h{table, ref};
  for (Span part : splitCommas(g.kids)) {
    const QString w = part[0].low;
    if (w == u"xlock" || w == u"updlock") h.rowLock = true;
    if (w == u"tablockx") h.tableLock = true;
  }
  if ((h.rowLock || h.tableLock) && table.isEmpty())
    fail(g.pos, QStringLiteral("Indicatiile de blocare cer un tabel"));
  if (h.rowLock || h.tableLock) hinted_.push_back(h);
}

// Locks asked by the hints of one block: TABLOCKX takes the table exclusively (the readers without
// locks still read), XLOCK / UPDLOCK keep the rows read locked: FOR UPDATE where the server allows it,
// else a lock on the table that excludes every other writer, as the original's locks on the rows it
// read would. Both last until the end of the transaction; outside one they would end with the statement.
// An UPDATE or DELETE locks its rows itself (rows = Write).
void Rewriter::requestLocks(size_t mark, Rows rows, Toks& out) {
  QStringList refs;
  for (size_t k = mark; k < hinted_.size(); ++k) {
    const Hinted& h = hinted_[k];
    // PostgreSQL accepts LOCK TABLE only inside a transaction; outside one the hint adds nothing
    // to the prelude.
    if (h.tableLock && inTx_) {
      const QString l = QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(h.table);
      if (!locks_.contains(l)) locks_ << l;
    }
    if (h.rowLock && rows != Rows::Write) {
      if (rows == Rows::ForUpdate) {
        // The reference, not the table: PostgreSQL wants in OF the alias the FROM gave. Tables of
        // the join without such a hint stay unlocked, and a name is listed once.
        if (!refs.contains(h.ref)) refs << h.ref;
      } else if (inTx_ && !h.tableLock) {
        const QString l = QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(h.table);
        if (!locks_.contains(l)) locks_ << l;
      }
    }
  }
  hinted_.resize(mark);
  if (!refs.isEmpty()) out.push_back(raw(QStringLiteral("FOR UPDATE OF ") + refs.join(QStringLiteral(", ")), 0));
}

void Rewriter::writeSources(std::vector<Source>&& sources, Toks& out) {
  for (Source& src : sources) {
    if (src.join == u",") out.push_back(raw(QStringLiteral(","), src.pos, false));
    else if (!src.join.isEmpty()) out.push_back(raw(src.join, src.pos));
    append(out, std::move(src.toks));
    if (!src.on.empty()) {
      out.push_back(raw(QStringLiteral("ON"), src.pos));
      append(out, std::move(src.on));
    }
  }
}

// ---------------------------------------------------------------- statements

Toks Rewriter::statement(Span s) {
  // The first token decides the method. s must not be empty; translate leaves empty parts out, and
  // withStatement checks before it calls this for the statement after its queries. A parenthesis
  // at the start is read as a query.
  const Tok& f = s[0];
  if (f.is("select") || f.kind == K::Group) return selectStatement(s);
  if (f.is("with")) return withStatement(s);
  if (f.is("insert")) return insertStatement(s);
  if (f.is("update")) return updateStatement(s);
  if (f.is("delete")) return deleteStatement(s);
  if (f.is("create")) return createStatement(s, false);
  if (f.is("alter")) return alterStatement(s);
  if (f.is("drop")) return dropStatement(s, false);
  if (f.is("if")) return ifStatement(s);
  if (f.is("truncate")) {
    if (s.size() < 3 || !s[1].is("table") || !nameTok(s[2])) fail(f.pos, QStringLiteral("TRUNCATE TABLE fara tabel"));
    const Chain c = chainAt(s, 2);
    if (2 + c.len != s.size()) fail(s[2 + c.len].pos, QStringLiteral("Constructie neasteptata dupa TRUNCATE TABLE"));
    return {s[0], s[1], raw(resolve(c), s[2].pos)};
  }
  fail(f.pos, QStringLiteral("Instructiune nesuportata: %1").arg(f.text));
}

Toks Rewriter::selectStatement(Span s) {
  // SELECT ... INTO t FROM ... becomes CREATE TABLE t AS SELECT ... FROM ...
  bool hasInto = false;
  // INTO is looked for in the first branch alone, since that is where it names the table for the
  // whole union. Groups are not entered, so the INTO of a subquery does not count here and is
  // refused by block.
  for (const Tok& t : s) {
    if (t.is("union") || t.is("except") || t.is("intersect")) break;
    if (t.is("into")) {
      hasInto = true;
      break;
    }
  }
  Chain into;
  Toks q;
  query(s, q, !hasInto, hasInto ? &into : nullptr);
  if (!hasInto) return q;
  Toks out;
  QString name = resolve(into);
  // resolve has put the table of #t under pg_temp. The 8 characters of pg_temp. come off again, as
  // CREATE TEMP TABLE chooses that schema itself: SELECT Nr INTO #t FROM Facturi becomes CREATE
  // TEMP TABLE t AS SELECT nr FROM facturi.
  if (name.startsWith(QStringLiteral("pg_temp."))) {
    out.push_back(raw(QStringLiteral("CREATE TEMP TABLE ") + name.mid(8), s[0].pos, false));
  } else {
    out.push_back(raw(QStringLiteral("CREATE TABLE ") + name, s[0].pos, false));
  }
  out.push_back(raw(QStringLiteral("AS"), s[0].pos));
  append(out, std::move(q));
  return out;
}

// WITH name [(columns)] AS (query) [, ...] statement
Toks Rewriter::withStatement(Span s) {
  Toks out{s[0]};
  size_t i = 1;
  for (;;) {
    if (i >= s.size() || !nameTok(s[i])) fail(s[i < s.size() ? i : 0].pos, QStringLiteral("WITH fara nume"));
    out.push_back(raw(pgIdent(s[i].low), s[i].pos));
    spell(s[i].text);
    ++i;
    if (i < s.size() && s[i].kind == K::Group) out.push_back(nameList(s[i++], false));
    if (i + 1 >= s.size() || !s[i].is("as") || s[i + 1].kind != K::Group || !startsQuery(s[i + 1].kids))
      fail(s[std::min(i, s.size() - 1)].pos, QStringLiteral("WITH: se astepta AS (SELECT ...)"));
    out.push_back(s[i]);
    Tok g = groupShell(s[i + 1]);
    query(s[i + 1].kids, g.kids, false, nullptr);
    out.push_back(std::move(g));
    i += 2;
    if (i < s.size() && s[i].op(",")) {
      out.push_back(raw(QStringLiteral(","), s[i].pos, false));
      ++i;
      continue;
    }
    break;
  }
  if (i >= s.size()) fail(s.back().pos, QStringLiteral("WITH fara instructiune"));
  // What follows goes through statement again, so WITH can stand before a SELECT as well as an
  // INSERT, UPDATE or DELETE, and the outermost select is still the one whose aliases keep their
  // case.
  append(out, statement(s.subspan(i)));
  return out;
}

Toks Rewriter::insertStatement(Span s) {
  size_t i = 1;
  if (i < s.size() && s[i].is("into")) ++i;
  if (i >= s.size() || !(nameTok(s[i]) || s[i].low.startsWith(u'#'))) fail(s[0].pos, QStringLiteral("INSERT fara tabel"));
  const Chain c = chainAt(s, i);
  Toks out{raw(QStringLiteral("INSERT INTO"), s[0].pos, false), raw(resolve(c), s[i].pos)};
  i += c.len;
  // An INSERT's hints are passed over: no lock is noted for them, unlike in UPDATE and DELETE.
  while (i < s.size() && ((s[i].is("with") && i + 1 < s.size() && hintGroup(s[i + 1])) || hintGroup(s[i])))
    i += s[i].is("with") ? 2 : 1;
  if (i < s.size() && s[i].kind == K::Group && !startsQuery(s[i].kids)) out.push_back(nameList(s[i++], false));
  if (i >= s.size()) fail(s.back().pos, QStringLiteral("INSERT fara valori"));
  const Span rest = s.subspan(i);
  if (rest[0].is("values")) {
    out.push_back(rest[0]);
    for (size_t k = 1; k < rest.size(); ++k) {  // (...), (...): each row a list of values
      if (rest[k].kind == K::Group) {
        // Set anew for each row, since expr uses the flag up: VALUES (1, 'DMF '), (2, 'A ') loses
        // the blanks in both rows.
        valueItems_ = true;
        out.push_back(subGroup(rest[k]));
      } else {
        expr(rest.subspan(k, 1), out);
      }
    }
  } else if (rest[0].is("default") && rest.size() == 2 && rest[1].is("values")) {
    out.push_back(rest[0]);
    out.push_back(rest[1]);
  } else if (rest[0].is("select") || rest[0].is("with") || rest[0].kind == K::Group) {
    query(rest, out, false, nullptr);
  } else {
    fail(rest[0].pos, QStringLiteral("INSERT: se astepta VALUES sau SELECT, nu %1").arg(rest[0].text));
  }
  return out;
}

// UPDATE t SET ... FROM a t JOIN b ON ... WHERE ... and DELETE t FROM a t JOIN b ...: the target named
// among the sources becomes the statement's own table; the other sources, joined without outer joins,
// move to FROM (USING) and their join conditions to WHERE.
void Rewriter::flatten(const Chain& target, std::vector<Source>& sources, Toks& head, Toks& rest, Toks& conds,
                       bool deleting) {
  const QString resolved = resolve(target);
  const QString ref = lastName(target);
  size_t found = sources.size();
  for (size_t k = 0; k < sources.size(); ++k) {
    // UPDATE f ... FROM Facturi f finds its target by the alias, UPDATE Facturi ... FROM Facturi f
    // by the table. A name with a prefix is no alias, hence the test for one part. The first hit
    // is used.
    const bool byAlias = target.parts.size() == 1 && sources[k].ref == ref;
    if (byAlias || (!sources[k].table.isEmpty() && sources[k].table == resolved)) {
      found = k;
      break;
    }
  }
  if (found == sources.size()) {  // the target is not among the sources: the server joins them itself
    head.push_back(raw(resolved, target.pos));
    writeSources(std::move(sources), rest);
    return;
  }
  // An ON moved to WHERE means the same for inner joins alone. After a LEFT JOIN it would drop the
  // rows without a partner, so outer joins are refused instead.
  for (const Source& src : sources) {
    if (!src.join.isEmpty() && src.join != u"," && src.join != u"JOIN" && src.join != u"INNER JOIN" &&
        src.join != u"CROSS JOIN")
      fail(src.pos, QStringLiteral("%1 cu %2 nu este suportat").arg(deleting ? "DELETE ... FROM" : "UPDATE ... FROM", src.join));
  }
  const Source& t = sources[found];
  if (t.table.isEmpty()) fail(t.pos, QStringLiteral("Tabelul modificat trebuie sa fie un tabel"));
  head.push_back(raw(t.table, t.pos));
  head.push_back(raw(QStringLiteral("AS"), t.pos));
  head.push_back(raw(t.ref, t.pos));
  // UPDATE f SET ... FROM Facturi f JOIN Clienti c ON c.Id = f.Client gives the head facturi AS f,
  // the rest clienti AS c and the condition (c.id = f.client). The target must not be repeated in
  // rest: PostgreSQL would join the table with itself.
  bool first = true;
  for (size_t k = 0; k < sources.size(); ++k) {
    if (!sources[k].on.empty()) {
      if (!conds.empty()) conds.push_back(raw(QStringLiteral("AND"), sources[k].pos));
      // In parentheses, so that an OR inside the condition stays inside when the conditions are
      // chained with AND.
      conds.push_back(groupOf(sources[k].on, sources[k].pos, sources[k].pos));
    }
    if (k == found) continue;
    if (!first) rest.push_back(raw(QStringLiteral(","), sources[k].pos, false));
    first = false;
    for (const Tok& tok : sources[k].toks) rest.push_back(tok);
  }
}

Toks Rewriter::updateStatement(Span s) {
  size_t i = 1;
  if (i < s.size() && s[i].is("top")) fail(s[i].pos, QStringLiteral("UPDATE TOP nu este suportat"));
  if (i >= s.size() || !(nameTok(s[i]) || s[i].low.startsWith(u'#'))) fail(s[0].pos, QStringLiteral("UPDATE fara tabel"));
  const Chain target = chainAt(s, i);
  i += target.len;
  const size_t mark = hinted_.size();
  while (i < s.size() && ((s[i].is("with") && i + 1 < s.size() && hintGroup(s[i + 1])) || hintGroup(s[i]))) {
    const Tok& g = s[i].is("with") ? s[i + 1] : s[i];
    applyHints(g, resolve(target), lastName(target));
    i += s[i].is("with") ? 2 : 1;
  }
  if (i >= s.size() || !s[i].is("set")) fail(s[std::min(i, s.size() - 1)].pos, QStringLiteral("UPDATE fara SET"));
  const size_t setAt = i++;
  size_t setEnd = i;
  while (setEnd < s.size() && !s[setEnd].is("from") && !s[setEnd].is("where") && !s[setEnd].is("option")) ++setEnd;
  Toks sets;
  bool first = true;
  for (Span a : splitCommas(s.subspan(i, setEnd - i))) {
    if (a.size() < 3 || !nameTok(a[0])) fail(a.empty() ? s[setAt].pos : a[0].pos, QStringLiteral("Atribuire invalida in SET"));
    // SET f.Suma = ... loses its prefix, because PostgreSQL takes a bare column name there;
    // lastName gives that.
    const Chain col = chainAt(a, 0);
    if (col.len >= a.size() || a[col.len].kind != K::Op) fail(a[0].pos, QStringLiteral("Atribuire invalida in SET"));
    const Tok& op = a[col.len];
    const QString name = lastName(col);
    spell(col.parts.back()->text);
    if (!first) sets.push_back(raw(QStringLiteral(","), a[0].pos, false));
    first = false;
    sets.push_back(raw(name, a[0].pos));
    sets.push_back(raw(QStringLiteral("="), op.pos));
    const Span value = a.subspan(col.len + 1);
    if (value.empty()) fail(op.pos, QStringLiteral("Atribuire fara valoare"));
    if (op.text == u"=") {
      expr(value, sets);
    } else if (op.text.size() == 2 && op.text.endsWith(u'=') && op.text != u"<=" && op.text != u">=" && op.text != u"!=") {
      sets.push_back(raw(name, op.pos));  // a += b  ->  a = a + (b)
      sets.push_back(raw(op.text.left(1), op.pos));
      Toks v;
      expr(value, v);
      // The parentheses keep the value together: Pret *= a + b has to become pret = pret * (a +
      // b).
      sets.push_back(groupOf(std::move(v), value[0].pos, value.back().pos));
    } else {
      fail(op.pos, QStringLiteral("Atribuire invalida in SET"));
    }
  }
  size_t j = setEnd;
  std::vector<Source> sources;
  bool hasFrom = false;
  if (j < s.size() && s[j].is("from")) {
    size_t e = j + 1;
    while (e < s.size() && !s[e].is("where") && !s[e].is("option")) ++e;
    sources = from(s.subspan(j + 1, e - j - 1));
    hasFrom = true;
    j = e;
  }
  Toks where;
  if (j < s.size() && s[j].is("where")) {
    size_t e = j + 1;
    while (e < s.size() && !s[e].is("option")) ++e;
    expr(s.subspan(j + 1, e - j - 1), where);
    j = e;
  }
  Toks head, rest, conds;
  if (hasFrom) flatten(target, sources, head, rest, conds, false);
  else head.push_back(raw(resolve(target), target.pos));
  Toks dummy;
  // Called for TABLOCKX, and to take this statement's hints off the list; with Rows::Write no FOR
  // UPDATE arises, so dummy stays empty.
  requestLocks(mark, Rows::Write, dummy);

  Toks out{raw(QStringLiteral("UPDATE"), s[0].pos, false)};
  append(out, std::move(head));
  out.push_back(raw(QStringLiteral("SET"), s[setAt].pos));
  append(out, std::move(sets));
  if (!rest.empty()) {
    out.push_back(raw(QStringLiteral("FROM"), s[setEnd].pos));
    append(out, std::move(rest));
  }
  if (!conds.empty() || !where.empty()) {
    out.push_back(raw(QStringLiteral("WHERE"), s[setAt].pos));
    append(out, std::move(conds));
    if (!where.empty()) {
      // The last token is a group when join conditions were written and the word WHERE when none
      // were, so this adds AND exactly when it is needed. The statement's own condition gets
      // parentheses as well: without them a OR b would escape the join conditions.
      if (out.back().kind == K::Group) out.push_back(raw(QStringLiteral("AND"), where[0].pos));
      out.push_back(groupOf(std::move(where), 0, 0));
    }
  }
  return out;
}

Toks Rewriter::deleteStatement(Span s) {
  size_t i = 1;
  if (i < s.size() && s[i].is("top")) fail(s[i].pos, QStringLiteral("DELETE TOP nu este suportat"));
  // This FROM is optional and stands before the target. A FROM met after the target, as in DELETE
  // f FROM Facturi f JOIN ..., opens the list of sources.
  if (i < s.size() && s[i].is("from")) ++i;
  if (i >= s.size() || !(nameTok(s[i]) || s[i].low.startsWith(u'#'))) fail(s[0].pos, QStringLiteral("DELETE fara tabel"));
  const Chain target = chainAt(s, i);
  i += target.len;
  const size_t mark = hinted_.size();
  while (i < s.size() && ((s[i].is("with") && i + 1 < s.size() && hintGroup(s[i + 1])) || hintGroup(s[i]))) {
    const Tok& g = s[i].is("with") ? s[i + 1] : s[i];
    applyHints(g, resolve(target), lastName(target));
    i += s[i].is("with") ? 2 : 1;
  }
  std::vector<Source> sources;
  bool hasFrom = false;
  if (i < s.size() && s[i].is("from")) {
    size_t e = i + 1;
    while (e < s.size() && !s[e].is("where") && !s[e].is("option")) ++e;
    sources = from(s.subspan(i + 1, e - i - 1));
    hasFrom = true;
    i = e;
  }
  Toks where;
  if (i < s.size() && s[i].is("where")) {
    size_t e = i + 1;
    while (e < s.size() && !s[e].is("option")) ++e;
    expr(s.subspan(i + 1, e - i - 1), where);
    i = e;
  }
  if (i < s.size() && !s[i].is("option")) fail(s[i].pos, QStringLiteral("Constructie neasteptata in DELETE: %1").arg(s[i].text));
  Toks head, rest, conds;
  if (hasFrom) flatten(target, sources, head, rest, conds, true);
  else head.push_back(raw(resolve(target), target.pos));
  Toks dummy;
  requestLocks(mark, Rows::Write, dummy);
  Toks out{raw(QStringLiteral("DELETE FROM"), s[0].pos, false)};
  append(out, std::move(head));
  if (!rest.empty()) {
    // PostgreSQL's DELETE takes the other tables after USING. DELETE f FROM Facturi f JOIN Clienti
    // c ON c.Id = f.Client WHERE c.Activ = 0 ends as DELETE FROM facturi AS f USING clienti AS c
    // WHERE (c.id = f.client) AND (c.activ = 0).
    out.push_back(raw(QStringLiteral("USING"), s[0].pos));
    append(out, std::move(rest));
  }
  if (!conds.empty() || !where.empty()) {
    out.push_back(raw(QStringLiteral("WHERE"), s[0].pos));
    append(out, std::move(conds));
    if (!where.empty()) {
      if (out.back().kind == K::Group) out.push_back(raw(QStringLiteral("AND"), where[0].pos));
      out.push_back(groupOf(std::move(where), 0, 0));
    }
  }
  return out;
}

// ---------------------------------------------------------------- DDL

Toks Rewriter::createStatement(Span s, bool ifNotExists) {
  if (s.size() < 3) fail(s[0].pos, QStringLiteral("CREATE incomplet"));
  if (s[1].is("table")) return createTable(s, 2, ifNotExists);
  if (ifNotExists) fail(s[1].pos, QStringLiteral("IF OBJECT_ID(...) IS NULL este suportat doar inaintea lui CREATE TABLE"));
  if (s[1].is("unique") || s[1].is("clustered") || s[1].is("nonclustered") || s[1].is("index")) return createIndex(s);
  if (s[1].is("view")) {
    if (!nameTok(s[2])) fail(s[2].pos, QStringLiteral("CREATE VIEW fara nume"));
    const Chain c = chainAt(s, 2);
    size_t i = 2 + c.len;
    Toks out{s[0], s[1], raw(resolve(c), s[2].pos)};
    if (i < s.size() && s[i].kind == K::Group) out.push_back(nameList(s[i++], false));
    if (i >= s.size() || !s[i].is("as") || i + 1 >= s.size()) fail(s[std::min(i, s.size() - 1)].pos, QStringLiteral("CREATE VIEW fara AS SELECT"));
    out.push_back(s[i]);
    // top is false, so the view's columns get lower-case names, the form in which later statements
    // refer to them.
    query(s.subspan(i + 1), out, false, nullptr);
    return out;
  }
  fail(s[1].pos, QStringLiteral("CREATE %1 nu este suportat").arg(s[1].text.toUpper()));
}

Toks Rewriter::createTable(Span s, size_t i, bool ifNotExists) {
  if (i >= s.size() || !(nameTok(s[i]) || s[i].low.startsWith(u'#'))) fail(s[0].pos, QStringLiteral("CREATE TABLE fara nume"));
  const Chain c = chainAt(s, i);
  QString name = resolve(c);
  i += c.len;
  Toks out;
  const QString ine = ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString();
  if (name.startsWith(QStringLiteral("pg_temp."))) out.push_back(raw(QStringLiteral("CREATE TEMP TABLE ") + ine + name.mid(8), s[0].pos, false));
  else out.push_back(raw(QStringLiteral("CREATE TABLE ") + ine + name, s[0].pos, false));
  if (i >= s.size() || s[i].kind != K::Group || s[i].kids.empty()) fail(s[std::min(i, s.size() - 1)].pos, QStringLiteral("CREATE TABLE fara coloane"));
  Tok g = groupShell(s[i]);
  bool first = true;
  for (Span e : splitCommas(s[i].kids)) {
    if (e.empty()) fail(s[i].pos, QStringLiteral("Element gol in CREATE TABLE"));
    if (!first) g.kids.push_back(raw(QStringLiteral(","), e[0].pos, false));
    first = false;
    tableElement(e, g.kids);
  }
  out.push_back(std::move(g));
  ++i;
  // storage clauses of the original: ON [PRIMARY], TEXTIMAGE_ON [PRIMARY], WITH (...)
  while (i < s.size()) {
    // Each of these clauses is two tokens, the word and its file group or options, and says where
    // or how SQL Server stores the table; none is passed on.
    if ((s[i].is("on") || s[i].low == u"textimage_on") && i + 1 < s.size()) i += 2;
    else if (s[i].is("with") && i + 1 < s.size() && s[i + 1].kind == K::Group) i += 2;
    else fail(s[i].pos, QStringLiteral("Constructie neasteptata dupa CREATE TABLE: %1").arg(s[i].text));
  }
  return out;
}

void Rewriter::tableElement(Span e, Toks& out) {
  if (e[0].is("constraint") || e[0].is("primary") || e[0].is("unique") || e[0].is("foreign") || e[0].is("check"))
    tableConstraint(e, out);
  else columnDef(e, out);
}

// DEFAULT value: a constant, a group, or a function call such as getdate().
size_t Rewriter::defaultValue(Span e, size_t j, Toks& out) {
  const size_t b = j;
  // Reads as little as makes a value, since column options may follow: an optional sign, then a
  // name with its parenthesis or a single token. In DEFAULT getdate() NOT NULL two tokens are
  // taken and the index returned points at NOT. j must be at least 1, as e[b - 1] is the word
  // DEFAULT, used for its position.
  if (j < e.size() && (e[j].op("-") || e[j].op("+"))) ++j;
  if (j >= e.size()) fail(e[b - 1].pos, QStringLiteral("DEFAULT fara valoare"));
  if ((e[j].kind == K::Word || e[j].kind == K::Ident) && j + 1 < e.size() && e[j + 1].kind == K::Group) j += 2;
  else ++j;
  out.push_back(raw(QStringLiteral("DEFAULT"), e[b - 1].pos));
  expr(e.subspan(b, j - b), out);
  return j;
}

size_t Rewriter::references(Span e, size_t j, Toks& out) {
  if (j >= e.size() || !nameTok(e[j])) fail(e[j - 1].pos, QStringLiteral("REFERENCES fara tabel"));
  const Chain c = chainAt(e, j);
  out.push_back(raw(QStringLiteral("REFERENCES ") + resolve(c), e[j - 1].pos));
  j += c.len;
  if (j < e.size() && e[j].kind == K::Group) out.push_back(nameList(e[j++], false));
  // One round per action, so ON DELETE and ON UPDATE may both appear. CASCADE is one word; NO
  // ACTION, SET NULL and SET DEFAULT are two and are written as one raw text.
  while (j + 1 < e.size() && e[j].is("on") && (e[j + 1].is("delete") || e[j + 1].is("update"))) {
    out.push_back(e[j]);
    out.push_back(e[j + 1]);
    j += 2;
    if (j < e.size() && e[j].is("cascade")) {
      out.push_back(e[j++]);
    } else if (j + 1 < e.size() && (e[j].low == u"no" || e[j].is("set"))) {
      out.push_back(raw(e[j].text.toUpper() + u' ' + e[j + 1].text.toUpper(), e[j].pos));
      j += 2;
    } else {
      fail(e[std::min(j, e.size() - 1)].pos, QStringLiteral("Actiune ON DELETE/UPDATE necunoscuta"));
    }
  }
  if (j + 2 < e.size() && e[j].is("not") && e[j + 1].is("for") && e[j + 2].is("replication")) j += 3;
  return j;
}

void Rewriter::columnDef(Span e, Toks& out) {
  if (!nameTok(e[0]) && e[0].kind != K::Word) fail(e[0].pos, QStringLiteral("Se astepta numele coloanei"));
  spell(e[0].text);
  out.push_back(raw(pgIdent(e[0].low), e[0].pos));
  if (e.size() < 2) fail(e[0].pos, QStringLiteral("Coloana %1 nu are tip").arg(e[0].text));
  if (e[1].is("as")) fail(e[1].pos, QStringLiteral("Coloanele calculate nu sunt suportate"));
  size_t j = 1;
  // The type ends after its name, a second word where there is one, and its arguments. The extent
  // is found first because mapType refuses anything left over, and the column's options start
  // right behind.
  size_t typeEnd = j + 1;
  if (typeEnd < e.size() && e[j].low == u"double" && e[typeEnd].is("precision")) ++typeEnd;
  if (typeEnd < e.size() && (e[j].low == u"char" || e[j].low == u"character") && e[typeEnd].low == u"varying") ++typeEnd;
  if (typeEnd < e.size() && e[typeEnd].kind == K::Group) ++typeEnd;
  PgType type = mapType(e.subspan(j, typeEnd - j), true);
  const int typePos = e[j].pos;
  j = typeEnd;
  // Collected apart from the output: the type is written before them, and it is final when the
  // whole definition has been read, as IDENTITY may change it.
  Toks opts;
  QString identity;
  while (j < e.size()) {
    const Tok& t = e[j];
    if (t.is("null")) {
      opts.push_back(t);
      ++j;
    } else if (t.is("not") && j + 1 < e.size() && e[j + 1].is("null")) {
      opts.push_back(t);
      opts.push_back(e[j + 1]);
      j += 2;
    } else if (t.is("not") && j + 2 < e.size() && e[j + 1].is("for") && e[j + 2].is("replication")) {
      j += 3;
    } else if (t.is("identity")) {
      ++j;
      long long seed = 1, step = 1;
      if (j < e.size() && e[j].kind == K::Group) {
        const auto a = splitCommas(e[j].kids);
        auto num = [&](Span v) {
          QString text;
          for (const Tok& x : v) text += x.text;
          bool ok = false;
          const long long n = text.toLongLong(&ok);
          if (!ok) fail(e[j].pos, QStringLiteral("IDENTITY cu argumente invalide"));
          return n;
        };
        if (a.size() != 2) fail(e[j].pos, QStringLiteral("IDENTITY(inceput, pas)"));
        seed = num(a[0]);
        step = num(a[1]);
        ++j;
      }
      // BY DEFAULT lets an INSERT give a value of its own. IDENTITY(100, 5) adds (START WITH 100
      // INCREMENT BY 5); 1 and 1 are what PostgreSQL uses anyway.
      identity = QStringLiteral("GENERATED BY DEFAULT AS IDENTITY");
      if (seed != 1 || step != 1) identity += QStringLiteral(" (START WITH %1 INCREMENT BY %2)").arg(seed).arg(step);
    } else if (t.is("default")) {
      j = defaultValue(e, j + 1, opts);
    } else if (t.is("constraint") && j + 1 < e.size()) {
      opts.push_back(raw(QStringLiteral("CONSTRAINT ") + pgIdent(e[j + 1].low), t.pos));
      j += 2;
    } else if (t.is("primary") && j + 1 < e.size() && e[j + 1].is("key")) {
      opts.push_back(raw(QStringLiteral("PRIMARY KEY"), t.pos));
      j += 2;
      if (j < e.size() && (e[j].is("clustered") || e[j].is("nonclustered"))) ++j;
    } else if (t.is("unique")) {
      opts.push_back(raw(QStringLiteral("UNIQUE"), t.pos));
      ++j;
      if (j < e.size() && (e[j].is("clustered") || e[j].is("nonclustered"))) ++j;
    } else if (t.is("check") && j + 1 < e.size() && e[j + 1].kind == K::Group) {
      opts.push_back(t);
      opts.push_back(exprGroup(e[j + 1]));
      j += 2;
    } else if (t.is("foreign") && j + 2 < e.size() && e[j + 1].is("key") && e[j + 2].is("references")) {
      // SQL Server allows FOREIGN KEY before REFERENCES on a column, PostgreSQL does not, so just
      // the REFERENCES part goes out.
      j = references(e, j + 3, opts);
    } else if (t.is("references")) {
      j = references(e, j + 1, opts);
    } else if (t.is("collate") && j + 1 < e.size()) {
      j += 2;
    } else if (t.is("rowguidcol") || t.low == u"sparse") {
      ++j;
    } else {
      fail(t.pos, QStringLiteral("Optiune de coloana necunoscuta: %1").arg(t.text));
    }
  }
  if (!identity.isEmpty()) {
    // PostgreSQL gives identities to smallint, integer and bigint columns alone, so numeric(18,0)
    // IDENTITY is stored as bigint.
    if (type.cat == Cat::Numeric && type.scale == 0) type = {QStringLiteral("bigint"), Cat::BigInt};
    if (type.cat != Cat::Int && type.cat != Cat::BigInt && type.cat != Cat::SmallInt)
      fail(typePos, QStringLiteral("IDENTITY cere o coloana de numere intregi"));
  }
  out.push_back(raw(type.text, typePos));
  if (!identity.isEmpty()) out.push_back(raw(identity, typePos));
  append(out, std::move(opts));
}

void Rewriter::tableConstraint(Span e, Toks& out) {
  size_t j = 0;
  if (e[0].is("constraint")) {
    if (e.size() < 3) fail(e[0].pos, QStringLiteral("CONSTRAINT incomplet"));
    out.push_back(raw(QStringLiteral("CONSTRAINT ") + pgIdent(e[1].low), e[0].pos));
    j = 2;
  }
  auto skipKind = [&] {
    if (j < e.size() && (e[j].is("clustered") || e[j].is("nonclustered"))) ++j;
  };
  if (j + 1 < e.size() && e[j].is("primary") && e[j + 1].is("key")) {
    out.push_back(raw(QStringLiteral("PRIMARY KEY"), e[j].pos));
    j += 2;
    skipKind();
    if (j >= e.size() || e[j].kind != K::Group) fail(e[j - 1].pos, QStringLiteral("PRIMARY KEY fara coloane"));
    // keepOrder is false: PRIMARY KEY (Nr DESC) goes out as PRIMARY KEY (nr), as PostgreSQL takes
    // no order in such a constraint.
    out.push_back(nameList(e[j++], false));
  } else if (j < e.size() && e[j].is("unique")) {
    out.push_back(raw(QStringLiteral("UNIQUE"), e[j].pos));
    ++j;
    skipKind();
    if (j >= e.size() || e[j].kind != K::Group) fail(e[j - 1].pos, QStringLiteral("UNIQUE fara coloane"));
    out.push_back(nameList(e[j++], false));
  } else if (j + 2 < e.size() && e[j].is("foreign") && e[j + 1].is("key") && e[j + 2].kind == K::Group) {
    out.push_back(raw(QStringLiteral("FOREIGN KEY"), e[j].pos));
    out.push_back(nameList(e[j + 2], false));
    j += 3;
    if (j >= e.size() || !e[j].is("references")) fail(e[j - 1].pos, QStringLiteral("FOREIGN KEY fara REFERENCES"));
    j = references(e, j + 1, out);
  } else if (j + 1 < e.size() && e[j].is("check") && e[j + 1].kind == K::Group) {
    out.push_back(e[j]);
    out.push_back(exprGroup(e[j + 1]));
    j += 2;
  } else {
    fail(e[std::min(j, e.size() - 1)].pos, QStringLiteral("Constrangere necunoscuta"));
  }
  while (j < e.size()) {
    if (e[j].is("with") && j + 1 < e.size() && e[j + 1].kind == K::Group) j += 2;
    else if (e[j].is("on") && j + 1 < e.size()) j += 2;
    else if (e[j].is("not") && j + 2 < e.size() && e[j + 1].is("for") && e[j + 2].is("replication")) j += 3;
    else fail(e[j].pos, QStringLiteral("Constructie neasteptata in constrangere: %1").arg(e[j].text));
  }
}

// (a, [b c] DESC): the names, with their order only where the server takes it (indexes).
Tok Rewriter::nameList(const Tok& g, bool keepOrder) {
  Tok n = groupShell(g);
  bool first = true;
  if (g.kids.empty()) fail(g.pos, QStringLiteral("Lista de coloane goala"));
  for (Span part : splitCommas(g.kids)) {
    if (part.empty() || !nameTok(part[0])) fail(part.empty() ? g.pos : part[0].pos, QStringLiteral("Se astepta o coloana"));
    const Chain c = chainAt(part, 0);
    if (!first) n.kids.push_back(raw(QStringLiteral(","), part[0].pos, false));
    first = false;
    spell(c.parts.back() ? c.parts.back()->text : QString());
    n.kids.push_back(raw(lastName(c), part[0].pos));
    size_t k = c.len;
    if (k < part.size() && (part[k].is("asc") || part[k].is("desc"))) {
      if (keepOrder) n.kids.push_back(part[k]);
      ++k;
    }
    if (k != part.size()) fail(part[k].pos, QStringLiteral("Constructie neasteptata in lista de coloane"));
  }
  return n;
}

// Index names belong to the table on the original and to the schema here: a name that doesn't
// already name its table is prefixed with it.
QString Rewriter::indexName(const QString& table, const Tok& name) {
  // The table's bare name: what stands after the last dot, with quotes taken off and doubled ones
  // restored, since the result is quoted anew as a whole.
  QString t = table.section(u'.', -1);
  if (t.startsWith(u'"')) t = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
  QString n = name.low;
  // ix_data on facturi becomes facturi_ix_data, while ix_facturi_data stays. PostgreSQL cuts names
  // to 63 bytes, so the name is shortened here by whole characters until it fits. createIndex and
  // dropStatement both come through here: change the rule, and an index made earlier is no longer
  // found by its DROP.
  if (!n.contains(t)) n = t + u'_' + n;
  while (n.toUtf8().size() > 63) n.chop(1);
  return pgIdent(n);
}

Toks Rewriter::createIndex(Span s) {
  size_t i = 1;
  Toks out{s[0]};
  if (s[i].is("unique")) out.push_back(s[i++]);
  if (i < s.size() && (s[i].is("clustered") || s[i].is("nonclustered"))) ++i;
  if (i + 3 >= s.size() || !s[i].is("index") || !s[i + 2].is("on"))
    fail(s[std::min(i, s.size() - 1)].pos, QStringLiteral("CREATE INDEX nume ON tabel (coloane)"));
  out.push_back(s[i]);
  const Tok& name = s[i + 1];
  i += 3;
  if (!nameTok(s[i]) && !s[i].low.startsWith(u'#')) fail(s[i].pos, QStringLiteral("CREATE INDEX fara tabel"));
  const Chain c = chainAt(s, i);
  const QString table = resolve(c);
  i += c.len;
  out.push_back(raw(indexName(table, name), name.pos));
  out.push_back(raw(QStringLiteral("ON ") + table, s[i - 1].pos));
  if (i >= s.size() || s[i].kind != K::Group) fail(s[i - 1].pos, QStringLiteral("CREATE INDEX fara coloane"));
  out.push_back(nameList(s[i++], true));
  while (i < s.size()) {
    if (s[i].low == u"include" && i + 1 < s.size() && s[i + 1].kind == K::Group) {
      out.push_back(raw(QStringLiteral("INCLUDE"), s[i].pos));
      out.push_back(nameList(s[i + 1], false));
      i += 2;
    } else if (s[i].is("where")) {
      out.push_back(s[i]);
      size_t e = i + 1;
      while (e < s.size() && !s[e].is("with") && !s[e].is("on")) ++e;
      expr(s.subspan(i + 1, e - i - 1), out);
      i = e;
    } else if ((s[i].is("with") && i + 1 < s.size() && s[i + 1].kind == K::Group) || (s[i].is("on") && i + 1 < s.size())) {
      i += 2;
    } else {
      fail(s[i].pos, QStringLiteral("Constructie neasteptata in CREATE INDEX: %1").arg(s[i].text));
    }
  }
  return out;
}

Toks Rewriter::alterStatement(Span s) {
  if (s.size() < 4 || !s[1].is("table")) fail(s[0].pos, QStringLiteral("Doar ALTER TABLE este suportat"));
  const Chain c = chainAt(s, 2);
  const QString table = resolve(c);
  size_t i = 2 + c.len;
  Toks out{raw(QStringLiteral("ALTER TABLE ") + table, s[0].pos, false)};
  // WITH CHECK or WITH NOCHECK says whether existing rows are tested and is not passed on.
  // alterVerb in splitStatements steps over the same words.
  if (i + 1 < s.size() && s[i].is("with") && (s[i + 1].is("check") || s[i + 1].is("nocheck"))) i += 2;
  if (i >= s.size()) fail(s.back().pos, QStringLiteral("ALTER TABLE incomplet"));
  const Tok& verb = s[i];
  const Span rest = s.subspan(i + 1);
  if (rest.empty()) fail(verb.pos, QStringLiteral("ALTER TABLE incomplet"));
  bool first = true;
  // One ALTER TABLE takes several actions in PostgreSQL, but each needs its own ADD or DROP: ADD a
  // int, b int becomes ADD a integer, ADD b integer.
  auto sep = [&](int pos) {
    if (!first) out.push_back(raw(QStringLiteral(","), pos, false));
    first = false;
  };
  if (verb.is("add")) {
    for (Span e : splitCommas(rest)) {
      if (e.empty()) fail(verb.pos, QStringLiteral("Element gol in ALTER TABLE ADD"));
      // [CONSTRAINT name] DEFAULT value FOR column
      size_t d = e[0].is("constraint") ? 2 : 0;
      // A default with a name is a constraint in SQL Server and a property of the column here. ADD
      // CONSTRAINT df DEFAULT 0 FOR Suma becomes ALTER COLUMN suma SET DEFAULT 0, and the name df
      // is dropped.
      if (d < e.size() && e[d].is("default")) {
        Toks value;
        const size_t k = defaultValue(e, d + 1, value);
        if (k + 2 != e.size() || !e[k].is("for") || !nameTok(e[k + 1]))
          fail(e[d].pos, QStringLiteral("DEFAULT ... FOR coloana"));
        sep(e[0].pos);
        out.push_back(raw(QStringLiteral("ALTER COLUMN ") + pgIdent(e[k + 1].low) + QStringLiteral(" SET"), e[0].pos));
        append(out, std::move(value));
        continue;
      }
      sep(e[0].pos);
      out.push_back(raw(QStringLiteral("ADD"), e[0].pos));
      tableElement(e, out);
    }
    return out;
  }
  if (verb.is("alter") && rest[0].is("column") && rest.size() >= 3) {
    const QString col = pgIdent(rest[1].low);
    size_t k = 2;
    size_t typeEnd = rest.size();
    // Finds where the type stops. For COLUMN Serie varchar(50) NOT NULL rest has 6 tokens and
    // typeEnd is 4; with NULL alone at the end one token is cut, and with neither the type runs to
    // the end.
    if (rest.size() >= 2 && rest.back().is("null")) typeEnd = rest.size() >= 4 && rest[rest.size() - 2].is("not") ? rest.size() - 2 : rest.size() - 1;
    const PgType t = mapType(rest.subspan(k, typeEnd - k), true);
    out.push_back(raw(QStringLiteral("ALTER COLUMN %1 TYPE %2").arg(col, t.text), rest[0].pos));
    if (typeEnd < rest.size()) {
      // SQL Server states type and nullability in one action, PostgreSQL in two, so a second ALTER
      // COLUMN follows after a comma.
      const bool notNull = rest[typeEnd].is("not");
      out.push_back(raw(QStringLiteral(", ALTER COLUMN %1 %2 NOT NULL").arg(col, notNull ? "SET" : "DROP"), rest[typeEnd].pos, false));
    }
    return out;
  }
  if (verb.is("drop")) {
    size_t k = 0;
    QString what = QStringLiteral("COLUMN");
    if (rest[0].is("column") || rest[0].is("constraint")) {
      what = rest[0].text.toUpper();
      k = 1;
    }
    for (Span e : splitCommas(rest.subspan(k))) {
      if (e.size() != 1 || !nameTok(e[0])) fail(e.empty() ? verb.pos : e[0].pos, QStringLiteral("ALTER TABLE DROP: se astepta un nume"));
      sep(e[0].pos);
      out.push_back(raw(QStringLiteral("DROP ") + what + u' ' + pgIdent(e[0].low), e[0].pos));
    }
    return out;
  }
  fail(verb.pos, QStringLiteral("ALTER TABLE %1 nu este suportat").arg(verb.text.toUpper()));
}

Toks Rewriter::dropStatement(Span s, bool ifExists) {
  if (s.size() < 3) fail(s[0].pos, QStringLiteral("DROP incomplet"));
  const Tok& kind = s[1];
  size_t i = 2;
  if (i + 1 < s.size() && s[i].is("if") && s[i + 1].is("exists")) {
    ifExists = true;
    i += 2;
  }
  const QString head = QStringLiteral("DROP %1 %2").arg(kind.text.toUpper(), ifExists ? QStringLiteral("IF EXISTS ") : QString());
  if (kind.is("table") || kind.is("view")) {
    QStringList names;
    for (Span e : splitCommas(s.subspan(i))) {
      if (e.empty() || !(nameTok(e[0]) || e[0].low.startsWith(u'#'))) fail(kind.pos, QStringLiteral("DROP fara nume"));
      const Chain c = chainAt(e, 0);
      if (c.len != e.size()) fail(e[c.len].pos, QStringLiteral("Constructie neasteptata in DROP"));
      names << resolve(c);
      // compat.check_drop gets the name as resolved and as the statement wrote it. IF EXISTS needs
      // no check, because a missing table is accepted there.
      if (!ifExists && kind.is("table") && c.parts.back())
        dropChecks_ << QStringLiteral("SELECT compat.check_drop(%1, %2)").arg(sqlString(names.back()), sqlString(c.parts.back()->text));
    }
    return {raw(head + names.join(QStringLiteral(", ")), s[0].pos, false)};
  }
  if (kind.is("index")) {
    QStringList names;
    const Span rest = s.subspan(i);
    if (rest.size() >= 3 && rest[1].is("on")) {  // DROP INDEX name ON table
      const Chain c = chainAt(rest, 2);
      const QString table = resolve(c);
      // An index lives in its table's schema and DROP INDEX has to name it there: with the company
      // firma, DROP INDEX ix_data ON dbo.Facturi becomes DROP INDEX firma.facturi_ix_data.
      const QString schema = table.contains(u'.') ? table.section(u'.', 0, -2) + u'.' : QString();
      names << schema + indexName(table, rest[0]);
    } else {
      for (Span e : splitCommas(rest)) {  // DROP INDEX table.name
        if (e.empty() || !nameTok(e[0])) fail(kind.pos, QStringLiteral("DROP INDEX fara nume"));
        Chain c = chainAt(e, 0);
        if (c.parts.size() < 2) fail(e[0].pos, QStringLiteral("DROP INDEX tabel.index sau DROP INDEX index ON tabel"));
        const Tok* idx = c.parts.back();
        if (!idx) fail(e[0].pos, QStringLiteral("DROP INDEX fara numele indexului"));
        // The last part is the index; with it taken off, the same chain names the table and
        // resolve can be used on it. idx was read before that and stays valid, as it points to a
        // source token.
        c.parts.pop_back();
        const QString table = resolve(c);
        const QString schema = table.contains(u'.') ? table.section(u'.', 0, -2) + u'.' : QString();
        names << schema + indexName(table, *idx);
      }
    }
    return {raw(head + names.join(QStringLiteral(", ")), s[0].pos, false)};
  }
  fail(kind.pos, QStringLiteral("DROP %1 nu este suportat").arg(kind.text.toUpper()));
}

// IF OBJECT_ID('x') IS NOT NULL DROP TABLE x  ->  DROP TABLE IF EXISTS x
// IF OBJECT_ID('x') IS NULL CREATE TABLE x ... ->  CREATE TABLE IF NOT EXISTS x ...
Toks Rewriter::ifStatement(Span s) {
  // Two exact shapes are accepted and handed to the method for DROP or CREATE with its flag set;
  // IF in any other use is refused, as PostgreSQL's SQL has no such statement. The test i + 1 <
  // s.size() makes sure that something follows NULL, so body[0] exists.
  if (s.size() >= 6 && s[1].low == u"object_id" && s[2].kind == K::Group && s[3].is("is")) {
    size_t i = 4;
    const bool notNull = s[i].is("not");
    if (notNull) ++i;
    if (i + 1 < s.size() && s[i].is("null")) {
      const Span body = s.subspan(i + 1);
      if (notNull && body[0].is("drop")) return dropStatement(body, true);
      if (!notNull && body[0].is("create")) return createStatement(body, true);
    }
  }
  fail(s[0].pos, QStringLiteral("IF este suportat doar ca IF OBJECT_ID(...) IS NOT NULL DROP ... sau IS NULL CREATE TABLE ..."));
}

// ---------------------------------------------------------------- text

bool wordish(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'"' || c == u'\''; }

// Prints the tokens and notes for each the offset in out and its place in the source. The pairs
// come out in rising order of offset, a group before its contents, and sourcePosition relies on
// that. out may already hold text; it is appended to, which is how groups are written from inside.
void writeOut(const Toks& toks, QString& out, QVector<QPair<int, int>>& map) {
  for (const Tok& t : toks) {
    QString text;
    switch (t.kind) {
      case K::Group: {
        if (!out.isEmpty() && t.space) out += u' ';
        map.append({int(out.size()), t.pos});
        out += u'(';
        writeOut(t.kids, out, map);
        out += u')';
        continue;
      }
      case K::Word: text = tsqlReserved(t.low) ? t.text : pgIdent(t.low); break;
      case K::Ident: text = pgIdent(t.low); break;
      case K::Str: text = sqlString(t.text); break;
      case K::Param: text = QStringLiteral("$%1").arg(t.param); break;
      default: text = t.text; break;
    }
    if (text.isEmpty()) continue;
    // A blank is added even where the source had none if two tokens would otherwise run together
    // into one word or one literal: 'a' and 'b' written as 'a''b' would be a single text. After an
    // opening parenthesis none is written.
    if (!out.isEmpty() && (t.space || (wordish(out.back()) && wordish(text.front())))) {
      if (out.back() != u'(') out += u' ';
    }
    map.append({int(out.size()), t.pos});
    out += text;
  }
}

// Statements of one text end at ';' or where a new statement begins (the original needs no ';').
std::vector<Span> splitStatements(Span all) {
  // An empty span can come out of this, after a trailing ; for one, and translate leaves those
  // out. A SELECT does not start a new statement by itself, since INSERT ... SELECT or a union
  // would be torn apart, so two of them need a ; between.
  std::vector<Span> list;
  size_t start = 0;
  bool bodyPending = false;  // IF ... / WITH ... AS (...): the next statement word is their body
  // Where the verb of ALTER TABLE name [WITH CHECK] stands (DROP and ALTER there are no new statement).
  auto alterVerb = [&](size_t st) {
    // The name starts at st + 2, so the scan begins one later and walks over the dots: for ALTER
    // TABLE dbo.Facturi DROP ... it stops at st + 5, on DROP.
    size_t j = st + 3;
    while (j < all.size() && all[j].op(".")) {
      ++j;
      if (j < all.size() && !all[j].op(".")) ++j;
    }
    if (j + 1 < all.size() && all[j].is("with") && (all[j + 1].is("check") || all[j + 1].is("nocheck"))) j += 2;
    return j;
  };
  auto begins = [](const Tok& t) {
    return t.is("insert") || t.is("update") || t.is("delete") || t.is("create") || t.is("alter") ||
           t.is("drop") || t.is("truncate") || t.is("if");
  };
  for (size_t i = 0; i < all.size(); ++i) {
    const Tok& t = all[i];
    if (t.op(";")) {
      list.push_back(all.subspan(start, i - start));
      start = i + 1;
      bodyPending = false;
      continue;
    }
    if (i == start) {
      bodyPending = t.is("if") || t.is("with");
      continue;
    }
    const bool statementWord = begins(t) || (t.is("select") && bodyPending && all[start].is("with"));
    if (!statementWord) continue;
    if (all[i - 1].is("on")) continue;                    // ON DELETE / ON UPDATE of a foreign key
    if (all[start].is("alter") && i == alterVerb(start)) continue;  // ALTER TABLE t DROP / ALTER COLUMN
    // In IF OBJECT_ID('t') IS NOT NULL DROP TABLE t CREATE TABLE t (...) the DROP belongs to the
    // IF and uses the flag up; CREATE then finds it off and begins the second statement.
    if (bodyPending) {
      bodyPending = false;
      continue;
    }
    if (t.is("select")) continue;
    list.push_back(all.subspan(start, i - start));
    start = i;
    bodyPending = t.is("if") || t.is("with");
  }
  list.push_back(all.subspan(start));
  return list;
}

}  // namespace

// Both positions count from 1, and 0 means unknown; the pairs hold offsets from 0. The last pair
// at or before the server's place is used. SELECT TOP 5 Nr goes out as SELECT nr LIMIT 5 with nr
// at offset 7: server position 8 leads to offset 13 of the source and to the answer 14.
int Translation::sourcePosition(int serverPosition) const {
  if (serverPosition <= 0 || positions.isEmpty()) return 0;
  const int at = serverPosition - 1;
  int best = -1;
  for (const auto& p : positions) {
    if (p.first <= at) best = p.second;
    else break;
  }
  return best < 0 ? 0 : best + 1;
}

// The catalog is borrowed, not owned, and has to live as long as the translator is used. With a
// null one, names with a database prefix other than tempdb are refused and unions get no
// conversions.
Translator::Translator(Catalog* catalog, QString company) : catalog_(catalog), company_(std::move(company)) {}

QString Translator::errorDescription(const QString& message, const QString& statement, int position) {
  const QString excerpt = statementExcerpt(statement, position);
  if (position > 0) return QStringLiteral("%1 la pozitia %2 in instructiunea: %3").arg(message).arg(position).arg(excerpt);
  return QStringLiteral("%1 in instructiunea: %2").arg(message, excerpt);
}

Translation Translator::translate(const QString& tsql, bool inTransaction) const {
  Translation t;
  try {
    int params = 0;
    const Toks all = lex(tsql, &params);
    // One Rewriter for all statements of the text, so a domain or a table lock needed twice
    // appears once in the prelude. t is filled from two sides: the rewriter adds the spellings,
    // the lines below the rest.
    Rewriter rw(catalog_, company_, inTransaction, t);
    Toks out;
    int count = 0;
    for (Span st : splitStatements(all)) {
      if (st.empty()) continue;
      // The source's own ; were lost in the split, so separators are put in anew, between
      // statements and not after the last.
      if (count++) out.push_back(raw(QStringLiteral(";"), st[0].pos, false));
      Toks r = rw.statement(st);
      if (!r.empty()) r.front().space = count > 1;
      for (Tok& x : r) out.push_back(std::move(x));
    }
    // PostgreSQL takes bound parameters with one statement at a time.
    if (count > 1 && params > 0)
      throw Failure{0, QStringLiteral("Un text cu mai multe instructiuni nu poate avea parametri ('?')"),
                    QStringLiteral("42601")};
    t.statementCount = count;
    t.parameterCount = params;
    t.positions.reserve(int(out.size()) * 2);
    writeOut(out, t.sql, t.positions);
    t.prelude = rw.prelude(count == 1);
  } catch (const Failure& f) {
    // A Failure stays inside the translator: its position counts from 0, and callers get an Error
    // that quotes the statement around that place, counted from 1.
    throw Error(err::TranslateError, errorDescription(f.message, tsql, f.pos + 1), f.state);
  }
  return t;
}

}  // namespace ado
