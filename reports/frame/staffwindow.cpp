/*
 * Builds the staff report windows: filter panel, pick lists, key moves, date ranges and, for the
 * payroll variants, the SQL call behind a run. staffDescriptor and staffLayout produce the data a
 * ReportWindow is constructed from, and the descriptor's lambdas call back into the helpers here.
 * Filter values go from the controls through readFilters into StaffFilters, then into
 * staffCondition for the pick lists or into payrollCall for the payroll report. Filters hold
 * positions 1 to 18, and a pick list is narrowed only by filters at lower positions. setDates
 * stores the loaded dates that readFilters later hands on beside the current ones.
 */
#include "reports/frame/staffwindow.h"

#include "reports/frame/controller.h"
#include "reports/frame/matching.h"
#include "reports/frame/texts.h"
#include "platform/forms/numbers.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"

#include <memory>

namespace frame::staff {

namespace {

// The thirteen lookup fields in the window's order, with their column of Sal_Pers, their position,
// the grid's caption and list key.
struct FieldDef {
  // The position is the filter's rank in the narrowing chain, not its index in the list. The
  // numbers missing here belong to filters that are not lookup fields: 1, 10 and 13 are the date
  // pairs, 7 the salary range and 15 the sex combo.
  QString field, column;
  int position;
  QString caption, listKey;
};
// The list is built once and not changed afterwards, so the pointers fieldDef returns into it stay
// valid. Its order counts as well: after() takes the dependents of a field from the entries behind
// it, so a new field has to stand in position order.
const QList<FieldDef>& fields() {
  static const QList<FieldDef> f = {
      {"txtDepartament", "Departament", 2, "Departament", "Departament"},
      {"txtFunctie", "Functie", 3, "Functie", "Functie"},
      {"txtMeserie", "Meserie", 4, "Meserie", "Meserie"},
      {"txtgrupaMunca", "GrupaMunca", 5, "GrupaMunca", "Grupa Munca"},
      {"txtTip", "Tip", 6, "Tip salariu", "Tip salariu"},
      {"txtvaluta", "Valuta", 8, "Valuta", "Valuta"},
      {"txtTimp", "Timp", 9, "Timp", "Timp"},
      {"txtDurata", "Durata", 11, "Durata", "Durata"},
      {"txtInvaliditate", "Invaliditate", 12, "Invaliditate", "Invaliditate"},
      {"txtLocalitate", "Localitate", 14, "Localitate", "Localitate"},
      {"txtnume", "Nume", 16, "Nume", "Nume"},
      {"txtprenume", "Prenume", 17, "Prenume", "Prenume"},
      {"txtcod", "Cod", 18, "Cod", "Cod"},
  };
  return f;
}

// The match is exact and case-sensitive, so "txtNume" does not find "txtnume". A control that is
// no lookup field gives null, which callers must test before use.
const FieldDef* fieldDef(const QString& field) {
  for (const FieldDef& d : fields())
    if (d.field == field) return &d;
  return nullptr;
}

// One date range: the names of its two picker controls, the Sal_Pers column it filters and the
// position both pickers share.
struct Pickers {
  QString from, to, column;
  int position;
};
// The order hire, contract, birth is relied on by index in readFilters, staffCondition and
// setDates. Reordering the entries would put a range on the wrong column without any error.
const QList<Pickers>& pickers() {
  static const QList<Pickers> p = {{"DeLaData", "LaData", "DataAngajarii", 1},
                                   {"DataCDela", "DataCLa", "DataC", 10},
                                   {"DataNDela", "DataNLa", "DataNasterii", 13}};
  return p;
}

// setDates writes and dateFilter reads the loaded dates through this one function, so the two
// sides cannot drift apart in the key. For DeLaData the key is "loaded.DeLaData".
QString loadedKey(const QString& picker) { return QStringLiteral("loaded.") + picker; }

// Puts the current dates beside the ones kept at load, so that the filter can tell a range the
// user altered from one still at its default. A loaded date that was not stored comes back as an
// invalid QDate.
DateFilter dateFilter(const LookupContext& ctx, const Pickers& p) {
  return {ctx.dates.value(p.from), ctx.dates.value(p.to), ctx.windowValues.value(loadedKey(p.from)).toDate(),
          ctx.windowValues.value(loadedKey(p.to)).toDate()};
}

// Expects 1, 10 or 13. Every position other than 1 and 10 ends at the birth dates, so a new date
// pair needs its own branch here.
const DateFilter& pairOf(const StaffFilters& f, int position) {
  return position == 1 ? f.hire : position == 10 ? f.contract : f.birth;
}

// An invalid second date is ignored and the first one returned. That is how a Sal_Pers column
// without dates leaves the default range as it is.
QDate earlier(const QDate& a, const QDate& b) { return b.isValid() && b < a ? b : a; }
QDate later(const QDate& a, const QDate& b) { return b.isValid() && b > a ? b : a; }

}  // namespace

// Takes a snapshot of all filters, so the functions that build SQL need no controls. The fallbacks
// for an absent salary number, 0 and 999999999, are the same values onLoad puts into the two
// fields.
StaffFilters readFilters(const LookupContext& ctx) {
  StaffFilters f;
  for (const FieldDef& d : fields()) f.texts.insert(d.field, ctx.text(d.field));
  f.hire = dateFilter(ctx, pickers()[0]);
  f.contract = dateFilter(ctx, pickers()[1]);
  f.birth = dateFilter(ctx, pickers()[2]);
  f.min = ctx.numbers.value(Min, 0);
  f.max = ctx.numbers.value(Max, 999999999);
  f.sexIndex = ctx.listIndex(Sex);
  return f;
}

// Both ends of a range give the same position, so neither end narrows the other. An unknown
// control gives 0, and staffCondition adds no condition for position 0.
int filterPosition(const QString& control) {
  if (const FieldDef* d = fieldDef(control)) return d->position;
  for (const Pickers& p : pickers())
    if (control == p.from || control == p.to) return p.position;
  if (control == Min || control == Max) return 7;
  if (control == Sex) return 15;
  return 0;
}

// Collects the conditions of the filters strictly before the given position, in position order.
// For txtMeserie, position 4, these are the hire dates, Departament and Functie. Position 19 or
// higher takes in all eighteen. Conditions and values grow together, so the question marks and the
// parameters stay in step.
StaffCondition staffCondition(const StaffFilters& f, int position) {
  StaffCondition c;
  auto add = [&](const QString& condition, const QVariantList& values) {
    c.conditions << condition;
    c.values << values;
  };
  for (int p = 1; p < position && p <= 18; ++p) {
    if (p == 1 || p == 10 || p == 13) {
      const DateFilter& d = pairOf(f, p);
      // A date pair left at its loaded range adds no condition, so the default range does not
      // narrow the lists.
      if (!d.changed()) continue;
      const QString column = pickers()[p == 1 ? 0 : p == 10 ? 1 : 2].column;
      add(column + QStringLiteral(" BETWEEN ? AND ?"), {d.from, d.to});
    } else if (p == 7) {
      // Unlike the other filters, the salary range has no unset state: it applies to every
      // position above 7, even at its default of 0 to 999999999.
      add(QStringLiteral("Salariu BETWEEN ? AND ?"), {f.min, f.max});
    } else if (p == 15) {
      // Entry 0 of the combo is blank and means no filter. Masculin, entry 1, compares with "0"
      // and Feminin, entry 2, with "1".
      if (f.sexIndex > 0) add(QStringLiteral("Sex = ?"), {QString::number(f.sexIndex - 1)});
    } else {
      for (const FieldDef& d : fields()) {
        if (d.position != p) continue;
        const QString text = f.texts.value(d.field);
        // Earlier fields must match in full, while the field being looked up matches by prefix in
        // staffLookup. The column name comes from the table above; the user's text travels only as
        // a parameter.
        if (!text.isEmpty()) add(d.column + QStringLiteral(" = ?"), {text});
      }
    }
  }
  return c;
}

// Builds the pick list of one field: rows matching the typed prefix, if there is one, that also
// pass the filters placed before the field. An unknown field gives a statement with empty text.
Statement staffLookup(const QString& field, const LookupContext& ctx) {
  const FieldDef* d = fieldDef(field);
  Statement st;
  if (!d) return st;
  const QString typed = ctx.text(field);
  QStringList where;
  // The typed pattern has to be the first condition because bind takes its parameter before the
  // values of the earlier filters are appended below. The parameters are positional, so swapping
  // the two steps would shift every value to the wrong question mark.
  if (!typed.isEmpty()) where << d->column + QStringLiteral(" LIKE ") + st.bind(likePattern(typed, MatchRule::Prefix));
  const StaffCondition before = staffCondition(readFilters(ctx), d->position);
  where << before.conditions;
  st.params << before.values;
  QString select, order = d->column;
  QString table = QStringLiteral("Sal_Pers WITH (NOLOCK)");
  if (field == QLatin1String("txtnume")) {
    select = QStringLiteral("SELECT Nume, Prenume, Cod");
    table = QStringLiteral("Sal_Pers");
    order = QStringLiteral("Nume, Prenume, Cod");
  } else if (field == QLatin1String("txtprenume")) {
    select = QStringLiteral("SELECT Nume, Prenume");
    table = QStringLiteral("Sal_Pers");
    order = QStringLiteral("Nume, Prenume");
  } else if (field == Code) {
    // A missing part of the name counts as empty.
    select = typed.isEmpty() ? QStringLiteral("SELECT Cod, ISNULL(Nume, '') + ', ' + ISNULL(Prenume, '') AS [ ]")
                             : QStringLiteral("SELECT Cod, ISNULL(Nume, '') + '  ' + ISNULL(Prenume, '') AS [Nume angajat]");
  } else {
    // The remaining fields list each value once. SQL Server demands that the ORDER BY column of a
    // SELECT DISTINCT be in the select list, which holds because both use the field's own column.
    select = QStringLiteral("SELECT DISTINCT ") + d->column;
  }
  st.text = select + QStringLiteral(" FROM ") + table;
  if (!where.isEmpty()) st.text += QStringLiteral(" WHERE ") + allOf(where);
  st.text += QStringLiteral(" ORDER BY ") + order;
  return st;
}

namespace {

// The payroll windows' first-name list: employees, not values; first name, name and code, by first name.
Statement firstNameLookup(const LookupContext& ctx) {
  // The column order Prenume, Nume, Cod is tied to columnFields in staffDescriptor, which fills
  // the surname from column 2 and the code from column 3.
  Statement st;
  const QString typed = ctx.text(QStringLiteral("txtprenume"));
  QStringList where;
  if (!typed.isEmpty()) where << QStringLiteral("Prenume LIKE ") + st.bind(likePattern(typed, MatchRule::Prefix));
  // 17 is the position of txtprenume in fields(), so everything up to and including the surname
  // narrows this list. The two numbers must change together.
  const StaffCondition before = staffCondition(readFilters(ctx), 17);
  where << before.conditions;
  st.params << before.values;
  st.text = QStringLiteral("SELECT Prenume, Nume, Cod FROM Sal_Pers");
  if (!where.isEmpty()) st.text += QStringLiteral(" WHERE ") + allOf(where);
  st.text += QStringLiteral(" ORDER BY Prenume");
  return st;
}

}  // namespace

// The order matters because the Month combo shows this list and the presets select an entry by its
// index here: "Martie" has index 2. The run itself passes the month's name, not its number.
const QStringList& monthNames() {
  static const QStringList m = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
  return m;
}

// Reports the first of the two numeric text fields that holds something unreadable, or an empty
// string if both pass. Blank text counts as no filter and passes. The optional field pointer is
// written only when there is a fault, so the caller must look at the returned text first.
QString typedNumberFault(const StaffFilters& f, QString* field) {
  for (const auto& [name, caption] : QList<QPair<QString, QString>>{{"txtTimp", "Timp lucru"}, {"txtDurata", "Durata"}}) {
    const QString t = f.texts.value(name).trimmed();
    if (t.isEmpty() || forms::readNumber(t)) continue;
    if (field) *field = name;
    return QStringLiteral("Filtrul \"%1\" primeste un numar; \"%2\" nu este un numar.").arg(caption, f.texts.value(name));
  }
  return {};
}

Statement payrollCall(const StaffFilters& f, const PayrollChoice& choice, const QString& columns) {
  Statement st;
  auto text = [&](const char* field) {
    const QString t = f.texts.value(QLatin1String(field));
    return t.isEmpty() ? QStringLiteral("%") : t;
  };
  // Unreadable text becomes -1 just like empty text, so here a typing error would look like no
  // filter. payrollPreCheck reports such text through typedNumberFault.
  auto number = [&](const char* field) -> QVariant {
    const std::optional<double> n = forms::readNumber(f.texts.value(QLatin1String(field)).trimmed());
    return n ? *n : -1.0;
  };
  const QString code = text("txtcod");
  // Sex uses the same shift as staffCondition, but as a number: blank gives -1, Masculin 0 and
  // Feminin 1. The staff code fills three consecutive parameters.
  st.params << choice.month << choice.grouping << choice.order << f.hire.bounds() << text("txtDepartament")
            << text("txtFunctie") << text("txtMeserie") << text("txtgrupaMunca") << text("txtTip") << f.min << f.max
            << text("txtvaluta") << number("txtTimp") << f.contract.bounds() << number("txtDurata")
            << text("txtInvaliditate") << f.birth.bounds() << text("txtLocalitate") << (f.sexIndex > 0 ? f.sexIndex - 1 : -1)
            << code << code << code << choice.company;
  QStringList marks;
  // The marks are counted from the finished parameter list, so the two numbers agree even when a
  // parameter is added above.
  for (int i = 0; i < st.params.size(); ++i) marks << QStringLiteral("?");
  // The two-argument form of arg replaces both places in one pass, so a percent sign followed by a
  // digit within the columns would not be taken for a place marker. The columns go into the SQL as
  // they are and come from the report's definition, not from a control.
  st.text = QStringLiteral("SELECT %1 FROM dbo.Calculsalarii(%2)").arg(columns, marks.join(QStringLiteral(", ")));
  return st;
}

// Turns the present state of the controls into one run: the SQL call, the report object, the
// heading texts and the changes for an ungrouped report. A grouping combo without a selection
// counts as entry 0, the blank one. A kind other than Settlement takes the advance report.
std::optional<RunPlan> payrollPlan(FrameController& fc, const PayrollReports& r) {
  Controls& c = fc.controls();
  const QString grouping = c.text(Grouping), month = c.text(Month), kind = c.text(Kind);
  const PayrollChoice choice{month, qMax(c.listIndex(Grouping), 0), c.text(Order),
                             r.passesCompany ? fc.value(QStringLiteral("strSocietate")).toString() : QString()};
  RunPlan p;
  p.statement = payrollCall(readFilters(fc.lookupContext()), choice, r.columns);
  p.reportObject = kind == Settlement ? r.settlement : r.advance;
  p.texts << qMakePair(QStringLiteral("TextGrup"), grouping) << qMakePair(QStringLiteral("Societate"), fc.soc())
          << qMakePair(QStringLiteral("TextLuna"), QStringLiteral("Luna %1 %2").arg(month).arg(fc.year()));
  if (grouping.isEmpty()) {
    p.texts << qMakePair(QStringLiteral("EtichetaGrup"), QString());  // no "Grupat pe:" with nothing after it
    // Without a grouping, the group is either taken out of the report through prepare or hidden by
    // suppressing its header and total sections, depending on how the report is defined.
    if (r.removesGroup)
      p.prepare = [](report::Report& rpt) { rpt.removeGroup(1); };
    else
      p.suppressed << QStringLiteral("Section1") << QStringLiteral("TotalGrup");
  }
  p.exportButton = c.value(Export) == 1;
  p.groupTree = !grouping.isEmpty();
  // The kind and month of this run are kept apart from the combos, which the user can change while
  // the report is still showing.
  fc.setValue(QStringLiteral("ranKind"), kind);
  fc.setValue(QStringLiteral("ranMonth"), month);
  return p;
}

// Returns true when the run may go on. Otherwise it shows the fault, puts the focus on the field
// concerned and returns false.
bool payrollPreCheck(FrameController& fc) {
  QString field;
  const QString fault = typedNumberFault(readFilters(fc.lookupContext()), &field);
  if (fault.isEmpty()) return true;
  fc.services().message(fault, icon::Information, 0, text::Attention);
  fc.controls().setFocus(field);
  return false;
}

// Works out bounds and start values for the three date pairs without touching a control. With a
// working date of 10 May 2024 and hire dates held from 1 March 1985 to 1 June 2024, the hire pair
// starts at 1 March 1985 and ends at 1 June 2024. Without held dates it runs from 1 January 1990
// to the working date.
StaffRanges defaultRanges(const QDate& day, const HeldDates& held) {
  const QDate adult = day.addYears(-16);  // 29 February becomes 28 February
  StaffRanges r;
  auto pair = [&](const QDate& from, const QDate& to, const QDate& first, const QDate& last) {
    // The upper limit is the later of the default end and the last held date, so entries dated
    // after the working date stay within reach. Both pickers share this limit, and the end picker
    // starts on it.
    const QDate top = later(to, last);
    return PairRange{{QDate(1753, 1, 1), top, earlier(from, first)}, {QDate(1753, 1, 1), top, top}};
  };
  r.hire = pair(QDate(1990, 1, 1), day, held.hireFirst, held.hireLast);
  r.contract = pair(QDate(1990, 1, 1), day, held.contractFirst, held.contractLast);
  // The birth range ends by default sixteen years before the working date, but a later birth date
  // held in the table moves the end forward.
  r.birth = pair(QDate(1940, 1, 1), adult, held.birthFirst, held.birthLast);
  return r;
}

// Aggregates without GROUP BY return one row even from an empty table, with NULL in every column.
// readHeldDates reads the six columns by number, so their order here must stay as it is.
Statement heldDatesStatement() {
  Statement st;
  st.text = QStringLiteral(
      "SELECT MIN(DataAngajarii), MAX(DataAngajarii), MIN(DataC), MAX(DataC), MIN(DataNasterii), MAX(DataNasterii) "
      "FROM Sal_Pers WITH (NOLOCK)");
  return st;
}

namespace {

HeldDates readHeldDates(FrameController& fc) {
  HeldDates h;
  const ado::RecordsetPtr rs = fc.services().openRecordset(heldDatesStatement());
  // A failed query, too few columns or no row gives six invalid dates, and defaultRanges then
  // keeps to its defaults.
  if (!rs || rs->fields().Count() < 6 || rs->EOF_()) return h;
  auto at = [&](int i) {
    if (i >= rs->fields().Count()) return QDate();
    const QVariant v = rs->fields().Item(i).Value();
    // NULL becomes an invalid QDate, which earlier and later skip, so one empty column does not
    // disturb the other pairs.
    return v.isValid() && !v.isNull() ? v.toDate() : QDate();
  };
  h = {at(0), at(1), at(2), at(3), at(4), at(5)};
  rs->Close();
  return h;
}

// The pickers at the default ranges widened to what Sal_Pers holds; the dates kept as loaded.
void setDates(FrameController& fc) {
  Controls& c = fc.controls();
  const StaffRanges r = defaultRanges(fc.workingDate(), readHeldDates(fc));
  const QList<PairRange> ranges = {r.hire, r.contract, r.birth};
  for (int i = 0; i < pickers().size(); ++i) {
    const Pickers& p = pickers()[i];
    const PairRange& pr = ranges[i];
    // The bounds go in before the dates, so that each date is set under the range it was worked
    // out for and not under the previous one.
    c.setDateBounds(p.to, pr.to.min, pr.to.max);
    c.setDateBounds(p.from, pr.from.min, pr.from.max);
    c.setDate(p.from, pr.from.value);
    c.setDate(p.to, pr.to.value);
    // The date is read back from the picker instead of being copied from the range, so the later
    // comparison is with what the control really holds.
    fc.setValue(loadedKey(p.from), c.date(p.from));
    fc.setValue(loadedKey(p.to), c.date(p.to));
  }
}

// Returns the fields behind the given index, the ones whose lists are narrowed by it. For index
// 11, txtprenume, that is txtcod alone; for the last index the list is empty.
QStringList after(int index) {
  QStringList rest;
  for (int i = index + 1; i < fields().size(); ++i) rest << fields()[i].field;
  return rest;
}

// Joins the field table, the focus moves and the window variant into the lookup definitions. The
// variant changes only the surname's dependents and the first name's list.
QList<LookupField> lookupFields(const StaffVariant& v) {
  // Next and previous controls, the focus after a choice (table of the pick grid).
  const QHash<QString, QStringList> moves = {
      {"txtDepartament", {"txtFunctie", "LaData", "txtFunctie"}},
      {"txtFunctie", {"txtMeserie", "txtDepartament", "txtMeserie"}},
      {"txtMeserie", {"txtgrupaMunca", "txtFunctie", "txtgrupaMunca"}},
      {"txtgrupaMunca", {"txtTip", "txtMeserie", "txtTip"}},
      {"txtTip", {"txtMin", "txtgrupaMunca", "txtvaluta"}},
      {"txtvaluta", {"txtTimp", "txtMax", "txtTimp"}},
      {"txtTimp", {"DataCDela", "txtvaluta", "DataCDela"}},
      {"txtDurata", {"txtInvaliditate", "DataCLa", "txtInvaliditate"}},
      {"txtInvaliditate", {"DataNDela", "txtDurata", "DataNDela"}},
      {"txtLocalitate", {"cmbSex", "DataNLa", "cmbSex"}},
      {"txtnume", {"txtprenume", "cmbSex", "txtcod"}},
      {"txtprenume", {"txtcod", "txtnume", "txtcod"}},
      {"txtcod", {"Raport", "txtprenume", "Raport"}},
  };
  QList<LookupField> out;
  for (int i = 0; i < fields().size(); ++i) {
    const FieldDef& d = fields()[i];
    LookupField f;
    f.name = d.field;
    f.listKey = d.listKey;
    f.caption = d.caption;
    f.dependents = after(i);
    if (d.field == QLatin1String("txtnume") && !v.surnameEmptiesNames) f.dependents.clear();
    // The ordinary first-name list selects Nume, Prenume, so the value to take is in the second
    // column. The employee list of firstNameLookup begins with Prenume and needs no such setting.
    if (d.field == QLatin1String("txtprenume") && !v.firstNameFillsAll) f.gridColumn = 2;
    // Every field in fields() needs a row of three names in the table above. A missing row gives
    // an empty list, and the index access below would then be out of range.
    const QStringList m = moves.value(d.field);
    f.next = {m[0]};
    f.previous = {m[1]};
    f.focusAfterChoice = m[2];
    if (d.field == QLatin1String("txtprenume") && v.firstNameFillsAll)
      f.statement = [](const LookupContext& ctx) { return firstNameLookup(ctx); };
    else
      f.statement = [name = d.field](const LookupContext& ctx) { return staffLookup(name, ctx); };
    f.escCloses = d.position < 16;
    out << f;
  }
  return out;
}

// Lists the keyboard rules control by control. A narrower rule stands ahead of the wider one for
// the same control: the guarded Left of the sex combo precedes its plain Consume, and the rules
// with no keys, which stand for all the others, come last.
QList<KeyRule> keys(const StaffVariant& v) {
  const QList<int> forward = {key::Tab, key::Enter, key::Right};
  const QList<int> press = {key::Enter, key::Space};
  // Decides whether Left and Up may go from the sex combo back to the locality field. The enabled
  // state of the last birth-date picker is the test.
  auto namesWhileEnabled = [](FrameController& fc) { return fc.controls().enabled(QStringLiteral("DataNLa")); };
  QList<KeyRule> k;
  // The combos of the first rows, one after the other, then the hire dates; the order and the kind go back
  // to their first entry on Delete.
  const QStringList ring = v.comboRing.isEmpty() ? QStringList{Grouping, Order} : v.comboRing;
  for (int i = 0; i < ring.size(); ++i) {
    const QString& c = ring[i];
    const QString next = i + 1 < ring.size() ? ring[i + 1] : QStringLiteral("DeLaData");
    // Down leaves the combo only from its last entry and Up only from its first, so between them
    // the arrows still move through the list. With the default ring the path is Grouping, Order,
    // DeLaData.
    k << KeyRule{c, forward, When::Always, Act::Focus, {next}} << KeyRule{c, {key::Down}, When::AtLast, Act::Focus, {next}};
    if (i == 0)
      k << KeyRule{c, {key::Left}, When::Always, Act::Consume, {}} << KeyRule{c, {key::Up}, When::AtFirst, Act::Consume, {}};
    else
      k << KeyRule{c, {key::Left}, When::Always, Act::Focus, {ring[i - 1]}}
        << KeyRule{c, {key::Up}, When::AtFirst, Act::Focus, {ring[i - 1]}};
    if (c == Order || c == Kind) k << KeyRule{c, {key::Delete}, When::Always, Act::FirstEntry, {}};
    if (!v.kindLabel.isEmpty()) k << KeyRule{c, {key::Esc}, When::Always, Act::Close, {}};
  }
  const QList<QPair<QString, QString>> dateMoves = {{"DeLaData", "LaData"},   {"LaData", "txtDepartament"},
                                                    {"DataCDela", "DataCLa"}, {"DataCLa", "txtDurata"},
                                                    {"DataNDela", "DataNLa"}, {"DataNLa", Sex}};
  for (const auto& [picker, to] : dateMoves) k << KeyRule{picker, {key::Enter}, When::Always, Act::Focus, {to}};
  k << KeyRule{Min, forward, When::Always, Act::Focus, {Max}}
    << KeyRule{Min, {key::Left, key::Up}, When::Always, Act::Focus, {"txtTip"}}
    << KeyRule{Min, {key::Esc}, When::Always, Act::Close, {}};
  k << KeyRule{Max, forward, When::Always, Act::Focus, {"txtvaluta"}}
    << KeyRule{Max, {key::Left, key::Up}, When::Always, Act::Focus, {Min}}
    << KeyRule{Max, {key::Esc}, When::Always, Act::Close, {}};
  k << KeyRule{Sex, forward, When::Always, Act::Focus, {"txtnume"}}
    << KeyRule{Sex, {key::Down}, When::AtLast, Act::Focus, {"txtnume"}}
    << KeyRule{Sex, {key::Left}, When::Always, Act::Focus, {"txtLocalitate"}, namesWhileEnabled}
    << KeyRule{Sex, {key::Left}, When::Always, Act::Consume, {}}
    << KeyRule{Sex, {key::Up}, When::AtFirst, Act::Focus, {"txtLocalitate"}, namesWhileEnabled}
    << KeyRule{Sex, {key::Up}, When::AtFirst, Act::Consume, {}}
    << KeyRule{Sex, {key::Delete}, When::Always, Act::FirstEntry, {}};
  // The bottom row: Esc closes, Enter and Space act as usual, every other key is swallowed.
  k << KeyRule{ctl::Run, {key::Tab, key::Right}, When::Always, Act::Focus, {ctl::ShowViewer}}
    << KeyRule{ctl::Run, {key::Left, key::Up}, When::Always, Act::Focus, {Code}}
    << KeyRule{ctl::Run, press, When::Always, Act::Press, {}}
    << KeyRule{ctl::Run, {key::Esc}, When::Always, Act::Close, {}}
    << KeyRule{ctl::Run, {}, When::Always, Act::Consume, {}};
  k << KeyRule{ctl::ShowViewer, {key::Tab, key::Right}, When::Always, Act::Focus, {Export}}
    << KeyRule{ctl::ShowViewer, {key::Left}, When::Always, Act::Focus, {ctl::Run}}
    << KeyRule{ctl::ShowViewer, press, When::Always, Act::Press, {}}
    << KeyRule{ctl::ShowViewer, {key::Esc}, When::Always, Act::Close, {}}
    << KeyRule{ctl::ShowViewer, {}, When::Always, Act::Consume, {}};
  k << KeyRule{Export, {key::Tab, key::Right}, When::Always, Act::Focus, {ctl::Exit}}
    << KeyRule{Export, {key::Left}, When::Always, Act::Focus, {ctl::ShowViewer}}
    << KeyRule{Export, press, When::Always, Act::Pass, {}}
    << KeyRule{Export, {key::Esc}, When::Always, Act::Close, {}}
    << KeyRule{Export, {}, When::Always, Act::Consume, {}};
  k << KeyRule{ctl::Exit, {key::Left}, When::Always, Act::Focus, {Export}}
    << KeyRule{ctl::Exit, press, When::Always, Act::Press, {}}
    << KeyRule{ctl::Exit, {key::Esc}, When::Always, Act::Close, {}}
    << KeyRule{ctl::Exit, {}, When::Always, Act::Consume, {}};
  return k;
}

// The captions are those the user sees on the panel, not the ones in fields(): txtTimp is "Timp
// lucru" and txtcod is "Marca".
QList<QPair<QString, QString>> editedCheck() {
  // The salary kind is checked too: a kind typed and not chosen filters nothing the user saw listed.
  return {{"txtDepartament", "Departament"}, {"txtFunctie", "Functie"},   {"txtMeserie", "Meserie"},
          {"txtgrupaMunca", "Grupa Munca"},  {"txtTip", "Tip salariu"},   {"txtvaluta", "Valuta"},
          {"txtTimp", "Timp lucru"},         {"txtDurata", "Durata"},     {"txtInvaliditate", "Invaliditate"},
          {"txtLocalitate", "Localitate"},   {"txtnume", "Nume"},         {"txtprenume", "Prenume"},
          {"txtcod", "Marca"}};
}

}  // namespace

WindowDescriptor staffDescriptor(const StaffVariant& v) {
  WindowDescriptor d;
  d.designCaption = v.caption;
  d.lookups = lookupFields(v);
  for (const LookupField& f : d.lookups) {
    LookupOptions o;
    // The widths follow the columns each statement selects: three for the surname list and two for
    // the code list, whose third width is 0. Since the choice goes by caption, changing a caption
    // in fields() also changes the widths.
    o.gridWidths = f.caption == QLatin1String("Nume") ? QList<int>{1800, 2400, 700}
                   : f.caption == QLatin1String("Cod") ? QList<int>{700, 3000, 0}
                                                       : QList<int>{3500, 3500};
    // Columns count from 1. The surname list selects Nume, Prenume, Cod, so choosing a row also
    // fills the first name from column 2 and the code from column 3.
    if (f.name == QLatin1String("txtnume")) o.columnFields = {{2, "txtprenume"}, {3, Code}};
    if (f.name == QLatin1String("txtprenume") && v.firstNameFillsAll) o.columnFields = {{2, "txtnume"}, {3, Code}};
    if (f.name == Code) o.noMatchFocus = QStringLiteral("txtnume");
    d.lookupOptions.insert(f.name, o);
  }
  d.combos = {
      {Order, [](const QString&) { return QStringList{"Nume", "Marca"}; }, true, false, {}, {}},
      {Grouping,
       [](const QString&) {
         // The index of the entry, not its text, goes to dbo.Calculsalarii: blank is 0,
         // Departament 1 and Sex 9. Inserting or moving an entry changes the meaning of the ones
         // after it.
         return QStringList{"", "Departament", "Functie", "Grupa Munca", "Meserie", "Tip salariu", "Valuta", "Timp lucru",
                            "Data angajarii", "Sex"};
       },
       true, false, {}, {}},
      {Sex, [](const QString&) { return QStringList{"", "Masculin", "Feminin"}; }, true, false,
       {"txtnume", "txtprenume", Code}, {}},
  };
  if (!v.kindLabel.isEmpty()) {
    // Each prepend goes to the front, so Month, added last, ends up before Kind and both stand
    // ahead of the other combos.
    d.combos.prepend({Kind, [](const QString&) { return QStringList{Advance, Settlement}; }, true, false, {}, {}});
    d.combos.prepend({Month, [](const QString&) { return monthNames(); }, true, false, {}, {}});
  }
  d.checks = {{Export, {}, {}}};
  d.keys = keys(v);
  d.editedCheck = editedCheck();
  for (const Pickers& p : pickers()) d.dates << DatePair{p.from, p.to};
  d.firstFocus = v.kindLabel.isEmpty() ? Grouping : Month;
  d.numericFields = {Min, Max};
  d.options.withoutDepots = true;
  d.options.companyIsName = true;
  d.options.backToFiltersFocus = QStringLiteral("txtMeserie");
  d.options.pickFramePlace = {1440, 960};  // over the upper left part of the filter panel
  d.options.printWhiteColours = v.printWhite;
  for (const Pickers& p : pickers()) d.options.escPasses << p.from << p.to;
  // The captions are captured by copy because the lambda outlives this call and the variant is
  // only a reference. setDates stores the loaded dates here, and the salary fields get the
  // defaults that readFilters also uses.
  d.onLoad = [caption = v.caption, panel = v.panelCaption](FrameController& fc) {
    Controls& c = fc.controls();
    setDates(fc);
    c.setCaption(ctl::Form, caption);
    c.setCaption(ctl::Filters, panel);
    c.setNumber(Min, 0);
    c.setNumber(Max, 999999999);
  };
  // A staff code handed to the entry: in the code field, unmarked, and the report at once.
  d.presets = [payroll = !v.kindLabel.isEmpty()](FrameController& fc) {
    if (payroll) {
      // The caller's kind and month set the combos once; the runs read the combos.
      const int kind = QStringList{Advance, Settlement}.indexOf(fc.value(QStringLiteral("fel")).toString());
      // indexOf gives -1 for a missing or differently spelt name, which becomes entry 0. An
      // unknown kind therefore selects Advance and an unknown month Ianuarie.
      fc.controls().setListIndex(Kind, qMax(kind, 0));
      const int month = monthNames().indexOf(fc.value(QStringLiteral("luna")).toString());
      fc.controls().setListIndex(Month, qMax(month, 0));
    }
    const QString code = fc.value(QStringLiteral("myField")).toString();
    // Without a code the window simply opens with its filters. The kind and month set above still
    // hold.
    if (code.isEmpty()) return PresetOutcome::None;
    fc.controls().setText(Code, code);
    // The changed mark is cleared after the text goes in, so nothing that setting the text does to
    // the mark remains.
    fc.controls().setDataChanged(Code, false);
    return PresetOutcome::RunAtOnce;
  };
  d.plan = v.plan;
  return d;
}

// Describes every control with its place inside its container. The plain staff window is laid out
// first; a kind label turns it into the payroll layout by shifting what is already there and
// adding one row.
WindowLayout staffLayout(const QString& reports, const QString& kindLabel) {
  // Colours have red in the lowest byte, so 0x000000FF is red and not blue.
  constexpr quint32 green = 0x0000FF00, labelGreen = 0x0000C000, red = 0x000000FF, black = 0;
  const QString panel = ctl::Filters;
  // Labels are given no size of their own, only a place. Beside a field they usually sit 60 units
  // below its top, as with 465 and 405 in the first row.
  auto label = [&](const QString& name, const QString& text, int left, int top, quint32 colour = 0x0000C000) {
    return ControlDef{ControlKind::Label, name, panel, text, left, top, 0, 0, colour, {}, 9, 1};
  };
  auto field = [&](ControlKind kind, const QString& name, int left, int top, int width) {
    return ControlDef{kind, name, panel, {}, left, top, width, 360, green, black};
  };
  WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = reports;
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, ctl::Viewer, {}, {}, 0, 0, 14610, 9390}
    << ControlDef{ControlKind::Frame, panel, {}, QStringLiteral("Lista salariati"), 1440, 960, 11655, 6825, labelGreen, black};
  c << label("Label1", "Raport grupat pe:", 240, 465) << field(ControlKind::Combo, Grouping, 1800, 405, 2055)
    << label("Label3", "Raport sortat dupa:", 4320, 465) << field(ControlKind::Combo, Order, 6000, 405, 2055);
  c << label("Label5", "Filtrari date angajare:", 240, 960, red) << label("Label6", "Data angajarii:", 240, 1200)
    << field(ControlKind::DatePicker, "DeLaData", 240, 1410, 1560) << label("Label7", "-", 1980, 1470)
    << field(ControlKind::DatePicker, "LaData", 2355, 1410, 1560) << label("Label8", "Departament:", 4800, 1470)
    << field(ControlKind::TextBox, "txtDepartament", 6000, 1410, 2625);
  c << label("Label9", "Functie:", 240, 1980) << field(ControlKind::TextBox, "txtFunctie", 945, 1920, 2625)
    << label("Label10", "Meserie:", 3720, 1980) << field(ControlKind::TextBox, "txtMeserie", 4500, 1920, 2625)
    << label("Label11", "Grupa munca:", 7200, 1980) << field(ControlKind::TextBox, "txtgrupaMunca", 8640, 1920, 2625);
  c << label("Label12", "Tip salariu:", 240, 2640) << field(ControlKind::TextBox, "txtTip", 1200, 2580, 2295)
    << label("Label13", "Salariu:", 3720, 2340) << field(ControlKind::NumericField, Min, 3720, 2580, 1935)
    << label("Label14", "-", 5700, 2640) << field(ControlKind::NumericField, Max, 5880, 2580, 1935)
    << label("Label15", "Valuta:", 7920, 2640) << field(ControlKind::TextBox, "txtvaluta", 8640, 2580, 945)
    << label("Label16", "Timp lucru:", 9720, 2640) << field(ControlKind::TextBox, "txtTimp", 10800, 2580, 465);
  c << label("Label17", "Alte filtrari:", 240, 3120, red) << label("Label18", "Data contractului de munca", 240, 3375)
    << field(ControlKind::DatePicker, "DataCDela", 240, 3615, 1560) << label("Label19", "-", 1980, 3675)
    << field(ControlKind::DatePicker, "DataCLa", 2355, 3615, 1560) << label("Label20", "Durata", 4200, 3675)
    << field(ControlKind::TextBox, "txtDurata", 4965, 3615, 2025) << label("Label21", "Invaliditate:", 7200, 3675)
    << field(ControlKind::TextBox, "txtInvaliditate", 8280, 3615, 2025);
  c << label("Label22", "Filtrari date personale:", 240, 4245, red) << label("Label23", "Data nasterii", 240, 4500)
    << field(ControlKind::DatePicker, "DataNDela", 240, 4740, 1560) << label("Label24", "-", 1980, 4800)
    << field(ControlKind::DatePicker, "DataNLa", 2355, 4740, 1560) << label("Label25", "Localitate:", 4200, 4800)
    << field(ControlKind::TextBox, "txtLocalitate", 5280, 4740, 2655) << label("Label26", "Sex:", 8280, 4800)
    << field(ControlKind::Combo, Sex, 8880, 4740, 1215);
  c << label("Label27", "Nume:", 240, 5340) << field(ControlKind::TextBox, "txtnume", 1320, 5280, 2655)
    << label("Label28", "Prenume:", 4200, 5340) << field(ControlKind::TextBox, "txtprenume", 5280, 5280, 2655)
    << label("Label29", "Marca:", 8160, 5340) << field(ControlKind::TextBox, Code, 8880, 5280, 1215);
  c << ControlDef{ControlKind::Button, ctl::Run, panel, QStringLiteral("  &Raporteaza"), 360, 6120, 2145, 480}
    << ControlDef{ControlKind::Button, ctl::ShowViewer, panel, QStringLiteral("&VIzualizeaza Raport"), 3000, 6120, 2145, 480}
    << ControlDef{ControlKind::CheckBox, Export, panel, QStringLiteral("Export Date"), 6840, 6180, 1695, 375, green, black}
    << ControlDef{ControlKind::Button, ctl::Exit, panel, QStringLiteral("  &Iesire"), 8880, 6120, 2145, 480}
    << ControlDef{ControlKind::Frame, ctl::WaitFrame, panel, {}, 2640, 2520, 6315, 735, {}, black}
    << ControlDef{ControlKind::Label, ctl::WaitLabel, ctl::WaitFrame, text::Querying, 240, 240, 5835, 285, red, {}, 12, 1}
    << ControlDef{ControlKind::Frame, ctl::GridFrame, {}, QStringLiteral("Alege Produse"), 1440, 960, 5850, 2955, red, black}
    << ControlDef{ControlKind::Grid, ctl::Grid, ctl::GridFrame, {}, 120, 315, 5655, 2610}
    << ControlDef{ControlKind::ViewerButton, ctl::PrinterSetup, {}, QStringLiteral("&Seteaza Imprimanta"), 10570, 75, 1770, 345,
                  {}, {}, 9}
    << ControlDef{ControlKind::ViewerButton, ctl::BackToFilters, {}, QStringLiteral("Filtreaza &Date"), 12340, 75, 1770, 345,
                  {}, {}, 9};
  if (kindLabel.isEmpty()) return l;
  // The payroll windows: the month and the kind take the first row, the grouping and the order the second at
  // the same places, every other filter moves down by the added row.
  constexpr int added = 400;
  for (ControlDef& def : c) {
    // The filter frame has no container, so it only grows, from 6825 to 7225, and the next line
    // then passes over it.
    if (def.name == ctl::Filters) def.height += added;
    // Only direct children of the panel move. The wait label keeps its place because it is
    // positioned within the wait frame, which does move.
    if (def.container != panel) continue;
    if (def.name == QLatin1String("Label1") || def.name == QLatin1String("Label3")) {
      def.left = def.name == QLatin1String("Label1") ? 1200 : 6480;
      def.top = 868;
    } else if (def.name == Grouping || def.name == Order) {
      def.left = def.name == Grouping ? 2760 : 8280;
      def.top = 800;
      def.width = 2535;
    } else {
      // A shift of 400 takes the hire date pickers from 1410 to 1810 and the buttons from 6120 to
      // 6520, leaving room for the second combo row at 800.
      def.top += added;
    }
  }
  // The new row is added after the loop, otherwise its controls would be shifted along with the
  // others.
  c << label("lblLuna", "Luna:", 1200, 405) << field(ControlKind::Combo, Month, 2760, 337, 2535)
    << label("lblFelRaport", kindLabel, 6480, 405) << field(ControlKind::Combo, Kind, 8280, 337, 2535);
  return l;
}

