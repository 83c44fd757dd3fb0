/*
 * Builds the SELECT statements behind the ledger windows' lookups. Typed text goes through
 * pattern() into a LIKE test, while a class or subclass already filled in narrows the later
 * lookups by equality. Values are bound in the order in which their markers stand in the SQL text;
 * keep that order when adding a condition.
 */
#include "reports/frame/ledgerlookups.h"

#include "reports/frame/matching.h"

namespace frame::ledger {

namespace {
// Text without a slash matches as a prefix: "40" becomes "40%". An empty field becomes "%", so it
// does not narrow the list.
QString pattern(const QString& typed) { return likePattern(typed, MatchRule::Prefix); }
}  // namespace

Statement classLookup(const LookupFields& f) {
  Statement st;
  st.text = QStringLiteral("SELECT zContaGrupa.Grupa, zContaGrupa.Descriere FROM zContaGrupa WHERE zContaGrupa.Grupa LIKE ") +
            st.bind(pattern(f.grupa)) + QStringLiteral(" ORDER BY zContaGrupa.Grupa");
  return st;
}

Statement subclassLookup(const LookupFields& f) {
  Statement st;
  st.text = QStringLiteral("SELECT zContaSubGrupa.SubGrupa, zContaSubGrupa.Descriere FROM zContaSubGrupa WHERE zContaSubGrupa.SubGrupa LIKE ") +
            st.bind(pattern(f.subgrupa));
  if (!f.grupa.isEmpty()) st.text += QStringLiteral(" AND zContaSubGrupa.Grupa = ") + st.bind(f.grupa);
  st.text += QStringLiteral(" ORDER BY zContaSubGrupa.SubGrupa");
  return st;
}

Statement accountLookup(const LookupFields& f) {
  Statement st;
  st.text = QStringLiteral("SELECT zConta_Plan.Cont, zConta_Plan.[Titlu Cont] FROM zConta_Plan INNER JOIN zContaSubGrupa "
                           "ON zConta_Plan.SubGrupa = zContaSubGrupa.SubGrupa WHERE zConta_Plan.Cont LIKE ") +
            st.bind(pattern(f.account));
  // The class is a column of zContaSubGrupa, hence the join; an account whose subclass has no row
  // there is not listed.
  if (!f.grupa.isEmpty()) st.text += QStringLiteral(" AND zContaSubGrupa.Grupa = ") + st.bind(f.grupa);
  if (!f.subgrupa.isEmpty()) st.text += QStringLiteral(" AND zContaSubGrupa.SubGrupa = ") + st.bind(f.subgrupa);
  st.text += QStringLiteral(" ORDER BY zConta_Plan.Cont");
  return st;
}

std::optional<Statement> counterAccountLookup(const LookupFields& f) {
  const std::optional<QString> journals = checkedJournalValue(f.tickedJournals);
  if (!journals) return std::nullopt;
  Statement st;
  // The arguments of dbo.ContaDL go by position, so their order matters. For year 2024 the second
  // is 31 December 2023. Currency rows 0 and 1 pass "%"; from row 2 on the currency's text is
  // passed.
  const QVariantList args = {*journals,
                             isoDate(QDate(f.year - 1, 12, 31)),
                             isoDate(f.to),
                             accountArgument(f.account, f.operatie),
                             QStringLiteral("%"),
                             orAll(f.grupa),
                             orAll(f.subgrupa),
                             f.currencyRow > 1 ? f.currencyText : QStringLiteral("%"),
                             class8Pattern(f.class8)};
  QStringList marks;
  for (const QVariant& v : args) marks << st.bind(v);
  st.text = QStringLiteral("SELECT zConta_Plan.Cont, zConta_Plan.[Titlu Cont] FROM dbo.ContaDL(") + marks.join(QLatin1Char(',')) +
            QStringLiteral(") D INNER JOIN zConta_Plan with(nolock) ON zConta_Plan.Cont = D.cc WHERE zConta_Plan.Cont LIKE ") +
            st.bind(pattern(f.counterAccount)) +
            QStringLiteral(" GROUP BY zConta_Plan.Cont, zConta_Plan.[Titlu Cont] ORDER BY zConta_Plan.Cont");
  return st;
}

}  // namespace frame::ledger
