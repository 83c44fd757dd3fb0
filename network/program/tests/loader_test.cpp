// Loading the network of the chosen orders: nodes by level on the grid, links from each sheet's
// products to what they go into, the canvas holding every level, and the outcomes without a network.
#include "fixture.h"

#include "platform/ado/ado.h"
#include "platform/testing/testdb.h"

#include <gtest/gtest.h>

using namespace network;

namespace {

struct FakeCanvas : Canvas {
  double w = 12015, h = 6840;
  int repaints = 0;
  double canvasWidth() const override { return w; }
  double canvasHeight() const override { return h; }
  void setCanvasSize(double width, double height) override {
    w = width;
    h = height;
  }
  void repaintCanvas() override { ++repaints; }
};

}  // namespace

TEST(NetworkLoader, TheCakesStructureByLevelOnTheGrid) {
  ado::Connection* c = fixture::cakes();
  Network net;
  FakeCanvas canvas;
  const LoadOutcome out = LoadNetwork(*c, fixture::choiceOf(fixture::kTort), net, canvas);
  ASSERT_EQ(out.kind, LoadOutcome::Built) << out.error.toStdString();
  // Seven items without a sheet of their own: five materials (sugar of both sheets summed: 4 x 0.1 +
  // 2 x 0.2) and the two centres with their hours, as the server lists them; the canvas 1500 x 7 + 1500
  // high, the column spread at 12000 / 500 / 7 = 3 steps of 500; the sponge and the cream at 12 steps;
  // the cake alone on the middle line. Days: the cake 4 x 2 h / 8 h, the sponge 4 x 1 / 8, the cream
  // 2 x 0.5 / 4.
  EXPECT_EQ(canvas.h, 12000);
  EXPECT_EQ(canvas.w, 12015);
  EXPECT_EQ(canvas.repaints, 3);
  EXPECT_EQ(fixture::describe(net), QStringLiteral("CACAO 0.1 1500 1500\n"
                                                   "CUPTOR 12 1500 3000\n"
                                                   "FRIȘCĂ 0.8 1500 4500\n"
                                                   "FĂINĂ 1.2 1500 6000\n"
                                                   "MIXER 1 1500 7500\n"
                                                   "OUĂ 16 1500 9000\n"
                                                   "ZAHĂR 0.8 1500 10500\n"
                                                   "BLAT 4 4000 6000\n"
                                                   "CREMĂ 2 4000 12000\n"
                                                   "TORT-ȘĂ 4 6000 6000\n"
                                                   "FĂINĂ-BLAT 0.5\nOUĂ-BLAT 0.5\nZAHĂR-BLAT 0.5\n"
                                                   "CACAO-CREMĂ 0.25\nFRIȘCĂ-CREMĂ 0.25\nZAHĂR-CREMĂ 0.25\n"
                                                   "BLAT-TORT-ȘĂ 1\nCREMĂ-TORT-ȘĂ 1"));
  // The oven and the mixer are production centres (their quantities hours); the rest are products.
  QStringList centres;
  for (const auto& [key, n] : net.AllNodes)
    if (n->Centre) centres << key;
  EXPECT_EQ(centres, QStringList({"CUPTOR", "MIXER"}));
}

