// The five lookups of the advances window on the fixture company: what each lists by the typed text
// (a prefix for the type and category, the whole value for the account, partner and agent unless "/"
// is typed) and by the fields before it.
#include "fixture.h"
#include "reports/frame/productlookups.h"

#include <gtest/gtest.h>

namespace {

QStringList firstColumn(const frame::Statement& st) {
  const ado::RecordsetPtr rs = prepayments_fixture::connection()->Execute(st.text, st.params);
  QStringList out;
  for (long r = 0; r < rs->rowCount(); ++r) out << rs->valueAt(r, 0).toString();
  return out;
}

}  // namespace

TEST(PrepaymentsLookupsDb, EachListByTypedTextAndNarrowing) {
  struct Case {
    QString name, kind;
    frame::LookupBuilder lookup;
    QHash<QString, QString> texts;
    QStringList codes;
  };
  const QList<Case> cases = {
      {"types by prefix", "Vanzari", frame::partnerTypeLookup, {{"txtTipClient", "T"}}, {"T1", "T2"}},
      {"supplier types", "Achizitii", frame::partnerTypeLookup, {}, {"FT"}},
      {"categories of a type", "Vanzari", frame::usedPartnerCategoryLookup, {{"txtTipClient", "T2"}}, {"K2"}},
      {"accounts with a slash", "Vanzari", frame::partnerCategoryAccountLookup, {{"txtContC", "41/"}}, {"4111", "419"}},
      {"an account typed whole", "Vanzari", frame::partnerCategoryAccountLookup, {{"txtContC", "4111"}}, {"4111"}},
      {"no prefix without a slash", "Vanzari", frame::partnerCategoryAccountLookup, {{"txtContC", "411"}}, {}},
      {"accounts of a category", "Vanzari", frame::partnerCategoryAccountLookup, {{"txtCatClient", "K2"}}, {"419"}},
      {"supplier accounts", "Achizitii", frame::partnerCategoryAccountLookup, {}, {"401"}},
      {"partners of an account", "Vanzari", frame::partnerOfAccountLookup, {{"txtContC", "419"}}, {"C2"}},
      {"partner name with a slash", "Vanzari", frame::partnerOfAccountLookup, {{"txtCodClient", "Client/"}}, {"C2"}},
      {"partner name typed whole", "Vanzari", frame::partnerOfAccountLookup, {{"txtCodClient", "Client"}}, {}},
      {"suppliers by name", "Achizitii", frame::partnerOfAccountLookup, {}, {"F2", "F1"}},
      {"agents, inactive ones too", "Vanzari", frame::anyAgentLookup, {}, {"4", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    frame::LookupContext ctx;
    ctx.reportKind = c.kind;
    ctx.texts = c.texts;
    EXPECT_EQ(firstColumn(c.lookup(ctx)), c.codes);
  }
}
