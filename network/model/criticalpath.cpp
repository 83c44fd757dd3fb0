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

#include <algorithm>
#include <vector>

namespace network {

// The network as the walk reads it, made again after a change and kept for the next runs, with the
// room the walk writes into (each array sized once per change, nothing made per node).
struct Network::PathArrays {
  std::uint64_t madeAt = ~std::uint64_t{0};
  int n = 0;
  // Each node's outgoing links side by side (its links' order kept): the links of node u are
  // firstOut[u] .. firstOut[u + 1], leading to outTo[...] with the lengths outLen[...]; outArc[...]
  // is the link's place among the network's arcs (and in AllLinks).
  std::vector<int> firstOut;
  std::vector<int> outTo;
  std::vector<double> outLen;
  std::vector<int> outArc;
  std::vector<int> topo;  // nodes in topological order (those outside every cycle)
  std::vector<int> left;  // what is left above 0 lies on or after a cycle

  // Written by each run.
  std::vector<double> dist;
  std::vector<char> reached;
  std::vector<int> level;
  std::vector<int> inEdge;  // the node's InLink as a place in outTo, or -1
  std::vector<int> lastSeen;
  std::vector<int> current, seen, next;

  void make(const std::vector<Arc>& arcs, int count) {
    n = count;
    const int m = static_cast<int>(arcs.size());
    firstOut.assign(size_t(n) + 1, 0);
    for (const Arc& a : arcs) ++firstOut[size_t(a.from) + 1];
    for (int i = 0; i < n; ++i) firstOut[size_t(i) + 1] += firstOut[size_t(i)];
    outTo.resize(size_t(m));
    outLen.resize(size_t(m));
    outArc.resize(size_t(m));
    std::vector<int>& cursor = lastSeen;  // free until the walk
    cursor.assign(firstOut.begin(), firstOut.end() - 1);
    for (int i = 0; i < m; ++i) {  // arcs in the order they were made: each node's links keep theirs
      const int e = cursor[size_t(arcs[size_t(i)].from)]++;
      outTo[size_t(e)] = arcs[size_t(i)].to;
      outLen[size_t(e)] = arcs[size_t(i)].length;
      outArc[size_t(e)] = i;
    }
    left.assign(size_t(n), 0);
    for (int m2 : outTo) ++left[size_t(m2)];
    topo.clear();
    topo.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
      if (left[size_t(i)] == 0) topo.push_back(i);
    for (size_t head = 0; head < topo.size(); ++head) {
      const int u = topo[head];
      for (int e = firstOut[size_t(u)]; e < firstOut[size_t(u) + 1]; ++e)
        if (--left[size_t(outTo[size_t(e)])] == 0) topo.push_back(outTo[size_t(e)]);
    }
    dist.resize(size_t(n));
    reached.resize(size_t(n));
    level.resize(size_t(n));
    inEdge.resize(size_t(n));
    lastSeen.resize(size_t(n));
    current.reserve(size_t(n));
    seen.reserve(size_t(m));
    next.reserve(size_t(n));
  }

  bool acyclic() const { return int(topo.size()) == n; }

