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

Node* Network::AddNode(float x, float y, const QString& bCod, double bCantitate, double bLungime) {
  if (AllNodes.contains(bCod)) {
    tell(QStringLiteral("Atentie"), QStringLiteral("Nodul ' ") + bCod + QStringLiteral(" ' exista deja!"));
    return nullptr;
  }
  auto nd = std::make_unique<Node>();
  nd->X = x;
  nd->Y = y;
  nd->Key = bCod;
  nd->Length = bLungime;
  nd->Cantitate = bCantitate;
  Node* out = nd.get();
  AllNodes.add(bCod, std::move(nd));
  DirtyWeb = true;
  return out;
}

Link* Network::AddLink(Node* task1, Node* task2, double length) {
  if (!task1 || !task2) return nullptr;
  if (AllLinks.contains(task2->Key + QLatin1Char('-') + task1->Key)) {
    tell(QStringLiteral("Atentie!"), QStringLiteral("Legatura inversa ' ") + task2->Key + QStringLiteral(" - ") +
                                         task1->Key + QStringLiteral(" ' exista deja!"));
    return nullptr;
  }
  const QString key = task1->Key + QLatin1Char('-') + task2->Key;
  if (AllLinks.contains(key)) {
    tell(QStringLiteral("Atentie!"), QStringLiteral("Legatura ' ") + key + QStringLiteral(" ' exista deja!"));
    return nullptr;
  }
  auto ln = std::make_unique<Link>();
  ln->Key = key;
  ln->Length = length;
  ln->Nd1 = task1;
  ln->Nd2 = task2;
  Link* out = ln.get();
  AllLinks.add(key, std::move(ln));
  task1->Links.add(key, out);
  if (task1->Key != kStart) task2->Initiator = false;
  if (task2->Key != kFinish) task1->Terminator = false;
  DirtyWeb = true;
  return out;
}

void Network::DeleteNode(Node* nd) {
  if (!nd) return;
  // The links removed stay alive until every node has let go of them.
  std::vector<std::unique_ptr<Link>> gone;
  QStringList keys;
  for (const auto& [key, ln] : AllLinks)
    if (ln->Nd1 == nd || ln->Nd2 == nd) keys << key;
  for (const QString& key : keys) gone.push_back(AllLinks.take(key));

  for (auto& [nodeKey, n] : AllNodes) {
    QStringList own;
    for (const auto& [key, ln] : n->Links)
      if (ln->Nd1 == nd || ln->Nd2 == nd) own << key;
    for (const QString& key : own) {
      Link* ln = n->Links.take(key);
      Node* other = ln->Nd1 == nd ? ln->Nd2 : ln->Nd1;
      if (other != nd && other->Links.isEmpty()) other->Terminator = true;
    }
  }
  for (auto& [nodeKey, n] : AllNodes)
    for (const auto& ln : gone)
      if (n->InLink == ln.get()) n->InLink = nullptr;

  AllNodes.take(nd->Key);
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
    Node* out = nd.get();
    AllNodes.add(key, std::move(nd));
    return out;
  };
  Node* st = frame(kStart, 500.0);
  Node* fn = frame(kFinish, canvasWidth - 500.0);

  std::vector<Node*> nodes;
  for (auto& [key, n] : AllNodes) nodes.push_back(n.get());
  for (Node* n : nodes) {
    if (n->Initiator) AddLink(st, n, 0);
    if (n->Terminator) AddLink(n, fn, n->Length);
  }
  DirtyWeb = false;
}

void Network::ClearNetwork() {
  SelectedNode = nullptr;
  for (auto& [key, n] : AllNodes) {
    n->Links.clear();
    n->InLink = nullptr;
  }
  AllLinks.clear();
  AllNodes.clear();
}

}  // namespace network
