// The document line model: net values, change flags, totals, landed prices, renumbering.
#include "platform/com/error.h"
#include "platform/com/invoke.h"
#include "shared/rowmodel/linemodel.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct LineValues {
  QString code;
  double quantity = 0;
  double price = 0;
  double net = 0;
  double customs = 0;
  quint8 kind = 0;
};

// A collection whose lines hold exactly the given values (net value and customs set directly).
void fill(ColLiniiS& col, const std::vector<LineValues>& values) {
  for (const LineValues& s : values) {
    clsLiniiS* l = col.Add(qint16(col.Count() + 1), {}, s.code, {}, s.quantity, s.price, 0, 0, s.kind, 0, {});
    l->setValoareNeta(s.net);
    l->setTaxeVamale(s.customs);
  }
  col.NeSChimbat();
}

std::vector<int> keys(const ColLiniiS& col) {
  std::vector<int> k;
  for (int i = 1; i <= col.Count(); ++i) k.push_back(col.at(i)->Key());
  return k;
}

std::vector<bool> flags(const ColLiniiS& col) {
  std::vector<bool> f;
  for (int i = 1; i <= col.Count(); ++i) f.push_back(col.at(i)->Schimbat());
  return f;
}

void fillKeyed(ColLiniiS& col, int n) {
  for (int i = 1; i <= n; ++i) col.Add(qint16(i), {}, QString("P%1").arg(i), {}, 1, 1, 0, 0, 0, 0, {});
  col.NeSChimbat();
}

long errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const com::Error& e) {
    return e.Number;
  }
  return 0;
}

}  // namespace

TEST(LineModel, AddComputesTheNetValueAndStoresEveryArgument) {
  struct Case { double qty, price, discount, net; };
  for (const Case c : {Case{3, 2.5, 10, 6.75}, Case{3, 2.5, 100, 0}, Case{4, 1.5, 0, 6}, Case{2, 10, -10, 22}}) {
    ColLiniiS col;
    clsLiniiS* l = col.Add(1, "text", "C1", "Nume", c.qty, c.price, c.discount, 19, 5, 0.5, {});
    EXPECT_DOUBLE_EQ(l->ValoareNeta(), c.net) << c.qty << " x " << c.price << " - " << c.discount << "%";
    EXPECT_EQ(col.Item(1), l);
    EXPECT_EQ(l->tText(), "text");
    EXPECT_EQ(l->CodProdus(), "C1");
    EXPECT_EQ(l->DenumireProdus(), "Nume");
    EXPECT_EQ(l->Tva(), 19);
    EXPECT_EQ(l->Tip(), 5);
    EXPECT_EQ(l->Accize(), 0.5);
    EXPECT_EQ(l->TaxeVamale(), 0);
    EXPECT_EQ(l->CodVamal(), "");
  }
}

TEST(LineModel, ANewLineIsChangedExactlyWhenAnArgumentIsNotInitial) {
  using AddCall = std::function<clsLiniiS*(ColLiniiS&)>;
  const std::vector<std::pair<const char*, AddCall>> cases = {
      {"all initial", [](ColLiniiS& c) { return c.Add(0, {}, {}, {}, 0, 0, 0, 0, 0, 0, {}); }},
      {"Key only", [](ColLiniiS& c) { return c.Add(7, {}, {}, {}, 0, 0, 0, 0, 0, 0, {}); }},
      {"Textul", [](ColLiniiS& c) { return c.Add(0, "x", {}, {}, 0, 0, 0, 0, 0, 0, {}); }},
      {"CodProdus", [](ColLiniiS& c) { return c.Add(0, {}, "x", {}, 0, 0, 0, 0, 0, 0, {}); }},
      {"DenumireProdus", [](ColLiniiS& c) { return c.Add(0, {}, {}, "x", 0, 0, 0, 0, 0, 0, {}); }},
      {"Cantitate", [](ColLiniiS& c) { return c.Add(0, {}, {}, {}, 1, 0, 0, 0, 0, 0, {}); }},
      {"Pret", [](ColLiniiS& c) { return c.Add(0, {}, {}, {}, 0, 1, 0, 0, 0, 0, {}); }},
      {"Discount", [](ColLiniiS& c) { return c.Add(0, {}, {}, {}, 0, 0, 1, 0, 0, 0, {}); }},
      {"Tva", [](ColLiniiS& c) { return c.Add(0, {}, {}, {}, 0, 0, 0, 1, 0, 0, {}); }},
      {"Tip", [](ColLiniiS& c) { return c.Add(0, {}, {}, {}, 0, 0, 0, 0, 1, 0, {}); }},
      {"Accize", [](ColLiniiS& c) { return c.Add(0, {}, {}, {}, 0, 0, 0, 0, 0, 1, {}); }},
  };
  for (const auto& [name, add] : cases) {
    ColLiniiS col;
    const bool initial = QByteArray(name) == "all initial" || QByteArray(name) == "Key only";
    EXPECT_EQ(add(col)->Schimbat(), !initial) << name;
  }
}

