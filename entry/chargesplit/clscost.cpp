#include "entry/chargesplit/clscost.h"

#include "entry/chargesplit/frmcost.h"
#include "shared/rowmodel/linemodel.h"

clsCost::clsCost(QObject* parent) : QObject(parent) {}

clsCost::~clsCost() = default;

frmCost* clsCost::window() const { return window_; }

void clsCost::SetazaGrid(ado::Connection* aPriza, QObject* LiniiDeLuat, double Vali, bool Viza, int IdUser, int IdSoc) {
  auto* w = new frmCost;
  window_ = w;
  QPointer<clsCost> self(this);
  w->notifyClosed = [self] {
    if (self) self->RaiseFaUnload();
  };
  w->connection = aPriza;
  w->m_Vizualizeaza = Viza;
  w->ValoareDoc = Vali;
  w->IdSoc = IdSoc;
  w->IdUser = IdUser;
  auto* given = qobject_cast<ColLiniiS*>(LiniiDeLuat);
  if (!given) {
    own_ = new ColLiniiS(this);
    own_->Add(1, QString(), QString(), QString(), 0, 0, 0, 0, 0, 0, QString());
  }
  w->Show();
  w->start(given ? given : own_.data(), given != nullptr);
}

void clsCost::RaiseFaUnload() {
  frmCost* w = window_;
  ColLiniiS* lines = w && !w->dropped() ? w->lines() : nullptr;
  emit FaUnload(lines);
}
