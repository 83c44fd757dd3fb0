// The network's nodes and links: the grid, the messages of refused nodes and links, the flags that
// decide where the frame nodes link, and the frame nodes made again.
#include "network/model/network.h"
#include "network/model/tests/printto.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using network::Message;
using network::Network;
using network::Node;

namespace {

// Gathers the network's messages as "title | text" in the order they arrive. The sink captures
// this object's address, so a Told is declared before the Network using it and so outlives it.
struct Told {
  QStringList seen;
  Network::MessageSink sink() {
    return [this](const Message& m) { seen << m.title + QStringLiteral(" | ") + m.text; };
  }
};

// Two characters, one for each flag: "IT" is a node with no product on either side, "I-" one that
// only goes into others, "--" one with both flags cleared, as the frame nodes have.
QString flags(const Node* n) {
  return QStringLiteral("%1%2").arg(n->Initiator ? "I" : "-", n->Terminator ? "T" : "-");
}

// Follows the insertion order of AllLinks, so comparing this list checks the order in which links
// were made as well as their keys and lengths.
QStringList linkView(const Network& net) {
  QStringList out;
  for (const auto& [key, ln] : net.AllLinks) out << QStringLiteral("%1:%2").arg(key).arg(ln->Length);
  return out;
}

QStringList ownLinks(const Node* n) { return n->Links.keys(); }

}  // namespace

TEST(NetworkModel, SnapsEachCoordinateToTheNearestGridLineHalfwayGoingLower) {
  struct Case {
    float in;
    float out;
  };
  const Case cases[] = {
      {0, 0},          {240, 0},       {250, 0},       {260, 500},     {249.5f, 0},   {250.5f, 500},
      {250.4f, 500},   {499.5f, 500},  {500.5f, 500},  {749.5f, 500},  {750, 500},    {750.5f, 1000},
      {1250, 1000},    {1250.5f, 1500}, {2750, 2500},  {9000, 9000},   {9249, 9000},  {9251, 9500},
      {-240, 0},       {-250, -500},   {-260, -500},
  };
  for (const Case& c : cases) {
    float x = c.in;
    // The shift is one whole grid step, so a halfway value stays halfway: 250 gives x = 0 and y =
    // 750, which goes to 500, again the expected value plus 500.
    float y = c.in + 500;  // the other coordinate moves on its own
    network::SnapToGrid(x, y);
    EXPECT_EQ(x, c.out) << c.in;
    EXPECT_EQ(y, c.out + 500) << c.in;
  }
}

