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

namespace frame::staff {

inline const QString Grouping = QStringLiteral("cmbTipRaport");
inline const QString Order = QStringLiteral("cmbSortareRaport");
inline const QString Sex = QStringLiteral("cmbSex");
inline const QString Min = QStringLiteral("txtMin");
inline const QString Max = QStringLiteral("txtMax");
inline const QString Export = QStringLiteral("ckkExport");
inline const QString Code = QStringLiteral("txtcod");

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
};
WindowDescriptor staffDescriptor(const StaffVariant& variant);
WindowLayout staffLayout(const QString& reports);

// The window with the entry's staff code: a code given runs the report at once for that employee.
class StaffWindow : public ReportWindow {
  Q_OBJECT
public:
  StaffWindow(const WindowDescriptor& d, const WindowLayout& l, QWidget* parent = nullptr);
  void Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& myField);
};

}  // namespace frame::staff