TEST(NetworkLoader, EightLevelsWidenTheCanvasAndNothingFoundSaysSo) {
  ado::Connection* c = fixture::cakes();
  {
    Network net;
    FakeCanvas canvas;
    ASSERT_EQ(LoadNetwork(*c, fixture::choiceOf("L8"), net, canvas).kind, LoadOutcome::Built);
    EXPECT_EQ(canvas.w, 20000);  // 2000 x 8 + 4000
    EXPECT_EQ(canvas.h, 6840);   // one item a level: never made smaller
    EXPECT_EQ(net.node("L8")->X, 18000);
    EXPECT_EQ(net.node("L0")->Y, 3000);  // a lone item: the grid line at or above the middle
    EXPECT_EQ(net.AllLinks.size(), 8);
  }
  {
    // After a network of a hundred levels, the cake's own canvas: 12.015 wide (its 2000 x 3 + 4000 is less) and
    // 1500 x 7 + 1500 high.
    Network net;
    FakeCanvas canvas;
    canvas.w = 204000;
    canvas.h = 657000;
    ASSERT_EQ(LoadNetwork(*c, fixture::choiceOf(fixture::kTort), net, canvas).kind, LoadOutcome::Built);
    EXPECT_EQ(canvas.w, 12015);
    EXPECT_EQ(canvas.h, 12000);
  }
  struct Case {
    const char* what;
    ado::Connection* conn;
    OrderChoice choice;
    LoadOutcome::Kind kind;
    QString error;
  };
  OrderChoice noOrders = fixture::choiceOf(fixture::kTort);
  noOrders.cp = "CP 9";
  OrderChoice allocated = fixture::choiceOf(fixture::kTort);
  allocated.tipCP = 1;
  ado::Connection* other = testing_db::connection(fixture::otherSchema());
  const Case cases[] = {
      {"fara comenzi", c, noOrders, LoadOutcome::Empty, {}},
      {"produs fara structura", c, fixture::choiceOf("FĂINĂ"), LoadOutcome::Empty, {}},
      {"societate fara fise", other, fixture::choiceOf(fixture::kTort), LoadOutcome::NoSheets, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Network net;
    FakeCanvas canvas;
    net.AddNode(1500, 1500, "RAMAS", 1, 0);  // a network from before goes whatever happens
    const LoadOutcome out = LoadNetwork(*k.conn, k.choice, net, canvas);
    EXPECT_EQ(out.kind, k.kind);
    EXPECT_EQ(out.error, k.error);
    EXPECT_EQ(net.AllNodes.size(), 0);
  }
  // A centre of capacity 0 is named and takes 0 days; the rest of the network is there.
  {
    Network net;
    FakeCanvas canvas;
    const LoadOutcome out = LoadNetwork(*c, fixture::choiceOf("OPRIT"), net, canvas);
    EXPECT_EQ(out.kind, LoadOutcome::Built);
    EXPECT_EQ(out.warning, "Centrul de productie GOL are capacitatea 0 pe zi! Zilele lui nu sunt socotite in retea.");
    QStringList nodes;
    for (const auto& [key, n] : net.AllNodes) nodes << key;
    EXPECT_EQ(nodes.join(' '), "FĂINĂ GOL OPRIT");
    EXPECT_EQ(net.link("FĂINĂ-OPRIT")->Length, 0);
  }
  // A sheet that holds itself, kept from an older database without structure, is named as such.
  c->BeginTrans();
  testing_db::insertRows(c, "pft", {"Cod", "Denumire", "Cantitate"}, {{"BUCLĂ", "Produs cu fișa în buclă", 1}});
  c->Execute("DELETE FROM pstrfisat WHERE CodPF = 'BUCLĂ'");
  {
    Network net;
    FakeCanvas canvas;
    const LoadOutcome out = LoadNetwork(*c, fixture::choiceOf("BUCLĂ"), net, canvas);
    EXPECT_EQ(out.kind, LoadOutcome::Failed);
    EXPECT_EQ(out.error, "Fisa tehnologica a produsului BUCLĂ se contine pe sine (direct sau prin fisele produselor ei); "
                         "reteaua nu poate fi construita pana cand fisa nu este corectata!");
  }
  c->RollbackTrans();
  // Only the cake allocated to a client order that still waits for it: CP 2 for CMD 7. Without CMD 7 nothing;
  // with CMD 7 of 2 cakes (1 of them in production, 1 still open) the open cake and CP 2's.
  {
    Network net;
    FakeCanvas canvas;
    EXPECT_EQ(LoadNetwork(*c, allocated, net, canvas).kind, LoadOutcome::Empty);
  }
  c->BeginTrans();
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin"}, {{"C9", "Cofetăria din colț"}});
  testing_db::insertRows(c, "CC", {"Document", "Ec", "Data", "Tert"},
                         {{"CMD 7", 161, QDateTime(QDate(fixture::year(), 3, 1), QTime()), "C9"}});
  testing_db::insertRows(c, "CL", {"Document", "Crt", "Cod", "Cantitate", "C"}, {{"CMD 7", 1, fixture::kTort, 2, false}});
  Network net;
  FakeCanvas canvas;
  ASSERT_EQ(LoadNetwork(*c, allocated, net, canvas).kind, LoadOutcome::Built);
  EXPECT_EQ(net.node(fixture::kTort)->Cantitate, 2);
  c->RollbackTrans();
}

// Breads whose codes hold "_", "%" and "[": each chosen product's network holds its own order alone, so its
// critical path is its own. By hand: 100 loaves of 0.1 h at BRUT (8 h a day) take 10 h, 1.25 days; half a
// kilo of flour a loaf. PAINEX1 (700 loaves of 0.3 h) would make BRUT 220 h and the path 26.25 days, as
// would any bread of the others, were a code read as a pattern.
TEST(NetworkLoader, TheChosenProductAloneWhateverItsCodeHolds) {
  ado::Connection* c = fixture::cakes();
  c->BeginTrans();
  const QDateTime march(QDate(fixture::year(), 3, 5), QTime(7, 0));
  testing_db::insertRows(c, "pOft", {"Cod", "Denumire", "TZi"}, {{"BRUT", "Cuptor de pâine", 8}});
  for (const char* code : {"PAINE_1", "PAINE%1", "PAINE[X]1", "PAINEX1"}) {
    const bool other = QLatin1String(code) == QLatin1String("PAINEX1");
    testing_db::insertRows(c, "pft", {"Cod", "Denumire", "Cantitate"}, {{code, "Pâine", 1}});
    testing_db::insertRows(c, "pRecipeLines", {"CodP", "Crt", "Tip", "Cod", "Cantitate"},
                           {{code, 1, "P", other ? "SECARĂ" : "FĂINĂ", 0.5}, {code, 2, "O", "BRUT", other ? 0.3 : 0.1}});
    testing_db::insertRows(c, "pC", {"Id", "Cod", "DataDoc", "Cantitate", "IdSup"},
                           {{QStringLiteral("CP ") + code, code, march, other ? 700 : 100, ""}});
  }
  for (const char* code : {"PAINE_1", "PAINE%1", "PAINE[X]1"}) {
    SCOPED_TRACE(code);
    Network net;
    FakeCanvas canvas;
    ASSERT_EQ(LoadNetwork(*c, fixture::choiceOf(code), net, canvas).kind, LoadOutcome::Built);
    QStringList nodes;
    for (const auto& [key, n] : net.AllNodes) nodes << key + ' ' + QString::number(n->Cantitate) + (n->Centre ? " centru" : "");
    EXPECT_EQ(nodes.join('\n'), QStringLiteral("BRUT 10 centru\nFĂINĂ 50\n") + code + " 100");
    net.AddDummyNodes(canvas.w, canvas.h);
    ASSERT_TRUE(net.ComputeCriticalPath().ok());
    EXPECT_EQ(net.node("Fn")->Distance, 1.25);
    EXPECT_TRUE(net.link(QStringLiteral("FĂINĂ-") + code)->Critical);
  }
  c->RollbackTrans();
}

// Production orders 12/2026 (40 loaves) and 123/2026 (400) of one bread, 0.1 h a loaf at BRUT (8 h a day).
// By hand: 12/2026 picked is 40 loaves, 4 h, 0.5 days; the same text typed is a pattern ("/" any characters)
// and takes 123/2026 too: 440 loaves, 44 h, 5.5 days.
TEST(NetworkLoader, APickedOrderNumberIsMatchedWhole) {
  ado::Connection* c = fixture::cakes();
  c->BeginTrans();
  const QDateTime march(QDate(fixture::year(), 3, 5), QTime(7, 0));
  testing_db::insertRows(c, "pOft", {"Cod", "Denumire", "TZi"}, {{"BRUT", "Cuptor de pâine", 8}});
  testing_db::insertRows(c, "pft", {"Cod", "Denumire", "Cantitate"}, {{"PAINE", "Pâine „de casă”", 1}});
  testing_db::insertRows(c, "pRecipeLines", {"CodP", "Crt", "Tip", "Cod", "Cantitate"},
                         {{"PAINE", 1, "P", "FĂINĂ", 0.5}, {"PAINE", 2, "O", "BRUT", 0.1}});
  testing_db::insertRows(c, "pC", {"Id", "Cod", "DataDoc", "Cantitate", "IdSup"},
                         {{"12/2026", "PAINE", march, 40, ""}, {"123/2026", "PAINE", march, 400, ""}});
  struct Case {
    const char* number;
    bool picked;
    double loaves, hours, days;
  };
  for (const Case& k : {Case{"12/2026", true, 40, 4, 0.5}, Case{"12/2026", false, 440, 44, 5.5}}) {
    SCOPED_TRACE(k.picked ? "ales" : "tastat");
    OrderChoice choice = fixture::choiceOf("PAINE");
    choice.cp = k.number;
    choice.cpPicked = k.picked;
    Network net;
    FakeCanvas canvas;
    ASSERT_EQ(LoadNetwork(*c, choice, net, canvas).kind, LoadOutcome::Built);
    EXPECT_DOUBLE_EQ(net.node("PAINE")->Cantitate, k.loaves);
    EXPECT_DOUBLE_EQ(net.node("BRUT")->Cantitate, k.hours);
    net.AddDummyNodes(canvas.w, canvas.h);
    ASSERT_TRUE(net.ComputeCriticalPath().ok());
    EXPECT_DOUBLE_EQ(net.node("Fn")->Distance, k.days);
  }
  c->RollbackTrans();
}

TEST(NetworkLoader, TheChoiceBecomesTheServersArguments) {
  OrderChoice all = fixture::choiceOf({});
  all.laCPL = QDate(2027, 2, 28);
  EXPECT_EQ(all.arguments(), QVariantList({0, 1, 1, "%", QString("%1-01-01").arg(fixture::year()),
                                           QString("%1-12-31").arg(fixture::year()), QString("%1-01-01").arg(fixture::year()),
                                           QString("%1-12-31").arg(fixture::year()), "%",
                                           QString("%1-01-01").arg(fixture::year()), QString("%1-12-31").arg(fixture::year()),
                                           QString("%1-01-01").arg(fixture::year()), "2027-02-28", "%", "%", "%", -1, -1,
                                           "%", "%", "%", "%", 0, 0}));
  OrderChoice some = all;
  some.tipCC = 1;
  some.cc = "CMD/7";
  some.agentCode = "3";
  some.depotCode = "12";
  some.catClient = "A'B";
  const QVariantList a = some.arguments();
  EXPECT_EQ(a.mid(1, 3), QVariantList({1, 0, "CMD/7"}));
  EXPECT_EQ(a.mid(14, 4), QVariantList({"A'B", "%", 3, 12}));
  some.tipCC = 2;
  EXPECT_EQ(some.arguments().mid(1, 2), QVariantList({0, 1}));
  // A picked number is marked as such; an empty one never is.
  some.ccPicked = true;
  some.cpPicked = true;
  EXPECT_EQ(some.arguments().mid(22), QVariantList({1, 0}));
}
