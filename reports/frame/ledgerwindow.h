#pragma once
// The ledger windows on the frame: the trial balance window and the window that the account sheet,
// the general ledger and the synthetic journal register share (the latter with the side list). Their
// lookup fields and chains, key rules, lists, date ranges, the entry's presets and the viewer settings
// are data here; a module adds its run plan (and the trial balance its field click).
#include "reports/frame/descriptor.h"
#include "reports/frame/ledgerargs.h"
#include "reports/frame/reportwindow.h"

namespace frame::ledger {

enum class Window {
  TrialBalance,    // "Balanta Contabila"
  Sheet,           // account sheet and general ledger
  JournalSummary,  // synthetic journal register: the sheet's window with the side list CmbOperatii
};

// Control names.
namespace name {
inline const QString Grupa = QStringLiteral("txtGrupa");
inline const QString Subgrupa = QStringLiteral("txtSubgrupa");
inline const QString Account = QStringLiteral("txtCont(0)");  // the trial balance's single field: Cont
inline const QString Counter = QStringLiteral("txtCont(1)");
inline const QString SingleAccount = QStringLiteral("txtCont");
inline const QString Operatie = QStringLiteral("cmbOperatie");
inline const QString Journals = QStringLiteral("cmbJurnal");
inline const QString Currency = QStringLiteral("cmbDeviza");
inline const QString Side = QStringLiteral("CmbOperatii");
inline const QString Class8 = QStringLiteral("chk8");
inline const QString ClassTotals = QStringLiteral("chkClasa");
inline const QString SubclassTotals = QStringLiteral("chkSubclasa");
inline const QString Kind = QStringLiteral("cmbTipBalanta");
inline const QString Opening = QStringLiteral("cmbSolduri");
inline const QString From = QStringLiteral("DeLaData");
inline const QString To = QStringLiteral("LaData");
inline const QString Heading = QStringLiteral("lblCarteMare");
}  // namespace name

// What a module gives its ledger window.
struct LedgerConfig {
  Window window = Window::Sheet;
  QString designCaption;
  QString caption;  // set by the load; empty: the design caption stays
  // The pickers' bounds for the financial year; the start opens on 1 January.
  std::function<DateBounds(int year)> fromBounds, toBounds;
  bool viewerPrints = false;  // the viewer prints by itself instead of the whitening print
  std::function<std::optional<RunPlan>(FrameController&)> plan;
};

WindowDescriptor windowDescriptor(const LedgerConfig& config);
WindowLayout windowLayout(Window window, const QString& reports);

// A module's ledger window: the layout of `window` with the report objects of the resource folder
// `reports`, the pick frame and the banner hidden. `descriptor` outlives the window.
class LedgerWindow : public ReportWindow {
public:
  LedgerWindow(const WindowDescriptor& descriptor, Window window, const QString& reports, QWidget* parent);
};

// The viewer settings of the ledger windows, in their order: `trialBalance` has no group tree.
QList<QPair<int, bool>> viewerSettings(bool trialBalance);

// The sheet window's filters as they stand (account sheet, general ledger, synthetic journal register).
LedgerFilters readFilters(FrameController& fc);

// The company's name for the report's title: DenumireS of AdmVarnel.dbo.Societati for the entry's
// company id; throws ado::Error when the company has no row.
QString companyName(FrameController& fc);

// The ten-argument entry's presets for the sheet window: an account runs the report at once with the
// filter panel hidden; a date outside a picker or a row past its list is refused with a message.
PresetOutcome applyPresets(FrameController& fc, const LedgerConfig& config);

}  // namespace frame::ledger
