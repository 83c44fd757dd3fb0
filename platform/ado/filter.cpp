// Filter, Find and Sort of a recordset: the ADO string forms parsed into predicates over the rows
// already read. Nothing of them reaches the server.
#include "platform/ado/ado_p.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace ado::detail {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

struct Expr {
  enum Kind { And, Or, Compare } kind = Compare;
  std::vector<std::shared_ptr<const Expr>> kids;
  int column = -1;
  Op op = Op::Eq;
  QVariant literal;       // null: the NULL keyword
  QString pattern;        // LIKE: case-folded pattern
};

namespace {

bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

bool isDate(const QVariant& v) { return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate; }

QDateTime toDateTime(const QVariant& v) {
  return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

std::optional<double> parseNumber(const QString& s) {
  const QByteArray b = s.trimmed().toLatin1();
  if (b.isEmpty()) return std::nullopt;
  const char* p = b.constData();
  const char* end = p + b.size();
  if (*p == '+') ++p;
  double v = 0;
  auto r = std::from_chars(p, end, v);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

// Texts a user or a caller writes as dates: ISO, the Romanian day-first forms, and (for #...#) the
// month-first form of the original filter syntax.
std::optional<QDateTime> parseDate(const QString& text, bool monthFirst) {
  const QString s = text.trimmed();
  static const char* const iso[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                    "yyyy-MM-dd HH:mm", "yyyy-MM-dd"};
  static const char* const us[] = {"M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy"};
  static const char* const ro[] = {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "d/M/yyyy", "d.M.yyyy H:mm:ss",
                                   "d.M.yyyy H:mm", "d.M.yyyy"};
  for (const char* f : iso)
    if (auto d = QDateTime::fromString(s, QString::fromLatin1(f)); d.isValid()) return d;
  auto tryAll = [&](const auto& list) -> std::optional<QDateTime> {
    for (const char* f : list)
      if (auto d = QDateTime::fromString(s, QString::fromLatin1(f)); d.isValid()) return d;
    return std::nullopt;
  };
  if (monthFirst) {
    if (auto d = tryAll(us)) return d;
    return tryAll(ro);
  }
  if (auto d = tryAll(ro)) return d;
  return std::nullopt;
}

// Romanian at the second strength: letters with their marks are letters of their own (ă after a,
// ș after s; ş with a cedilla equals ș), letter case does not count.
const QCollator& romanianOrder() {
  thread_local const QCollator collator = [] {
    QCollator c(QLocale(QLocale::Romanian, QLocale::Romania));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

QStringView withoutTrailingBlanks(QStringView s) {
  while (!s.isEmpty() && s.back() == u' ') s.chop(1);
  return s;
}

QString textOf(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  return v.toString();
}

// '*' and '%' stand for any characters; everything else matches itself, without regard to case.
bool likeMatch(const QString& text, const QString& pattern) {
  const QString t = text.toCaseFolded();
  const qsizetype n = t.size(), m = pattern.size();
  qsizetype i = 0, j = 0, star = -1, mark = 0;
  while (i < n) {
    if (j < m && (pattern[j] == u'*' || pattern[j] == u'%')) {
      star = j++;
      mark = i;
    } else if (j < m && pattern[j] == t[i]) {
      ++i;
      ++j;
    } else if (star >= 0) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < m && (pattern[j] == u'*' || pattern[j] == u'%')) ++j;
  return j == m;
}

// Compares a cell with a filter literal; nullopt when the two cannot be compared.
std::optional<int> compareWithLiteral(const QVariant& v, const QVariant& lit) {
  auto sign = [](double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); };
  if (isNumber(v)) {
    if (isNumber(lit)) return sign(v.toDouble(), lit.toDouble());
    if (auto n = parseNumber(textOf(lit))) return sign(v.toDouble(), *n);
    return compareText(textOf(v), textOf(lit));
  }
  if (isDate(v)) {
    const QDateTime a = toDateTime(v);
    std::optional<QDateTime> b;
    if (isDate(lit)) b = toDateTime(lit);
    else if (lit.typeId() == QMetaType::QString) b = parseDate(lit.toString(), false);
    if (!b) return std::nullopt;
    return a < *b ? -1 : (a > *b ? 1 : 0);
  }
  const QString s = textOf(v);
  if (isNumber(lit)) {
    if (auto n = parseNumber(s)) return sign(*n, lit.toDouble());
  } else if (isDate(lit)) {
    if (auto d = parseDate(s, false)) {
      const QDateTime b = toDateTime(lit);
      return *d < b ? -1 : (*d > b ? 1 : 0);
    }
  }
  return compareText(s, textOf(lit));
}

int fieldIndex(const QVector<FieldInfo>& fields, const QString& name) {
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  raise(err::ItemNotFound);
}

class Parser {
public:
  Parser(const QString& text, const QVector<FieldInfo>& fields) : s_(text), fields_(fields) {}

  std::shared_ptr<const Expr> parse() {
    auto e = orExpr();
    skipSpace();
    if (i_ < s_.size()) syntax();
    return e;
  }

private:
  [[noreturn]] void syntax() { raise(err::InvalidArgument); }

  void skipSpace() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
  }

  // A keyword (AND, OR, LIKE, NULL) at the current position, followed by a non-word character.
  bool keyword(const char* kw) {
    skipSpace();
    const qsizetype n = qsizetype(qstrlen(kw));
    if (i_ + n > s_.size()) return false;
    if (QStringView(s_).mid(i_, n).compare(QLatin1String(kw), Qt::CaseInsensitive) != 0) return false;
    if (i_ + n < s_.size() && (s_[i_ + n].isLetterOrNumber() || s_[i_ + n] == u'_')) return false;
    i_ += n;
    return true;
  }

  std::shared_ptr<const Expr> orExpr() {
    auto left = andExpr();
    if (!keyword("OR")) return left;
    auto e = std::make_shared<Expr>();
    e->kind = Expr::Or;
    e->kids.push_back(left);
    do e->kids.push_back(andExpr());
    while (keyword("OR"));
    return e;
  }

  std::shared_ptr<const Expr> andExpr() {
    auto left = factor();
    if (!keyword("AND")) return left;
    auto e = std::make_shared<Expr>();
    e->kind = Expr::And;
    e->kids.push_back(left);
    do e->kids.push_back(factor());
    while (keyword("AND"));
    return e;
  }

  std::shared_ptr<const Expr> factor() {
    skipSpace();
    if (i_ < s_.size() && s_[i_] == u'(') {
      ++i_;
      // the parser goes down one call per parenthesis
      if (++depth_ > kMaxDepth)
        raise(err::InvalidArgument, QStringLiteral("Filtrul are prea multe paranteze una in alta (cel mult %1).").arg(kMaxDepth));
      auto e = orExpr();
      --depth_;
      skipSpace();
      if (i_ >= s_.size() || s_[i_] != u')') syntax();
      ++i_;
      return e;
    }
    return comparison();
  }

  QString name() {
    skipSpace();
    if (i_ >= s_.size()) syntax();
    if (s_[i_] == u'[') {
      const qsizetype end = s_.indexOf(u']', i_ + 1);
      if (end < 0) syntax();
      QString n = s_.mid(i_ + 1, end - i_ - 1);
      i_ = end + 1;
      return n;
    }
    const qsizetype start = i_;
    while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_' || s_[i_] == u'$' || s_[i_] == u'#'))
      ++i_;
    if (i_ == start) syntax();
    return s_.mid(start, i_ - start);
  }

  Op op() {
    skipSpace();
    if (keyword("LIKE")) return Op::Like;
    auto at = [&](const char* t) {
      const qsizetype n = qsizetype(qstrlen(t));
      if (QStringView(s_).mid(i_, n) == QLatin1String(t)) {
        i_ += n;
        return true;
      }
      return false;
    };
    if (at("<>") || at("!=")) return Op::Ne;
    if (at("<=")) return Op::Le;
    if (at(">=")) return Op::Ge;
    if (at("=")) return Op::Eq;
    if (at("<")) return Op::Lt;
    if (at(">")) return Op::Gt;
    syntax();
  }

  QVariant literal() {
    skipSpace();
    if (i_ >= s_.size()) syntax();
    const QChar c = s_[i_];
    if (c == u'\'' || c == u'"') {  // quoted text, the quote doubled inside
      QString out;
      ++i_;
      for (;;) {
        if (i_ >= s_.size()) syntax();
        if (s_[i_] == c) {
          if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
            out += c;
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        out += s_[i_++];
      }
      return out;
    }
    if (c == u'#') {
      const qsizetype end = s_.indexOf(u'#', i_ + 1);
      if (end < 0) syntax();
      auto d = parseDate(s_.mid(i_ + 1, end - i_ - 1), true);
      if (!d) syntax();
      i_ = end + 1;
      return *d;
    }
    if (keyword("NULL")) return QVariant();
    const qsizetype start = i_;
    if (s_[i_] == u'-' || s_[i_] == u'+') ++i_;
    while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.' || s_[i_] == u'e' || s_[i_] == u'E' ||
                              ((s_[i_] == u'-' || s_[i_] == u'+') && (s_[i_ - 1] == u'e' || s_[i_ - 1] == u'E'))))
      ++i_;
    auto n = parseNumber(s_.mid(start, i_ - start));
    if (!n) syntax();
    return *n;
  }

  std::shared_ptr<const Expr> comparison() {
    auto e = std::make_shared<Expr>();
    e->column = fieldIndex(fields_, name());
    e->op = op();
    e->literal = literal();
    if (e->op == Op::Like) {
      if (!e->literal.isValid()) syntax();
      e->pattern = textOf(e->literal).toCaseFolded();
    } else if (!e->literal.isValid() && e->op != Op::Eq && e->op != Op::Ne) {
      syntax();
    }
    return e;
  }

  static constexpr int kMaxDepth = 200;
  QString s_;
  const QVector<FieldInfo>& fields_;
  qsizetype i_ = 0;
  int depth_ = 0;
};

bool evalCompare(const Expr& e, const QVariant& v) {
  if (!e.literal.isValid()) {  // = NULL, <> NULL
    return e.op == Op::Eq ? !v.isValid() : v.isValid();
  }
  if (!v.isValid()) return false;
  if (e.op == Op::Like) return likeMatch(textOf(v), e.pattern);
  const auto c = compareWithLiteral(v, e.literal);
  if (!c) return false;
  switch (e.op) {
    case Op::Eq: return *c == 0;
    case Op::Ne: return *c != 0;
    case Op::Lt: return *c < 0;
    case Op::Gt: return *c > 0;
    case Op::Le: return *c <= 0;
    case Op::Ge: return *c >= 0;
    case Op::Like: break;
  }
  return false;
}

}  // namespace

std::shared_ptr<const Expr> parseFilter(const QString& text, const QVector<FieldInfo>& fields) {
  return Parser(text, fields).parse();
}

bool evalFilter(const Expr& e, const Store& store, int rowId) {
  switch (e.kind) {
    case Expr::And:
      for (const auto& k : e.kids)
        if (!evalFilter(*k, store, rowId)) return false;
      return true;
    case Expr::Or:
      for (const auto& k : e.kids)
        if (evalFilter(*k, store, rowId)) return true;
      return false;
    case Expr::Compare:
      return evalCompare(e, store.value(rowId, e.column));
  }
  return false;
}

QVector<SortKey> parseSort(const QString& text, const QVector<FieldInfo>& fields) {
  QVector<SortKey> keys;
  QStringList parts;
  QString cur;
  bool bracket = false;
  for (QChar c : text) {
    if (c == u'[') bracket = true;
    else if (c == u']') bracket = false;
    if (c == u',' && !bracket) {
      parts << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts << cur;
  for (QString p : parts) {
    p = p.trimmed();
    if (p.isEmpty()) raise(err::InvalidArgument);
    bool desc = false;
    if (p.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
      desc = true;
      p.chop(5);
    } else if (p.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
      p.chop(4);
    }
    p = p.trimmed();
    if (p.startsWith(u'[') && p.endsWith(u']')) p = p.mid(1, p.size() - 2);
    keys.push_back({fieldIndex(fields, p), desc});
  }
  return keys;
}

int compareValues(const QVariant& a, const QVariant& b) {
  const bool an = !a.isValid(), bn = !b.isValid();
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (isNumber(a) && isNumber(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (isDate(a) && isDate(b)) {
    const QDateTime x = toDateTime(a), y = toDateTime(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return compareText(textOf(a), textOf(b));
}

int compareText(QStringView a, QStringView b) {
  const int c = romanianOrder().compare(withoutTrailingBlanks(a), withoutTrailingBlanks(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::optional<QCollatorSortKey> textSortKey(const QVariant& v) {
  if (!v.isValid() || isNumber(v) || isDate(v)) return std::nullopt;
  QString s = textOf(v);
  const qsizetype n = withoutTrailingBlanks(s).size();
  if (n < s.size()) s.truncate(n);
  return romanianOrder().sortKey(s);
}

}  // namespace ado::detail
