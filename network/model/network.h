#pragma once
// The production network of the order network program: one node per product of the chosen orders'
// structure, a link from each product to the product it goes into (its length in days), and the frame
// nodes "St" (before every node that nothing precedes) and "Fn" (after every node that precedes
// nothing). The analysis window fills it, computes its critical path and draws it; this class holds
// the data and the operations, and hands its messages to the window through a sink.
#include "network/model/ordereddict.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace network {

struct Link;

struct Node {
  QString Key;
  double Cantitate = 0;
  float X = 0;
  float Y = 0;
  OrderedDict<Link*> Links;  // outgoing links only, owned by the network's AllLinks
  Link* InLink = nullptr;    // the link the longest path from "St" arrives through
  double Distance = 0;       // that path's length, days
  double Length = 0;         // carried to "Fn" by the node's link to it
  bool Terminator = true;    // no link to another product node
  bool Initiator = true;     // no link from another product node
  bool Centre = false;       // a production centre of the sheets' operations: its quantity is hours

 private:
  friend class Network;
  int at_ = -1;  // the node's place in the network's AllNodes
};

struct Link {
  QString Key;  // start key + "-" + end key
  Node* Nd1 = nullptr;
  Node* Nd2 = nullptr;
  double Length = 0;
  bool InTree = false;
  bool Critical = false;
};

// A message for the user: the window shows it with the information icon and an OK button.
struct Message {
  QString title;
  QString text;
};

// The outcome of the critical path: a cycle found (its nodes, the first one repeated at the end) leaves
// every node and link unmarked.
struct PathResult {
  QStringList cycle;
  bool ok() const { return cycle.isEmpty(); }
  QString message() const;  // "Reteaua contine un ciclu: A > B > C > A", empty when ok
};

// Snaps a point to the 500-twip grid: each coordinate to the nearest multiple of 500, a coordinate
// exactly halfway to the lower one.
void SnapToGrid(float& x, float& y);

class Network {
 public:
  using MessageSink = std::function<void(const Message&)>;

  explicit Network(MessageSink sink = {});
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // Changed only through the operations below, which keep the network's own arrays in step with
  // them; read and walk them freely.
  OrderedDict<std::unique_ptr<Node>> AllNodes;
  OrderedDict<std::unique_ptr<Link>> AllLinks;
  Node* SelectedNode = nullptr;
  bool DirtyWeb = false;

  Node* node(const QString& key) const;
  Link* link(const QString& key) const;

  // The new node, or null when the code is a node already ("Nodul ' P ' exista deja!").
  Node* AddNode(float x, float y, const QString& bCod, double bCantitate, double bLungime);
  // The new link, or null: a node missing, the reverse link there, or the key taken.
  Link* AddLink(Node* task1, Node* task2, double length);
  void DeleteNode(Node* nd);
  // Deletes and makes again "St" and "Fn" on a canvas of the given size (twips) with their links.
  void AddDummyNodes(double canvasWidth, double canvasHeight);
  void ClearSelection() { SelectedNode = nullptr; }
  // Drops every node and link.
  void ClearNetwork();
  // Grows by one at every node or link added or dropped (a view knows whether what it made still holds).
  std::uint64_t changeCount() const { return changes_; }

  // Room for this many more nodes and links (a loader that knows its sizes).
  void reserve(int nodes, int links);

  // Longest distances from "St", the tree of their last links and the chain from "Fn" back to "St".
  // The walk works on arrays of indices made from the network at its first run after a change and
  // kept for the next runs; a link's length counts as it was when the link was made.
  PathResult ComputeCriticalPath();
  void ResetPathData();

 private:
  // Each link as the walk reads it, in AllLinks' order: its ends' places in AllNodes and its length.
  struct Arc {
    int from;
    int to;
    double length;
    Link* link;
  };
  struct PathArrays;

  void tell(const QString& title, const QString& text) const;
  Node* place(std::unique_ptr<Node> nd);

  MessageSink sink_;
  std::vector<Arc> arcs_;
  std::uint64_t changes_ = 0;  // counts the changes of nodes and links
  std::unique_ptr<PathArrays> path_;
  QString reverseKey_;         // room for the key looked up before a link is made
};

}  // namespace network
