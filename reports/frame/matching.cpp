/*
 * Text rules for the filters: wildcard patterns, refused keys, the report kinds on the supplier
 * side and the check of a company prefix. The functions are independent and keep no changing
 * state.
 */
#include "reports/frame/matching.h"

#include <QRegularExpression>

namespace frame {

QString likePattern(const QString& typed, MatchRule rule) {
  QString pattern = typed;
  // Looked for before the replacement removes the slashes. By the prefix rule "401" becomes
  // "401%", but "4/1" becomes "4%1" with nothing appended.
  const bool hasWildcard = pattern.contains(u'/');
  pattern.replace(u'/', u'%');
  if (rule == MatchRule::Prefix && !hasWildcard) pattern += u'%';
  return pattern;
}

bool refusedInLookup(int keyAscii, bool blankAccepted) {
  if (blankAccepted && keyAscii == 32) return false;
  switch (keyAscii) {
    case 39:  // '
    case 59:  // ;
    case 37:  // %
    case 44:  // ,
    case 34:  // "
    case 32:  // blank
      return true;
    default:
      return false;
  }
}

bool supplierSide(const QString& reportKind) {
  return reportKind == QLatin1String("Import") || reportKind == QLatin1String("Achizitii") ||
         reportKind == QLatin1String("NIR");
}

std::optional<QString> companyPrefix(const QString& soc, const QString& ownSchema) {
  if (soc.isEmpty()) return QString();
  // database name (bare or bracketed), then ".dbo." or "..", and nothing after it (\z: not even a
  // line end)
  static const QRegularExpression re(
      QStringLiteral(R"(^(?:([A-Za-z_][A-Za-z0-9_]*)|\[([A-Za-z_][A-Za-z0-9_]*)\])\.(?:dbo|\[dbo\])?\.\z)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(soc);
  if (!m.hasMatch()) return std::nullopt;
  // Group 1 holds a bare name, group 2 a bracketed one. An empty `ownSchema` refuses any non-empty
  // prefix.
  const QString database = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
  if (ownSchema.isEmpty() || database.compare(ownSchema, Qt::CaseInsensitive) != 0) return std::nullopt;
  return soc;
}

}  // namespace frame
