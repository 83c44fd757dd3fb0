// Laying reports out: groups and totals, suppression, format hooks, several tables, pages,
// cross-tabs, subreports, charts and what a click reads.
#include "platform/report/layout.h"
#include "reporttest.h"

#include <QPageSize>

using namespace report;
using reporttest::bandSections;
using reporttest::errorNumber;
using reporttest::rows;
using reporttest::texts;

namespace {

// Sales by criterion: a group with header and footer, running and group totals, report totals.
const char* kSales = R"({
  "name": "Vanzari",
  "groups": [{"column": "Criteriu", "sort": "asc"}],
  "sections": [
    {"kind": "reportHeader", "name": "RH", "objects": [{"type": "text", "name": "Text1", "text": "Raport Vanzari", "rect": [0,0,100,8]}]},
    {"kind": "groupHeader", "name": "GH", "group": 1, "objects": [{"type": "field", "field": "Criteriu", "rect": [0,0,60,5]}]},
    {"kind": "details", "name": "D", "height": 5, "objects": [
      {"type": "field", "field": "Document", "rect": [0,0,30,5]},
      {"type": "field", "field": "Valoarea", "rect": [30,0,30,5], "format": "#,##0.00", "align": "right"},
      {"type": "summary", "name": "Cumulat", "field": "Valoarea", "running": true, "group": 1, "rect": [60,0,30,5], "format": "0.00"}]},
    {"kind": "groupFooter", "name": "GF", "group": 1, "objects": [
      {"type": "summary", "name": "TotGrup", "field": "Valoarea", "rect": [30,0,30,5], "format": "#,##0.00"},
      {"type": "summary", "name": "NrDoc", "op": "count", "rect": [60,0,10,5]}]},
    {"kind": "reportFooter", "name": "RF", "objects": [
      {"type": "summary", "name": "TotGeneral", "field": "Valoarea", "rect": [30,0,30,5], "format": "#,##0.00"},
      {"type": "summary", "name": "Maxim", "field": "Valoarea", "op": "max", "rect": [60,0,30,5]},
      {"type": "summary", "name": "Media", "field": "Valoarea", "op": "avg", "rect": [90,0,30,5], "format": "0.00"}]}
  ]})";

// The criteria alternate on purpose. Sorted ascending they give two groups, Branza (20 + 30.25 =
// 50.25) and Lapte (1000.5 + 250 = 1250.5). Unsorted, the value changes on every row and gives
// four groups, which the chart test relies on.
RowSourcePtr salesRows() {
  return rows({"Criteriu", "Document", "Valoarea"}, {{"Lapte", "F1", 1000.5},
                                                    {"Branza", "F2", 20},
                                                    {"Lapte", "F3", 250},
                                                    {"Branza", "F4", 30.25}});
}

// Parses the definition again on each call, so a test may suppress sections, remove groups or swap
// the data without touching the report another test uses.
std::shared_ptr<Report> sales() {
  auto r = reporttest::make(kSales);
  r->setDataSource(salesRows());
  return r;
}

}  // namespace

// Covers one pass over the sample data: sorting, running totals, group totals and report totals.
// The expected texts follow from the four rows in salesRows(), so changing a row there changes
// most of the lists here.
TEST(Layout, GroupsSortAndTotalPerGroupAndReport) {
  const auto doc = sales()->render();
  // The definition has no page header or footer, so the list holds just the report, group and
  // detail bands. Each footer must come before the next group's header.
  EXPECT_EQ(QStringList({"RH", "GH", "D", "D", "GF", "GH", "D", "D", "GF", "RF"}), bandSections(*doc));
  EXPECT_EQ(QStringList({"Branza", "Lapte"}), texts(*doc, "Criteriu"));
  // The sort orders the groups by their value. Inside a group the rows keep the data's order, so
  // F2 stays before F4 and F1 before F3.
  EXPECT_EQ(QStringList({"F2", "F4", "F1", "F3"}), texts(*doc, "Document"));
  // The format pattern is written with a comma for thousands and a point for decimals, but the
  // output uses the Romanian separators: 1000.5 under "#,##0.00" prints as 1.000,50.
  EXPECT_EQ(QStringList({"20,00", "30,25", "1.000,50", "250,00"}), texts(*doc, "Valoarea"));
  // The running total starts again with every group.
  EXPECT_EQ(QStringList({"20,00", "50,25", "1.000,50", "1.250,50"}), texts(*doc, "Cumulat"));
  EXPECT_EQ(QStringList({"50,25", "1.250,50"}), texts(*doc, "TotGrup"));
  // The count summary names no field, so it counts the rows of its group, two in each.
  EXPECT_EQ(QStringList({"2", "2"}), texts(*doc, "NrDoc"));
  EXPECT_EQ(QStringList({"1.300,75"}), texts(*doc, "TotGeneral"));
  // Maxim has no format, so the value keeps the one decimal it has instead of being padded to two.
  EXPECT_EQ(QStringList({"1.000,5"}), texts(*doc, "Maxim"));
  // 1300.75 / 4 = 325.1875, rounded to two decimals.
  EXPECT_EQ(QStringList({"325,19"}), texts(*doc, "Media"));
  // The group tree: one entry per group, on the page where it starts.
  ASSERT_EQ(2, doc->groups.size());
  // Entries follow the sorted print order, so Branza is first although Lapte opens the data. Pages
  // count from 0 here.
  EXPECT_EQ("Branza", doc->groups[0].text);
  EXPECT_EQ(0, doc->groups[0].page);
}

TEST(Layout, GroupsWithoutSortKeepTheOrderTheyFirstAppearIn) {
  auto r = reporttest::make(R"({"groups": ["Criteriu"], "sections": [
      {"kind": "groupHeader", "group": 1, "objects": [{"type": "field", "field": "Criteriu", "rect": [0,0,60,5]}]},
      {"kind": "details", "objects": [{"type": "field", "field": "Document", "rect": [0,0,30,5]}]}]})");
  r->setDataSource(rows({"Criteriu", "Document"}, {{"Lapte", "F1"}, {"Branza", "F2"}, {"Branza", "F3"}, {"Lapte", "F4"}}));
  const auto doc = r->render();
  // A group starts wherever its value changes in the data's own order.
  EXPECT_EQ(QStringList({"Lapte", "Branza", "Lapte"}), texts(*doc, "Criteriu"));
  // No row is moved to join an earlier group of the same value: F4 stays last, under a second
  // Lapte header.
  EXPECT_EQ(QStringList({"F1", "F2", "F3", "F4"}), texts(*doc, "Document"));
}

