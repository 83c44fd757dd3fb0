#pragma once
// RptStoc: the stock card window.
#include "reports/frame/stocklayout.h"

#include <QVariantList>

namespace report { struct ClickInfo; }

namespace itemhistory {

// The window's tables (lookups, keys, dates, run) and its controls at the design's geometry.
const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::StockWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // The clicked card line's document, kept until the next click on a line.
  QString ClickedDocument;
  int ClickedKind = 0;

  // A click on a card line shows again the document behind it (its EC and NumarDocument); a click
  // elsewhere shows the clicked value.
  void OpenClickedDocument(const report::ClickInfo& info);
};

// The kind and number of a clicked card line, from its fields EC and NumarDocument; false when the
// clicked part holds neither.
bool clickedDocument(const report::ClickInfo& info, int& kind, QString& number);

}  // namespace itemhistory
