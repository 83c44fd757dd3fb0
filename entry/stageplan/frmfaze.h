#pragma once
// frmFaze ("Faze Tehnolgice"): the technological phases of a product, 13 phase lines on the line window.
// The window edits a copy of the four phase fields; " Salveaza" (every line complete) and a close of the
// window write them into the caller's lines, other fields kept; "Iesire Fara Repartizare" and a confirmed
// cancel hand back nothing and leave the caller's lines as they were.
#include "editors/template/linestore.h"
#include "editors/template/linewindow.h"
#include "entry/stageplan/linie.h"
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"
#include "shared/rowmodel/linemodel.h"

#include <QPointer>
#include <memory>

namespace outside { class MessageService; }

namespace stageplan {

class frmFaze : public forms::Form, public lines::LineListener, public lines::LineHost {
  Q_OBJECT
public:
  explicit frmFaze(QWidget* parent = nullptr);
  ~frmFaze() override;

  ado::Connection* Priza = nullptr;
  int IdSoc = 0, IdUser = 0;
  int IndexLinie = 1;
  QPointer<QObject> df;              // the lookup grid while a lookup is open
  QPointer<QObject> objParametraj;   // the catalog editor while it is open

  QList<Linie*> LinieDoc;  // controls 1 to 13 at 0 to 12
  Linie* line(int j) const { return LinieDoc.at(j - 1); }
  forms::Frame* frmTip;
  forms::ControlArray<forms::CommandButton> cmd;

  // Loads the caller's lines (nullptr or none: a new list of one line) and puts the focus in line 1.
  void IncarcaDoc(ColLiniiS* caller);
  lines::LineWindow& driver() const { return *driver_; }
  const ColLiniiS& phases() const { return copy_; }
  void Click(int index);  // cmd(index)

  // LineListener: the lines' keys and lookups reach the driver.
  void lineKeyDown(int index, int& KeyCode, int Shift, int field, bool& SusJos) override;
  void lineProductRequest(int index, int KeyCode, int Shift, const QString& filter) override;
  void lineFocused(int index) override;

  // LineHost
  bool ask(const QString& question) override;
  void tell(const QString& message) override;
  void stock(bool, const QString&, double, double&) override {}
  void total(double) override {}
  void escape() override;
  void productRequest(const QString& filter) override;

signals:
  // The window closed: the caller's lines (or a new list) handed back, or nullptr.
  void closed(ColLiniiS* LiniiCV);

private:
  int message(const QString& prompt, int icon, int buttons, const QString& title, int x = 0, int y = 0);
  void finish(bool handBack);
  void backToEditing();
  void closeGrid();

  ColLiniiS copy_;
  lines::CollectionStore store_{&copy_};
  std::unique_ptr<lines::LineWindow> driver_;
  QPointer<ColLiniiS> caller_;
  QPointer<outside::MessageService> ms_;
  bool finished_ = false;
};

}  // namespace stageplan
