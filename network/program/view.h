#pragma once
// The two drawings of the network, in twips, of what lies in view: the critical-path view (critical
// links red, the tree of longest paths blue, lengths on the links, "St" and "Fn" blue with the total
// days under "Fn") and the edit view (the 500-twip grid, black links with green dots three quarters of
// the way showing their direction, the node being moved green).
#include "network/model/network.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QVector>
#include <vector>

namespace forms { class Drawing; }

namespace network {

// Where the nodes and links lie, so that a paint reads only what its view holds (in the network's
// order) and its cost follows what is in view, not the size of the network. Nodes lie in square cells
// by their centres. Links lie in vertical bands of the canvas: in each band a link crossing it is the
// span of heights its line covers there, and a band's spans are kept sorted by their tops with the
// lowest bottom of each half below them, so the spans of a view are found without looking at the others.
// A link is in as many bands as its ends lie apart across, never more for being long in height: making
// the index costs n log n in the links whatever the shape of the network, and its size is linear in them.
// A node dragged moves to its new cell and its links are looked at one by one until the bands are made
// again (when such links grow many).
class NetworkIndex {
public:
  void build(const Network& net);
  // A node moved: it and its links are placed again.
  void moved(const Node* n);
  void clear();
  bool built() const { return built_; }
  // Made from `net` as it is now (no node or link added or dropped since).
  bool current(const Network& net) const { return built_ && net.changeCount() == madeAt_; }
  // What lies in or near the view (nodes within 3000 twips, every link whose line crosses it and none
  // farther than 3000 twips), in the network's order.
  std::vector<const Link*> links(const QRectF& view) const;
  std::vector<const Node*> nodes(const QRectF& view) const;

private:
  struct Span {
    float top, bottom;
    int link;
  };
  struct Band {
    std::vector<Span> spans;     // by their tops
    std::vector<float> reach;    // at the middle of each part of `spans` halved: the lowest bottom in that part
  };
  void placeBands();
  void place(int link);
  void collect(const Band& b, int lo, int hi, float top, float bottom, std::vector<int>& out) const;
  std::vector<const Node*> nodeList_;
  std::vector<qint64> nodeCell_;
  QHash<qint64, std::vector<int>> nodeCells_;
  QHash<const Node*, int> nodeAt_;
  std::vector<const Link*> linkList_;
  QHash<const Node*, std::vector<int>> linksOf_;
  QHash<qint64, Band> bands_;
  std::vector<char> loose_;       // a link of a moved node, looked at one by one
  std::vector<int> looseLinks_;
  quint64 madeAt_ = 0;
  bool built_ = false;
};

// A number on the canvas: rounded to 2 decimals, with a decimal comma, no trailing zeros ("12,35").
QString canvasNumber(double value);

// The grid in the application-workspace colour: lines every `rowSpacing` / `columnSpacing` twips from
// `left`, `top`, down to the canvas's height less 500.
void DrawGrid(forms::Drawing& d, double rowSpacing, double columnSpacing, double left, double top, double width,
              double height);
// With an index, only what lies in view is looked at; without, the whole network.
void DrawNetwork(forms::Drawing& d, const Network& net, const NetworkIndex* index = nullptr);
void DrawEditView(forms::Drawing& d, const Network& net, const Node* highlight, double width, double height,
                  const NetworkIndex* index = nullptr);

// The text inside a node: its quantity; a production centre's followed by " ore" (its hours).
QString nodeLabel(const Node& n);
// The radius of a node's disc: 160, or half its label's width + 25 when that is larger. A production
// centre is a box as wide as that disc and 320 high.
double nodeRadius(const forms::Drawing& d, const Node& n);

}  // namespace network