  // One cycle among the nodes the topological order could not take: each of them has a predecessor
  // among them, so walking back from one of them must come round. Told from its first node in the
  // network's order.
  std::vector<int> cycle() const {
    std::vector<int> pred(size_t(n), -1);
    for (int i = 0; i < n; ++i)
      if (left[size_t(i)] > 0)
        for (int e = firstOut[size_t(i)]; e < firstOut[size_t(i) + 1]; ++e) {
          const int to = outTo[size_t(e)];
          if (left[size_t(to)] > 0 && pred[size_t(to)] < 0) pred[size_t(to)] = i;
        }
    int start = 0;
    while (left[size_t(start)] == 0) ++start;
    std::vector<int> seenAt(size_t(n), -1);
    std::vector<int> walk;
    int v = start;
    while (seenAt[size_t(v)] < 0) {
      seenAt[size_t(v)] = static_cast<int>(walk.size());
      walk.push_back(v);
      v = pred[size_t(v)];
    }
    std::vector<int> ring(walk.begin() + seenAt[size_t(v)], walk.end());
    std::reverse(ring.begin(), ring.end());  // walked backwards
    std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
    return ring;
  }
};

Network::Network(MessageSink sink) : sink_(std::move(sink)) {}
Network::~Network() = default;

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
  if (!path_) path_ = std::make_unique<PathArrays>();
  PathArrays& g = *path_;
  if (g.madeAt != changes_) {
    g.make(arcs_, AllNodes.size());
    g.madeAt = changes_;
  }
  for (const Arc& a : arcs_) {
    a.link->InTree = false;
    a.link->Critical = false;
  }
  const int start = AllNodes.indexOf(QStringLiteral("St"));
  std::fill(g.dist.begin(), g.dist.end(), 0.0);
  std::fill(g.inEdge.begin(), g.inEdge.end(), -1);
  auto writeNodes = [&] {
    int i = 0;
    for (auto& [key, nd] : AllNodes) {
      nd->Distance = g.dist[size_t(i)];
      const int e = g.inEdge[size_t(i)];
      nd->InLink = e < 0 ? nullptr : arcs_[size_t(g.outArc[size_t(e)])].link;
      if (nd->InLink) nd->InLink->InTree = true;
      ++i;
    }
  };
  if (!g.acyclic()) {
    writeNodes();
    PathResult cycle;
    for (int i : g.cycle()) cycle.cycle << (AllNodes.begin() + i)->first;
    cycle.cycle << cycle.cycle.front();
    return cycle;
  }
  if (start < 0) {
    writeNodes();
    return {};
  }

  std::fill(g.reached.begin(), g.reached.end(), char(0));
  g.reached[size_t(start)] = 1;
  for (int u : g.topo) {
    if (!g.reached[size_t(u)]) continue;
    const double d = g.dist[size_t(u)];
    for (int e = g.firstOut[size_t(u)]; e < g.firstOut[size_t(u) + 1]; ++e) {
      const double c = g.outLen[size_t(e)] + d;
      const int m = g.outTo[size_t(e)];
      if (c >= g.dist[size_t(m)]) {
        g.dist[size_t(m)] = c;
        g.reached[size_t(m)] = 1;
      }
    }
  }
  auto onLongestPath = [&](int u, int e) {
    return g.outLen[size_t(e)] + g.dist[size_t(u)] == g.dist[size_t(g.outTo[size_t(e)])];
  };

  // The level of each node's last queue turn.
  std::fill(g.level.begin(), g.level.end(), -1);
  g.level[size_t(start)] = 0;
  int deepest = 0;
  for (int u : g.topo) {
    if (!g.reached[size_t(u)] || g.level[size_t(u)] < 0) continue;
    for (int e = g.firstOut[size_t(u)]; e < g.firstOut[size_t(u) + 1]; ++e) {
      if (!onLongestPath(u, e)) continue;
      int& lm = g.level[size_t(g.outTo[size_t(e)])];
      lm = std::max(lm, g.level[size_t(u)] + 1);
      deepest = std::max(deepest, lm);
    }
  }

  // Level by level, in the order of the last turns: the last link from the level above that reaches a
  // node of this level is its `InLink`, and its last occurrence sets its rank.
  g.current.assign(1, start);
  std::fill(g.lastSeen.begin(), g.lastSeen.end(), -1);
  for (int k = 1; k <= deepest; ++k) {
    g.seen.clear();
    for (int u : g.current)
      for (int e = g.firstOut[size_t(u)]; e < g.firstOut[size_t(u) + 1]; ++e) {
        const int m = g.outTo[size_t(e)];
        if (g.level[size_t(m)] != k || !onLongestPath(u, e)) continue;
        g.inEdge[size_t(m)] = e;
        g.lastSeen[size_t(m)] = static_cast<int>(g.seen.size());
        g.seen.push_back(m);
      }
    g.next.clear();
    for (int i = 0; i < static_cast<int>(g.seen.size()); ++i)
      if (g.lastSeen[size_t(g.seen[size_t(i)])] == i) g.next.push_back(g.seen[size_t(i)]);
    g.current.swap(g.next);
  }
  writeNodes();

  // The chain from "Fn" back to "St"; an "Fn" that nothing reaches marks nothing.
  const int fn = AllNodes.indexOf(QStringLiteral("Fn"));
  for (int v = fn; v >= 0 && v != start && g.inEdge[size_t(v)] >= 0;) {
    const Arc& a = arcs_[size_t(g.outArc[size_t(g.inEdge[size_t(v)])])];
    a.link->Critical = true;
    v = a.from;
  }
  return {};
}

}  // namespace network
