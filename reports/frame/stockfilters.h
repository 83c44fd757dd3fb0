#pragma once
// The stock windows (the stock card, the stock at a date, the current stock): one filter chain
// producer, kind, type, group, subgroup, product with its lookups and cascade, the depot list, the
// keys of their lists and button row, the refusal list, and the product and depot conditions of
// their statements. Each stock window takes these and adds its own dates, combos and statement.
#include "reports/frame/descriptor.h"

#include <QList>
#include <QStringList>

namespace frame {

class Controls;

// cmbCategorie of the stock windows: the empty entry (every stocked kind), then the labels of the
// stocked kinds Fel 0, 1, 3, 4, 7 and 8.
const QStringList& stockKindEntries();
// The stocked kinds as an IN list: "0, 1, 3, 4, 7, 8".
QString stockedKindsSql();

// What the stock windows' lookup fields differ in.
struct StockLookupOptions {
  FocusTarget producerPrevious;    // backward keys of the producer field
  FocusTarget typePrevious;        // backward keys of the type field
  bool producerKeepsCode = false;  // a change of the producer field keeps the chosen producer code
  // The windows without a producer field (the product sheet, the consignment): the chain starts at the
  // type, no category chosen restricts no kind, and the type list reads every type, with or without
  // products.
  bool withoutProducer = false;
};
QList<LookupField> stockLookupFields(const StockLookupOptions& options);

// The lists of the product chain, every table with the company prefix: groups, subgroups and
// products that have at least one product of the chosen (else a stocked) kind.
Statement stockGroupLookup(const LookupContext& ctx);
Statement stockSubgroupLookup(const LookupContext& ctx);
Statement stockProductLookup(const LookupContext& ctx);
// The same lists for any window of the product chain: `soc` written before every table (empty: the tables
// as the connection names them) and the kinds listed while no category is chosen ("3, 4"; empty: every
// kind). The stock windows' lists above are these with the company prefix and the stocked kinds.
Statement productGroupList(const LookupContext& ctx, const QString& soc, const QString& kinds);
Statement productSubgroupList(const LookupContext& ctx, const QString& soc, const QString& kinds);
Statement productList(const LookupContext& ctx, const QString& soc, const QString& kinds);
// The same lists for the windows without a producer field (StockLookupOptions::withoutProducer).
Statement catalogueTypeLookup(const LookupContext& ctx);
Statement catalogueGroupLookup(const LookupContext& ctx);
Statement catalogueSubgroupLookup(const LookupContext& ctx);
Statement catalogueProductLookup(const LookupContext& ctx);

// What the product sheet and consignment windows share: the product chain without a producer field
// (StockLookupOptions::withoutProducer), the report form cmbTip (filled by the window) and the category
// (`kinds`, the first entry empty) with its cascade, the export and zero-stock boxes, the keys, the refusal
// list, the two dates of the financial year with the start on 1 January, the depot list with custody
// depots, the pick list over the filters, cmdViz back to the group, printing as shown.
WindowDescriptor catalogueWindowDescriptor(const QStringList& kinds);

// The refusal of a run: producer, type, group, subgroup, product, under these names.
QList<QPair<QString, QString>> stockEditedCheck();

// The depot numbers of the ticked rows of cmbDepozit, in list order (the text before the first " - ").
QList<int> tickedDepots(Controls& c);

// The filters as a stock window holds them at the click.
struct StockFilters {
  QString kindLabel;      // cmbCategorie; empty: every stocked kind
  QString producerText;   // txtProducator
  QString producerCode;   // ChosenProducerCode
  QString type;           // txtTipProdus
  QString group;          // txtGrupaProdus
  QString subgroup;       // txtSubGrupaProdus
  QString productText;    // txtCodProdus
  QString productCode;    // ChosenProductCode
  QList<int> depots;      // ticked depots; empty: every depot
  QStringList depotTexts; // the ticked rows as the list shows them ("3 - Magazin Militari")
  bool everyKind = false; // no category chosen restricts no kind (instead of the stocked kinds)

  void read(FrameController& fc);
  // What a print says it covers: "Toate depozitele" or "Depozite: " and the ticked rows, then each filter
  // set ("Categorie: ...", "Producator: ...", "Tip: ...", "Grupa: ...", "Subgrupa: ...", "Produs: ..."),
  // separated by "; ".
  QString selectionText() const;
  // The product condition over CoduriProdus, TipuriProduse and Subgrupeprodus: kind, producer, type,
  // group, subgroup, product, each value a parameter.
  void addProductConditions(QStringList& where, Statement& st) const;
  // `column` IN the ticked depots, when any is ticked.
  void addDepotCondition(QStringList& where, Statement& st, const QString& column) const;
};

// The entries of cmbGrupare (the empty entry first: no grouping) and the expression of the `Grupa`
// column for an entry: the producer code, the kind label, the type, group or subgroup code; empty for
// no grouping (or an unknown entry).
const QStringList& stockGroupingEntries();
QString stockGroupingSql(const QString& entry);

// ModalitateCalcul of the window's company (the value "IdSoc" of the controller) in AdmVarnel; an
// ado::Error naming the company id when AdmVarnel has no such company.
QString valuationMethod(FrameController& fc);

// Key rules the stock windows share.
namespace stockkeys {
// A drop-down list: Tab, Enter, Right and Down on the last entry go forward; Left and Up on the first
// entry go back; Delete chooses the first entry when `deleteResets`.
QList<KeyRule> list(const QString& combo, const FocusTarget& forward, const FocusTarget& backward, bool deleteResets);
// The depot check list between `backward` and the report button.
QList<KeyRule> depots(const FocusTarget& backward);
// The button row Raport, cmbVizual, ckkExport, [chkStoc or cmbS0 handled by the window], cmdExit:
// `afterExport` is what follows the export box, `beforeExit` what Left in cmdExit reaches.
QList<KeyRule> buttonRow(const FocusTarget& afterExport, const FocusTarget& beforeExit);
// A check box of the row between `backward` and `forward` (Up to the depot list).
QList<KeyRule> rowCheck(const QString& check, const FocusTarget& forward, const FocusTarget& backward);
// The windows of a period without a producer field (the product sheet, the consignment): the two dates,
// the report form cmbTip (skipped while hidden), the category, the depot list and the button row.
QList<KeyRule> catalogueWindow();
}  // namespace stockkeys

}  // namespace frame
