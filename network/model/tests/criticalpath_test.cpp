// The critical path: longest distances from "St", the link each node's longest path arrives through
// (ties as the program's queue has always settled them), the tree and the chain from "Fn"; cycles.
#include "network/model/network.h"
#include "network/model/tests/printto.h"

#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

using network::Link;
using network::Network;
using network::Node;

namespace {

// What the user sees of a computed network: each node's days and the link it is reached through, the
// tree links and, in capitals, the critical ones.
QStringList view(const Network& net) {
  QStringList out;
  for (const auto& [key, n] : net.AllNodes)
    out << QStringLiteral("%1 %2 <%3").arg(key).arg(n->Distance).arg(n->InLink ? n->InLink->Key : "");
  for (const auto& [key, ln] : net.AllLinks)
    out << QStringLiteral("%1 %2").arg(key, ln->Critical ? "CRITIC" : ln->InTree ? "arbore" : "-");
  return out;
}

// The labelling as the program has always done it: values spread from "St" through a first-in,
// first-out queue, a node queued again whenever it is reached with an equal or greater value.
void queueReference(Network& net) {
  net.ResetPathData();
  std::deque<Node*> queue{net.node("St")};
  while (!queue.empty()) {
    Node* n = queue.front();
    const double d = n->Distance;
    queue.pop_front();
    for (const auto& [key, ln] : n->Links) {
      const double c = ln->Length + d;
      if (c >= ln->Nd2->Distance) {
        queue.push_back(ln->Nd2);
        ln->Nd2->Distance = c;
        ln->Nd2->InLink = ln;
      }
    }
  }
  for (const auto& [key, n] : net.AllNodes)
    if (n->InLink) n->InLink->InTree = true;
  // A product left without its links (its predecessor deleted) may leave "Fn" unreached.
  for (Node* cur = net.node("Fn"); cur->Key != "St" && cur->InLink; cur = cur->InLink->Nd1)
    cur->InLink->Critical = true;
}

// Builds a network from "start>end:length" texts (nodes made in the order they first appear), then
// the frame nodes.
void build(Network& net, const QStringList& links) {
  for (const QString& text : links) {
    const QStringList ends = text.section(':', 0, 0).split('>');
    for (const QString& code : ends)
      if (!net.node(code)) net.AddNode(0, 0, code, 1, 0);
    net.AddLink(net.node(ends[0]), net.node(ends[1]), text.section(':', 1).toDouble());
  }
  net.AddDummyNodes(12000, 9000);
}

}  // namespace

