#pragma once
// The windows of the stock documents' registers: transfers between depots, other receipts and issues,
// inventory counts. One shape, configured by a `DocumentWindowConfig`: the criterion, the totals box
// that locks the sort, the period of the financial year from 1 January, one or two depot check lists,
// the print form, the document kind and the transferable flag lists, the key chain through them, and
// the reprint of a document from the number clicked in a detailed report.
#include "reports/frame/readers.h"
#include "reports/frame/reportwindow.h"

#include <functional>

namespace frame::docs {

// Control names the three windows share.
inline const QString Totals = QStringLiteral("chkTotale");
inline const QString Sort = QStringLiteral("cmbSortare");
inline const QString From = QStringLiteral("Deladata");
inline const QString To = QStringLiteral("Ladata");
inline const QString SourceDepots = QStringLiteral("cmbDeLaDepozit");
inline const QString PrintForm = QStringLiteral("cmbSelectie");
inline const QString KindList = QStringLiteral("cmbTipD");
inline const QString Transferable = QStringLiteral("cmbTransferabil");
// The object of the detailed layouts that holds the document number (the viewer calls it
// "Field: @UnboundString4").
inline const QString NumberField = QStringLiteral("UnboundString4");

struct DocumentFilters;

struct DocumentWindowConfig {
  QString caption;                 // the window's caption
  QStringList criteria;            // cmbTipRaport
  QStringList sorts;               // cmbSortare
  QStringList printForms;          // cmbSelectie, the first entry empty
  QString depotsLabel;             // the label of cmbDepozit
  // A second check list of depots before cmbDepozit (the source depots of a transfer).
  bool sourceDepots = false;
  // The document kinds of TipuriBonConsum with this EC (by the report kind), listed by name in
  // `kindsCombo` after an empty entry; none closes the window while it opens with `noKinds`.
  QString kindsCombo;              // empty: no kind list
  std::function<int(const QString& reportKind)> kindsEc = {};
  QString noKinds;
  QString kindsLabel;
  // The entries of cmbTransferabil when it is no kind list (emptied before each load).
  QStringList transferable;
  QString transferableLabel;
  bool listsDisabled = false;      // cmbSelectie and cmbTransferabil shown disabled, never read
  bool filtersNeedReport = false;  // cmdViz acts only once a report has been shown
  bool filtersWaitForViewer = true;  // cmdViz acts only while the viewer is idle
  QList<KindCaptions> kindCaptions;
  QString totalsCaption = QStringLiteral("Totale");
  // The viewer's display options of every run, in order; empty: the frame's.
  QList<QPair<int, bool>> viewerSettings;
  // The run: the plan of the filters the window holds at the click (DocumentFilters, below).
  std::function<RunPlan(const DocumentFilters&)> plan;
};

WindowDescriptor documentWindowDescriptor(const DocumentWindowConfig& config);
// The controls at the design's geometry; `reports` is the resource folder of the report objects.
WindowLayout documentWindowLayout(const DocumentWindowConfig& config, const QString& reports);

// What a module's window is made of, built once.
struct DocumentWindowTables {
  DocumentWindowConfig config;
  WindowDescriptor descriptor;
  WindowLayout layout;
};
DocumentWindowTables documentWindowTables(const DocumentWindowConfig& config, const QString& reports);

// The filters as the window holds them at the click.
struct DocumentFilters {
  QString reportKind;
  QString criterion;
  bool totals = false;
  QString sort;
  QDate from, to;
  QList<int> depots;        // cmbDepozit ticked; empty: every depot
  QList<int> sourceDepots;  // cmbDeLaDepozit ticked; empty: every depot
  QString printForm;        // empty: every print form
  QString kindName;         // empty: every kind
  QString transferable;     // "DA", "NU" or empty
};
DocumentFilters readDocumentFilters(FrameController& fc, const DocumentWindowConfig& config);

// A criterion of cmbTipRaport: its name, the statement's expression of Criteriu and the caption the
// report gives it.
struct Criterion {
  QString name;
  QString value;
  QString heading;
};
// The criterion of that name; the first for a name the table does not hold.
const Criterion& criterionOf(const QList<Criterion>& table, const QString& name);
QStringList criterionNames(const QList<Criterion>& table);
// "1, 2, 7": depot numbers for an IN list (whole numbers, never text of the user).
QString depotNumbers(const QList<int>& depots);

// The conditions every register shares: `dateColumn` within the period (whole days), then the chosen
// print form, transferable flag and kind name of TipuriBonConsum, each text a parameter.
void addPeriod(QStringList& where, Statement& st, const QString& dateColumn, const DocumentFilters& f);
void addKindConditions(QStringList& where, Statement& st, const DocumentFilters& f);

// The depot numbers of the ticked entries of a check list (each entry's text up to its first " - ").
QList<int> tickedDepotsOf(Controls& c, const QString& list);
// "= dd/mm/yyyy - dd/mm/yyyy =", the period line of the registers.
QString periodLine(const QDate& from, const QDate& to);
// What a register's print says of its filters: the depots ("Depozite: toate" or the numbers; a transfer's
// "De la depozitele: ..." and "Catre depozitele: ..."), the print form, the kind and the transferable flag
// when chosen, separated by "; ".
QString selectionLine(const DocumentFilters& f, bool transfers);
// A date column as the registers print it, dd/mm/yyyy.
QString shortDate(const QString& column);
// The same day as yyyymmdd, the order of the detailed registers' day groups.
QString sortableDate(const QString& column);

// The window of a register. With a `reprintKind` a click on the document number of the detailed
// report (the report object `detailedReport`) reprints the document; every other click shows the
// clicked value.
class DocumentWindow : public ReportWindow {
  Q_OBJECT
public:
  DocumentWindow(const WindowDescriptor& d, const WindowLayout& l, QWidget* parent = nullptr);

  // The entry's company id and application folder, which the reprint hands on.
  void Incarca(const QString& kind, const QDate& dataProgram, const QString& soc, int idSoc, const QString& aplPath);

  // OpenClickedDocument: the click as the report on screen was made (detailed or totals), whatever the
  // totals box holds now.
  void OpenClickedDocument(const report::ClickInfo& info);

protected:
  void fieldClicked(const report::ClickInfo& info) override { OpenClickedDocument(info); }
  // The document kind (4 transfer, 2 other receipt, 3 other issue) of the window's documents; 0: the
  // window reprints nothing.
  virtual int reprintKind() { return 0; }
  // The name of the detailed report object.
  virtual QString detailedReport() const { return {}; }
};

}  // namespace frame::docs
