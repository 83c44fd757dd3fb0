#pragma once
// What makes one report window: its lookup fields, choice controls, key chain, edited-after-choice
// list, date ranges, kind captions and run, as data. The frame's controller (controller.h) gives every
// window the same behaviour over these tables; a module describes its window and adds nothing else
// but the statements and the run plan.
#include "reports/frame/statement.h"

#include <QDate>
#include <QHash>
#include <QPoint>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace report {
class Report;
}

namespace frame {

class FrameController;

// VB key codes the report windows handle.
namespace key {
constexpr int Tab = 9, Enter = 13, Esc = 27, Space = 32, Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46;
}

// What a lookup statement reads of the window at the moment of Enter.
struct LookupContext {
  QString reportKind;
  QString soc;                      // the company prefix, already checked (matching.h)
  QHash<QString, QString> texts;    // control name -> text (lookup fields and combos)
  QHash<QString, int> listIndexes;  // combo name -> ListIndex
  QHash<QString, QString> chosen;   // chosen-code slot -> code
  // Read by the ledger lookups as well: the date pickers, the check boxes, the ticked entries of the
  // lists (in list order) and the financial year.
  QHash<QString, QDate> dates;
  QHash<QString, int> values;
  QHash<QString, QStringList> ticked;
  int year = 0;
  // The numeric fields of WindowDescriptor::numericFields, and what the module keeps with the window
  // (FrameController::value: the staff windows' dates as they were loaded).
  QHash<QString, double> numbers = {};
  QHash<QString, QVariant> windowValues = {};
  QString text(const QString& control) const { return texts.value(control); }
  int listIndex(const QString& control) const { return listIndexes.value(control, -1); }
  QString code(const QString& slot) const { return chosen.value(slot); }
};
using LookupBuilder = std::function<Statement(const LookupContext&)>;

// A focus target: the first enabled control of the list.
using FocusTarget = QStringList;

// A lookup field: a text box whose Enter lists matches in the window's pick grid.
struct LookupField {
  QString name = {};         // "txtProducator"
  QString listKey = {};      // fraGrid.Tag: routes the choice back to this field
  QString caption = {};      // fraGrid.Caption (client side)
  QString supplierCaption = {};  // caption on the supplier side; empty: the same as `caption`
  int gridColumn = 1;        // grid column copied into the field on a choice
  QString codeSlot = {};     // chosen-code slot filled from column 1 ("ChosenProducerCode"), or empty
  QStringList dependents = {};  // fields emptied, in order, when this one changes
  QString resetsCombo = {};  // combo put back on entry 0 before the dependents are emptied
  bool marksItself = true;   // a change sets the field's DataChanged mark
  QStringList emptiedAfterChoice = {};  // texts emptied after a choice from the grid
  QString focusAfterChoice = {};  // control that gets the focus after a choice
  FocusTarget next = {};     // forward keys (Tab, Down, Right at the end)
  FocusTarget previous = {};  // backward keys (Up, Left at the start)
  LookupBuilder statement = {};
  bool keepsCode = false;    // a change keeps the chosen code (it changes only by a new choice)
  // A check before the lookup runs (the ledgers' journal list past its limit); false: no lookup, the
  // user has been told and the focus placed.
  std::function<bool(FrameController&)> check = {};
  // While the field is locked its Enter lists nothing and every key press is swallowed.
  bool inertWhileLocked = false;
  // The field takes the blank: a name of two words is looked up as typed ("/DACIA SERV/"); the text
  // reaches the server as a parameter.
  bool blankAccepted = true;
  // Esc in the field closes the window; false: Esc does nothing there.
  bool escCloses = true;
  // The field takes every character, the ones the other lookup fields refuse included (its text only
  // travels as a parameter).
  bool everyKey = false;
};

// Named options of a lookup field, off when empty.
struct LookupOptions {
  QHash<QString, QString> kindListKeys;    // report kind -> grid caption and list key of that kind
  QList<int> gridWidths;                   // widths of grid columns 1, 2, ... after a lookup
  QList<QPair<int, QString>> columnSlots;  // further grid columns kept on a choice, forgotten on a change
  // The grid's caption and list key decided at the Enter from the window's state ({caption, key}; an
  // empty key: the field's own): the account list's "Conturi Incasari" under the key "Conturi", the
  // bank or cash desk list by the field's label. Keys the hook may give are named in `listKeys`, so a
  // choice finds its field.
  std::function<QPair<QString, QString>(FrameController&)> gridTitle = {};
  QStringList listKeys = {};
  // Further fields a choice fills from grid columns, in order, each left unmarked (the staff name list
  // fills the first name and the code too).
  QList<QPair<int, QString>> columnFields = {};
  // Where the focus goes when the lookup finds nothing (empty: the field itself).
  QString noMatchFocus = {};
  // The pick grid's and its frame's widths after the lookup, twips (0: as they are); later lists keep them.
  int gridWidth = 0, gridFrameWidth = 0;
};

// A key rule of the window's keyboard chain: first matching rule of the control wins.
enum class When { Always, AtFirst, AtLast, NotAtFirst, NotAtLast };
enum class Act {
  Focus,         // move the focus to the first enabled target (key consumed)
  Consume,       // swallow the key
  Close,         // CloseForm
  Press,         // click the control (a button)
  FirstEntry,    // current entry back to 0 (key consumed)
  EntryUp,       // current entry one up (key consumed; the ticks of a check list stay)
  EntryDown,     // current entry one down (key consumed)
  ToggleTick,    // tick or untick the current entry of a check list (key consumed)
  Pass,          // leave the key to the control
};
struct KeyRule {
  QString control;
  QList<int> keys;  // empty: any key
  When when = When::Always;
  Act act = Act::Focus;
  FocusTarget targets;
  // Applies only while this holds (null: always); otherwise the next rule of the control is tried.
  std::function<bool(FrameController&)> onlyIf = {};
};

// A combo or list of the window.
struct ComboField {
  QString name;
  std::function<QStringList(const QString& reportKind)> entries;  // filled on load; null: filled elsewhere
  bool highlight = true;         // dark grey while focused
  bool fillAfterDates = false;   // filled after the depot list and the dates, not before
  QStringList dependents;        // fields emptied, in order, when its entry changes
  std::function<void(FrameController&)> onChange;  // further effects of a change
  std::function<void(FrameController&)> onTicks = {};  // a check list's entry ticked or unticked
};

// A check box with its handlers.
struct CheckField {
  QString name;
  std::function<void(FrameController&)> onChange;  // Value changed
  std::function<void(FrameController&)> onClick;   // clicked by the user or by code
};

// The bounds and the opening date of one date picker.
struct PickerRange {
  QDate min, max, value;
};
// Both pickers of a pair, for windows whose pickers have bounds of their own.
struct PairRange {
  PickerRange from, to;
};

// A pair of date pickers.
struct DatePair {
  QString from, to;
  bool upperBound = true;  // the range ends at 31 January of the next year
  // The financial year alone: both pickers from 1 January to 31 December, the start on 1 January and
  // the end at the working date when it lies in the year, else on 1 January (upperBound not read).
  bool yearOnly = false;
  bool fixedStart = false;  // with yearOnly: the start picker takes 1 January only
  // Bounds and opening dates per picker for the financial year and the working date; when set they
  // replace the financial-year range. The start never opens after the end.
  std::function<PairRange(int year, const QDate& workingDate)> range = {};
  bool fromYearStart = false;  // the start opens on 1 January of the financial year
};

// Captions a report kind gives the window.
struct KindCaptions {
  QString kind;
  QString windowCaption;
  QList<QPair<QString, QString>> controls;  // control name -> caption
};

// What a run hands the report engine: the statement, the report object to create, and what is
// written into it before the viewer shows it.
struct RunPlan {
  Statement statement;
  QString reportObject;                      // resource name of the report definition
  QList<QPair<QString, QString>> texts;      // text object -> text ("\r\n" between lines)
  QList<QPair<QString, double>> lineSpacing; // text object -> spacing (a multiple of the normal)
  QList<QPair<QString, QVariant>> unbound;   // unbound field -> constant value
  bool exportButton = true;                  // the viewer offers its export button
  bool groupTree = true;                     // the viewer shows its group tree
  // Sections and objects suppressed before the binding, and the further settings of the report object
  // (its section formatting rules), both applied before the texts.
  QStringList suppressed = {};
  std::function<void(report::Report&)> prepare = {};
  // Subreport objects given a statement of their own, bound on the window's connection as the main
  // report's is (empty: the subreports read nothing from the window).
  QList<QPair<QString, Statement>> subreports = {};
  // The statement lists a partner's currency documents of rate 0 as error lines and goes on for the other
  // partners: it runs with the server told so (readZeroRatesAsLines).
  bool zeroRatesAsLines = false;
};

// Names of the frame's own controls, shared by every window.
namespace ctl {
inline const QString Form = QStringLiteral("RptStoc");
inline const QString Grid = QStringLiteral("Grid");
inline const QString GridFrame = QStringLiteral("fraGrid");
inline const QString Filters = QStringLiteral("frmEnable");
inline const QString WaitFrame = QStringLiteral("fraMesaj");
inline const QString WaitLabel = QStringLiteral("Label2");
inline const QString Run = QStringLiteral("Raport");
inline const QString ShowViewer = QStringLiteral("cmbVizual");
inline const QString Exit = QStringLiteral("cmdExit");
inline const QString PrinterSetup = QStringLiteral("Command1");
inline const QString BackToFilters = QStringLiteral("cmdViz");
inline const QString Viewer = QStringLiteral("CRW");
inline const QString Criterion = QStringLiteral("cmbTipRaport");
inline const QString Depots = QStringLiteral("cmbDepozit");
}

// Named variants of the frame's behaviour.
struct Options {
  // cmdViz brings the filters back only while the viewer is idle (besides the closed pick grid).
  bool backToFiltersWaitsForViewer = false;
  // The window has no depot list: nothing is read for it when the window loads.
  bool withoutDepots = false;
  // Where cmdViz puts the focus when it brings the filters back (empty: the report criterion).
  QString backToFiltersFocus = {};
  // The depot list marks a custody depot: "number - C: name".
  bool custodyDepots = false;
  // Printing turns the cross-tabs' group and total colours white too, and gives them back after.
  bool crosstabsWhiteOnPrint = false;
  // Report kinds containing this text (exact case) read suppliers: the lookups' supplier captions
  // apply to them. Empty: the kinds of supplierSide() (matching.h).
  QString supplierKindContains;
  // Controls of the chain on which Esc is left to the control instead of closing the window.
  QStringList escPasses;
  // The print button prints the report as shown, without turning "Galben" and "Verde" white.
  bool printKeepsColours = false;
  // Both pickers of a date pair open at the working date (1 January when it lies outside the range).
  bool datesAtWorkingDate = false;
  // A report without rows is shown all the same (a register shows its opening balance).
  bool showsEmptyReport = false;
  // Report kinds that read clients; when set, every other kind reads suppliers (the lookups' supplier
  // captions and tables). Empty: supplierKindContains, else the kinds of supplierSide().
  QStringList clientKinds = {};
  // The print button whitens, instead of "Galben" and "Verde", every section and object whose screen
  // colour is one of these (a layout that does not name its shaded parts), and gives them back after.
  QList<quint32> printWhiteColours = {};
  // A print that fails for another reason than a missing printer (5) is told through MessageService
  // ("number - description", icon 16, "EROARE!") instead of the system message box.
  bool printFailureTold = false;
  // The viewer's errors give the window back with its filters at once (the following end of the
  // viewer's work changes nothing: the zero-rate rule); a division by zero of the server (a zero
  // exchange rate, known by its state 22012, never by its text) is told as `zeroRateMessage`, any
  // other error as "number - text" (icon 16, "EROARE!").
  bool explainsViewerErrors = false;
  // A run that fails says "number description" under "EROARE!" (instead of under the window's caption).
  bool runFailureTitled = false;
  // The depot list is a drop-down whose blank first entry stands for every depot.
  bool depotsAllEntry = false;
  // Text boxes that are no lookup fields but refuse the same characters on key press (the VAT return's
  // account field).
  QStringList filteredTexts;
  // Shift+Tab moves forward like Tab: the keys of the window do not look at Shift.
  bool shiftTabForward = false;
  // The message of a lookup that finds nothing; empty: the frame's.
  QString nothingFound = {};

