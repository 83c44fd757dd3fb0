#pragma once
// Inside the translator: tokens, the token tree (one node per parenthesised group) and the rewriter.
#include "platform/ado/translator.h"

#include <QString>
#include <span>
#include <vector>

namespace ado::dialect {

enum class K : unsigned char {
  Word,   // bare word: keyword, identifier, @variable, #temp
  Ident,  // [name] or "name"
  Str,    // 'text' or N'text' (text holds the value)
  Num,
  Param,  // ? marker
  Op,     // punctuation and operators
  Group,  // ( kids )
  Raw     // produced by the rewriter: emitted as it stands
};

struct Tok {
  K kind = K::Raw;
  bool space = false;  // separated from the previous token
  int pos = 0;         // 0-based position in the source
  int param = 0;       // Param: its number, in the order the markers are written
  QString text;        // Word: as written; Ident: the name; Str: the value; others: the text
  QString low;         // Word, Ident: lower case
  std::vector<Tok> kids;  // Group
  int end = 0;            // Group: position of its ')'

  bool is(const char* kw) const { return kind == K::Word && low == QLatin1String(kw); }
  bool op(const char* o) const { return kind == K::Op && text == QLatin1String(o); }
};
using Toks = std::vector<Tok>;
using Span = std::span<const Tok>;

// How deep parentheses (and the subqueries in them) may go: the rewriter walks the tree recursively.
inline constexpr int kMaxDepth = 200;

// Splits the source into a token tree. `params` receives the number of '?' markers; deeper nesting
// than kMaxDepth is refused.
Toks lex(const QString& src, int* params);

bool tsqlReserved(const QString& low);  // reserved words of SQL Server: never an identifier when bare
bool pgNeedsQuotes(const QString& low);  // a lower-case name PostgreSQL must see quoted

// A lower-case identifier as PostgreSQL reads it: bare when it may, quoted otherwise.
QString pgIdent(const QString& low);
QString quoted(const QString& name);     // always quoted, case kept
QString sqlString(const QString& value);  // a standard string literal

// Splits at the commas of this level.
std::vector<Span> splitCommas(Span s);

// Error thrown inside the rewriter; turned into ado::Error with the statement by the translator.
struct Failure {
  int pos;
  QString message;
  QString state = QStringLiteral("42601");  // SQLSTATE the error carries
};

}  // namespace ado::dialect
