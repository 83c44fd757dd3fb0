#pragma once
// RptStoc of the fixed-asset reports: one configuration of the report frame in four variants. The register
// ("Lista Mijloace Fixe") and the transactions ("Tranzactii Mijloace Fixe", with a period) tick several
// sections; the depreciation plan ("Plan Amortizare Mijloace Fixe", annual or one month) and the inventory
// list ("Inventar Mijloace Fixe", its own field order) choose one section or all. Every variant reads the
// sections of mf_Sectii for its section list and closes when there is none.
#include "reports/frame/reportwindow.h"

namespace assets {

enum class Variant { Register, Events, Plan, Count };

const frame::WindowDescriptor& windowDescriptor(Variant v);
const frame::WindowLayout& windowLayout(Variant v);

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(Variant v, QWidget* parent = nullptr);
  // Fills and shows the window; IdSoc names the company whose name the plan and the inventory print.
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc);
  Variant variant() const { return variant_; }

  // The sections of mf_Sectii behind the window's company qualifier, in the server's order.
  QStringList readDepots() override;
  // The financial year; a company without its row in An is told.
  int readYear() override;

private:
  Variant variant_;
};

// One window type per module, so that each keeps its own window.
class RegisterWindow : public RptStoc {
public:
  explicit RegisterWindow(QWidget* parent = nullptr) : RptStoc(Variant::Register, parent) {}
};
class EventsWindow : public RptStoc {
public:
  explicit EventsWindow(QWidget* parent = nullptr) : RptStoc(Variant::Events, parent) {}
};
class PlanWindow : public RptStoc {
public:
  explicit PlanWindow(QWidget* parent = nullptr) : RptStoc(Variant::Plan, parent) {}
};
class CountWindow : public RptStoc {
public:
  explicit CountWindow(QWidget* parent = nullptr) : RptStoc(Variant::Count, parent) {}
};

}  // namespace assets
