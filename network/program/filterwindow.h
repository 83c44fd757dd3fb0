#pragma once
// The filter window frmFiltreaza: the choices the network is built from.
#include "network/program/loader.h"
#include "platform/forms/mdi.h"

namespace network {

// The filter window: the choices the network is built from. Its menus: "OrderNetwork" starts the
// analysis, "&Iesire" ends the program.
class frmFiltreaza : public forms::Form {
  Q_OBJECT
public:
  frmFiltreaza();
  forms::MenuBar* menus = nullptr;
  forms::Menu* menal = nullptr;
  forms::Menu* sqs = nullptr;
  forms::Menu* meis = nullptr;

  // The choice as the fields hold it now.
  OrderChoice choice() const;
  // The defaults of the first showing: order kinds "Toate comenzile", issue dates from the 1st of
  // January to the working date, delivery dates one calendar month beyond it, no codes chosen.
  void setDefaults(const QDate& workingDate);
  OrderChoice& current() { return choice_; }

private:
  OrderChoice choice_;
};

}  // namespace network
