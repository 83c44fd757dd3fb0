#pragma once
// The allocation window: 13 allocation lines over the caller's line collection, edited in place, driven
// by the line window; the allocated total and the rest; the centre lookup; and, once the lines add up to
// the amount (or nothing is allocated), the two exit buttons: " Salveaza" hands the lines back,
// "Iesire Fara Repartizare" hands back none.
#include "editors/template/linewindow.h"
#include "entry/common/entrywindow.h"

#include <memory>

class ColLiniiS;
class Linie;
namespace outside { class LabelNumar; }
namespace forms {
class CommandButton;
class Frame;
}  // namespace forms

class frmCost : public entry::EntryWindow, public lines::LineListener, public lines::LineHost {
  Q_OBJECT
public:
  static constexpr int kLines = 13;

  explicit frmCost(QWidget* parent = nullptr);
  ~frmCost() override;

  // The caller's settings, before `start`.
  double ValoareDoc = 0;
  bool m_Vizualizeaza = false;
  int IdUser = 0;
  int IdSoc = 0;

  // The lines of `lines` (the caller's collection; a collection of one empty line when it gave none).
  void start(ColLiniiS* lines, bool handedIn);
  ColLiniiS* lines() const { return lines_; }
  // The collection is dropped: the window hands back none.
  void dropLines() { dropped_ = true; }
  bool dropped() const { return dropped_; }

  void IncarcaDoc();
  bool Salvat(int index) const;
  void cmd_Click(int index);

  // The line driver's setup: 13 lines, a line complete with both centres and an amount, the sum rule on Esc.
  static lines::LineWindowSpec lineSetup(std::function<double()> amount, std::function<void(const QString&, int)> tell);

  Linie* LinieDoc(int index) const { return lineControls_.at(index - 1); }
  lines::LineWindow& driver() const { return *driver_; }
  int IndexLinie() const { return driver_->current(); }
  double allocated() const;
  double rest() const;
  forms::Frame* frmTip = nullptr;
  forms::CommandButton* cmd[2] = {};
  QWidget* lbl[2] = {};

  // LineListener
  void lineKeyDown(int index, int& KeyCode, int Shift, int field, bool& SusJos) override;
  void lineProductRequest(int, int, int, const QString&) override {}
  void lineFocused(int index) override { driver_->lineFocused(index); }
  // LineHost
  bool ask(const QString& question) override;
  void tell(const QString& message) override;
  void stock(bool, const QString&, double, double&) override {}
  void total(double) override {}
  void escape() override {}
  void productRequest(const QString&) override {}
  bool escapeGoesOn() override;

protected:
  void picked(const QString& listName, const QStringList& cells) override;
  void newItem(const QString& listName) override;
  void backToWork() override;

private:
  void lookup(int index, const QString& filter, int tip);
  void showTotals();
  void leaveButtons();

  QList<Linie*> lineControls_;
  std::unique_ptr<lines::CollectionStore> store_;
  std::unique_ptr<lines::LineWindow> driver_;
  ColLiniiS* lines_ = nullptr;
  bool dropped_ = false;
};