TEST(CriticalPath, LabelsTheLongestPathsWithTheQueuesTies) {
  struct Case {
    const char* what;
    QStringList links;
    QStringList expected;
  };
  const Case cases[] = {
      {"one product of no days",
       {},
       {"P 0 <St-P", "St 0 <", "Fn 0 <P-Fn", "St-P CRITIC", "P-Fn CRITIC"}},
      {"two chains of equal length meet: the one examined last",
       {"Mălai>Mămăligă:2", "Sare>Brânză:1", "Brânză>Mămăligă:1"},
       {"Mălai 0 <St-Mălai", "Mămăligă 2 <Brânză-Mămăligă", "Sare 0 <St-Sare", "Brânză 1 <Sare-Brânză",
        "St 0 <", "Fn 2 <Mămăligă-Fn", "Mălai-Mămăligă -", "Sare-Brânză CRITIC", "Brânză-Mămăligă CRITIC",
        "St-Mălai arbore", "Mămăligă-Fn CRITIC", "St-Sare CRITIC"}},
      {"two chains of equal length into Fn: the one whose link into Fn is examined last",
       {"A>B:1", "C>D:1"},
       {"A 0 <St-A", "B 1 <A-B", "C 0 <St-C", "D 1 <C-D", "St 0 <", "Fn 1 <D-Fn", "A-B arbore", "C-D CRITIC",
        "St-A arbore", "B-Fn -", "St-C CRITIC", "D-Fn CRITIC"}},
      {"reached first shorter, then longer: the nodes after it take the new value",
       {"A>C:1", "A>B:1", "B>C:1", "C>D:0"},
       {"A 0 <St-A", "C 2 <B-C", "B 1 <A-B", "D 2 <C-D", "St 0 <", "Fn 2 <D-Fn", "A-C -", "A-B CRITIC",
        "B-C CRITIC", "C-D CRITIC", "St-A CRITIC", "D-Fn CRITIC"}},
      {"ties at different depths: the deeper last visit wins over the later link",
       {"X>Y:0", "Y>Z:0", "X>Z:0", "W>Z:0"},
       {"X 0 <St-X", "Y 0 <X-Y", "Z 0 <Y-Z", "W 0 <St-W", "St 0 <", "Fn 0 <Z-Fn", "X-Y CRITIC", "Y-Z CRITIC",
        "X-Z -", "W-Z -", "St-X CRITIC", "Z-Fn CRITIC", "St-W arbore"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network net;
    if (c.links.isEmpty()) net.AddNode(0, 0, "P", 1, 0);
    build(net, c.links);
    ASSERT_TRUE(net.ComputeCriticalPath().ok());
    EXPECT_EQ(view(net), c.expected);
    queueReference(net);
    EXPECT_EQ(view(net), c.expected) << "the queue disagrees with the table";
    ASSERT_TRUE(net.ComputeCriticalPath().ok());  // a second run starts afresh
    EXPECT_EQ(view(net), c.expected);
  }
}

TEST(CriticalPath, AgreesWithTheQueueOnRandomNetworksFullOfTies) {
  std::mt19937 random(20261217);
  for (int round = 0; round < 4000; ++round) {
    Network net;
    const int n = 1 + static_cast<int>(random() % 12);
    // Nodes made in one order, linked along another (so the network is acyclic), links made shuffled.
    std::vector<int> rank(n);
    for (int i = 0; i < n; ++i) rank[i] = i;
    std::shuffle(rank.begin(), rank.end(), random);
    for (int i = 0; i < n; ++i) net.AddNode(0, 0, QStringLiteral("N%1").arg(i), 1, random() % 3);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (rank[i] < rank[j] && random() % 3 == 0) pairs.emplace_back(i, j);
    std::shuffle(pairs.begin(), pairs.end(), random);
    for (auto [i, j] : pairs)
      net.AddLink(net.node(QStringLiteral("N%1").arg(i)), net.node(QStringLiteral("N%1").arg(j)), random() % 3);
    net.AddDummyNodes(12000, 9000);

    queueReference(net);
    const QStringList expected = view(net);
    ASSERT_TRUE(net.ComputeCriticalPath().ok());
    ASSERT_EQ(view(net), expected) << "round " << round;
  }
}

TEST(CriticalPath, ANetworkChangedBetweenRunsIsLabelledAsItNowIs) {
  // Runs after products were deleted, others linked in and the frame made again, and a run again on
  // the same network: each agrees with the queue on the network as it stands.
  std::mt19937 random(20261218);
  for (int round = 0; round < 1500; ++round) {
    Network net;
    QHash<QString, int> rank;  // links go from a lower rank to a higher one
    auto addProduct = [&](const QString& code) {
      Node* made = net.AddNode(0, 0, code, 1, random() % 3);
      rank.insert(code, static_cast<int>(random() % 20));
      std::vector<Node*> others;
      for (const auto& [key, n] : net.AllNodes)
        if (n.get() != made && rank.contains(key)) others.push_back(n.get());
      std::shuffle(others.begin(), others.end(), random);
      for (Node* other : others) {
        if (random() % 3 != 0 || rank[other->Key] == rank[code]) continue;
        if (rank[other->Key] < rank[code]) net.AddLink(other, made, random() % 3);
        else net.AddLink(made, other, random() % 3);
      }
    };
    const int n = 1 + static_cast<int>(random() % 10);
    for (int i = 0; i < n; ++i) addProduct(QStringLiteral("Pâine %1").arg(i));
    net.AddDummyNodes(12000, 9000);
    ASSERT_TRUE(net.ComputeCriticalPath().ok());

    for (int change = 0; change < 3; ++change) {
      std::vector<Node*> products;
      for (const auto& [key, p] : net.AllNodes)
        if (rank.contains(key)) products.push_back(p.get());
      if (products.size() > 1 && random() % 4 != 0) {
        Node* gone = products[random() % products.size()];
        rank.remove(gone->Key);
        net.DeleteNode(gone);
      }
      addProduct(QStringLiteral("Cozonac %1").arg(change));
      net.AddDummyNodes(12000, 9000);

      ASSERT_TRUE(net.ComputeCriticalPath().ok());
      const QStringList labelled = view(net);
      queueReference(net);
      ASSERT_EQ(view(net), labelled) << "round " << round << ", change " << change;
      ASSERT_TRUE(net.ComputeCriticalPath().ok());
      ASSERT_EQ(view(net), labelled) << "round " << round << ", change " << change << ", run again";
    }
  }
}

TEST(CriticalPath, ChainsOfEqualDiamondsAreLabelledWithoutRepeatingTheirPaths) {
  // Forty diamonds of equal branches: 2^40 longest paths, each arriving through the later branch.
  Network net;
  Node* prev = net.AddNode(0, 0, "D0", 1, 0);
  for (int i = 1; i <= 40; ++i) {
    Node* left = net.AddNode(0, 0, QStringLiteral("S%1").arg(i), 1, 0);
    Node* right = net.AddNode(0, 0, QStringLiteral("D%1").arg(i), 1, 0);
    Node* next = net.AddNode(0, 0, QStringLiteral("J%1").arg(i), 1, 0);
    net.AddLink(prev, left, 1);
    net.AddLink(prev, right, 1);
    net.AddLink(left, next, 1);
    net.AddLink(right, next, 1);
    prev = next;
  }
  net.AddDummyNodes(12000, 9000);
  ASSERT_TRUE(net.ComputeCriticalPath().ok());
  EXPECT_EQ(net.node("Fn")->Distance, 80);
  EXPECT_EQ(net.node("J40")->InLink->Key, "D40-J40");
  EXPECT_EQ(net.node("D40")->InLink->Key, "J39-D40");
  EXPECT_TRUE(net.link("D17-J17")->Critical);
  EXPECT_FALSE(net.link("S17-J17")->Critical);
  EXPECT_FALSE(net.link("S17-J17")->InTree);
  EXPECT_TRUE(net.link("J16-S17")->InTree);
  EXPECT_FALSE(net.link("J16-S17")->Critical);
}

TEST(CriticalPath, ACycleIsRefusedOrNamedAndLeavesTheNetworkUnmarked) {
  std::vector<network::Message> told;
  Network net([&](const network::Message& m) { told.push_back(m); });
  Node* a = net.AddNode(0, 0, "A", 1, 0);
  Node* b = net.AddNode(0, 0, "B", 1, 0);
  Node* c = net.AddNode(0, 0, "C", 1, 0);
  Node* x = net.AddNode(0, 0, "Țuică", 1, 0);

  // Two nodes: the reverse link is refused and the network stays acyclic.
  net.AddLink(a, b, 1);
  EXPECT_EQ(net.AddLink(b, a, 1), nullptr);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "Legatura inversa ' A - B ' exista deja!");
  net.AddLink(x, a, 2);
  net.AddDummyNodes(12000, 9000);
  ASSERT_TRUE(net.ComputeCriticalPath().ok());
  EXPECT_EQ(net.node("Fn")->Distance, 3);

  // Three nodes: named from the first of them made, in the direction of the links.
  net.AddLink(c, a, 1);
  net.AddLink(b, c, 1);
  const network::PathResult result = net.ComputeCriticalPath();
  EXPECT_EQ(result.message(), "Reteaua contine un ciclu: A > B > C > A");
  for (const auto& [key, n] : net.AllNodes) {
    EXPECT_EQ(n->Distance, 0) << key.toStdString();
    EXPECT_EQ(n->InLink, nullptr) << key.toStdString();
  }
  for (const auto& [key, ln] : net.AllLinks) EXPECT_FALSE(ln->InTree || ln->Critical) << key.toStdString();
}

TEST(CriticalPath, AnFnNothingReachesMarksNothing) {
  Network net;
  Node* st = net.AddNode(0, 0, "St", 0, 0);
  Node* p = net.AddNode(0, 0, "P", 1, 0);
  net.AddNode(0, 0, "Fn", 0, 0);
  net.AddLink(st, p, 0);
  ASSERT_TRUE(net.ComputeCriticalPath().ok());
  EXPECT_EQ(view(net), (QStringList{"St 0 <", "P 0 <St-P", "Fn 0 <", "St-P arbore"}));
}
