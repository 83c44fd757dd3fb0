// The staff-filter window: the condition the filters before a field make (in the window's order, every
// value a parameter, a date range only once the user changed it), the lookups' patterns, the default
// ranges that keep everyone, and the window's cascades, choices and keys.
#include "reports/frame/staffwindow.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::staff;
using namespace frame::testkit;

namespace {

// The working date shared by the condition and window tests. The birth limit of 15 March 2010
// expected further down is this date less 16 years, so changing it means changing those
// expectations as well.
const QDate kDay(2026, 3, 15);

// Filters as they stand right after loading. The salary limits and the sex index are not set here,
// so they keep the values StaffFilters starts with, which the cases below expect to be 0 to
// 999999999 and no condition on sex.
StaffFilters defaults() {
  StaffFilters f;
  // Each range holds its pair of dates twice, the current pair and the pair as loaded. While the
  // two agree the range counts as untouched and adds no condition.
  f.hire = {QDate(1985, 9, 2), kDay, QDate(1985, 9, 2), kDay};
  f.contract = {QDate(1985, 8, 28), kDay, QDate(1985, 8, 28), kDay};
  f.birth = {QDate(1938, 3, 29), QDate(2010, 3, 15), QDate(1938, 3, 29), QDate(2010, 3, 15)};
  return f;
}

// The descriptor is built on the first call and returned by reference afterwards, so the window
// tests all work on one constant object.
const WindowDescriptor& D() {
  static const WindowDescriptor d = staffDescriptor({"Rapoarte Salarii - Lista salariati", "Lista salariati", true, false, {}});
  return d;
}

}  // namespace