TEST(LineModel, ChangeFlagFollowsDifferentValuesOnly) {
  ColLiniiS col;
  clsLiniiS* l = col.Add(1, "t", "C", "N", 2, 3, 0, 19, 0, 0, {});
  col.NeSChimbat();
  EXPECT_FALSE(col.SChange());

  // Writing what a field holds leaves the line unchanged; Key never marks it.
  l->settText("t");
  l->setCantitate(2);
  l->setTip(0);
  l->setKey(99);
  EXPECT_FALSE(l->Schimbat());
  l->settText("T");  // texts compare with case
  EXPECT_TRUE(l->Schimbat());
  EXPECT_TRUE(col.SChange());

  col.NeSChimbat();
  l->setCodVamal("8471");
  EXPECT_TRUE(col.SChange());
  l->setSchimbat(false);
  EXPECT_FALSE(col.SChange());
  l->setPret(3.0000001);
  EXPECT_TRUE(l->Schimbat());
  EXPECT_FALSE(ColLiniiS().SChange());
}

TEST(LineModel, Totals) {
  ColLiniiS empty;
  EXPECT_EQ(empty.FaTva(), 0);
  EXPECT_EQ(empty.FaAccize(), 0);
  EXPECT_EQ(empty.FaTotal(), 0);
  EXPECT_EQ(empty.FaTaxe(), 0);

  ColLiniiS col;
  clsLiniiS* a = col.Add(1, {}, "A", {}, 2, 50, 0, 19, 0, 5, {});  // net 100
  a->setTaxeVamale(20);
  // The excise is in the VAT base (Fiscal Code art. 286 (2) a)): (100 + 20) x 19 % = 22.80, the 2 x 5 of excise
  // inside the 100 taxed too.
  EXPECT_NEAR(col.FaTva(), 22.8, 1e-12);
  clsLiniiS* b = col.Add(2, {}, {}, {}, 3, 10, 50, 9, 1, 1, {});  // net 15, kind and code do not matter
  b->setTaxeVamale(4);
  EXPECT_NEAR(col.FaTva(), 22.8 + 1.71, 1e-12);  // (15 + 4) x 9 % = 1.71, its 3 x 1 of excise inside
  EXPECT_DOUBLE_EQ(col.FaAccize(), 13);
  EXPECT_DOUBLE_EQ(col.FaTotal(), 115);
  EXPECT_DOUBLE_EQ(col.FaTaxe(), 24);
}

TEST(LineModel, LandedPriceSpreadsThePoolOverGoodsByValue) {
  ColLiniiS col;
  fill(col, {{"A", 10, 7, 100, 0, 0}, {"B", 4, 70, 300, 100, 3}, {"S", 1, 50, 50, 0, 5}, {"X", 2, 9, 18, 0, 1},
             {"", 5, 11, 40, 0, 0}});
  EXPECT_DOUBLE_EQ(col.FaPretAch(50), 100);  // pool 50 + 50, base 100 + 400
  EXPECT_DOUBLE_EQ(col.at(1)->Pret(), 12);
  EXPECT_DOUBLE_EQ(col.at(2)->Pret(), 120);
  EXPECT_EQ(col.at(3)->Pret(), 50);  // expense line
  EXPECT_EQ(col.at(4)->Pret(), 9);   // kind 1: neither goods nor expense
  EXPECT_EQ(col.at(5)->Pret(), 11);  // goods without a code
  EXPECT_EQ(flags(col), (std::vector<bool>{true, true, false, false, false}));
}

