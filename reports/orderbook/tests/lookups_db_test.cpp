// The nine lookups of the orders window run on the fixture company.
#include "fixture.h"
#include "reports/frame/testkit/print.h"
#include "reports/orderbook/lookups.h"

#include <gtest/gtest.h>

using namespace orderbook;

namespace {

struct Context {
  frame::LookupContext ctx;
  Context(const QString& kind, QHash<QString, QString> texts = {}, int productKind = 0, QString producerCode = {}) {
    ctx.reportKind = kind;
    ctx.soc = "Ord_2026.dbo.";
    ctx.texts = std::move(texts);
    ctx.listIndexes.insert("cmbCategorie", productKind);
    if (productKind > 0) {
      static const QStringList labels = {"",        "Materiale Stocate cu NIR", "Materiale Stocate fara NIR",
                                         "Materiale Nestocate", "Produse Finite", "Produse Finite in Consignatie",
                                         "Servicii", "Alte Cheltuieli", "Mijloace Fixe", "Produse in Lohn"};
      ctx.texts.insert("cmbCategorie", labels[productKind]);
    }
    ctx.chosen.insert("ChosenProducerCode", producerCode);
  }
};

QList<QStringList> lookup(const QString& field, const Context& c) {
  const frame::Statement st = lookupStatement(field, c.ctx);
  const ado::RecordsetPtr rs = orderbook_fixture::connection()->Execute(st.text, st.params);
  QList<QStringList> rows;
  QStringList head;
  for (const ado::FieldInfo& f : rs->fieldInfo()) head << f.Name;
  rows << head;
  for (long r = 0; r < rs->rowCount(); ++r) {
    QStringList row;
    for (int col = 0; col < rs->columnCount(); ++col) row << rs->valueAt(r, col).toString();
    rows << row;
  }
  return rows;
}

// The first column of every row but the heading.
QStringList firsts(const QList<QStringList>& rows) {
  QStringList out;
  for (int i = 1; i < rows.size(); ++i) out << rows[i].value(0);
  return out;
}

}  // namespace

TEST(OrderBookLookupsDb, ProductListsByKindDefaultChosenKindAndProducer) {
  struct Case {
    QString name, field;
    Context ctx;
    QStringList want;
  };
  const QList<Case> cases = {
      {"groups any product reaches, for the orders' kinds", "txtGrupaProdus", Context("Vanzari"), {"G1", "G2"}},
      {"groups narrowed by the kind default", "txtGrupaProdus", Context("Profit"), {"G2"}},
      {"a chosen kind replaces the default", "txtGrupaProdus", Context("Profit", {}, 1), {"G1"}},
      {"groups of the chosen producer's products", "txtGrupaProdus",
       Context("Vanzari", {{"txtProducator", "Producator Unu"}}, 0, "P1"), {"G1"}},
      {"groups typed as a prefix", "txtGrupaProdus", Context("Vanzari", {{"txtGrupaProdus", "g2"}}), {"G2"}},
      {"product types: kinds 0, 1, 3, 4, 7 and 8 without a chosen kind", "txtTipProdus", Context("Vanzari"),
       {"MARFA", "PF"}},
      {"product types of the chosen kind", "txtTipProdus", Context("Vanzari", {}, 6), {"SERV"}},
      {"subgroups of a group, compared as it is written", "txtSubGrupaProdus",
       Context("Vanzari", {{"txtGrupaProdus", "G1"}}), {"S1"}},
      {"a group field holding a wildcard finds no subgroup", "txtSubGrupaProdus",
       Context("Vanzari", {{"txtGrupaProdus", "G/"}}), {}},
      {"the producer does not narrow the products", "txtCodProdus",
       Context("Vanzari", {{"txtProducator", "Producator Unu"}}, 0, "P1"), {"A", "B", "C", "D", "E"}},
      {"products named as typed, wildcards by /", "txtCodProdus", Context("Vanzari", {{"txtCodProdus", "/e"}}),
       {"A", "B"}},
      {"a product name without a wildcard matches whole", "txtCodProdus", Context("Vanzari", {{"txtCodProdus", "pain"}}),
       {}},
      {"producers, under the company's prefix", "txtProducator", Context("Vanzari"), {"P1", "P2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(firsts(lookup(c.field, c.ctx)), c.want);
  }
}

TEST(OrderBookLookupsDb, PartnerListsBySideWithoutInactivePartnersOrAgents) {
  // Every category, used or not, whatever the partner type.
  EXPECT_EQ(firsts(lookup("txtCatClient", Context("Vanzari", {{"txtTipClient", "T2"}}))), QStringList({"K1", "K2", "K3"}));
  EXPECT_EQ(firsts(lookup("txtCatClient", Context("Achizitii"))), QStringList({"KF", "KX"}));

  const QList<QStringList> clients = lookup("txtCodClient", Context("Vanzari", {{"txtCodClient", "/client/"}}));
  EXPECT_EQ(clients.first(), QStringList({"Cod Client", "Denumire Client"}));
  EXPECT_EQ(firsts(clients), QStringList({"C2", "C1"}));  // by name; the inactive C9 never
  EXPECT_EQ(firsts(lookup("txtCodClient", Context("Vanzari", {{"txtTipClient", "T1"}, {"txtCatClient", "K1"}}))),
            QStringList({"C1"}));
  const QList<QStringList> suppliers = lookup("txtCodClient", Context("Achizitii"));
  EXPECT_EQ(suppliers.first(), QStringList({"Cod Furnizor", "Denumire Furnizor"}));
  EXPECT_EQ(firsts(suppliers), QStringList({"F1"}));

  EXPECT_EQ(firsts(lookup("txtCodAgent", Context("Vanzari"))), QStringList({"4", "7"}));
  EXPECT_EQ(firsts(lookup("txtCodAgent", Context("Vanzari", {{"txtCodAgent", "vechi"}}))), QStringList());
  EXPECT_EQ(firsts(lookup("txtTipClient", Context("Achizitii"))), QStringList({"FT"}));
}
