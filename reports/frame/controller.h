#pragma once
// The handlers every report window shares: opening, choice lists, date ranges, field highlight, the
// key filter, the change cascade and DataChanged, the refusal of a run while a filter was edited after
// its choice, the pick grid (LoadLookupGrid, ChooseLookupRow), the keyboard chain, the running state
// and the switch between filters and viewer. They act on a window's controls (controls.h) by the
// tables of its descriptor (descriptor.h).
#include "platform/ado/ado.h"
#include "reports/frame/controls.h"
#include "reports/frame/descriptor.h"

#include <QHash>
#include <QString>

namespace frame {

// What the handlers need from the window besides its controls.
class Services {
public:
  virtual ~Services() = default;
  // MessageService: prompt, icon, buttons, title (the two whole numbers are 0); the button pressed.
  virtual int message(const QString& prompt, int icon, int buttons, const QString& title) = 0;
  // A client-side recordset over a lookup statement on the window's connection; throws ado::Error.
  virtual ado::RecordsetPtr openRecordset(const Statement& st) = 0;
  // The pick grid shows `rs` (null: nothing).
  virtual void bindGrid(const ado::RecordsetPtr& rs) = 0;
  // "SELECT An FROM An": the financial year; throws ado::Error.
  virtual int readYear() = 0;
  // The window's connection, for a run that writes (null: none).
  virtual ado::Connection* connection() const { return nullptr; }
  // The company-year schema of the window's connection ("demo_2026"); empty when unknown, and then
  // no company prefix is accepted.
  virtual QString companySchema() const { return {}; }
  // The entries of the depot list, in the server's order; throws ado::Error.
  virtual QStringList readDepots() = 0;
  virtual void showWindow() = 0;  // shown modeless and maximised
  virtual void closeForm() = 0;
  // Creates the plan's report object, binds the statement, writes its texts and asks the viewer to
  // show it; throws ado::Error. The viewer reports the end of its work later (loadingFinished).
  virtual void showReport(const RunPlan& plan) = 0;
  virtual bool viewerBusy() const = 0;
  // The report the viewer read last holds no rows of data.
  virtual bool reportEmpty() const = 0;
  virtual void printerSetup() = 0;  // the current report object's printer set-up, then a refresh
};

class FrameController {
public:
  FrameController(const WindowDescriptor& descriptor, Controls& controls, Services& services);

  const WindowDescriptor& descriptor() const { return d_; }
  Controls& controls() { return c_; }
  Services& services() { return s_; }

  // Window state.
  QString reportKind() const { return kind_; }
  QString soc() const { return soc_; }
  QDate workingDate() const { return workingDate_; }
  int year() const { return year_; }
  bool reportShown() const { return reportShown_; }
  QString chosen(const QString& slot) const { return chosen_.value(slot); }
  void setChosen(const QString& slot, const QString& code) { chosen_[slot] = code; }
  // What a module's entry hands its window besides the frame's arguments (a company id, a folder).
  QVariant value(const QString& name) const { return values_.value(name); }
  void setValue(const QString& name, const QVariant& v) { values_[name] = v; }
  QString typedPrefix() const { return prefix_; }
  ado::RecordsetPtr pickRecordset() const { return pick_; }

  // Incarca of the window: fills and shows it. A failure (no financial year, no depots) is shown
  // through MessageService; the window stays as far as it was filled. False after a failure.
  bool load(const QString& reportKind, const QDate& workingDate, const QString& soc);
  // The same with the whole of an entry's arguments; the descriptor's presets hook then decides
  // whether the report runs at once with the filter panel hidden.
  bool load(const LoadArgs& args);
  const LoadArgs& loadArgs() const { return args_; }
  void unload();

  // Events of the controls.
  void gotFocus(const QString& c);
  void lostFocus(const QString& c);
  void keyPress(const QString& c, int& keyAscii);
  void keyDown(const QString& c, int& keyCode, int shift);
  void changed(const QString& c);  // Change of a text, Click of a combo or list, Value of a check box
  void click(const QString& c);    // buttons and the grid

  // The handlers a window's events call by name.
  bool editedAfterChoiceCheck();
  bool dateRangesInOrder();  // refuses a range that ends before it starts, with a message
  bool loadLookupGrid(const Statement& st);
  void chooseLookupRow(int& keyAscii);
  void runReport();
  void loadingStarted();
  // The viewer could not read its data; `state` is the server's SQLSTATE when the server refused it, `own` that the
  // description is the program's own sentence (a message the database's own functions raise), told without the number.
  void loadingFailed(long number, const QString& description, const QString& state = {}, bool own = false);
  // A check list's entry was ticked or unticked (the list's onTicks).
  void ticksChanged(const QString& c);
  // The side of the report kind: true when its lookups read suppliers.
  bool supplierKind() const;
  void loadingFinished();
  QString caption() const { return c_.caption(ctl::Form); }
  LookupContext lookupContext() const;

private:
  void lookupKey(const LookupField& f, int& keyCode);
  void moveFrom(const LookupField& f, const FocusTarget& target, int& keyCode);
  void backTab(const QString& c, int& keyCode);
  void ruleKey(const QString& c, int& keyCode);
  void focusFirstEnabled(const FocusTarget& targets);
  void fieldChanged(const LookupField& f);
  void enterRunning();
  void leaveRunning(bool toViewer);
  void runFailed(long number, const QString& description, bool own = false);
  bool toldTimeout(long number, const QString& sqlState);
  void leave(const QString& from);  // Esc or the exit button: the leave question, then the close
  void fillCombo(const ComboField& cb);

  const WindowDescriptor& d_;
  Controls& c_;
  Services& s_;
  QString kind_, soc_;
  QDate workingDate_;
  int year_ = 0;
  bool reportShown_ = false;
  bool running_ = false;
  bool loadFailed_ = false;
  bool cursZero_ = false;  // the window was given back after a viewer error; the busy end leaves it
  QHash<QString, QString> chosen_;
  QHash<QString, QVariant> values_;
  ado::RecordsetPtr pick_;
  QString prefix_;
  QHash<QString, QString> designCaptions_;
  LoadArgs args_;
};

// Ready-made handlers that windows built on the frame share.
namespace handlers {
// The selection combo unticks a check box on every change and locks it while `lockedAt` is chosen.
std::function<void(FrameController&)> selectionLocksCheck(QString combo, QString check, int lockedAt);
// A totals check box enables the sort combo exactly while it is unticked, for every kind but `except`.
std::function<void(FrameController&)> totalsEnablesSort(QString check, QString sortCombo, QStringList except);
// For the kinds `kinds` (empty: every kind): a ticked totals check box disables the product kind combo
// and the product fields (emptied, the combo back on its first entry); unticked enables them again.
std::function<void(FrameController&)> totalsDisablesProducts(QString check, QString kindCombo, QStringList fields,
                                                             QStringList kinds);
}  // namespace handlers

}  // namespace frame