// The wait frame and the pick grid lie over the filters, so both start hidden.
StaffWindow::StaffWindow(const WindowDescriptor& d, const WindowLayout& l, QWidget* parent) : ReportWindow(d, l, parent) {
  controls().setVisible(ctl::WaitFrame, false);
  controls().setVisible(ctl::GridFrame, false);
}

// The values are stored before the base class loads, so they are in place for whatever the load
// sets off. The presets read myField, and an empty one means that no report runs at once.
void StaffWindow::Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& myField) {
  controller().setValue(QStringLiteral("IdSoc"), IdSoc);
  controller().setValue(QStringLiteral("myField"), myField);
  LoadArgs args;
  args.date = DataProgram;
  args.company = Soc;
  args.companyId = IdSoc;
  ReportWindow::Incarca(args);
}

// The payroll entry. It stores the kind, month and company for the presets and payrollPlan, then
// goes through the shorter overload, so these values too are set before loading begins.
void StaffWindow::Incarca(const QDate& DataProgram, const QString& Soc, int IdSoc, const QString& myField,
                          const QString& kind, const QString& month, const QString& company) {
  controller().setValue(QStringLiteral("fel"), kind);
  controller().setValue(QStringLiteral("luna"), month);
  controller().setValue(QStringLiteral("strSocietate"), company);
  controller().setValue(QStringLiteral("Soc"), Soc);
  Incarca(DataProgram, Soc, IdSoc, myField);
}