// Each block builds its own report, because suppression and group removal change the report object
// itself and would carry over into the next case.
TEST(Layout, SuppressionOfSectionsObjectsBlankSectionsAndGroupLevels) {
  {  // A suppressed section prints nowhere; a suppressed field is not drawn but the click still lists it.
    auto r = sales();
    r->setSuppress("GH", true);
    r->object("Document").suppress = true;
    const auto doc = r->render();
    EXPECT_FALSE(bandSections(*doc).contains("GH"));
    EXPECT_TRUE(texts(*doc, "Document").isEmpty());
    // itemsOf() returns hidden items too, while texts() skips them. That is how the same field
    // gives an empty list above and four items here. The assertion also guards the indexing below.
    ASSERT_EQ(4, doc->itemsOf("Document").size());
    EXPECT_TRUE(doc->itemsOf("Document")[0]->isHidden());
    // The hidden item still carries its text, and the first one is F2 because the Branza group
    // prints first.
    EXPECT_EQ("F2", doc->itemsOf("Document")[0]->text);
  }
  {  // Removing the group level removes its sections; its totals fall back to the whole report.
    auto r = sales();
    // Group levels count from 1. Removing the level drops its header and footer sections and also
    // its sort, so the rows go back to the data's order.
    r->removeGroup(1);
    EXPECT_EQ(0, r->groupCount());
    const auto doc = r->render();
    EXPECT_EQ(QStringList({"RH", "D", "D", "D", "D", "RF"}), bandSections(*doc));
    EXPECT_EQ(QStringList({"F1", "F2", "F3", "F4"}), texts(*doc, "Document"));
    // Cumulat was set to restart with group 1. With that level gone it runs on through the report:
    // 1000.5, + 20 = 1020.5, + 250 = 1270.5, + 30.25 = 1300.75.
    EXPECT_EQ(QStringList({"1.000,50", "1.020,50", "1.270,50", "1.300,75"}), texts(*doc, "Cumulat"));
    // The one level is already gone, so asking for level 1 again is an error rather than a silent
    // no-op.
    EXPECT_EQ(err::NoSuchMember, errorNumber([&] { r->removeGroup(1); }));
  }
  {  // Suppress when blank: a line whose fields are all empty does not print.
    // The constant label "Nota:" does not keep the line alive; only the field's value counts. A
    // null and an empty string are both blank, so two of the four rows print.
    auto r = reporttest::make(R"({"sections": [{"kind": "details", "name": "D", "suppressBlank": true, "objects": [
        {"type": "text", "text": "Nota:", "rect": [0,0,15,5]}, {"type": "field", "field": "Nota", "rect": [15,0,60,5]}]}]})");
    r->setDataSource(rows({"Nota"}, {{"prima"}, {QVariant()}, {""}, {"a doua"}}));
    const auto doc = r->render();
    EXPECT_EQ(QStringList({"prima", "a doua"}), texts(*doc, "Nota"));
  }
}

TEST(Layout, FormatHookChangesHoldForTheOneInstance) {
  auto r = sales();
  QStringList seen;
  // The section is named "D" in the definition and hooked as "d", so the lookup ignores case.
  r->onFormat("d", [&](FormatContext& f) {
    seen << f.value("Document").toString() + ":" + f.fieldValue("Valoarea").toString();
    if (f.fieldValue("Valoarea").toDouble() > 500) {
      f.object("Valoarea").color = Qt::red;
      // The decimals set here win over the two in the object's "#,##0.00" format, which is why
      // 1000.5 prints as 1.000,5 below.
      f.object("Valoarea").decimals = 1;
      f.object("Document").font.setPointSizeF(14);
    }
    // Suppresses this one line from inside its own hook; the other detail lines still print.
    if (f.value("Document") == "F4") f.sectionState().suppress = true;
  });
  const auto doc = r->render();
  // The hook runs once per line, in print order, and sees raw values rather than formatted text.
  // F4 is in the list because the hook must run before it can suppress the line. A second
  // formatting pass over a line would show up here as a duplicate.
  EXPECT_EQ(QStringList({"F2:20", "F4:30.25", "F1:1000.5", "F3:250"}), seen);
  const auto values = doc->itemsOf("Valoarea");
  // A line suppressed by its hook leaves no items at all, unlike a suppressed object, which stays
  // in the document as a hidden item.
  ASSERT_EQ(3, values.size());  // F4 was suppressed by the hook
  EXPECT_EQ("20,00", values[0]->text);
  EXPECT_EQ(QColor(Qt::black).rgba(), values[0]->color);
  EXPECT_EQ("1.000,5", values[1]->text);
  EXPECT_EQ(QColor(Qt::red).rgba(), values[1]->color);
  // The red mark does not leak to the next line.
  EXPECT_EQ("250,00", values[2]->text);
  EXPECT_EQ(QColor(Qt::black).rgba(), values[2]->color);
  // Items hold an index into the document's font table, not a font. Items 1 and 2 are F1 and F3:
  // the first was enlarged by the hook, the second must be back at the report's 9 points.
  EXPECT_DOUBLE_EQ(14, doc->fonts[doc->itemsOf("Document")[1]->font].pointSizeF());
  EXPECT_DOUBLE_EQ(9, doc->fonts[doc->itemsOf("Document")[2]->font].pointSizeF());
  // The report's own state is untouched by the hook.
  EXPECT_EQ(QColor(Qt::black), r->object("Valoarea").color);
  // A hook for an unknown section fails at registration, so a misspelt name does not wait for
  // render() to be noticed.
  EXPECT_EQ(err::NoSuchMember, errorNumber([&] { r->onFormat("Section99", [](FormatContext&) {}); }));
}