TEST(LineModel, LandedPriceChangesNothingWithoutGoodsValueOrWhenALineFails) {
  struct Case {
    const char* name;
    std::vector<LineValues> lines;
    double expenses;
    double pool;     // result, when the call succeeds
    long error;      // error number, 0 when it succeeds
  };
  const std::vector<Case> cases = {
      {"empty collection", {}, 50, 50, 0},
      {"no goods line with a code", {{"", 2, 5, 10, 0, 0}, {"S", 1, 30, 30, 0, 6}}, 5, 35, 0},
      {"goods that sum to 0", {{"A", 2, 5, 10, 0, 0}, {"B", 1, -10, -10, 0, 2}, {"S", 1, 30, 30, 0, 5}}, 0, 30, 0},
      {"a goods line with quantity 0", {{"A", 10, 7, 100, 0, 0}, {"B", 0, 0, 300, 0, 0}}, 50, 0, 11},
  };
  for (const Case& c : cases) {
    ColLiniiS col;
    fill(col, c.lines);
    std::vector<double> before;
    for (int i = 1; i <= col.Count(); ++i) before.push_back(col.at(i)->Pret());
    double result = 0;
    EXPECT_EQ(errorOf([&] { result = col.FaPretAch(c.expenses); }), c.error) << c.name;
    if (!c.error) {
      EXPECT_DOUBLE_EQ(result, c.pool) << c.name;
    }
    for (int i = 1; i <= col.Count(); ++i) EXPECT_EQ(col.at(i)->Pret(), before[i - 1]) << c.name << " line " << i;
    EXPECT_FALSE(col.SChange()) << c.name;
  }
}

TEST(LineModel, TransformaLeiMultipliesTheAmounts) {
  ColLiniiS col;
  clsLiniiS* l = col.Add(1, {}, "A", {}, 10, 2, 0, 19, 0, 0.5, {});
  l->setTaxeVamale(1);
  col.NeSChimbat();
  EXPECT_FALSE(col.TransformaLei(4.5).isValid());
  EXPECT_DOUBLE_EQ(l->Pret(), 9);
  EXPECT_DOUBLE_EQ(l->TaxeVamale(), 4.5);
  EXPECT_DOUBLE_EQ(l->ValoareNeta(), 90);
  EXPECT_DOUBLE_EQ(l->Accize(), 2.25);
  EXPECT_EQ(l->Cantitate(), 10);
  EXPECT_EQ(l->Tva(), 19);
  EXPECT_TRUE(l->Schimbat());
}

