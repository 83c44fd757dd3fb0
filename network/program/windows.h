#pragma once
// The program's windows: the frame MDIForm1, the filter window frmFiltreaza and the analysis window
// frmAnalizeaza (children of the frame, without borders).
#include "network/program/loader.h"
#include "platform/forms/mdi.h"

namespace network {

class MDIForm1 : public forms::MdiForm {
  Q_OBJECT
public:
  MDIForm1();
};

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

// The analysis window: it holds the network's canvas (twips) and redraws it.
class frmAnalizeaza : public forms::Form, public Canvas {
  Q_OBJECT
public:
  frmAnalizeaza();
  forms::MenuBar* menus = nullptr;
  forms::Menu* menfd = nullptr;
  forms::Menu* mnuAnalyse = nullptr;
  forms::Menu* mnuAnalyseCriticalTree = nullptr;
  forms::Menu* menies = nullptr;

  double canvasWidth() const override;
  double canvasHeight() const override;
  void setCanvasSize(double width, double height) override;
  void repaintCanvas() override;

  // Clears the drawing; with a network: the frame nodes "St" and "Fn" when it changed, the critical
  // path (a cycle is told, naming its nodes, and nothing is marked).
  void RefreshDisplay();
  int refreshes() const { return refreshes_; }

private:
  int refreshes_ = 0;
};

}  // namespace network
