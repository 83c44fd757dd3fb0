#pragma once
// The analyses of a node's product offered by the popup of the analysis window: the open rest of the
// client and production orders, the raw materials and the products the node's quantity needs, the days
// of work per production centre (of the chosen orders, or of the node), and the technical sheet printed.
#include "network/program/loader.h"

#include <QString>
#include <QVariantList>

namespace network {

struct Node;

// One analysis: its statement with its values, the result frame's caption and layout key.
struct Analysis {
  QString caption;
  QString layout;
  QString sql;
  QVariantList values;
};

// The statement of popup entry `index` (2, 3, 5, 6, 8, 9) for the node, the filters as `choice` holds
// them; an entry that has none gives an empty caption.
Analysis analysisFor(int index, const Node& node, const OrderChoice& choice);

// The TOTAL row of a layout over the result's rows (the column values as text), or an empty list when
// the layout has none: the rest analyses add their fourth column; the time analyses give the largest
// centre row plus the TCFT row. Figures as numbers are written in C ("4.5"); the window shows them as
// the column's figures.
QStringList totalRow(const QString& layout, const QList<QStringList>& rows);

// The column widths (twips), the grid's and the frame's width of a layout.
struct GridLayout {
  QList<int> widths;
  int gridWidth = 0;
  int frameWidth = 0;
};
GridLayout gridLayout(const QString& layout);

}  // namespace network