// Guards the working copies that hooks change. A page header's hook can run while a detail line
// with its own changes is still being placed, so neither may overwrite the other's state. The page
// leaves 40 - 2 x 5 - 6 = 24 mm under the header, and a line with three products needs 20, so the
// next line has to start a new page.
TEST(Layout, HookedPageHeadersFormedWhileAHookedLineIsPlacedKeepTheirOwnChanges) {
  // Small pages: a line and its products fill one page, so the page header is formed, through its
  // own hook, in the middle of placing the next line, some of them credit lines marked by theirs.
  auto r = reporttest::make(R"({"page": {"size": [120, 40], "margins": 5},
    "sections": [
      {"kind": "pageHeader", "name": "PH", "height": 6, "objects": [
        {"type": "text", "name": "TitluDocument", "text": "Document", "rect": [0,0,40,5]},
        {"type": "text", "name": "TitluValoare", "text": "Valoare", "rect": [40,0,30,5], "align": "right"},
        {"type": "text", "name": "Cap", "text": "Cap", "rect": [75,0,35,5]}]},
      {"kind": "details", "name": "D", "objects": [
        {"type": "field", "field": "Document", "rect": [0,0,40,5]},
        {"type": "field", "field": "Valoare", "rect": [40,0,30,5], "format": "#,##0.00", "align": "right"},
        {"type": "subreport", "name": "Linii", "report": "linii", "links": {"Document": "Document"}, "rect": [10,5,100,5]}]}],
    "subreports": {"linii": {"sections": [
      {"kind": "details", "name": "SD", "height": 5, "objects": [{"type": "field", "field": "Produs", "rect": [0,0,100,5]}]}]}}
  })");
  r->setDataSource(rows({"Document", "Valoare"}, {{"FF-2026/000481", 11900.5},
                                                  {"Storno FF-2026/000481", -11900.5},
                                                  {"Chitanta 17 (casa)", 250},
                                                  {"Nota credit NC-0003", -35.75},
                                                  {"FF-2026/000502", 0.01}}));
  QVector<QVariantList> products;
  // The main report's keys are repeated here, since the link compares the Document value of both
  // sides. The fifteen rows are set once for the whole report, and each line picks its own three.
  for (const char* doc : {"FF-2026/000481", "Storno FF-2026/000481", "Chitanta 17 (casa)", "Nota credit NC-0003",
                          "FF-2026/000502"})
    for (int i = 1; i <= 3; ++i)
      products.append({doc, QStringLiteral("%1 / Îngrășământ azotat, sac 50 kg, lot %2").arg(doc).arg(i)});
  r->subreport("Linii").setDataSource(rows({"Document", "Produs"}, products));
  int headers = 0;
  // Numbers the header by counting hook calls. The texts checked below can match only if the hook
  // runs once for each page and in page order.
  r->onFormat("PH", [&](FormatContext& f) { f.object("Cap").text = QStringLiteral("Foaia %1").arg(++headers); });
  r->onFormat("D", [](FormatContext& f) {
    // Returning early leaves lines of zero or more untouched. Changes made for the previous credit
    // line must not show on them.
    if (f.value("Valoare").toDouble() >= 0) return;
    for (int i = 0; i < f.objectCount(); ++i) {
      f.object(i).color = Qt::red;
      f.object(i).font.setBold(true);
    }
  });
  const auto doc = r->render();

  // Stops here on a wrong page count, before the comparisons that depend on one line per page.
  ASSERT_EQ(5, doc->pageCount());
  QStringList pages;
  for (int p = 1; p <= doc->pageCount(); ++p) pages << QStringLiteral("Foaia %1").arg(p);
  EXPECT_EQ(pages, texts(*doc, "Cap"));
  // Every line keeps its products, whatever page header came in between.
  const QStringList products5 = texts(*doc, "Produs");
  ASSERT_EQ(15, products5.size());
  // Index 10 is the fourth line's second product: 3 lines x 3 products + 1.
  EXPECT_EQ("Nota credit NC-0003 / Îngrășământ azotat, sac 50 kg, lot 2", products5[10]);
  const auto values = doc->itemsOf("Valoare");
  ASSERT_EQ(5, values.size());
  const QStringList shown = {"11.900,50", "-11.900,50", "250,00", "-35,75", "0,01"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const bool credit = i == 1 || i == 3;
    EXPECT_EQ(shown[i], values[i]->text);
    EXPECT_EQ(QColor(credit ? Qt::red : Qt::black).rgba(), values[i]->color);
    EXPECT_EQ(credit, doc->fonts[values[i]->font].bold());
    EXPECT_EQ(credit, doc->fonts[doc->itemsOf("Document")[i]->font].bold());
  }
  // Item 3 is the first product of the second line, a credit line. Marking the line's objects in
  // red must not colour what its subreport prints.
  EXPECT_EQ(QColor(Qt::black).rgba(), doc->itemsOf("Produs")[3]->color);  // the products keep their own
  EXPECT_EQ(QColor(Qt::black), r->object("Valoare").color);
  EXPECT_FALSE(r->object("Document").font.bold());
  // The page header's hook rewrote this text five times, yet the report still holds the text of
  // its definition.
  EXPECT_EQ("Cap", r->object("Cap").text);
}

