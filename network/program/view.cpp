#include "network/program/view.h"

#include "platform/forms/convert.h"
#include "platform/forms/drawing.h"

#include <QLocale>
#include <QRegularExpression>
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

}  // namespace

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

void DrawNetwork(forms::Drawing& d, const Network& net) {
  d.ForeColor = kBlack;
  d.FillColor = d.BackColor();
  for (const auto& [key, ln] : net.AllLinks) {
    if (!seesLink(d, *ln)) continue;
    d.DrawWidth = 1;
    d.ForeColor = ln->Critical ? kRed : ln->InTree ? kBlue : kBlack;
    d.Line(ln->Nd1->X, ln->Nd1->Y, ln->Nd2->X, ln->Nd2->Y);
    lengthLabel(d, *ln);
  }
  for (const auto& [key, n] : net.AllNodes) drawNode(d, *n, true, nullptr);
}

void DrawEditView(forms::Drawing& d, const Network& net, const Node* highlight, double width, double height) {
  DrawGrid(d, 500, 500, 0, 0, width, height);
  d.ForeColor = kBlack;
  d.FillColor = d.BackColor();
  d.DrawWidth = 1;
  for (const auto& [key, ln] : net.AllLinks) {
    if (!seesLink(d, *ln)) continue;
    d.ForeColor = kBlack;
    d.Line(ln->Nd1->X, ln->Nd1->Y, ln->Nd2->X, ln->Nd2->Y);
    lengthLabel(d, *ln);
    d.FillStyle = 0;
    d.FillColor = kGreen;
    d.Circle(ln->Nd1->X + (ln->Nd2->X - ln->Nd1->X) * 0.75, ln->Nd1->Y + (ln->Nd2->Y - ln->Nd1->Y) * 0.75, 32, kBlack);
    d.FillColor = d.BackColor();
  }
  for (const auto& [key, n] : net.AllNodes) drawNode(d, *n, false, highlight);
}

}  // namespace network