TEST(LineModel, InsertDeleteAndRemoveKeepKeyEqualToPosition) {
  {
    ColLiniiS col;
    fillKeyed(col, 3);
    clsLiniiS* second = col.at(2);
    col.Insereaza(2);
    EXPECT_EQ(keys(col), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(col.at(3), second);
    EXPECT_EQ(col.at(2)->CodProdus(), "");
    EXPECT_EQ(col.at(2)->Cantitate(), 0);
    EXPECT_FALSE(col.SChange());
  }
  {
    ColLiniiS col;
    fillKeyed(col, 4);
    EXPECT_FALSE(col.Delete(2).isValid());
    EXPECT_EQ(keys(col), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(col.at(2)->CodProdus(), "P3");
    EXPECT_EQ(flags(col), (std::vector<bool>{false, true, true}));
    col.NeSChimbat();
    col.Delete(3);  // the last line: nothing to renumber
    EXPECT_FALSE(col.SChange());
  }
  {
    ColLiniiS col;
    fillKeyed(col, 3);
    col.Remove(2);
    EXPECT_EQ(keys(col), (std::vector<int>{1, 2}));
    EXPECT_EQ(col.at(2)->CodProdus(), "P3");
    EXPECT_EQ(flags(col), (std::vector<bool>{false, true}));
  }
  {
    // By collection key, which ignores case like every key of the collection.
    ColLiniiS col;
    col.Add(1, {}, "A", {}, 0, 0, 0, 0, 0, 0, "alfa");
    clsLiniiS* b = col.Add(2, {}, "B", {}, 0, 0, 0, 0, 0, 0, "beta");
    col.Add(3, {}, "C", {}, 0, 0, 0, 0, 0, 0, {});
    EXPECT_EQ(col.Item(QString("BETA")), b);
    EXPECT_EQ(col.Item(QVariant(2.0)), b);
    col.Remove(QString("Alfa"));
    EXPECT_EQ(keys(col), (std::vector<int>{1, 2}));
    EXPECT_EQ(b->Key(), 1);
  }
}

TEST(LineModel, UpdateCopiesTheLineButNotItsCustomsOrNetValue) {
  ColLiniiS col;
  fillKeyed(col, 2);
  clsLiniiS* target = col.at(2);
  target->setTaxeVamale(7);
  target->setCodVamal("8471");
  col.NeSChimbat();

  clsLiniiS toate;
  toate.setKey(2);
  toate.setCodProdus("Z");
  toate.setDenumireProdus("Zeta");
  toate.setCantitate(3);
  toate.setPret(2.5);
  toate.setDiscount(10);
  toate.setValoareNeta(999);
  toate.setTva(9);
  toate.settText("nota");
  toate.setAccize(1.5);
  toate.setTip(4);
  toate.setTaxeVamale(55);
  toate.setCodVamal("0000");
  col.Update(&toate, 2);

  EXPECT_EQ(col.Count(), 2);
  EXPECT_NE(col.at(2), &toate);
  EXPECT_EQ(target->CodProdus(), "Z");
  EXPECT_EQ(target->DenumireProdus(), "Zeta");
  EXPECT_DOUBLE_EQ(target->ValoareNeta(), 6.75);
  EXPECT_EQ(target->Tva(), 9);
  EXPECT_EQ(target->tText(), "nota");
  EXPECT_EQ(target->Accize(), 1.5);
  EXPECT_EQ(target->Tip(), 4);
  EXPECT_EQ(target->TaxeVamale(), 7);
  EXPECT_EQ(target->CodVamal(), "8471");
  EXPECT_TRUE(target->Schimbat());
}

TEST(LineModel, RefusedCallsChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(ColLiniiS&)> call;
    long error;
  };
  clsLiniiS source;
  const std::vector<Case> cases = {
      {"Item 0", [](ColLiniiS& c) { c.Item(0); }, 9},
      {"Item past the end", [](ColLiniiS& c) { c.Item(4); }, 9},
      {"Item unknown key", [](ColLiniiS& c) { c.Item(QString("nimic")); }, 5},
      {"Remove past the end", [](ColLiniiS& c) { c.Remove(4); }, 9},
      {"Delete past the end", [](ColLiniiS& c) { c.Delete(4); }, 9},
      {"Update past the end", [&](ColLiniiS& c) { c.Update(&source, 4); }, 9},
      {"Insereaza cannot append", [](ColLiniiS& c) { c.Insereaza(4); }, 9},
      {"Insereaza at 0", [](ColLiniiS& c) { c.Insereaza(0); }, 9},
      {"duplicate collection key", [](ColLiniiS& c) { c.Add(4, {}, {}, {}, 0, 0, 0, 0, 0, 0, "K2"); }, 457},
      {"net value overflow", [](ColLiniiS& c) { c.Add(4, {}, {}, {}, 1e200, 1e200, 0, 0, 0, 0, {}); }, 6},
      {"late-bound Key 40000",
       [](ColLiniiS& c) { com::invoke(&c, "Add", {40000, "", "P", "", 1, 1, 0, 0, 0, 0, ""}); }, 6},
      {"late-bound Tip 300", [](ColLiniiS& c) { com::invoke(&c, "Add", {4, "", "P", "", 1, 1, 0, 0, 300, 0, ""}); }, 6},
      {"Tip set to 256", [](ColLiniiS& c) { com::setProperty(c.at(2), "Tip", 256); }, 6},
      {"Key beyond 32767 on insert",
       [](ColLiniiS& c) {
         c.at(3)->setKey(32767);
         c.Insereaza(1);
       },
       6},
      {"Key below -32768 on delete",
       [](ColLiniiS& c) {
         c.at(3)->setKey(-32768);
         c.Delete(1);
       },
       6},
  };
  for (const Case& c : cases) {
    ColLiniiS col;
    for (int i = 1; i <= 3; ++i) col.Add(qint16(i), {}, "P", {}, 1, 1, 0, 0, 0, 0, QString("k%1").arg(i));
    col.NeSChimbat();
    const clsLiniiS* first = col.at(1);
    EXPECT_EQ(errorOf([&] { c.call(col); }), c.error) << c.name;
    EXPECT_EQ(col.Count(), 3) << c.name;
    EXPECT_EQ(col.at(1), first) << c.name;
    EXPECT_EQ(col.at(1)->Key(), 1) << c.name;
    EXPECT_FALSE(col.SChange()) << c.name;
  }
  ColLiniiS bytes;
  com::invoke(&bytes, "Add", {7, "", "P", "", 1, 1, 0, 0, 200, 0, ""});
  EXPECT_EQ(com::getProperty(bytes.at(1), "tip").toString(), "200");  // a number, not a character
  ColLiniiS empty;
  EXPECT_EQ(errorOf([&] { empty.Insereaza(1); }), 9);
  EXPECT_EQ(empty.Count(), 0);
}