// Settings made on the report after it is parsed must win over both the definition and the data.
TEST(Layout, RunTimeSettingsTextsFormulasAndColours) {
  auto r = reporttest::make(R"({"sections": [
      {"kind": "reportHeader", "objects": [
        {"type": "text", "name": "Text1", "text": "Vanzari", "rect": [0,0,100,8]},
        {"type": "formula", "name": "Societate", "rect": [0,8,100,5]},
        {"type": "formula", "name": "Bool", "value": 0, "rect": [0,13,10,5]},
        {"type": "box", "name": "Galben", "back": "&HBFFFFF", "rect": [0,0,190,20]}]},
      {"kind": "details", "objects": [{"type": "field", "field": "Cont", "rect": [0,0,30,5]},
                                      {"type": "field", "name": "Valuta", "rect": [30,0,30,5]}]}]})");
  r->setDataSource(rows({"Cont", "Valuta"}, {{"401", "ROL"}}));
  r->setText("Text1", "Achizitii");
  r->setFormula("Societate", "Pop's Impex SRL 2026");  // a value: the apostrophe is just a character
  // Formula objects can be addressed by position, counted from 1 among the formulas: Societate is
  // 1 and Bool is 2, so this replaces Bool's 0 with 1.
  r->setFormula(2, 1);
  r->setFormula("Valuta", "Echivalent ROL");          // a bound field made to show a value
  r->setBackColor("Galben", QColor(Qt::white));
  const auto doc = r->render();
  EXPECT_EQ(QStringList({"Achizitii"}), texts(*doc, "Text1"));
  EXPECT_EQ(QStringList({"Pop's Impex SRL 2026"}), texts(*doc, "Societate"));
  EXPECT_EQ(QStringList({"1"}), texts(*doc, "Bool"));
  // The column holds "ROL", but the value set on the field is what prints.
  EXPECT_EQ(QStringList({"Echivalent ROL"}), texts(*doc, "Valuta"));
  EXPECT_EQ(QColor(Qt::white).rgba(), doc->itemsOf("Galben")[0]->back);
  EXPECT_EQ(err::NoSuchMember, errorNumber([&] { r->setText("Text99", "x"); }));
  // The definition has two formula objects, so position 3 does not exist. The bound field given a
  // value above does not count as a third.
  EXPECT_EQ(err::NoSuchMember, errorNumber([&] { r->setFormula(3, 1); }));
}

// Three tables feed one report. Table 2 drives the detail lines, and the page header reads single
// values from tables 1 and 3. Numar names its table, while Client and Suma are found by column
// name although they are not in the detail table.
TEST(Layout, FieldsReadHeaderLinesAndOtherTablesByNameOrPosition) {
  auto r = reporttest::make(R"({"detailTable": 2, "sections": [
      {"kind": "pageHeader", "objects": [
        {"type": "field", "field": "Numar", "table": 1, "rect": [0,0,30,5]},
        {"type": "field", "field": "Client", "rect": [30,0,60,5]},
        {"type": "field", "name": "Incasat", "field": "Suma", "rect": [90,0,30,5], "format": "0.00"}]},
      {"kind": "details", "objects": [
        {"type": "field", "field": "Produs", "rect": [0,0,60,5]},
        {"type": "field", "name": "Cant", "position": 2, "rect": [60,0,20,5]}]}]})");
  r->setDataSource(rows({"Numar", "Client"}, {{1043, "Alfa SRL"}}), 1);
  // Two rows in the detail table give two printed lines; the one-row tables beside it do not
  // change that count.
  r->setDataSource(rows({"Produs", "Cantitate"}, {{"Lapte", 3}, {"Unt", 5}}), 2);
  r->setDataSource(rows({"Suma"}, {{99.5}}), 3);
  const auto doc = r->render();
  EXPECT_EQ(QStringList({"1043"}), texts(*doc, "Numar"));
  EXPECT_EQ(QStringList({"Alfa SRL"}), texts(*doc, "Client"));
  EXPECT_EQ(QStringList({"99,50"}), texts(*doc, "Incasat"));
  EXPECT_EQ(QStringList({"Lapte", "Unt"}), texts(*doc, "Produs"));
  // Cant is bound to position 2 with no column name. Positions count from 1, so it reads
  // Cantitate.
  EXPECT_EQ(QStringList({"3", "5"}), texts(*doc, "Cant"));
}

TEST(Layout, FieldWithoutItsColumnIsAnErrorUnlessSuppressed) {
  auto r = sales();
  // Replaces the sample data with rows that lack the amount column, which the detail field and
  // several summaries need.
  r->setDataSource(rows({"Criteriu", "Document"}, {{"Lapte", "F1"}}));
  QString description;
  EXPECT_EQ(err::MissingColumn, errorNumber([&] { r->render(); }, &description));
  // The error text has to name the missing column, so that whoever reads it knows what the data
  // lacks.
  EXPECT_TRUE(description.contains("Valoarea")) << description.toStdString();

  // VNV is missing from the data as well, but the field is suppressed, so the report still renders
  // and its other field prints.
  auto q = reporttest::make(R"({"sections": [{"kind": "details", "objects": [
      {"type": "field", "field": "Document", "rect": [0,0,30,5]},
      {"type": "field", "field": "VNV", "suppress": true, "rect": [30,0,30,5]}]}]})");
  q->setDataSource(rows({"Document"}, {{"F1"}}));
  EXPECT_EQ(QStringList({"F1"}), texts(*q->render(), "Document"));
}

