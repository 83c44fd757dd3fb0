#pragma once
// The staff-filter window RptStoc of the payroll reports (staff list, payroll statement, pay slips): two
// report choices, the hire, contract and birth date ranges, the salary range, thirteen lookup fields over
// Sal_Pers and the sex choice. Every lookup is narrowed by the filters that stand before its field; the
// condition those filters make is one function (staffCondition), which the report's statement and the
// payroll call use too. A module takes staffDescriptor(variant) and staffLayout(folder).
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>

namespace report {
struct ClickInfo;
}

namespace frame::staff {

inline const QString Grouping = QStringLiteral("cmbTipRaport");
inline const QString Order = QStringLiteral("cmbSortareRaport");
inline const QString Sex = QStringLiteral("cmbSex");
inline const QString Min = QStringLiteral("txtMin");
inline const QString Max = QStringLiteral("txtMax");
inline const QString Export = QStringLiteral("ckkExport");
inline const QString Code = QStringLiteral("txtcod");
// The payroll windows' first row: the month and the kind of statement or slip.
inline const QString Month = QStringLiteral("cmbLuna");
inline const QString Kind = QStringLiteral("cmbFelRaport");
inline const QString Advance = QStringLiteral("Avans");
inline const QString Settlement = QStringLiteral("Lichidare");

// "Ianuarie" to "Decembrie".
const QStringList& monthNames();

// A date range of the filters: the pickers' dates and the dates the window opened them with. A range left as
// loaded sets no condition, so nobody without such a date, or outside the default range, drops out.
struct DateFilter {
  QDate from, to, loadedFrom, loadedTo;
  bool changed() const { return from != loadedFrom || to != loadedTo; }
  // The bounds a server routine takes: both null while the range is as loaded.
  QVariantList bounds() const { return changed() ? QVariantList{from, to} : QVariantList{QVariant(), QVariant()}; }
};

// What the filters hold at a lookup or a run.
struct StaffFilters {
  QHash<QString, QString> texts;  // lookup field -> its text ("" for an empty field)
  DateFilter hire, contract, birth;
  double min = 0, max = 999999999;
  int sexIndex = 0;  // cmbSex: 0 both, 1 "Masculin" (Sex "0"), 2 "Feminin" (Sex "1")
};
StaffFilters readFilters(const LookupContext& ctx);

// Conditions on Sal_Pers (unqualified columns) with their values, in the order they were made.
struct StaffCondition {
  QStringList conditions;
  QVariantList values;
};

// The filters' position in the window's order: 1 the hire dates, 2 to 6 department to salary kind, 7 the
// salary range, 8 and 9 currency and work time, 10 the contract dates, 11 and 12 duration and disability,
// 13 the birth dates, 14 locality, 15 sex, 16 to 18 surname, first name and code.
int filterPosition(const QString& control);

// The conditions of every filter that stands before `position` (19: all of them, the report's run): a text
// field when it is not empty (equal to its text, blanks included), a date range when it was changed from the
// dates it was loaded with (both bounds included), the salary range always, the sex when one is chosen.
StaffCondition staffCondition(const StaffFilters& f, int position);

// The lookup of one of the thirteen fields, narrowed by the filters before it; its own text as a prefix
// ("/" for any run of characters, then nothing appended).
Statement staffLookup(const QString& field, const LookupContext& ctx);

// The default date ranges at the working date `day`, widened to the earliest and latest date Sal_Pers holds
// (null: none): hire and contract from 1 January 1990, birth from 1 January 1940 to `day` less 16 years.
struct HeldDates {
  QDate hireFirst, hireLast, contractFirst, contractLast, birthFirst, birthLast;
};
struct StaffRanges {
  PairRange hire, contract, birth;
};
StaffRanges defaultRanges(const QDate& day, const HeldDates& held);
// "SELECT MIN/MAX" of the three dates of Sal_Pers.
Statement heldDatesStatement();

// What differs between the three windows.
struct StaffVariant {
  QString caption;                 // the window's caption, set at each load
  QString panelCaption;            // frmEnable's
  bool surnameEmptiesNames = true; // a changed surname empties the first name and the code
  // The first-name list fills first name, surname and code (the payroll windows) instead of the first name.
  bool firstNameFillsAll = false;
  std::function<std::optional<RunPlan>(FrameController&)> plan;
  // The payroll windows: the kind combo's label (empty: a window without the month and kind row) and the
  // combos of the first two rows in the order the keys go through them.
  QString kindLabel = {};
  QStringList comboRing = {};
  // What printing turns white: the sections and objects of these screen colours.
  QList<quint32> printWhite = {0x00DFDFDF};
};
WindowDescriptor staffDescriptor(const StaffVariant& variant);
// `kindLabel` not empty: the payroll windows' layout, the month and kind row above the grouping and order.
WindowLayout staffLayout(const QString& reports, const QString& kindLabel = {});

// The month's payroll of the filters (dbo.Calculsalarii): `columns` of its result, the 26 values as
// parameters: month, grouping index, order, the hire dates, five texts, the salary range, currency, working
// time, the contract dates, duration, disability, the birth dates, locality, sex (-1 both), the code three
// times and `company`. An empty text filter passes "%", an empty working time or duration -1.
struct PayrollChoice {
  QString month;
  int grouping = 0;
  QString order;
  QString company;
};
Statement payrollCall(const StaffFilters& f, const PayrollChoice& choice, const QString& columns);
// The working time and the duration are numbers: the refusal of a text that is none (empty: both fine).
QString typedNumberFault(const StaffFilters& f, QString* field = nullptr);

// The run of a payroll window: the call on the window's filters, the report object of the kind the combo
// stands on, the grouping's name in `TextGrup`, the company and the month in `Societate` and `TextLuna`; the
// month and kind it ran with are kept with the window ("ranMonth", "ranKind") for its drill-down.
struct PayrollReports {
  QString advance, settlement;  // report objects of "Avans" and "Lichidare"
  QString columns;              // what the statement reads of the result
  bool passesCompany = false;   // the caller's company name as the call's last value ("" otherwise)
  bool removesGroup = false;    // without a grouping the group level goes (else its header is suppressed)
};
std::optional<RunPlan> payrollPlan(FrameController& fc, const PayrollReports& r);
// Before the run: a working time or duration typed that is no number is refused, its field focused.
bool payrollPreCheck(FrameController& fc);

// The window with the entry's staff code: a code given runs the report at once for that employee.
class StaffWindow : public ReportWindow {
  Q_OBJECT
public:
  StaffWindow(const WindowDescriptor& d, const WindowLayout& l, QWidget* parent = nullptr);
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& myField);
  // The payroll windows: the kind and month the caller gives set their combos at the load (an unknown
  // text leaves "Avans" and "Ianuarie"); `company` is the name the statement's call passes on.
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& myField, const QString& kind,
               const QString& month, const QString& company);

protected:
  // The employee line's staff code: the clicked line's field `cod` (empty: no employee line).
  static QString clickedCode(const report::ClickInfo& info);
  // The drill-down of the payroll windows: a click on an employee's line calls `Apel` of `progId` late-bound
  // with the connection, the working date, the company, its id, the code and `more`; a component that cannot
  // be created or fails leaves the window as it is, untold. Any other click shows the line's last value.
  void openForEmployee(const report::ClickInfo& info, const QString& progId, const QVariantList& more);
};

}  // namespace frame::staff
