#pragma once
// The filter window frmFiltreaza: the choices the network is built from. Its fields, lookups, pick
// list, change rules and keys are the order filters the capacity window shares
// (reports/frame/orderfilters.h), with this program's three production-order kinds and delivery
// ranges a month past the working date; the report frame's handlers drive them.
#include "network/program/loader.h"
#include "platform/forms/mdi.h"
#include "reports/frame/orderfilters.h"
#include "reports/frame/reportwindow.h"

namespace network {

class frmFiltreaza : public frame::ReportWindow {
  Q_OBJECT
public:
  frmFiltreaza();
  forms::MenuBar* menus = nullptr;
  forms::Menu* menal = nullptr;
  forms::Menu* sqs = nullptr;
  forms::Menu* meis = nullptr;

  // The first showing: the window filled on `conn` (kinds at "Toate comenzile", issue dates from the
  // 1st of January to the working date, delivery dates one calendar month beyond it, no text, no
  // chosen code) and shown. Later showings keep what the user left.
  void load(ado::Connection* conn, const QDate& workingDate);
  bool filled() const { return filled_; }

  // The filters as the fields hold them now, the chosen codes being the program's.
  frame::orders::OrderFilters filters();
  // The same as the loader takes them.
  OrderChoice choice() { return choiceFrom(filters()); }

  // Services: shown inside the frame as it was left, never maximised.
  void showWindow() override;

private:
  // The program's chosen codes follow the window's after every event that may change them.
  void syncChosenCodes();
  bool filled_ = false;
};

// The filter window's descriptor: the order filters with this program's differences.
const frame::WindowDescriptor& filterDescriptor();

}  // namespace network