// Checks how the page height is shared out on A4 with 10 mm margins. The first page's lines start
// at 10 + 20 + 10 = 40 mm, leaving 239 mm and so 47 lines of 5 mm. Later pages start at 20 mm,
// leaving 259 mm and so 51 lines. The remaining 120 - 47 - 51 = 22 go on the third.
TEST(Layout, LongDataRunsOverPagesWithHeadersFootersAndPageNOfM) {
  auto r = reporttest::make(R"({"page": {"size": "A4", "margins": 10}, "sections": [
      {"kind": "reportHeader", "name": "RH", "height": 20, "objects": [{"type": "text", "name": "Titlu", "text": "Lista", "rect": [0,0,100,10]}]},
      {"kind": "pageHeader", "name": "PH", "height": 10, "objects": [{"type": "text", "name": "Cap", "text": "Nr", "rect": [0,0,20,5]}]},
      {"kind": "details", "name": "D", "height": 5, "objects": [{"type": "field", "field": "Nr", "rect": [0,0,20,5]}]},
      {"kind": "pageFooter", "name": "PF", "height": 8, "objects": [{"type": "special", "name": "Pagina", "text": "Pagina {page} din {pages}", "rect": [0,0,60,5]}]}]})");
  QVector<QVariantList> data;
  for (int i = 1; i <= 120; ++i) data.append(QVariantList{i});
  r->setDataSource(rows({"Nr"}, data));
  const auto doc = r->render();
  // Lines end 8 mm (the footer) above the bottom margin, at 279 mm: the first page holds the report
  // header, the page header and 47 lines, the next ones the page header and 51 lines.
  ASSERT_EQ(3, doc->pageCount());
  // The number of pages is known only when the last line is placed, yet page 1 must show it too,
  // so the total is filled in afterwards.
  EXPECT_EQ(QStringList({"Pagina 1 din 3", "Pagina 2 din 3", "Pagina 3 din 3"}), texts(*doc, "Pagina"));
  EXPECT_EQ(3, texts(*doc, "Cap").size());
  // The report header comes first, the page header under it.
  const Band& first = doc->bands[doc->pages[0].bands[0]];
  const Band& second = doc->bands[doc->pages[0].bands[1]];
  EXPECT_EQ("RH", first.section->name);
  EXPECT_EQ("PH", second.section->name);
  // The 10 mm margin plus the 20 mm report header.
  EXPECT_DOUBLE_EQ(30, second.rect.top());
  int lines[3] = {0, 0, 0};
  for (const Band& b : doc->bands) {
    if (b.section->name == "D") {
      ++lines[b.page];
      // The small tolerance absorbs rounding from adding up many band heights.
      EXPECT_LE(b.rect.bottom(), 297 - 10 - 8 + 1e-6);
    }
    if (b.section->name == "PF") {
      // The footer sits at the same height on every page, also on the last one, where the 22 lines
      // end far above it.
      EXPECT_DOUBLE_EQ(297 - 10 - 8, b.rect.top());
    }
  }
  EXPECT_EQ(47, lines[0]);
  EXPECT_EQ(51, lines[1]);
  EXPECT_EQ(22, lines[2]);
  EXPECT_EQ("120", doc->itemsOf("Nr").last()->text);
  EXPECT_EQ(2, doc->bands[doc->itemsOf("Nr").last()->band].page);
}

// Drives the layout by hand instead of through render(), as a viewer would to show the first pages
// while the rest is still being placed.
TEST(Layout, FirstPagesAreReadyBeforeTheWholeReportIsLaidOut) {
  auto r = reporttest::make(R"({"sections": [
      {"kind": "details", "height": 5, "objects": [{"type": "field", "field": "Nr", "rect": [0,0,20,5]}]},
      {"kind": "pageFooter", "height": 5, "objects": [{"type": "special", "name": "P", "text": "{page}/{pages}", "rect": [0,0,20,5]}]}]})");
  QVector<QVariantList> data;
  for (int i = 0; i < 2000; ++i) data.append(QVariantList{i});
  r->setDataSource(rows({"Nr"}, data));
  // The rows are read before the Layout is built, since here no render() call does it.
  r->readData();
  Layout layout(*r);
  // step() returns false while there is more to lay out and true once the report is finished.
  EXPECT_FALSE(layout.step(1));
  EXPECT_GE(layout.completePages(), 1);
  // The upper bound proves that the step stopped early; without it, a step that laid out the whole
  // report at once would pass the check above.
  EXPECT_LT(layout.completePages(), 5);
  // The footer's text is the last item on the page. Until the layout ends, the {pages} part shows
  // dots.
  EXPECT_EQ("1/...", layout.document()->pages[0].items.last().text);  // the total is not known yet
  while (!layout.step(10)) {
  }
  const int n = layout.document()->pageCount();
  // 2000 lines of 5 mm take 10,000 mm, so 30 pages or fewer would each need over 330 mm of lines.
  EXPECT_GT(n, 30);
  // The first page's footer, which showed dots before, must now carry the real total.
  EXPECT_EQ(QStringLiteral("1/%1").arg(n), texts(*layout.document(), "P").first());
}

// Group A takes 5 + 4 x 5 = 25 mm and group B 5 + 5 x 5 = 30 mm, together 55 mm in 50 mm of room.
// Without keeping together, B's header and four lines would still fit under A.
TEST(Layout, KeepTogetherNewPageAndGroupHeadersStayWithTheirLines) {
  auto r = reporttest::make(R"({"page": {"size": [100, 60], "margins": 5},
      "groups": [{"column": "G", "keepTogether": true}], "sections": [
      {"kind": "groupHeader", "name": "GH", "group": 1, "height": 5, "objects": [{"type": "field", "field": "G", "rect": [0,0,20,5]}]},
      {"kind": "details", "name": "D", "height": 5, "objects": [{"type": "field", "field": "N", "rect": [0,0,20,5]}]}]})");
  // 50 mm of room: 10 lines a page. Group A takes 5 lines, group B 6: B does not fit under A.
  QVector<QVariantList> data;
  for (int i = 0; i < 4; ++i) data.append(QVariantList{"A", i});
  for (int i = 0; i < 5; ++i) data.append(QVariantList{"B", i});
  r->setDataSource(rows({"G", "N"}, data));
  auto doc = r->render();
  ASSERT_EQ(2, doc->pageCount());
  // Item 1 is B's header, which must move to the second page together with all its lines.
  EXPECT_EQ(1, doc->bands[doc->itemsOf("G")[1]->band].page);

  // Changes the same report between two renders; the second render must pick up the new setting.
  r->section("GH").newPageBefore = true;
  doc = r->render();
  EXPECT_EQ(2, doc->pageCount());
  EXPECT_EQ(0, doc->bands[doc->itemsOf("G")[0]->band].page);  // nothing before it: no empty page
}

