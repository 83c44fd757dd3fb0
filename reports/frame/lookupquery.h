#pragma once
// Builds the statement of one lookup field: conditions come in the order they are added, each value
// a parameter. Modules derive from it to add their own narrowing rules.
#include "reports/frame/descriptor.h"
#include "reports/frame/matching.h"
#include "reports/frame/statement.h"

namespace frame {

struct LookupQuery {
  explicit LookupQuery(const LookupContext& context) : ctx(context) {}

  const LookupContext& ctx;
  Statement st;
  QStringList where;

  // The typed text of `field` against `column` by `rule`; nothing while the field is empty.
  void typed(const QString& field, const QString& column, MatchRule rule) {
    const QString t = ctx.text(field);
    if (!t.isEmpty()) where << column + QStringLiteral(" LIKE ") + st.bind(likePattern(t, rule));
  }
  // Equality with another field's text, while that field is not empty.
  void narrow(const QString& field, const QString& column) {
    const QString t = ctx.text(field);
    if (!t.isEmpty()) where << column + QStringLiteral(" = ") + st.bind(t);
  }
  // "select FROM from [WHERE conditions] [tail]".
  Statement done(const QString& select, const QString& from, const QString& tail) {
    st.text = select + QStringLiteral(" FROM ") + from;
    if (!where.isEmpty()) st.text += QStringLiteral(" WHERE ") + allOf(where);
    if (!tail.isEmpty()) st.text += u' ' + tail;
    return st;
  }
};

}  // namespace frame
