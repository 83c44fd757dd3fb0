#include "network/program/view.h"

#include "platform/forms/convert.h"
#include "platform/forms/drawing.h"

#include <QLocale>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace network {

namespace {

constexpr quint32 kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;
constexpr double kDisc = 160;

bool isFrame(const Node& n) { return n.Key == QLatin1String("St") || n.Key == QLatin1String("Fn"); }

QRectF around(double x, double y, double r) { return {x - r, y - r, 2 * r, 2 * r}; }

// Text centred on a point (its left at x less half its width, its top at y less half its height).
void centred(forms::Drawing& d, double x, double y, const QString& text) {
  d.CurrentX = x - d.TextWidth(text) / 2;
  d.CurrentY = y - d.TextHeight(text) / 2;
  d.Print(text);
}

// The length on a link: a disc of the background clearing the line, the number centred on the midpoint.
void lengthLabel(forms::Drawing& d, const Link& ln) {
  if (ln.Length <= 0) return;
  const double mx = double((std::lround(ln.Nd1->X + ln.Nd2->X)) / 2);
  const double my = double((std::lround(ln.Nd1->Y + ln.Nd2->Y)) / 2);
  if (!d.sees(around(mx, my, kDisc + 400))) return;
  const quint32 fore = d.ForeColor;
  d.FillStyle = 0;
  d.FillColor = d.BackColor();
  d.Circle(mx, my, kDisc, d.BackColor());
  d.ForeColor = kBlack;
  centred(d, mx, my, canvasNumber(ln.Length));
  d.ForeColor = fore;
}

bool seesLink(const forms::Drawing& d, const Link& ln) {
  const QRectF box = QRectF(QPointF(ln.Nd1->X, ln.Nd1->Y), QPointF(ln.Nd2->X, ln.Nd2->Y)).normalized();
  return d.sees(box.adjusted(-400, -400, 400, 400));
}

void drawNode(forms::Drawing& d, const Node& n, bool withTotal, const Node* highlight) {
  // Far from the view nothing of it can show (its labels stay within a few thousand twips).
  if (!d.sees(around(n.X, n.Y, 3000))) return;
  const double r = nodeRadius(d, n);
  if (!d.sees(around(n.X, n.Y, r + 2 * d.TextHeight(QStringLiteral("X")) + 400))) return;
  d.DrawWidth = 1;
  d.FillStyle = 0;
  if (isFrame(n)) {
    d.FillColor = kBlue;
    d.Circle(n.X, n.Y, kDisc, kWhite);
    d.ForeColor = kWhite;
    centred(d, n.X, n.Y, n.Key);
    if (withTotal && n.Key == QLatin1String("Fn")) {
      const QString total = canvasNumber(n.Distance);
      d.ForeColor = kBlack;
      d.CurrentX = n.X - d.TextWidth(total) / 2;
      d.CurrentY = n.Y + kDisc;
      d.Print(total);
    }
  } else {
    d.FillColor = &n == highlight ? kGreen : kWhite;
    d.Circle(n.X, n.Y, r, kBlack);
    d.ForeColor = kBlack;
    centred(d, n.X, n.Y, canvasNumber(n.Cantitate));
    d.CurrentX = n.X - d.TextWidth(n.Key) / 2;
    d.CurrentY = n.Y - r - d.TextHeight(n.Key);
    d.Print(n.Key);
  }
  d.ForeColor = kBlack;
  d.FillColor = d.BackColor();
}

constexpr double kCell = 5000;
constexpr double kNodeReach = 3000;  // a node's disc and labels lie within this of its centre

qint64 cellKey(qint64 cx, qint64 cy) { return (cx << 32) ^ (cy & 0xffffffff); }

}  // namespace

void NetworkIndex::clear() {
  nodes_.clear();
  links_.clear();
  nodeCells_.clear();
  linkCells_.clear();
  nodeAt_.clear();
  linksOf_.clear();
  built_ = false;
}