TEST(StaffCondition, FiltersBeforeThePositionInTheWindowsOrder) {
  StaffFilters full = defaults();
  // Each value carries its own field's name, so a value bound to the wrong condition or in the
  // wrong order shows up in the comparison.
  for (const QString f : {"txtDepartament", "txtFunctie", "txtMeserie", "txtgrupaMunca", "txtTip", "txtvaluta", "txtTimp",
                           "txtDurata", "txtInvaliditate", "txtLocalitate", "txtnume", "txtprenume", "txtcod"})
    full.texts.insert(f, QStringLiteral("v-") + f);
  // No case expects this surname among its values: the surname case stops before the field itself,
  // so a lookup is never narrowed by its own text through this condition.
  full.texts["txtnume"] = "Țăndărică-Bâlă";
  full.texts["txtLocalitate"] = "  ";  // blanks only: not empty, compared as they are
  full.hire.from = QDate(2000, 1, 1);  // changed: filters
  // Moving one end brings the whole range into the condition: the surname case expects the loaded
  // 1938 start together with this new end. The contract range stays untouched on purpose, to show
  // that it is skipped between its changed neighbours.
  full.birth.to = QDate(2000, 12, 31);
  full.min = 1234.5;
  full.max = 8000;
  // The condition takes the list index less one, as text: 2 gives "1", 1 gives "0", and 0 adds no
  // condition.
  full.sexIndex = 2;
  struct Case {
    const char* what;
    StaffFilters f;
    QString field;
    QStringList conditions;
    // There is one value for each question mark, in the same order. The surname case has 14
    // conditions, three of them ranges with two marks, which makes 17 values.
    QVariantList values;
  };
  const QList<Case> cases = {
      {"department: only the hire dates, changed", full, "txtDepartament", {"DataAngajarii BETWEEN ? AND ?"},
       {QDate(2000, 1, 1), kDay}},
      {"department on defaults: nothing", defaults(), "txtDepartament", {}, {}},
      {"job: the changed hire dates, then the department",
       full,
       "txtFunctie",
       {"DataAngajarii BETWEEN ? AND ?", "Departament = ?"},
       {QDate(2000, 1, 1), kDay, "v-txtDepartament"}},
      {"salary kind: not the salary range after it",
       full,
       "txtTip",
       {"DataAngajarii BETWEEN ? AND ?", "Departament = ?", "Functie = ?", "Meserie = ?", "GrupaMunca = ?"},
       {QDate(2000, 1, 1), kDay, "v-txtDepartament", "v-txtFunctie", "v-txtMeserie", "v-txtgrupaMunca"}},
      {"currency: the salary range as numbers",
       full,
       "txtvaluta",
       {"DataAngajarii BETWEEN ? AND ?", "Departament = ?", "Functie = ?", "Meserie = ?", "GrupaMunca = ?", "Tip = ?",
        "Salariu BETWEEN ? AND ?"},
       {QDate(2000, 1, 1), kDay, "v-txtDepartament", "v-txtFunctie", "v-txtMeserie", "v-txtgrupaMunca", "v-txtTip", 1234.5,
        8000.0}},
      {"surname: every filter before it, the untouched contract dates left out, the blanks kept, sex as \"1\"",
       full,
       "txtnume",
       {"DataAngajarii BETWEEN ? AND ?", "Departament = ?", "Functie = ?", "Meserie = ?", "GrupaMunca = ?", "Tip = ?",
        "Salariu BETWEEN ? AND ?", "Valuta = ?", "Timp = ?", "Durata = ?", "Invaliditate = ?", "DataNasterii BETWEEN ? AND ?",
        "Localitate = ?", "Sex = ?"},
       {QDate(2000, 1, 1), kDay, "v-txtDepartament", "v-txtFunctie", "v-txtMeserie", "v-txtgrupaMunca", "v-txtTip", 1234.5,
        8000.0, "v-txtvaluta", "v-txtTimp", "v-txtDurata", "v-txtInvaliditate", QDate(1938, 3, 29), QDate(2000, 12, 31),
        "  ", "1"}},
      {"code on defaults: only the salary range",
       defaults(),
       "txtcod",
       {"Salariu BETWEEN ? AND ?"},
       {0.0, 999999999.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The position is a cut: only filters standing before the field count, and the field itself is
    // left out. For "txtTip" that drops both "Tip = ?" and the salary range, while for "txtvaluta"
    // both are in.
    const StaffCondition got = staffCondition(c.f, filterPosition(c.field));
    EXPECT_EQ(got.conditions, c.conditions);
    EXPECT_EQ(got.values, c.values);
  }
  // The report's run takes every filter, the code last but one before the sex ("Masculin" is "0").
  StaffFilters man = defaults();
  man.sexIndex = 1;
  // The code is text, so its leading zeros must survive into the bound value.
  man.texts.insert("txtcod", "0012");
  // Position 19 lies beyond the code's own place, so the code's condition is included, unlike in
  // the "txtcod" case above. The salary range has no untouched state and appears even with its
  // starting limits.
  const StaffCondition all = staffCondition(man, 19);
  EXPECT_EQ(all.conditions, (QStringList{"Salariu BETWEEN ? AND ?", "Sex = ?", "Cod = ?"}));
  EXPECT_EQ(all.values, (QVariantList{0.0, 999999999.0, "0", "0012"}));
  // The bounds a payroll call takes: null while a range is as loaded.
  EXPECT_EQ(man.hire.bounds(), (QVariantList{QVariant(), QVariant()}));
  // Only the start was moved, yet both ends are given; an untouched range still yields two
  // entries, both null, so the number of arguments stays the same.
  EXPECT_EQ(full.hire.bounds(), (QVariantList{QDate(2000, 1, 1), kDay}));
}

TEST(StaffLookups, PatternsHeadingsAndOrder) {
  struct Case {
    QString field, typed;
    QString text;
    QVariant pattern;
  };
  // Blanks count as typed text and give "   %", but a truly empty field drops the LIKE altogether.
  // In the last case the first parameter is therefore the lower salary limit, 0.0, and the name
  // column gets another separator and heading.
  const QList<Case> cases = {
      {"txtDepartament", "Pop", "SELECT DISTINCT Departament FROM Sal_Pers WITH (NOLOCK) WHERE Departament LIKE ? ORDER BY Departament", "Pop%"},
      {"txtnume", "/escu", "SELECT Nume, Prenume, Cod FROM Sal_Pers WHERE Nume LIKE ? AND Salariu BETWEEN ? AND ? ORDER BY Nume, Prenume, Cod", "%escu"},
      {"txtprenume", "Ion/Vasile", "SELECT Nume, Prenume FROM Sal_Pers WHERE Prenume LIKE ? AND Salariu BETWEEN ? AND ? ORDER BY Nume, Prenume", "Ion%Vasile"},
      {"txtFunctie", "a_b", "SELECT DISTINCT Functie FROM Sal_Pers WITH (NOLOCK) WHERE Functie LIKE ? ORDER BY Functie", "a_b%"},
      {"txtMeserie", "   ", "SELECT DISTINCT Meserie FROM Sal_Pers WITH (NOLOCK) WHERE Meserie LIKE ? ORDER BY Meserie", "   %"},
      {"txtcod", "00", "SELECT Cod, ISNULL(Nume, '') + '  ' + ISNULL(Prenume, '') AS [Nume angajat] FROM Sal_Pers WITH (NOLOCK) WHERE Cod LIKE ? AND Salariu BETWEEN ? AND ? ORDER BY Cod", "00%"},
      {"txtcod", "", "SELECT Cod, ISNULL(Nume, '') + ', ' + ISNULL(Prenume, '') AS [ ] FROM Sal_Pers WITH (NOLOCK) WHERE Salariu BETWEEN ? AND ? ORDER BY Cod", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.field + " " + c.typed).toStdString());
    LookupContext ctx;
    ctx.texts.insert(c.field, c.typed);
    // The surname, first name and code lookups bind both salary limits, so the context must supply
    // them. No dates are given, and no case expects a date condition.
    ctx.numbers = {{"txtMin", 0}, {"txtMax", 999999999}};
    const Statement st = staffLookup(c.field, ctx);
    EXPECT_EQ(st.text, c.text);
    // Calling first() on an empty list is not allowed in Qt, so the test stops here instead of
    // going on to read the pattern.
    ASSERT_FALSE(st.params.isEmpty());
    EXPECT_EQ(st.params.first(), c.pattern);
  }
}

TEST(StaffRanges, DefaultsWidenedSoThatNobodyIsLeftOut) {
  // Staff hired in 1985, born in 1938 and one born after the adult limit: the pickers hold them all.
  const StaffRanges r = defaultRanges(QDate(2024, 2, 29), {QDate(1985, 9, 2), QDate(2024, 1, 1), QDate(1985, 8, 28),
                                                           QDate(2030, 1, 1), QDate(1938, 3, 29), QDate(2009, 5, 5)});
  EXPECT_EQ(r.hire.from.value, QDate(1985, 9, 2));
  EXPECT_EQ(r.hire.to.value, QDate(2024, 2, 29));
  EXPECT_EQ(r.contract.from.value, QDate(1985, 8, 28));
  EXPECT_EQ(r.contract.to.value, QDate(2030, 1, 1));
  // The picker's limit has to move with the value, otherwise a contract date in 2030 would lie
  // outside what the picker can hold.
  EXPECT_EQ(r.contract.to.max, QDate(2030, 1, 1));
  EXPECT_EQ(r.birth.from.value, QDate(1938, 3, 29));
  // Sixteen years before the working date is 29 February 2008, so the birth date in 2009 pushes
  // the end forward.
  EXPECT_EQ(r.birth.to.value, QDate(2009, 5, 5));
  // Nobody outside them: the window's own dates, the birth range ending 16 years before the working date.
  const StaffRanges plain = defaultRanges(QDate(2024, 3, 15), {});
  EXPECT_EQ(plain.hire.from.value, QDate(1990, 1, 1));
  EXPECT_EQ(plain.hire.to.max, QDate(2024, 3, 15));
  EXPECT_EQ(plain.birth.from.value, QDate(1940, 1, 1));
  EXPECT_EQ(plain.birth.to.value, QDate(2008, 3, 15));
  EXPECT_EQ(plain.birth.to.max, QDate(2008, 3, 15));
}

TEST(StaffWindow, CascadesChoicesAndKeys) {
  const QStringList all = {"txtDepartament", "txtFunctie", "txtMeserie", "txtgrupaMunca", "txtTip", "txtvaluta", "txtTimp",
                           "txtDurata", "txtInvaliditate", "txtLocalitate", "txtnume", "txtprenume", "txtcod"};
  QList<CascadeCase> cascades;
  // Each lookup is paired with all those after it, because its value narrows only the later ones.
  // The last field, "txtcod", gets an empty list.
  for (int i = 0; i < all.size(); ++i) cascades << CascadeCase{all[i], all.mid(i + 1)};
  checkCascades(D(), QString(), cascades);
  // The last name in each row is the field that follows a choice. It need not be the next lookup:
  // "txtTimp" leads to the contract start date. The surname is missing here because its choice
  // fills three fields and is checked separately below.
  checkChoices(D(), QString(),
               {{"txtDepartament", "Departament", "Departament", 1, {}, {}, "txtFunctie"},
                {"txtFunctie", "Functie", "Functie", 1, {}, {}, "txtMeserie"},
                {"txtMeserie", "Meserie", "Meserie", 1, {}, {}, "txtgrupaMunca"},
                {"txtgrupaMunca", "Grupa Munca", "GrupaMunca", 1, {}, {}, "txtTip"},
                {"txtTip", "Tip salariu", "Tip salariu", 1, {}, {}, "txtvaluta"},
                {"txtvaluta", "Valuta", "Valuta", 1, {}, {}, "txtTimp"},
                {"txtTimp", "Timp", "Timp", 1, {}, {}, "DataCDela"},
                {"txtDurata", "Durata", "Durata", 1, {}, {}, "txtInvaliditate"},
                {"txtInvaliditate", "Invaliditate", "Invaliditate", 1, {}, {}, "DataNDela"},
                {"txtLocalitate", "Localitate", "Localitate", 1, {}, {}, "cmbSex"},
                {"txtprenume", "Prenume", "Prenume", 2, {}, {}, "txtcod"},
                {"txtcod", "Cod", "Cod", 1, {}, {}, "Raport"}});
  // Each row gives the field, the one ahead and the one behind. These moves differ from those
  // after a choice: "txtTip" goes on to "txtMin" here, but a chosen salary kind skips the salary
  // range and lands on "txtvaluta".
  checkLookupMoves(D(), QString(),
                   {{"txtDepartament", "txtFunctie", "LaData"},
                    {"txtTip", "txtMin", "txtgrupaMunca"},
                    {"txtvaluta", "txtTimp", "txtMax"},
                    {"txtTimp", "DataCDela", "txtvaluta"},
                    {"txtDurata", "txtInvaliditate", "DataCLa"},
                    {"txtLocalitate", "cmbSex", "DataNLa"},
                    {"txtnume", "txtprenume", "cmbSex"},
                    {"txtcod", "Raport", "txtprenume"}});
  // The two directions do not mirror each other: Enter on "DataNLa" goes to "cmbSex", while Left
  // from there goes to "txtLocalitate". Empty braces in the third place mean that no target field
  // is named.
  checkKeys(D(), QString(),
            {{"cmbTipRaport", key::Tab, "cmbSortareRaport"},
             {"cmbSortareRaport", key::Left, "cmbTipRaport"},
             {"DataNLa", key::Enter, "cmbSex"},
             {"cmbSex", key::Left, "txtLocalitate"},
             {"txtMin", key::Right, "txtMax"},
             {"txtMin", key::Down, {}, false},
             {"txtMax", key::Up, "txtMin"},
             {"txtMax", key::Esc, {}, true, {}, true},
             {"txtDepartament", key::Esc, {}, false, {}, true},
             {"txtcod", key::Esc, {}, false},
             {"cmdExit", key::Tab, {}, true},
             {"Raport", key::Left, "txtcod"},
             {"DeLaData", key::Esc, {}, false}});

  // The surname list fills surname, first name and code, all three unmarked, and moves to the code.
  Harness h(D());
  ASSERT_TRUE(h.load(QString(), kDay));
  // The first inner list holds the column headings and the second the chosen row, matched by
  // position.
  h.choose("txtnume", {{"Nume", "Prenume", "Cod"}, {"Țăndărică-Bâlă", "Ștefan-Cătălin", "0004"}});
  for (const auto& [field, text] : QList<QPair<QString, QString>>{{"txtnume", "Țăndărică-Bâlă"},
                                                                   {"txtprenume", "Ștefan-Cătălin"},
                                                                   {"txtcod", "0004"}}) {
    EXPECT_EQ(h.controls.text(field), text);
    // Values filled from a list must not be marked as edited, since an edited field that was not
    // chosen again stops the run.
    EXPECT_FALSE(h.controls.dataChanged(field)) << field.toStdString();
  }
  EXPECT_EQ(h.controls.focused(), "txtcod");
  // A blank passes into a field; the apostrophe does not.
  EXPECT_EQ(h.keyPress("txtnume", ' '), ' ');
  // A result of 0 means the key was swallowed.
  EXPECT_EQ(h.keyPress("txtnume", '\''), 0);
  // A salary kind typed and not chosen stops the run, named as the window names it.
  h.type("txtTip", "Permanent");
  h.fc.click("Raport");
  ASSERT_FALSE(h.services.messages.isEmpty());
  EXPECT_TRUE(h.services.messages.last().prompt.contains(" - Tip salariu")) << h.services.messages.last().prompt.toStdString();
  // The message alone is not enough: nothing may have been shown either, which proves that the run
  // stopped before the report.
  EXPECT_TRUE(h.services.shown.isEmpty());
}

TEST(StaffWindow, ASecondLoadKeepsTheLookupsButTheNamesAndResetsTheRest) {
  Harness h(D());
  ASSERT_TRUE(h.load(QString(), kDay));
  h.choose("txtDepartament", {{"Departament"}, {"Productie"}});
  h.choose("txtnume", {{"Nume", "Prenume", "Cod"}, {"Rusu", "Mihai", "0013"}});
  // One control of each kind is moved away from its loaded value, so that the second load has
  // something to reset.
  h.controls.setListIndex("cmbTipRaport", 3);
  h.controls.setDate("DataNDela", QDate(1960, 1, 1));
  h.controls.setNumber("txtMax", 5000);
  // Loading again on the same harness is what matters here, as a new one would start empty and
  // prove nothing about kept values.
  ASSERT_TRUE(h.load(QString(), kDay));
  EXPECT_EQ(h.controls.text("txtDepartament"), "Productie");
  for (const char* emptied : {"txtnume", "txtprenume", "txtcod"}) EXPECT_EQ(h.controls.text(emptied), "") << emptied;
  EXPECT_EQ(h.controls.listIndex("cmbTipRaport"), 0);
  EXPECT_EQ(h.controls.listIndex("cmbSex"), 0);
  // The birth range returns to the default dates, not to the 1960 start set above.
  EXPECT_EQ(h.controls.date("DataNDela"), QDate(1940, 1, 1));
  EXPECT_EQ(h.controls.date("DataNLa"), QDate(2010, 3, 15));
  EXPECT_EQ(h.controls.number("txtMax"), 999999999);
  EXPECT_EQ(h.controls.focused(), "cmbTipRaport");
  // The dates as loaded set no condition: the department's list is narrowed by nothing but the salary.
  h.controls.setFocus("txtFunctie");
  h.keyDown("txtFunctie", key::Enter);
  ASSERT_FALSE(h.services.lookups.isEmpty());
  // The job lookup binds the department and nothing else: its own field is empty, so there is no
  // pattern, the hire dates are untouched, and the salary range comes after the job in the
  // window's order.
  EXPECT_EQ(h.services.lookups.last().params, (QVariantList{"Productie"}));
}