TEST(NetworkModel, RefusesARepeatedCodeAReverseLinkAndARepeatedLinkKey) {
  Told told;
  Network net(told.sink());
  Node* zacusca = net.AddNode(1500, 3000, QStringLiteral("Zacuscă 800g"), 12.5, 0);
  Node* ardei = net.AddNode(4000, 3000, QStringLiteral("Ardei copți"), 3, 0);
  ASSERT_TRUE(zacusca && ardei);
  // A code differing only by case or a trailing blank is another node.
  EXPECT_TRUE(net.AddNode(4000, 4500, QStringLiteral("zacuscă 800g"), 1, 0));
  EXPECT_TRUE(net.AddNode(4000, 6000, QStringLiteral("Zacuscă 800g "), 1, 0));
  // The refusal must not touch the node already there: its place and quantity are checked next,
  // against the 6000 and 99 passed here.
  EXPECT_EQ(net.AddNode(6000, 6000, QStringLiteral("Zacuscă 800g"), 99, 0), nullptr);
  EXPECT_EQ(zacusca->X, 1500);
  EXPECT_EQ(zacusca->Cantitate, 12.5);

  // An accepted link clears Terminator on its start and Initiator on its end, which gives "I-" and
  // "-T" below.
  ASSERT_TRUE(net.AddLink(ardei, zacusca, 2));
  EXPECT_EQ(flags(ardei), "I-");
  EXPECT_EQ(flags(zacusca), "-T");
  // Lowered by hand, since the accepted changes above may have raised it; the three refusals that
  // follow must leave it down.
  net.DirtyWeb = false;
  EXPECT_EQ(net.AddLink(zacusca, ardei, 5), nullptr);
  EXPECT_EQ(net.AddLink(ardei, zacusca, 7), nullptr);
  // A missing end is refused silently: the list of messages at the end of the test has no entry
  // for this call.
  EXPECT_EQ(net.AddLink(ardei, nullptr, 7), nullptr);
  EXPECT_FALSE(net.DirtyWeb);
  EXPECT_EQ(flags(ardei), "I-");
  EXPECT_EQ(flags(zacusca), "-T");
  EXPECT_EQ(linkView(net), QStringList{"Ardei copți-Zacuscă 800g:2"});
  EXPECT_EQ(ownLinks(ardei), QStringList{"Ardei copți-Zacuscă 800g"});
  EXPECT_TRUE(ownLinks(zacusca).isEmpty());

  // Codes holding "-" make one key of two different pairs: the second link is refused.
  Node* ab = net.AddNode(0, 0, QStringLiteral("A-B"), 1, 0);
  // "A-B" to "C" and "A" to "B-C" both give the key "A-B-C". The reverse of the second would be
  // "B-C-A", which is not there, so the refusal comes from the taken key.
  Node* c = net.AddNode(0, 0, QStringLiteral("C"), 1, 0);
  Node* a = net.AddNode(0, 0, QStringLiteral("A"), 1, 0);
  Node* bc = net.AddNode(0, 0, QStringLiteral("B-C"), 1, 0);
  ASSERT_TRUE(net.AddLink(ab, c, 1));
  EXPECT_EQ(net.AddLink(a, bc, 1), nullptr);
  // A refused link leaves both ends as loose as before; had a flag been cleared, the frame would
  // later miss that end.
  EXPECT_EQ(flags(a), "IT");
  EXPECT_EQ(flags(bc), "IT");
  EXPECT_TRUE(ownLinks(a).isEmpty());
  EXPECT_EQ(net.link("A-B-C")->Nd1, ab);

  EXPECT_EQ(told.seen, (QStringList{
                           "Atentie | Nodul ' Zacuscă 800g ' exista deja!",
                           "Atentie! | Legatura inversa ' Ardei copți - Zacuscă 800g ' exista deja!",
                           "Atentie! | Legatura ' Ardei copți-Zacuscă 800g ' exista deja!",
                           "Atentie! | Legatura ' A-B-C ' exista deja!",
                       }));
}

