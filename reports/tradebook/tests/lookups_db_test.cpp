// The thirteen lookups run on the fixture company: what each lists under the typed text and the
// fields that narrow it, on the client and on the supplier side.
#include "fixture.h"
#include "reports/frame/testkit/print.h"
#include "reports/tradebook/lookups.h"
#include "reports/frame/productlookups.h"
#include "reports/tradebook/query.h"

#include <gtest/gtest.h>

using namespace tradebook;

namespace {

QStringList listed(const QString& field, const frame::LookupContext& ctx, int column = 0) {
  const frame::Statement st = lookupStatement(field, ctx);
  const ado::RecordsetPtr rs = tradebook_fixture::connection()->Execute(st.text, st.params);
  QStringList out;
  for (long r = 0; r < rs->rowCount(); ++r) out << rs->valueAt(r, column).toString();
  return out;
}

frame::LookupContext context(const QString& kind, QHash<QString, QString> texts = {}, int category = 0,
                             QHash<QString, QString> chosen = {}) {
  frame::LookupContext ctx;
  ctx.reportKind = kind;
  ctx.texts = std::move(texts);
  ctx.listIndexes.insert("cmbCategorie", category);
  if (category > 0) ctx.texts.insert("cmbCategorie", frame::productKindLabels().value(category - 1));
  ctx.chosen = std::move(chosen);
  return ctx;
}

}  // namespace

TEST(TradeBookLookupsDb, ListsByTypedTextAndNarrowingFields) {
  struct Case {
    QString name, field;
    frame::LookupContext ctx;
    QStringList values;
  };
  const QList<Case> cases = {
      {"groups reached by a product", "txtGrupaProdus", context("Vanzari"), {"G1", "G2"}},
      {"group prefix", "txtGrupaProdus", context("Vanzari", {{"txtGrupaProdus", "g"}}), {"G1", "G2"}},
      {"group wildcard at the end", "txtGrupaProdus", context("Vanzari", {{"txtGrupaProdus", "/2"}}), {"G2"}},
      {"groups of the chosen producer", "txtGrupaProdus",
       context("Vanzari", {{"txtProducator", "Producator Doi"}}, 0, {{"ChosenProducerCode", "P2"}}), {"G2"}},
      {"a producer typed but not chosen", "txtGrupaProdus",
       context("Vanzari", {{"txtProducator", "Prod"}}), {}},
      {"groups of a kind", "txtGrupaProdus", context("Vanzari", {}, 6), {"G1"}},
      {"stocked types without a kind", "txtTipProdus", context("Vanzari"), {"MARFA", "PF"}},
      {"service types", "txtTipProdus", context("Vanzari", {}, 6), {"SERV"}},
      {"types of a producer", "txtTipProdus", context("Vanzari", {{"txtProducator", "x"}}, 0, {{"ChosenProducerCode", "P1"}}),
       {"MARFA"}},
      {"stock accounts of a type", "txtContPStoc", context("Vanzari", {{"txtTipProdus", "PF"}}), {"345"}},
      {"revenue accounts narrowed by the stock account", "txtContPVenit", context("Vanzari", {{"txtContPStoc", "371"}}),
       {"707"}},
      {"subgroups of the group", "txtSubGrupaProdus", context("Vanzari", {{"txtGrupaProdus", "G1"}}), {"S1"}},
      {"subgroup by the wildcard rule", "txtSubGrupaProdus", context("Vanzari", {{"txtSubGrupaProdus", "S"}}), {}},
      {"product name exact", "txtCodProdus", context("Vanzari", {{"txtCodProdus", "paine"}}), {"A"}},
      {"product name prefix", "txtCodProdus", context("Vanzari", {{"txtCodProdus", "Tr/"}}), {"C"}},
      {"product name inside", "txtCodProdus", context("Vanzari", {{"txtCodProdus", "/a/"}}), {"A", "B", "C"}},
      {"one character", "txtCodProdus", context("Vanzari", {{"txtCodProdus", "_apte"}}), {"B"}},
      {"products ignore the producer", "txtCodProdus", context("Vanzari", {{"txtProducator", "x"}}, 0,
                                                              {{"ChosenProducerCode", "P2"}}), {"A", "B", "C"}},
      {"client types", "txtTipClient", context("Vanzari"), {"T1", "T2"}},
      {"supplier types", "txtTipClient", context("Achizitii"), {"FT"}},
      {"categories in use", "txtCatClient", context("Vanzari"), {"K1", "K2", "K3"}},
      {"client accounts and cash desks", "txtContC", context("Vanzari"), {"4111", "418", "5311.1"}},
      {"supplier accounts", "txtContC", context("Achizitii"), {"401"}},
      {"client account by the wildcard rule", "txtContC", context("Vanzari", {{"txtContC", "41/"}}), {"4111", "418"}},
      {"clients whose account is in the plan", "txtCodClient", context("Vanzari"), {"C2", "C3", "C1"}},
      {"clients of a category", "txtCodClient", context("Vanzari", {{"txtCatClient", "K2"}}), {"C2"}},
      {"clients of an account", "txtCodClient", context("Vanzari", {{"txtContC", "4111"}}), {"C3", "C1"}},
      {"suppliers", "txtCodClient", context("Achizitii", {{"txtCodClient", "/unu"}}), {"F1"}},
      {"agents, inactive too", "txtCodAgent", context("Vanzari"), {"4", "7", "8"}},
      {"agent name", "txtCodAgent", context("Vanzari", {{"txtCodAgent", "Maria"}}), {"7"}},
      {"producers", "txtProducator", context("Vanzari", {{"txtProducator", "Producator D"}}), {"P2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(listed(c.field, c.ctx), c.values);
  }
}

TEST(TradeBookLookupsDb, PartnerColumnsAndCompanyPrefix) {
  const frame::Statement clients = lookupStatement("txtCodClient", context("Vanzari"));
  const ado::RecordsetPtr rs = tradebook_fixture::connection()->Execute(clients.text, clients.params);
  EXPECT_EQ(rs->fieldInfo().at(0).Name, "Cod Client");
  EXPECT_EQ(rs->fieldInfo().at(1).Name, "Denumire Client");
  const frame::Statement suppliers = lookupStatement("txtCodClient", context("Achizitii"));
  EXPECT_EQ(tradebook_fixture::connection()->Execute(suppliers.text, suppliers.params)->fieldInfo().at(0).Name,
            "Cod Furnizor");

  // The producer and type lists read the company that the prefix names.
  frame::LookupContext ctx = context("Vanzari");
  ctx.soc = "Fix_2026.dbo.";
  EXPECT_EQ(listed("txtProducator", ctx), QStringList({"P1", "P2"}));
  EXPECT_EQ(listed("txtTipProdus", ctx), QStringList({"MARFA", "PF"}));
  EXPECT_EQ(listed("txtTipProdus", ctx, 1), QStringList({"Materiale Stocate cu NIR", "Produse Finite"}));
  ctx.soc = "Nimeni_2026.dbo.";
  const frame::Statement st = lookupStatement("txtProducator", ctx);
  EXPECT_THROW(tradebook_fixture::connection()->Execute(st.text, st.params), ado::Error);
}