void NetworkIndex::build(const Network& net) {
  clear();
  for (const auto& [key, n] : net.AllNodes) {
    nodeAt_.insert(n.get(), int(nodes_.size()));
    nodes_.push_back({n.get(), {}});
    placeNode(int(nodes_.size()) - 1);
  }
  for (const auto& [key, ln] : net.AllLinks) {
    const int i = int(links_.size());
    links_.push_back({ln.get(), {}});
    linksOf_[ln->Nd1].append(i);
    linksOf_[ln->Nd2].append(i);
    placeLink(i);
  }
  built_ = true;
}

void NetworkIndex::placeNode(int i) {
  const Node* n = static_cast<const Node*>(nodes_[i].item);
  const qint64 x0 = qint64(std::floor((n->X - kNodeReach) / kCell)), x1 = qint64(std::floor((n->X + kNodeReach) / kCell));
  const qint64 y0 = qint64(std::floor((n->Y - kNodeReach) / kCell)), y1 = qint64(std::floor((n->Y + kNodeReach) / kCell));
  for (qint64 cx = x0; cx <= x1; ++cx)
    for (qint64 cy = y0; cy <= y1; ++cy) {
      nodes_[i].cells.append(cellKey(cx, cy));
      nodeCells_[cellKey(cx, cy)].append(i);
    }
}

// A link lies in the cells its line crosses and their neighbours (its label and arrow stay close to it).
void NetworkIndex::placeLink(int i) {
  const Link* ln = static_cast<const Link*>(links_[i].item);
  const double len = std::hypot(ln->Nd2->X - ln->Nd1->X, ln->Nd2->Y - ln->Nd1->Y);
  const int steps = std::max(1, int(std::ceil(len / (kCell / 2))));
  QVector<qint64>& mine = links_[i].cells;
  QSet<qint64> seen;
  for (int k = 0; k <= steps; ++k) {
    const double x = ln->Nd1->X + (ln->Nd2->X - ln->Nd1->X) * k / steps;
    const double y = ln->Nd1->Y + (ln->Nd2->Y - ln->Nd1->Y) * k / steps;
    const qint64 cx = qint64(std::floor(x / kCell)), cy = qint64(std::floor(y / kCell));
    for (qint64 dx = -1; dx <= 1; ++dx)
      for (qint64 dy = -1; dy <= 1; ++dy) {
        const qint64 key = cellKey(cx + dx, cy + dy);
        if (seen.contains(key)) continue;
        seen.insert(key);
        mine.append(key);
        linkCells_[key].append(i);
      }
  }
}

void NetworkIndex::unplace(Entry& e, QHash<qint64, QVector<int>>& cells, int i) {
  for (qint64 key : std::as_const(e.cells)) cells[key].removeOne(i);
  e.cells.clear();
}

void NetworkIndex::moved(const Node* n) {
  if (!built_) return;
  const auto it = nodeAt_.constFind(n);
  if (it == nodeAt_.constEnd()) return;
  unplace(nodes_[*it], nodeCells_, *it);
  placeNode(*it);
  for (int i : linksOf_.value(n)) {
    unplace(links_[i], linkCells_, i);
    placeLink(i);
  }
}

template <class T>
std::vector<const T*> NetworkIndex::query(const QRectF& view, const std::vector<Entry>& entries,
                                          const QHash<qint64, QVector<int>>& cells) const {
  std::vector<int> found;
  const qint64 x0 = qint64(std::floor(view.left() / kCell)), x1 = qint64(std::floor(view.right() / kCell));
  const qint64 y0 = qint64(std::floor(view.top() / kCell)), y1 = qint64(std::floor(view.bottom() / kCell));
  for (qint64 cx = x0; cx <= x1; ++cx)
    for (qint64 cy = y0; cy <= y1; ++cy) {
      const auto it = cells.constFind(cellKey(cx, cy));
      if (it != cells.constEnd()) found.insert(found.end(), it->cbegin(), it->cend());
    }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<const T*> out;
  out.reserve(found.size());
  for (int i : found) out.push_back(static_cast<const T*>(entries[size_t(i)].item));
  return out;
}

std::vector<const Link*> NetworkIndex::links(const QRectF& view) const { return query<Link>(view, links_, linkCells_); }
std::vector<const Node*> NetworkIndex::nodes(const QRectF& view) const { return query<Node>(view, nodes_, nodeCells_); }