// The rows arrive unsorted and with repeated pairs. Central in month 1 adds 10 + 1 = 11, and
// Magazin in month 2 adds 5 + 7 = 12.
TEST(Layout, CrosstabSummarisesRowsByColumnsWithTotals) {
  auto r = reporttest::make(R"({"sections": [{"kind": "reportFooter", "objects": [
      {"type": "crosstab", "name": "Stoc", "rows": "Depozit", "columns": "Luna", "field": "Cantitate", "op": "sum",
       "headerWidth": 30, "cellWidth": 20, "rowHeight": 5, "decimals": 0, "rect": [0,0,120,20]}]}]})");
  r->setDataSource(rows({"Depozit", "Luna", "Cantitate"}, {{"Magazin", 2, 5}, {"Central", 1, 10}, {"Central", 2, 3},
                                                          {"Magazin", 2, 7}, {"Central", 1, 1}}));
  const auto doc = r->render();
  // One band per line of the table: heading, Central, Magazin, total.
  QStringList lines;
  for (const Band& b : doc->bands) {
    QStringList cells;
    // A band does not own its items: it marks a run of itemCount entries, starting at firstItem,
    // in the item list of its page.
    for (int i = b.firstItem; i < b.firstItem + b.itemCount; ++i) cells << doc->pages[b.page].items[i].text;
    lines << cells.join('|');
  }
  // A pair with no rows, Magazin in month 1, leaves its cell empty rather than showing 0. Row
  // headings are sorted, so Central comes before Magazin although the data starts with Magazin.
  EXPECT_EQ(QStringList({"|1|2|Total", "Central|11|3|14", "Magazin||12|12", "Total|11|15|26"}), lines);
  r->object("Stoc").crosstab.rowHeaderBack = QColor(Qt::white);
  // The heading line takes items 0 to 3, so item 4 is the row heading "Central".
  EXPECT_EQ(QColor(Qt::white).rgba(), r->render()->itemsOf("Stoc")[4]->back);
}

// A table after a list on pages of its own: no page header of the list on them, its column headings again
// at the top of each page it continues on, and the total column without the total row when asked.
TEST(Layout, CrosstabOnItsOwnPagesRepeatsItsHeadingsWithoutThePageHeader) {
  // The 17 products take two list pages: 50 mm less the 5 mm header holds 9 lines, then 8. On the
  // table's first page the title and the heading row leave room for 8 rows, P00 to P07. On the
  // next, the repeated heading leaves room for exactly the other 9.
  auto r = reporttest::make(R"({"page": {"size": [100, 60], "margins": 5}, "sections": [
      {"kind": "pageHeader", "name": "PH", "height": 5, "objects": [{"type": "text", "name": "Cap", "text": "Lista", "rect": [0,0,40,5]}]},
      {"kind": "details", "name": "D", "height": 5, "objects": [{"type": "field", "field": "Produs", "rect": [0,0,40,5]}]},
      {"kind": "reportFooter", "name": "Tabel", "newPageBefore": true, "noPageHeader": true, "height": 10, "objects": [
        {"type": "text", "name": "Titlu", "text": "Tabel", "rect": [0,0,40,5]},
        {"type": "crosstab", "name": "Stoc", "rows": "Produs", "columns": "Depozit", "field": "Cantitate", "op": "sum",
         "headerWidth": 30, "cellWidth": 20, "rowHeight": 5, "decimals": 0, "totalRow": false, "rect": [0,5,90,5]}]}]})");
  // 50 mm a page: the list (8 lines under its page header) on page 1; the table's title and 17 rows after it.
  QVector<QVariantList> data;
  // The number is padded to two digits so that sorting the names as text gives P00 to P16 in
  // numeric order.
  for (int i = 0; i < 8; ++i) data.append(QVariantList{QStringLiteral("P%1").arg(i, 2, 10, QChar('0')), i % 2 + 1, i + 1});
  for (int i = 8; i < 17; ++i) data.append(QVariantList{QStringLiteral("P%1").arg(i, 2, 10, QChar('0')), 1, 1});
  r->setDataSource(rows({"Produs", "Depozit", "Cantitate"}, data));
  const auto doc = r->render();
  ASSERT_EQ(4, doc->pageCount());  // the list on two pages, the table on two
  // Page headers on the table's two pages would make this four.
  EXPECT_EQ(2, texts(*doc, "Cap").size());  // the list's pages only
  QStringList pages;
  for (const Page& p : doc->pages) {
    QStringList firstCells;
    for (int b : p.bands) {
      const Band& band = doc->bands[b];
      // Bands without items are skipped, because firstItem would not point at an item of theirs.
      if (band.section && band.section->name == "Tabel" && band.itemCount > 0)
        firstCells << doc->pages[band.page].items[band.firstItem].text;
    }
    pages << firstCells.join(',');
  }
  // Each table page starts with the heading row (an empty first cell), the title on the first only; no
  // total row at the end.
  EXPECT_EQ(pages.value(2).left(10), "Tabel,,P00");
  // The empty text before the comma is the heading row's first cell, and it is followed directly
  // by a product: the title is not repeated, the headings are.
  EXPECT_TRUE(pages.value(3).startsWith(",P")) << pages.value(3).toStdString();
  // A total row, had one been printed, would come after P16 and break this.
  EXPECT_TRUE(pages.value(3).endsWith("P16")) << pages.value(3).toStdString();
  EXPECT_EQ(doc->itemsOf("Stoc").last()->text, "1");  // the last row's total column
}

// The subreport is laid out again for every detail line, with just the rows whose Produs matches
// that line's, followed by its own footer with the total of those rows.
TEST(Layout, SubreportPrintsTheLinkedRowsUnderEachLine) {
  auto r = reporttest::make(R"({
    "sections": [{"kind": "details", "name": "D", "objects": [
        {"type": "field", "field": "Produs", "rect": [0,0,40,5]},
        {"type": "subreport", "name": "Linii", "report": "linii", "links": {"Produs": "Produs"}, "rect": [10,5,100,5]}]}],
    "subreports": {"linii": {"sections": [
        {"kind": "details", "name": "SD", "objects": [{"type": "field", "field": "Furnizor", "rect": [0,0,40,5]}]},
        {"kind": "reportFooter", "name": "SF", "objects": [{"type": "summary", "name": "SubTotal", "field": "Cant", "rect": [40,0,20,5]}]}]}}
  })");
  r->setDataSource(rows({"Produs"}, {{"Lapte"}, {"Unt"}, {"Paine"}}));
  // The rows are not in the order of the main lines, and "lapte" differs in case from "Lapte". The
  // link still has to find both suppliers of the first line.
  r->subreport("Linii").setDataSource(rows({"Produs", "Furnizor", "Cant"},
                                           {{"Unt", "Delta", 2}, {"Lapte", "Alfa", 1}, {"lapte", "Beta", 4}}));
  const auto doc = r->render();
  // Paine has no linked rows, so no SD band follows it, but the subreport's footer still prints,
  // with a total of 0.
  EXPECT_EQ(QStringList({"D", "SD", "SD", "SF", "D", "SD", "SF", "D", "SF"}), bandSections(*doc));
  EXPECT_EQ(QStringList({"Alfa", "Beta", "Delta"}), texts(*doc, "Furnizor"));
  EXPECT_EQ(QStringList({"5", "2", "0"}), texts(*doc, "SubTotal"));
  // Subreport lines start at the object's left edge.
  EXPECT_DOUBLE_EQ(10 + 10, doc->itemsOf("Furnizor")[0]->rect.left());
}

