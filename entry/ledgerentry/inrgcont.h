#pragma once
// The predefined accounting entries window: the list of entries filtered by description, the four buttons
// (add, modify, delete, leave), each put first to the server's rights check of operation "421", and the
// entry editor over the list: the description, 13 lines driven by the line window over the entry's
// `MulteLinii`, the account lookup on a line, and the two exits (" Salveaza", "Iesire Fara Salvare").
#include "editors/template/linewindow.h"
#include "entry/common/entrywindow.h"
#include "entry/ledgerentry/multelinii.h"
#include "platform/ado/ado.h"

#include <memory>

namespace forms {
class CommandButton;
class FlexGrid;
class Frame;
class TextBox;
}  // namespace forms

namespace ledgerentry {

class Linie;

class InrgCont : public entry::EntryWindow, public lines::LineListener, public lines::LineHost {
  Q_OBJECT
public:
  static constexpr int kLines = predefined::kLines;
  inline static const QString kOperation = QStringLiteral("421");

  explicit InrgCont(QWidget* parent = nullptr);
  ~InrgCont() override;

  // Shows the window and the list.
  void Incarca();
  void ListEntries();
  void cmdAction_Click(int index);
  // False, with the refusal shown, when the server's Vezi refuses `kind` of `code` to the user.
  void LoadEntry();
  void CloseEditor();
  void ConfirmLeaveForm();
  void Save();

  Linie* line(int index) const { return lines_.at(index - 1); }
  lines::LineWindow& driver() const { return *driver_; }
  const MulteLinii& entryLines() const { return entry_; }
  int entryNumber() const { return number_; }
  bool changing() const { return changing_; }
  bool editing() const;

  forms::TextBox* txtDocument = nullptr;
  forms::CommandButton* cmdAction[4] = {};
  forms::FlexGrid* Grid = nullptr;
  forms::Frame* fraAtentie = nullptr;
  forms::Frame* frmAsteapta = nullptr;
  forms::Frame* frmAdauga = nullptr;
  forms::Frame* frmTip = nullptr;
  forms::CommandButton* cmdSAlveaza = nullptr;
  forms::CommandButton* cmdUnload = nullptr;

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
  void newItem(const QString&) override { openAccountEditor(); }
  void backToWork() override;

private:
  void descriptionKey(int& key, int shift);
  void startLines();
  void leaveEditor();
  void lookup(int index, const QString& typed);
  void deleteStored(int number);
  // Esc on the only line, with no account: a stored entry may be deleted (asked first), then the editor closes.
  void dropOnlyLine();
  QString selected(int column) const;

  QList<Linie*> lines_;
  MulteLinii entry_;
  std::unique_ptr<MulteLiniiStore> store_;
  std::unique_ptr<lines::LineWindow> driver_;
  ado::RecordsetPtr rs_;
  QString lastFilter_;
  int number_ = 0;
  bool changing_ = false;
};

}  // namespace ledgerentry

// The entry class: opens the window on the host's connection and raises FaUnload once it closes.
class ClasaConta : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE explicit ClasaConta(QObject* parent = nullptr);
  ~ClasaConta() override;

  Q_INVOKABLE void SetazaGrid(ado::Connection* aPriza, const QDateTime& Datu, int Idsic, int IdUser);
  ledgerentry::InrgCont* window() const { return window_; }

signals:
  void FaUnload();

private:
  QPointer<ledgerentry::InrgCont> window_;
};
