#pragma once
// RptStoc: the stock balance window.
#include "reports/frame/stocklayout.h"

namespace goodsturnover {

const frame::WindowDescriptor& windowDescriptor();
const frame::WindowLayout& windowLayout();

class RptStoc : public frame::StockWindow {
  Q_OBJECT
  // A row formatted since the last warning broke opening + receipts - issues = closing.
  Q_PROPERTY(bool Eroare READ Eroare WRITE setEroare)
public:
  explicit RptStoc(QWidget* parent = nullptr) : frame::StockWindow(windowDescriptor(), windowLayout(), parent) {}
  bool Eroare() { return controller().value(QStringLiteral("Eroare")).toBool(); }
  void setEroare(bool on) { controller().setValue(QStringLiteral("Eroare"), on); }
};

}  // namespace goodsturnover