// The report has no details section, so the charts must get their values from the grouped rows and
// not from printed lines.
TEST(Layout, ChartDrawsOneMarkPerGroup) {
  auto r = reporttest::make(R"({"groups": ["Criteriu"], "sections": [{"kind": "reportFooter", "objects": [
      {"type": "chart", "name": "Grafic", "chart": "bar", "group": 1, "field": "Valoarea", "title": "Vanzari", "rect": [0,0,120,60]},
      {"type": "chart", "name": "Placinta", "chart": "pie", "group": 1, "field": "Valoarea", "rect": [0,60,120,40]}]}]})");
  r->setDataSource(salesRows());
  const auto doc = r->render();
  int bars = 0, slices = 0;
  QStringList labels;
  // A chart is broken up into plain items under its object's name: boxes for bars, pie items for
  // slices, and texts for the title and labels.
  for (const Item* it : doc->itemsOf("Grafic")) {
    if (it->kind == Item::Box) ++bars;
    if (it->kind == Item::Text) labels << it->text;
  }
  for (const Item* it : doc->itemsOf("Placinta"))
    if (it->kind == Item::Pie) ++slices;
  EXPECT_EQ(4, bars);  // Lapte, Branza, Lapte, Branza: a group per change in the data's own order
  EXPECT_EQ(4, slices);
  EXPECT_TRUE(labels.contains("Vanzari"));
  // The first group is the single row 1000.5. The chart has no format of its own, and its label
  // shows two decimals.
  EXPECT_TRUE(labels.contains("1.000,50"));
}

// A click returns all the fields of the line it lands on, with raw values as well as printed
// texts, and the position of the field that was hit.
TEST(Layout, ClickReadsTheFieldsOfTheLineInLayoutOrder) {
  auto r = sales();
  r->object("Document").suppress = true;
  const auto doc = r->render();
  const Item* valoare = doc->itemsOf("Valoarea")[2];  // F1, 1000.5
  ClickInfo info = doc->hitTest(0, valoare->rect.center());
  // Document, Valoarea and the running total Cumulat, in the order they stand in the section.
  ASSERT_EQ(3, info.fields.size());
  EXPECT_EQ("Document", info.fields[0].name);
  EXPECT_EQ("F1", info.fields[0].value.toString());  // suppressed, still listed
  EXPECT_EQ("Valoarea", info.fields[1].name);
  EXPECT_DOUBLE_EQ(1000.5, info.fields[1].value.toDouble());
  EXPECT_EQ("1.000,50", info.fields[1].text);
  // The hit counts from 1, because 0 means that no field was hit.
  EXPECT_EQ(2, info.hit);
  EXPECT_EQ("D", info.section);
  // F1 prints as the third line, but it is the first row of the data.
  EXPECT_EQ(0, info.row);  // the data row, not the printed position
  // Between the fields of a line: the line, no field hit.
  info = doc->hitTest(0, QPointF(valoare->rect.right() + 40, valoare->rect.center().y()));
  EXPECT_EQ(3, info.fields.size());
  EXPECT_EQ(0, info.hit);
  // The title has no fields; below the report, nothing.
  EXPECT_TRUE(doc->hitTest(0, doc->itemsOf("Text1")[0]->rect.center()).empty());
  EXPECT_TRUE(doc->hitTest(0, QPointF(100, 250)).empty());
}

// A field that can grow takes the height its wrapped text needs, and its band grows with it. The
// exact height depends on the font, so the long note is checked against a lower bound.
TEST(Layout, GrowingTextPushesTheNextLinesDown) {
  auto r = reporttest::make(R"({"sections": [{"kind": "details", "name": "D", "height": 5, "objects": [
      {"type": "field", "field": "Nota", "canGrow": true, "lineSpacing": 1.5, "rect": [0,0,30,5]}]}]})");
  r->setDataSource(rows({"Nota"}, {{"scurt"}, {"un text destul de lung cat sa nu incapa pe un singur rand de treizeci de milimetri"}, {"la sfarsit"}}));
  const auto doc = r->render();
  const auto notes = doc->itemsOf("Nota");
  ASSERT_EQ(3, notes.size());
  // Text that fits on one line keeps the height from the definition in spite of the 1.5 line
  // spacing.
  EXPECT_DOUBLE_EQ(5, notes[0]->rect.height());
  EXPECT_GT(notes[1]->rect.height(), 10);
  // The next line starts exactly where the grown one ends, with no gap and no overlap.
  EXPECT_NEAR(notes[1]->rect.bottom(), notes[2]->rect.top(), 1e-6);
}

TEST(Layout, PaperFollowsTheCodesTheWindowsSet) {
  auto r = sales();
  r->setPaperSize(11);
  r->setOrientation(2);
  EXPECT_EQ(11, r->paperSize());
  EXPECT_EQ(2, r->orientation());
  const auto doc = r->render();
  // Orientation 2 puts the longer side across: code 11 comes out 210 mm wide and 148 mm high.
  EXPECT_NEAR(210, doc->pageSize.width(), 0.5);
  EXPECT_NEAR(148, doc->pageSize.height(), 0.5);
  // Codes out of range are refused when they are set, not when the report is rendered.
  EXPECT_EQ(err::InvalidValue, errorNumber([&] { r->setPaperSize(77); }));
  EXPECT_EQ(err::InvalidValue, errorNumber([&] { r->setOrientation(3); }));
}

