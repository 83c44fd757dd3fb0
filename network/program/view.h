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

// Where the nodes and links lie, in cells of the canvas: a paint reads only what its view's cells hold
// (in the network's order), so its cost follows what is in view, not the size of the network.
class NetworkIndex {
public:
  void build(const Network& net);
  // A node moved: it and its links are placed again.
  void moved(const Node* n);
  void clear();
  bool built() const { return built_; }
  // What lies in (or near) the view, in the network's order.
  std::vector<const Link*> links(const QRectF& view) const;
  std::vector<const Node*> nodes(const QRectF& view) const;

private:
  struct Entry {
    const void* item = nullptr;
    QVector<qint64> cells;
  };
  void placeNode(int i);
  void placeLink(int i);
  static void unplace(Entry& e, QHash<qint64, QVector<int>>& cells, int i);
  template <class T>
  std::vector<const T*> query(const QRectF& view, const std::vector<Entry>& entries,
                              const QHash<qint64, QVector<int>>& cells) const;
  std::vector<Entry> nodes_, links_;
  QHash<qint64, QVector<int>> nodeCells_, linkCells_;
  QHash<const Node*, int> nodeAt_;
  QHash<const Node*, QVector<int>> linksOf_;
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

// The radius of a node's disc: 160, or half its quantity's text width + 25 when that is larger.
double nodeRadius(const forms::Drawing& d, const Node& n);

}  // namespace network
