// The critical path in one pass over the network in topological order, linear in the links.
//
// The longest distance from "St" to a node is the usual one, with two rules kept from the way the
// program has always labelled its network: every distance starts at 0 and a node is reached by a link
// whose end value is equal to or greater than the node's current distance (so lengths of 0 still
// reach, and a negative sum below 0 does not).
//
// Which link a node arrives through (`InLink`) when several longest paths reach it: the one examined
// last when values spread from "St" through a first-in, first-out queue in which a node is queued again
// every time it is reached with an equal or greater value. Each node's last turn in that queue spreads
// its final value, and the last link reaching a node with its final value comes from the predecessor on
// a longest path whose last turn comes latest. Queue turns come level by level (the turns queued by
// one turn form the next level), and within a level in the order of the turns that queued them, then in
// the order of those nodes' links. So a node's last turn lies one level below its chosen predecessor's:
// its level is one more than the deepest level among its longest-path predecessors, and its rank in
// that level follows the rank of that predecessor and the link's place among its links. Walking the
// levels in order gives both in time linear in the links, where the queue itself grows exponentially
// with chains of equal-length diamonds and never ends on a cycle.
#include "network/model/network.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace network {

namespace {

struct Graph {
  std::vector<Node*> nodes;  // in the network's order
  // Each node's outgoing links side by side (its links' order kept): the links of node u are
  // outLink[firstOut[u] .. firstOut[u + 1]), leading to the nodes outTo[...]. The passes below read
  // these arrays rather than each node's dictionary, so their cost stays that of the links.
  std::vector<int> firstOut;
  std::vector<int> outTo;
  std::vector<Link*> outLink;
  std::vector<int> topo;     // nodes in topological order (those outside every cycle)
  std::vector<int> indegree;

  explicit Graph(OrderedDict<std::unique_ptr<Node>>& all) {
    QHash<const Node*, int> index;
    index.reserve(all.size());
    for (auto& [key, n] : all) {
      index.insert(n.get(), static_cast<int>(nodes.size()));
      nodes.push_back(n.get());
    }
    const int count = static_cast<int>(nodes.size());
    firstOut.assign(count + 1, 0);
    for (int i = 0; i < count; ++i) {
      for (const auto& [key, ln] : nodes[i]->Links) {
        outTo.push_back(index.value(ln->Nd2));
        outLink.push_back(ln);
      }
      firstOut[i + 1] = static_cast<int>(outTo.size());
    }
    indegree.assign(count, 0);
    for (int m : outTo) ++indegree[m];
    std::vector<int> left = indegree;
    for (int i = 0; i < count; ++i)
      if (left[i] == 0) topo.push_back(i);
    for (size_t head = 0; head < topo.size(); ++head) {
      const int u = topo[head];
      for (int e = firstOut[u]; e < firstOut[u + 1]; ++e)
        if (--left[outTo[e]] == 0) topo.push_back(outTo[e]);
    }
    indegree = std::move(left);  // what is left above 0 lies on or after a cycle
  }

  bool acyclic() const { return topo.size() == nodes.size(); }

  // One cycle among the nodes the topological order could not take: each of them has a predecessor
  // among them, so walking back from one of them must come round. Told from its first node in the
  // network's order.
  QStringList cycle() const {
    const int n = static_cast<int>(nodes.size());
    std::vector<std::vector<int>> preds(n);
    for (int i = 0; i < n; ++i)
      if (indegree[i] > 0)
        for (int e = firstOut[i]; e < firstOut[i + 1]; ++e)
          if (indegree[outTo[e]] > 0) preds[outTo[e]].push_back(i);
    int start = 0;
    while (indegree[start] == 0) ++start;
    std::vector<int> seenAt(n, -1);
    std::vector<int> walk;
    int v = start;
    while (seenAt[v] < 0) {
      seenAt[v] = static_cast<int>(walk.size());
      walk.push_back(v);
      v = preds[v].front();
    }
    std::vector<int> ring(walk.begin() + seenAt[v], walk.end());
    std::reverse(ring.begin(), ring.end());  // walked backwards
    std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
    QStringList out;
    for (int i : ring) out << nodes[i]->Key;
    out << nodes[ring.front()]->Key;
    return out;
  }
};

}  // namespace

void Network::ResetPathData() {
  if (AllNodes.isEmpty()) return;
  for (auto& [key, n] : AllNodes) {
    n->InLink = nullptr;
    n->Distance = 0;
  }
  for (auto& [key, ln] : AllLinks) {
    ln->InTree = false;
    ln->Critical = false;
  }
}

PathResult Network::ComputeCriticalPath() {
  ResetPathData();
  Graph g(AllNodes);
  if (!g.acyclic()) return {g.cycle()};
  Node* st = node(QStringLiteral("St"));
  if (!st) return {};

  const int n = static_cast<int>(g.nodes.size());
  int start = 0;
  while (g.nodes[start] != st) ++start;
  // Distances kept side by side while the passes run; written to the nodes at the end.
  std::vector<double> dist(n, 0);
  std::vector<char> reached(n, 0);
  reached[start] = 1;
  for (int u : g.topo) {
    if (!reached[u]) continue;
    const double d = dist[u];
    for (int e = g.firstOut[u]; e < g.firstOut[u + 1]; ++e) {
      const double c = g.outLink[e]->Length + d;
      const int m = g.outTo[e];
      if (c >= dist[m]) {
        dist[m] = c;
        reached[m] = 1;
      }
    }
  }
  auto onLongestPath = [&](int u, int e) { return g.outLink[e]->Length + dist[u] == dist[g.outTo[e]]; };

  // The level of each node's last queue turn.
  std::vector<int> level(n, -1);
  level[start] = 0;
  int deepest = 0;
  for (int u : g.topo) {
    if (!reached[u] || level[u] < 0) continue;
    for (int e = g.firstOut[u]; e < g.firstOut[u + 1]; ++e) {
      if (!onLongestPath(u, e)) continue;
      int& lm = level[g.outTo[e]];
      lm = std::max(lm, level[u] + 1);
      deepest = std::max(deepest, lm);
    }
  }

  // Level by level, in the order of the last turns: the last link from the level above that reaches a
  // node of this level is its `InLink`, and its last occurrence sets its rank.
  std::vector<int> current{start};
  std::vector<int> lastSeen(n, -1);
  std::vector<int> seen, next;
  for (int k = 1; k <= deepest; ++k) {
    seen.clear();
    for (int u : current)
      for (int e = g.firstOut[u]; e < g.firstOut[u + 1]; ++e) {
        const int m = g.outTo[e];
        if (level[m] != k || !onLongestPath(u, e)) continue;
        g.nodes[m]->InLink = g.outLink[e];
        lastSeen[m] = static_cast<int>(seen.size());
        seen.push_back(m);
      }
    next.clear();
    for (int i = 0; i < static_cast<int>(seen.size()); ++i)
      if (lastSeen[seen[i]] == i) next.push_back(seen[i]);
    current.swap(next);
  }
  for (int i = 0; i < n; ++i) g.nodes[i]->Distance = dist[i];

  MarkCriticalLinks();
  return {};
}

void Network::MarkCriticalLinks() {
  for (auto& [key, n] : AllNodes)
    if (n->InLink) n->InLink->InTree = true;
  // An "Fn" that nothing reaches marks nothing.
  const Node* st = node(QStringLiteral("St"));
  for (Node* cur = node(QStringLiteral("Fn")); cur && cur != st && cur->InLink; cur = cur->InLink->Nd1)
    cur->InLink->Critical = true;
}

}  // namespace network