// Takes the first clicked field named "cod" in any letter case. Its value is preferred to the
// printed text, which serves only when the value is missing or null. No such field gives an empty
// string, and so does a blank one.
QString StaffWindow::clickedCode(const report::ClickInfo& info) {
  for (const report::ClickedField& f : info.fields)
    if (f.name.compare(QLatin1String("cod"), Qt::CaseInsensitive) == 0)
      return (f.value.isValid() && !f.value.isNull() ? f.value.toString() : f.text).trimmed();
  return {};
}

// Opens another window for the employee clicked in the report. A click on nothing is ignored, and
// a click without a staff code shows the field's value instead.
void StaffWindow::openForEmployee(const report::ClickInfo& info, const QString& progId, const QVariantList& more) {
  if (info.empty()) return;
  const QString code = clickedCode(info);
  if (code.isEmpty()) {
    ShowFieldValue(info);
    return;
  }
  try {
    FrameController& fc = controller();
    // The object is owned here and released when the block ends, whether the call returns or
    // throws.
    std::unique_ptr<QObject> entry(com::createObject(progId));
    // The arguments are positional, and any further ones from the caller follow the staff code.
    // QDateTime turns the invalid time into midnight, so a plain date is passed.
    QVariantList args{QVariant::fromValue(Priza), QDateTime(fc.workingDate(), QTime()), fc.value(QStringLiteral("Soc")),
                      fc.value(QStringLiteral("IdSoc")), code};
    args << more;
    com::invoke(entry.get(), QStringLiteral("Apel"), args);
  } catch (...) {
    // The window stays as it is: the other window not opening is no fault of this report.
  }
}

}  // namespace frame::staff