TEST(Layout, NumbersReadOneRomanianWayRoundedToTheirDecimals) {
  struct Case {
    // A QVariant, because the type matters and not just the number: whole numbers and doubles are
    // shown differently under the same format.
    QVariant value;
    const char* format;  // nullptr: none
    const char* shown;
  };
  // 2.675 is stored as slightly less than 2.675, so plain binary rounding would give 2,67. The "0"
  // format prints the whole number 2026 without a thousands point, while "0.00" still groups the
  // double 1576.74. Values that round to zero lose their minus sign.
  const Case cases[] = {
      {-0.004, "#,##0.00", "0,00"},                 // rounding noise of a settled balance: no sign
      {0.1 + 0.2 - 0.3 - 1e-17 * 10, "0.00", "0,00"},
      {-1250.5, "#,##0.00", "-1.250,50"},           // a credit note
      {2.675, "#,##0.00", "2,68"},                  // the half goes up, as a reader rounds it
      {1576.74, "0.00", "1.576,74"},                // amounts read 1.234,56 whatever their format
      {14271.13, nullptr, "14.271,13"},
      {qlonglong(2026), "0", "2026"},               // a year or a document number keeps its digits
      {qlonglong(41111), "#,##0", "41.111"},
      {-0.0, nullptr, "0"},
  };
  for (const Case& c : cases) {
    // With no format the property is left out of the JSON altogether, so the default way of
    // showing numbers is tested and not an empty format.
    const QString format = c.format ? QStringLiteral(", \"format\": \"%1\"").arg(c.format) : QString();
    auto r = Report::fromJson(QStringLiteral(R"({"sections": [{"kind": "details", "objects": [
        {"type": "field", "field": "Suma", "rect": [0,0,40,5]%1}]}]})").arg(format).toUtf8());
    r->setDataSource(rows({"Suma"}, {{c.value}}));
    EXPECT_EQ(QStringList({c.shown}), texts(*r->render(), "Suma")) << c.value.toDouble() << " " << (c.format ? c.format : "");
  }
}

TEST(Layout, TotalsEqualTheSumOfTheAmountsPrintedAboveThem) {
  // Amounts with a third decimal (quantity x price) print rounded to two; the totals add what is
  // printed, not the hidden thousandths.
  auto r = reporttest::make(R"({"groups": ["Factura"], "sections": [
    {"kind": "details", "objects": [
      {"type": "field", "field": "Valoare", "rect": [0,0,30,5], "format": "#,##0.00"},
      {"type": "summary", "name": "Cumulat", "field": "Valoare", "running": true, "rect": [30,0,30,5], "format": "#,##0.00"}]},
    {"kind": "groupFooter", "group": 1, "objects": [
      {"type": "summary", "name": "TotFactura", "field": "Valoare", "rect": [0,0,30,5], "format": "#,##0.00"}]},
    {"kind": "reportFooter", "objects": [
      {"type": "summary", "name": "Total", "field": "Valoare", "rect": [0,0,30,5], "format": "#,##0.00"},
      {"type": "summary", "name": "Media", "field": "Valoare", "op": "avg", "rect": [30,0,30,5], "format": "#,##0.000"},
      {"type": "crosstab", "name": "PeCote", "rows": "Factura", "columns": "Cota", "field": "Valoare", "decimals": 2,
       "headerWidth": 20, "cellWidth": 25, "rect": [0,5,100,5]},
      {"type": "chart", "name": "Grafic", "chart": "bar", "group": 1, "field": "Valoare", "rect": [0,30,120,60]}]}]})");
  // Printed amounts are 0.34 three times, then -0.34 and 1000.00. A half rounds away from zero, so
  // -0.335 becomes -0.34. The raw sums would print differently: 1.008 as 1,01 for F1 and 999.669
  // as 999,67 for F2.
  r->setDataSource(rows({"Factura", "Cota", "Valoare"}, {{"F1", 19, 0.336}, {"F1", 19, 0.336}, {"F1", 9, 0.336},
                                                         {"F2", 19, -0.335}, {"F2", 9, 1000.004}}));
  const auto doc = r->render();
  EXPECT_EQ(QStringList({"0,34", "0,34", "0,34", "-0,34", "1.000,00"}), texts(*doc, "Valoare"));
  // Cumulat names no group here, so it runs on into F2: 1.02 - 0.34 = 0.68.
  EXPECT_EQ(QStringList({"0,34", "0,68", "1,02", "0,68", "1.000,68"}), texts(*doc, "Cumulat"));
  EXPECT_EQ(QStringList({"1,02", "999,66"}), texts(*doc, "TotFactura"));
  // The raw sum, 1000.677, would round to the same text, so this line alone does not tell the two
  // ways apart; the group totals and the mean do.
  EXPECT_EQ(QStringList({"1.000,68"}), texts(*doc, "Total"));
  // 1000.68 / 5 = 200.136, while the raw amounts would give 200.1354, shown as 200,135.
  EXPECT_EQ(QStringList({"200,136"}), texts(*doc, "Media"));  // the mean of the printed amounts
  // The chart's bars are the invoices' printed totals (not 1,01 and 999,67 of the hidden thousandths).
  QStringList bars;
  for (const Item* it : doc->itemsOf("Grafic"))
    if (it->kind == Item::Text) bars << it->text;
  EXPECT_TRUE(bars.contains("1,02") && bars.contains("999,66")) << bars.join('|').toStdString();
  // The cross-tab's cells and totals add up the same way.
  QStringList crosstab;
  // The report footer also holds the two summaries and the chart, so the cells are picked by
  // object name and bands without any are left out.
  for (const Band& b : doc->bands) {
    QStringList cells;
    for (int i = b.firstItem; i < b.firstItem + b.itemCount; ++i)
      if (doc->pages[b.page].items[i].objectName() == "PeCote") cells << doc->pages[b.page].items[i].text;
    if (!cells.isEmpty()) crosstab << cells.join('|');
  }
  // The columns are in numeric order, 9 before 19, where sorting as text would reverse them. Both
  // ways of adding the totals agree: 1000.34 + 0.34 across and 1.02 + 999.66 down give 1000.68.
  EXPECT_EQ(QStringList({"|9|19|Total", "F1|0,34|0,68|1,02", "F2|1.000,00|-0,34|999,66", "Total|1.000,34|0,34|1.000,68"}),
            crosstab);
}