TEST(NetworkModel, FrameNodesLinkEveryLooseEndAndComeOutTheSameWhenMadeAgain) {
  Told told;
  Network net(told.sink());
  Node* ulei = net.AddNode(1500, 1500, QStringLiteral("Ulei floarea-soarelui"), 40, 0);
  Node* pasta = net.AddNode(4000, 1500, QStringLiteral("Pastă de ardei"), 20, 0);
  Node* borcan = net.AddNode(1500, 3000, QStringLiteral("Borcan 800g"), 20, 0);
  // The 1.5 is the node's own Length, which shows up only as the length of its link to "Fn".
  Node* zacusca = net.AddNode(6000, 3000, QStringLiteral("Zacuscă 800g"), 20, 1.5);
  net.AddNode(1500, 4500, QStringLiteral("Etichetă șiț"), 0, 0.5);  // linked to nothing
  net.AddLink(ulei, pasta, 2);
  net.AddLink(pasta, zacusca, 3);
  net.AddLink(borcan, zacusca, 3);
  ASSERT_TRUE(net.DirtyWeb);

  const QStringList nodes = {"Ulei floarea-soarelui", "Pastă de ardei", "Borcan 800g", "Zacuscă 800g",
                             "Etichetă șiț", "St", "Fn"};
  // The product links come first, then the frame links in node order, the "St" link before the
  // "Fn" link where a node has both. "Pastă de ardei" has a product on each side and gets neither.
  const QStringList links = {
      "Ulei floarea-soarelui-Pastă de ardei:2", "Pastă de ardei-Zacuscă 800g:3", "Borcan 800g-Zacuscă 800g:3",
      "St-Ulei floarea-soarelui:0", "St-Borcan 800g:0", "Zacuscă 800g-Fn:1.5", "St-Etichetă șiț:0",
      "Etichetă șiț-Fn:0.5"};
  // The second round starts with the frame already there. It must give the same lists, so the old
  // "St" and "Fn" and their links have to go before new ones are made.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    net.AddDummyNodes(9250, 6000.6);
    EXPECT_FALSE(net.DirtyWeb);
    EXPECT_EQ(net.AllNodes.keys(), nodes);
    EXPECT_EQ(linkView(net), links);
    const Node* st = net.node("St");
    const Node* fn = net.node("Fn");
    // Height 6000.6: (5501 \ 2) = 2750 lies halfway and goes to 2500; width 9250: 8750 goes to 8500.
    EXPECT_EQ(st->X, 500);
    EXPECT_EQ(st->Y, 2500);
    EXPECT_EQ(fn->X, 8500);
    EXPECT_EQ(fn->Y, 2500);
    EXPECT_EQ(flags(st), "--");
    EXPECT_EQ(flags(fn), "--");
    // Links to the frame nodes do not count for the products' flags. If "St" cleared Initiator
    // here, the next round would find no loose start to link.
    EXPECT_EQ(flags(ulei), "I-");
    EXPECT_EQ(flags(zacusca), "-T");
    EXPECT_EQ(ownLinks(zacusca), QStringList{"Zacuscă 800g-Fn"});
    EXPECT_EQ(ownLinks(st), (QStringList{"St-Ulei floarea-soarelui", "St-Borcan 800g", "St-Etichetă șiț"}));
  }
  // A frame node or link left over from the first round would have been reported as existing
  // already.
  EXPECT_TRUE(told.seen.isEmpty());
}

TEST(NetworkModel, DeletingANodeDropsItsLinksEverywhereAndFreesItsPredecessors) {
  Network net;
  Node* a = net.AddNode(0, 0, QStringLiteral("Făină"), 1, 0);
  Node* b = net.AddNode(0, 0, QStringLiteral("Aluat"), 1, 0);
  Node* c = net.AddNode(0, 0, QStringLiteral("Pâine"), 1, 0);
  Node* d = net.AddNode(0, 0, QStringLiteral("Apă"), 1, 0);
  net.AddLink(a, b, 1);
  net.AddLink(d, b, 1);
  net.AddLink(d, c, 1);
  net.AddLink(b, c, 1);
  net.AddDummyNodes(9000, 9000);
  // The path is computed first so that "Pâine" is reached through "Aluat" (1 + 1 = 2 days, against
  // 1 straight from "Apă"); the deletion then has an InLink to clear.
  ASSERT_EQ(net.ComputeCriticalPath().message(), "");
  net.SelectedNode = b;
  net.DirtyWeb = false;

  // AllNodes owns the node, so `b` is not used after this call, and SelectedNode must not keep
  // pointing to it.
  net.DeleteNode(b);
  EXPECT_EQ(net.SelectedNode, nullptr);
  EXPECT_TRUE(net.DirtyWeb);
  EXPECT_EQ(net.AllNodes.keys(), (QStringList{"Făină", "Pâine", "Apă", "St", "Fn"}));
  EXPECT_EQ(linkView(net), (QStringList{"Apă-Pâine:1", "St-Făină:0", "Pâine-Fn:0", "St-Apă:0"}));
  EXPECT_TRUE(ownLinks(a).isEmpty());
  EXPECT_EQ(flags(a), "IT");  // nothing left after it
  EXPECT_EQ(flags(d), "I-");  // still goes into "Pâine"
  EXPECT_EQ(c->InLink, nullptr);  // its longest path came through the deleted node

  // Made again, the frame links the freed node to "Fn" and the path is computed afresh.
  net.AddDummyNodes(9000, 9000);
  EXPECT_EQ(linkView(net), (QStringList{"Apă-Pâine:1", "St-Făină:0", "Făină-Fn:0", "Pâine-Fn:0", "St-Apă:0"}));
  ASSERT_TRUE(net.ComputeCriticalPath().ok());
  // "Apă" to "Pâine" is the only link with a length left: 0 + 1 + 0 = 1.
  EXPECT_EQ(net.node("Fn")->Distance, 1);

  // A null node is accepted, and so is clearing a network that is already empty.
  net.DeleteNode(nullptr);
  net.ClearNetwork();
  net.ClearNetwork();
  EXPECT_TRUE(net.AllNodes.isEmpty());
  EXPECT_TRUE(net.AllLinks.isEmpty());
}

