#include "network/model/network.h"

#include <cmath>
#include <vector>

namespace network {

namespace {

const QString kStart = QStringLiteral("St");
const QString kFinish = QStringLiteral("Fn");

// The lower multiple of 500 taken from the coordinate rounded to a whole number (halves to even), the
// upper one when the coordinate lies more than 250 beyond it. The division is floored, so a point left
// of or above the canvas goes to its nearest grid line too instead of to 0.
float snapOne(float v) {
  const double whole = std::nearbyint(static_cast<double>(v));  // the default mode rounds halves to even
  const double lower = 500.0 * std::floor(whole / 500.0);
  return static_cast<float>(v > lower + 250.0 ? lower + 500.0 : lower);
}

}  // namespace

void SnapToGrid(float& x, float& y) {
  x = snapOne(x);
  y = snapOne(y);
}

QString PathResult::message() const {
  if (ok()) return {};
  return QStringLiteral("Reteaua contine un ciclu: ") + cycle.join(QStringLiteral(" > "));
}

void Network::tell(const QString& title, const QString& text) const {
  if (sink_) sink_({title, text});
}

Node* Network::node(const QString& key) const {
  const auto* n = AllNodes.find(key);
  return n ? n->get() : nullptr;
}

Link* Network::link(const QString& key) const {
  const auto* l = AllLinks.find(key);
  return l ? l->get() : nullptr;
}

Node* Network::place(std::unique_ptr<Node> nd) {
  nd->at_ = AllNodes.size();
  Node* out = nd.get();
  const QString key = nd->Key;
  if (!AllNodes.add(key, std::move(nd))) return nullptr;
  ++changes_;
  return out;
}

Node* Network::AddNode(float x, float y, const QString& bCod, double bCantitate, double bLungime) {
  auto nd = std::make_unique<Node>();
  nd->X = x;
  nd->Y = y;
  nd->Key = bCod;
  nd->Length = bLungime;
  nd->Cantitate = bCantitate;
  Node* out = place(std::move(nd));
  if (!out) {
    tell(QStringLiteral("Atentie"), QStringLiteral("Nodul ' ") + bCod + QStringLiteral(" ' exista deja!"));
    return nullptr;
  }
  DirtyWeb = true;
  return out;
}

Link* Network::AddLink(Node* task1, Node* task2, double length) {
  if (!task1 || !task2) return nullptr;
  // The reverse key is only looked up: it is written into room kept from one link to the next.
  reverseKey_.truncate(0);
  reverseKey_.append(task2->Key).append(QLatin1Char('-')).append(task1->Key);
  if (AllLinks.contains(reverseKey_)) {
    tell(QStringLiteral("Atentie!"), QStringLiteral("Legatura inversa ' ") + task2->Key + QStringLiteral(" - ") +
                                         task1->Key + QStringLiteral(" ' exista deja!"));
    return nullptr;
  }
  QString key;
  key.reserve(task1->Key.size() + 1 + task2->Key.size());
  key.append(task1->Key).append(QLatin1Char('-')).append(task2->Key);
  auto ln = std::make_unique<Link>();
  ln->Key = key;
  ln->Length = length;
  ln->Nd1 = task1;
  ln->Nd2 = task2;
  Link* out = ln.get();
  if (!AllLinks.add(key, std::move(ln))) {
    tell(QStringLiteral("Atentie!"), QStringLiteral("Legatura ' ") + key + QStringLiteral(" ' exista deja!"));
    return nullptr;
  }
  task1->Links.append(key, out);  // its key is new to the network, so to the node too
  arcs_.push_back({task1->at_, task2->at_, length, out});
  ++changes_;
  if (task1->Key != kStart) task2->Initiator = false;
  if (task2->Key != kFinish) task1->Terminator = false;
  DirtyWeb = true;
  return out;
}

void Network::DeleteNode(Node* nd) {
  if (!nd) return;
  const int at = nd->at_;
  // The links removed (AllLinks and the arcs side by side) stay alive until every node has let go.
  std::vector<std::unique_ptr<Link>> gone;
  AllLinks.removeIf([&](int i, const QString&, const std::unique_ptr<Link>&) {
    return arcs_[size_t(i)].from == at || arcs_[size_t(i)].to == at;
  }, [&](std::unique_ptr<Link>&& ln) { gone.push_back(std::move(ln)); });
  size_t kept = 0;
  for (const Arc& a : arcs_) {
    if (a.from == at || a.to == at) continue;
    arcs_[kept++] = {a.from - (a.from > at), a.to - (a.to > at), a.length, a.link};
  }
  arcs_.resize(kept);

  // Only the node's predecessors hold links to it among their own.
  for (const auto& ln : gone)
    if (ln->Nd2 == nd && ln->Nd1 != nd)
      ln->Nd1->Links.removeIf([nd](int, const QString&, Link* own) { return own->Nd2 == nd; });
  for (const auto& ln : gone) {
    Node* other = ln->Nd1 == nd ? ln->Nd2 : ln->Nd1;
    if (other != nd && other->Links.isEmpty()) other->Terminator = true;
    if (ln->Nd2->InLink == ln.get()) ln->Nd2->InLink = nullptr;
  }

  std::unique_ptr<Node> own = AllNodes.take(nd->Key);
  int i = 0;
  for (auto& [key, n] : AllNodes) {
    if (i >= at) n->at_ = i;
    ++i;
  }
  ++changes_;
  ClearSelection();
  DirtyWeb = true;
}

void Network::AddDummyNodes(double canvasWidth, double canvasHeight) {
  if (Node* st = node(kStart)) {
    DeleteNode(st);
    DeleteNode(node(kFinish));
  }
  const auto middle = static_cast<long long>(std::nearbyint(canvasHeight - 500.0)) / 2;

  auto frame = [&](const QString& key, double x) {
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(middle);
    SnapToGrid(fx, fy);
    auto nd = std::make_unique<Node>();
    nd->Key = key;
    nd->X = fx;
    nd->Y = fy;
    nd->Initiator = false;
    nd->Terminator = false;
    Node* made = place(std::move(nd));
    return made ? made : node(key);  // a node of that code already there stands in for it
  };
  Node* st = frame(kStart, 500.0);
  Node* fn = frame(kFinish, canvasWidth - 500.0);

  std::vector<Node*> nodes;
  nodes.reserve(size_t(AllNodes.size()));
  for (auto& [key, n] : AllNodes) nodes.push_back(n.get());
  for (Node* n : nodes) {
    if (n->Initiator) AddLink(st, n, 0);
    if (n->Terminator) AddLink(n, fn, n->Length);
  }
  DirtyWeb = false;
}

void Network::reserve(int nodes, int links) {
  AllNodes.reserve(AllNodes.size() + nodes);
  AllLinks.reserve(AllLinks.size() + links);
  arcs_.reserve(arcs_.size() + size_t(links));
}

void Network::ClearNetwork() {
  SelectedNode = nullptr;
  for (auto& [key, n] : AllNodes) {
    n->Links.clear();
    n->InLink = nullptr;
  }
  arcs_.clear();
  AllLinks.clear();
  AllNodes.clear();
  ++changes_;
}

}  // namespace network