  // Ledger and statement windows.
  bool companyIsName = false;            // the load's company is a name to print, not a prefix to check
  QPoint pickFramePlace{150, 100};       // where the pick frame opens, twips
  bool backToFiltersNeedsReport = false; // cmdViz acts only once a report was shown
  bool quietRun = false;                 // a run shows only the hourglass: no banner, only Command1 disabled
  bool viewerPrints = false;             // the viewer prints by itself (no whitening of the shading)
  bool exportResetsOptions = false;      // export starts from empty export options
  bool viewerExports = false;            // the viewer exports by itself (its own options dialog)
  QList<QPair<int, bool>> viewerSettings;  // the viewer's options per run, in order; empty: the frame's

  // Month windows.
  QString viewer = {};                   // the viewer's control name when it is not CRW
  bool backToFiltersCloses = false;      // cmdViz closes the window instead of bringing the filters back

  // Balance windows.
  // A report the server stopped on a division by zero (a zero exchange rate) is told with this text
  // (icon 16, title "Eroare") instead of the error's number and description; empty: as any error.
  QString zeroRateMessage;
  // The viewer's own drill-down requests do nothing: the window's drill-down is its field click.
  bool suppressViewerDrill = false;

  // Centre windows.
  // Esc and the exit button ask this question first (icon 32, Yes and No, the window's caption); Yes
  // closes the window, No puts the focus on the first control while the filters are shown. Empty: they
  // close at once.
  QString leaveQuestion = {};
  // Controls whose Esc closes the window without the question.
  QStringList leavesWithoutAsking = {};
};

// What a window's entry hands its load: the report kind, the working date, the company (a prefix to
// check, or a name to print with Options::companyIsName) and its id, and the presets of the ten-argument
// ledger entry.
struct LoadArgs {
  QString kind;
  QDate date;
  QString company;
  int companyId = 0;
  bool tip = false;    // `account` ends in a marker the window drops; the account is a prefix
  QString account;     // empty: the window opens on its filters
  QDate from, to;
  int currencyRow = 0, journalRow = 0;
};

// What a window's presets hook decides at the end of its load.
enum class PresetOutcome {
  None,       // the window waits on its filters
  RunAtOnce,  // the filter panel hidden, the report run at once
  Refused,    // the presets were refused with a message; the window waits on its filters
};

struct WindowDescriptor {
  QString designCaption = QStringLiteral("Modul Rapoarte Vanzari");
  QList<LookupField> lookups;
  QList<ComboField> combos;
  QList<CheckField> checks;
  QList<KeyRule> keys;                            // the chain of every control but the lookup fields
  QList<QPair<QString, QString>> editedCheck;     // field -> name it is listed under, in order
  QHash<QString, QString> editedLaterLabels;      // field -> its name when another field precedes it
  QList<QPair<QString, QString>> staleChoices;    // field -> chosen-code slot emptied when it is empty
  QList<DatePair> dates;
  QStringList disabledOnLoad;                     // controls disabled each time the window loads
  QList<KindCaptions> kindCaptions;
  QString firstFocus = ctl::Criterion;
  // The run after the checks: the plan, or nullopt for a report kind that composes nothing. May
  // change the window (an emptied partner field). Throws ado::Error on failure.
  std::function<std::optional<RunPlan>(FrameController&)> plan;
  // Further filling at the end of the window's opening (lists read from the database).
  std::function<void(FrameController&)> onLoad;
  // Controls that keep the focus while their check fails: the user cannot take the focus out of them
  // (Tab, a mouse click elsewhere, an access key).
  QList<QPair<QString, std::function<bool(FrameController&)>>> holdsFocus;
  // Further LostFocus handlers of controls (the ageing window keeps its day limits in order).
  QList<QPair<QString, std::function<void(FrameController&)>>> onLostFocus = {};
  // Change handlers of text boxes that are no lookup fields (the offer's logo path marks itself edited);
  // off by default: empty.
  QList<QPair<QString, std::function<void(FrameController&)>>> textChanges = {};
  // A check before the run (e.g. exchange rates); false stops the click (the user has been told).
  std::function<bool(FrameController&)> preCheck;
  // The entry's presets, after the load has filled the window (LoadArgs).
  std::function<PresetOutcome(FrameController&)> presets;
  // At the end of each period in which the viewer worked on the report, after the window is restored
  // (a warning about what the formatting found).
  std::function<void(FrameController&)> afterLoading;
  // The window's own buttons besides the frame's: name -> what its click (or a Press key rule) does.
  QList<QPair<QString, std::function<void(FrameController&)>>> buttons;
  // Work on the window's connection when the window unloads, before the connection is let go.
  std::function<void(FrameController&)> onUnload;
  Options options;
  QHash<QString, LookupOptions> lookupOptions;  // lookup field -> its named options
  // Numeric fields whose values the lookups read (LookupContext::numbers); off by default: empty.
  QStringList numericFields = {};

  LookupOptions optionsOf(const QString& field) const { return lookupOptions.value(field); }
  const LookupField* lookup(const QString& name) const {
    for (const LookupField& f : lookups)
      if (f.name == name) return &f;
    return nullptr;
  }
  const LookupField* lookupByKey(const QString& listKey) const {
    for (const LookupField& f : lookups)
      if (f.listKey == listKey) return &f;
    for (const LookupField& f : lookups) {
      const LookupOptions o = lookupOptions.value(f.name);
      for (const QString& key : o.kindListKeys)
        if (key == listKey) return &f;
      if (o.listKeys.contains(listKey)) return &f;
    }
    return nullptr;
  }
  const ComboField* combo(const QString& name) const {
    for (const ComboField& c : combos)
      if (c.name == name) return &c;
    return nullptr;
  }
  const CheckField* check(const QString& name) const {
    for (const CheckField& c : checks)
      if (c.name == name) return &c;
    return nullptr;
  }
};

}  // namespace frame
