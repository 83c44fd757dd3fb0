#pragma once
// The two drawings of the network, in twips, of what lies in view: the critical-path view (critical
// links red, the tree of longest paths blue, lengths on the links, "St" and "Fn" blue with the total
// days under "Fn") and the edit view (the 500-twip grid, black links with green dots three quarters of
// the way showing their direction, the node being moved green).
#include "network/model/network.h"

#include <QString>

namespace forms { class Drawing; }

namespace network {

// A number on the canvas: rounded to 2 decimals, with a decimal comma, no trailing zeros ("12,35").
QString canvasNumber(double value);

// The grid in the application-workspace colour: lines every `rowSpacing` / `columnSpacing` twips from
// `left`, `top`, down to the canvas's height less 500.
void DrawGrid(forms::Drawing& d, double rowSpacing, double columnSpacing, double left, double top, double width,
              double height);
void DrawNetwork(forms::Drawing& d, const Network& net);
void DrawEditView(forms::Drawing& d, const Network& net, const Node* highlight, double width, double height);

// The radius of a node's disc: 160, or half its quantity's text width + 25 when that is larger.
double nodeRadius(const forms::Drawing& d, const Node& n);

}  // namespace network