QString canvasNumber(double value) {
  const double rounded = std::round(value * 100) / 100;
  QLocale ro(QLocale::Romanian, QLocale::Romania);
  ro.setNumberOptions(QLocale::OmitGroupSeparator);
  static const QRegularExpression trailing(QStringLiteral(",?0+$"));
  return ro.toString(rounded, 'f', 2).remove(trailing);
}

double nodeRadius(const forms::Drawing& d, const Node& n) {
  return std::max(kDisc, d.TextWidth(canvasNumber(n.Cantitate)) / 2 + 25);
}

void DrawGrid(forms::Drawing& d, double rowSpacing, double columnSpacing, double left, double top, double width,
              double height) {
  const int widthBefore = d.DrawWidth;
  const quint32 foreBefore = d.ForeColor;
  d.DrawWidth = 1;
  const quint32 grid = forms::vbApplicationWorkspace;
  const QRectF v = d.View();
  // Only the lines that cross the view.
  const double firstX = left + std::max(0.0, std::floor((v.left() - left) / columnSpacing)) * columnSpacing;
  for (double x = firstX; x <= std::min(width, v.right()); x += columnSpacing) d.Line(x, top, x, height - 500, grid);
  const double firstY = top + std::max(0.0, std::floor((v.top() - top) / rowSpacing)) * rowSpacing;
  for (double y = firstY; y <= std::min(height, v.bottom()); y += rowSpacing) d.Line(0, y, width, y, grid);
  d.DrawWidth = widthBefore;
  d.ForeColor = foreBefore;
}

namespace {

// The links and nodes to look at: those the index places in view, else all of them; in the network's order.
std::vector<const Link*> linksToDraw(const forms::Drawing& d, const Network& net, const NetworkIndex* index) {
  if (index && index->built()) return index->links(d.View());
  std::vector<const Link*> all;
  for (const auto& [key, ln] : net.AllLinks) all.push_back(ln.get());
  return all;
}

std::vector<const Node*> nodesToDraw(const forms::Drawing& d, const Network& net, const NetworkIndex* index) {
  if (index && index->built()) return index->nodes(d.View());
  std::vector<const Node*> all;
  for (const auto& [key, n] : net.AllNodes) all.push_back(n.get());
  return all;
}

}  // namespace

void DrawNetwork(forms::Drawing& d, const Network& net, const NetworkIndex* index) {
  d.ForeColor = kBlack;
  d.FillColor = d.BackColor();
  for (const Link* ln : linksToDraw(d, net, index)) {
    if (!seesLink(d, *ln)) continue;
    d.DrawWidth = 1;
    d.ForeColor = ln->Critical ? kRed : ln->InTree ? kBlue : kBlack;
    d.Line(ln->Nd1->X, ln->Nd1->Y, ln->Nd2->X, ln->Nd2->Y);
    lengthLabel(d, *ln);
  }
  for (const Node* n : nodesToDraw(d, net, index)) drawNode(d, *n, true, nullptr);
}

void DrawEditView(forms::Drawing& d, const Network& net, const Node* highlight, double width, double height,
                  const NetworkIndex* index) {
  DrawGrid(d, 500, 500, 0, 0, width, height);
  d.ForeColor = kBlack;
  d.FillColor = d.BackColor();
  d.DrawWidth = 1;
  for (const Link* ln : linksToDraw(d, net, index)) {
    if (!seesLink(d, *ln)) continue;
    d.ForeColor = kBlack;
    d.Line(ln->Nd1->X, ln->Nd1->Y, ln->Nd2->X, ln->Nd2->Y);
    lengthLabel(d, *ln);
    d.FillStyle = 0;
    d.FillColor = kGreen;
    d.Circle(ln->Nd1->X + (ln->Nd2->X - ln->Nd1->X) * 0.75, ln->Nd1->Y + (ln->Nd2->Y - ln->Nd1->Y) * 0.75, 32, kBlack);
    d.FillColor = d.BackColor();
  }
  for (const Node* n : nodesToDraw(d, net, index)) drawNode(d, *n, false, highlight);
}

}  // namespace network