TEST(NetworkModel, TheDictionaryFindsEveryKeyInOrderThroughAddsAndRemovals) {
  // Random adds, appends, takes and removals on codes that differ by case, blanks and diacritics,
  // small (keys compared one by one) and large (through the table, grown and reserved), against a plain
  // list of pairs.
  std::mt19937 random(20261218);
  const QStringList stems = {"Zacuscă", "zacuscă", "Zacusca", "Zacuscă ", " Zacuscă", "Țuică", "A-B", "A"};
  // The seed is fixed, so a failing round and step come back on the next run.
  for (int round = 0; round < 300; ++round) {
    network::OrderedDict<int> dict;
    std::vector<std::pair<QString, int>> plain;
    // Every third round draws from at most 8 * 6 = 48 keys, so repeats are frequent; the others
    // have at least 160 and let the dictionary grow further.
    const int codes = round % 3 == 0 ? 6 : 20 + static_cast<int>(random() % 400);
    if (round % 5 == 0) dict.reserve(codes);
    auto code = [&] { return stems[random() % stems.size()] + QString::number(random() % codes); };
    auto where = [&](const QString& key) {
      for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i].first == key) return static_cast<int>(i);
      return -1;
    };
    for (int step = 0; step < 600; ++step) {
      const QString key = code();
      // Looked up in the plain list before the step changes anything, so it is the expected answer
      // for every operation below.
      const int at = where(key);
      switch (random() % 6) {
        case 0:
        case 1:
          ASSERT_EQ(dict.add(key, step), at < 0) << step;
          if (at < 0) plain.emplace_back(key, step);
          break;
        case 2:
          // append does not check for the key, so it is called only when the list shows it absent;
          // a repeated key would break the dictionary's uniqueness.
          if (at < 0) {
            dict.append(key, step);
            plain.emplace_back(key, step);
          }
          break;
        case 3:
          // An absent key gives a default value, 0 for int.
          ASSERT_EQ(dict.take(key), at < 0 ? 0 : plain[size_t(at)].second) << step;
          if (at >= 0) plain.erase(plain.begin() + at);
          break;
        case 4: {
          // Drops several items in one pass, which renumbers those after them: with 3 and the
          // values 4, 6, 7, 9, the values 6 and 9 go in that order and 7 moves from place 2 to
          // place 1.
          const int every = 2 + static_cast<int>(random() % 7);
          std::vector<int> gone;
          dict.removeIf([&](int, const QString&, int v) { return v % every == 0; }, [&](int&& v) { gone.push_back(v); });
          std::vector<int> expected;
          for (const auto& [k, v] : plain)
            if (v % every == 0) expected.push_back(v);
          ASSERT_EQ(gone, expected) << step;
          std::erase_if(plain, [&](const auto& item) { return item.second % every == 0; });
          break;
        }
        default: {
          ASSERT_EQ(dict.indexOf(key), at) << step;
          const int* found = dict.find(key);
          // Values are step numbers, never negative, so -1 can stand for "not found" on both
          // sides.
          ASSERT_EQ(found ? *found : -1, at < 0 ? -1 : plain[size_t(at)].second) << step;
        }
      }
    }
    QStringList keys;
    for (const auto& [k, v] : plain) keys << k;
    ASSERT_EQ(dict.keys(), keys) << "round " << round;
    // The order of the items alone would not show a stale place in the table, so each remaining
    // key is also looked up.
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(dict.indexOf(plain[i].first), static_cast<int>(i));
  }
}
