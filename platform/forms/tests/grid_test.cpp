// Grids: the flex grid (texts, bound recordsets, type-ahead) and the editable grid's row writing.
#include "platform/forms/forms.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include "qtprint.h"

using namespace forms;

namespace {

// Tests the flex grid and the editable grid against small recordsets built in memory. The tests
// set a grid up, act on it through its methods, its model or simulated keys and clicks, and read
// the result back from the grid or the recordset. Flex grid positions count the header row and
// column, so a cell sits one lower both ways in the model; editable grid columns count from 1, its
// rows and the model from 0. Expected failures are compared as error numbers, with 0 when nothing
// was thrown.
long errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.Number;
  }
  return 0;
}

// Swaps the shared regional settings for one scope. The old ones are kept before the constructor's
// body replaces them, and the destructor restores them however the test ends, so later tests don't
// inherit the locale.
class WithRegional {
public:
  explicit WithRegional(const QLocale& l) : saved_(regional()) { setRegional(regionalFor(l)); }
  ~WithRegional() { setRegional(saved_); }

private:
  Regional saved_;
};

// Builds an open recordset with no database behind it. The fields must be appended before Open,
// since they are its structure. Values go to fields by position, and MoveFirst returns from the
// last added record to the first; both callers pass rows, so there is one to go to.
ado::RecordsetPtr fabricated(const QList<std::pair<QString, int>>& fields, const QList<QVariantList>& rows) {
  auto rs = std::make_shared<ado::Recordset>();
  for (const auto& [name, type] : fields) rs->fields().Append(name, type, type == ado::adVarWChar ? 50 : 0);
  rs->Open();
  for (const QVariantList& row : rows) {
    rs->AddNew();
    for (int i = 0; i < row.size(); ++i) rs->fields().Item(i).setValue(row[i]);
    rs->Update();
  }
  rs->MoveFirst();
  return rs;
}

ado::RecordsetPtr partners() {
  return fabricated({{"Cod", ado::adVarWChar}, {"Denumire", ado::adVarWChar}, {"Sold", ado::adDouble}},
                    {{"P1", "Alfa SRL", 1234.5}, {"P2", "Beta SA", 0.0}, {"P3", "Altex", -7.25}, {"P4", "O'Brien", 1.0}});
}

// Simulated keys need an active window, hence the wait. ASSERT_TRUE requires a function returning
// void, and a failure leaves this helper only, not the test that called it.
void show(Form& f) {
  f.Show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

}  // namespace

TEST(FlexGrid, TextsRowsColumnsAndWidths) {
  FlexGrid g;
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Cols(), 2);
  // The counts include the headers: 4 by 3 here leaves 3 by 2 cells in the model, and grid cell
  // (2, 1) is model cell (1, 0).
  g.setRows(4);
  g.setCols(3);
  g.setTextMatrix(0, 1, "Cod");
  g.setTextMatrix(0, 2, "Denumire");
  g.setTextMatrix(2, 1, "P2");
  g.setTextMatrix(3, 0, ">");
  EXPECT_EQ(g.TextMatrix(0, 2), "Denumire");
  EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Denumire");  // row 0 is the header
  EXPECT_EQ(g.model()->headerData(2, Qt::Vertical).toString(), ">");            // column 0 too
  EXPECT_EQ(g.model()->data(g.model()->index(1, 0)).toString(), "P2");
  // Valid rows are 0 to 3 and columns 0 to 2, so each case breaks one bound: row 4, column 3, row
  // -1.
  struct Case { int row, col; } outside[] = {{4, 0}, {0, 3}, {-1, 1}};
  for (const auto& c : outside) EXPECT_EQ(errorOf([&] { g.TextMatrix(c.row, c.col); }), err::InvalidArrayIndex);

  g.setColWidth(1, 1500);
  // Width 0 hides a column and a later width shows it again. Widths are not pixels: 1500 comes out
  // as 100, that is 15 to a pixel. Grid column 1 is view column 0.
  g.setColWidth(2, 0);
  EXPECT_EQ(g.columnWidth(0), 100);
  EXPECT_EQ(g.ColWidth(1), 1500);
  EXPECT_TRUE(g.isColumnHidden(1));
  g.setColWidth(2, 4700);
  EXPECT_FALSE(g.isColumnHidden(1));

  g.setRow(2);
  g.setCol(1);
  EXPECT_EQ(g.Text(), "P2");
  EXPECT_EQ(errorOf([&] { g.setRow(9); }), err::InvalidArrayIndex);
  // Clear empties the texts but keeps the size.
  g.Clear();
  EXPECT_EQ(g.TextMatrix(2, 1), "");
  EXPECT_EQ(g.Rows(), 4);
}

TEST(FlexGrid, BindsARecordsetUnderItsFieldNames) {
  WithRegional ro(QLocale(QLocale::Romanian, QLocale::Romania));
  FlexGrid g;
  g.setCol(1);
  g.setDataSource(partners());
  // Four records and the header row give 5 rows; three fields and the leading column give 4
  // columns.
  EXPECT_EQ(g.Rows(), 5);
  EXPECT_EQ(g.Cols(), 4);
  EXPECT_EQ(g.TextMatrix(0, 1), "Cod");
  EXPECT_EQ(g.TextMatrix(0, 3), "Sold");
  EXPECT_EQ(g.TextMatrix(1, 2), "Alfa SRL");
  EXPECT_EQ(g.TextMatrix(1, 3), "1234,5");
  EXPECT_EQ(g.TextMatrix(3, 3), "-7,25");
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  // numbers stand to the right, texts to the left (the general alignment)
  EXPECT_EQ(g.model()->data(g.model()->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
            Qt::AlignRight);
  EXPECT_EQ(g.model()->data(g.model()->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft,
            Qt::AlignLeft);
  // a window's text over a bound cell
  g.setTextMatrix(2, 2, "Beta");
  EXPECT_EQ(g.TextMatrix(2, 2), "Beta");
}

TEST(FlexGrid, TypeAheadFiltersTheCurrentColumnAndTheGridFollows) {
  FlexGrid g;
  auto rs = partners();
  g.setDataSource(rs);
  // Type-ahead searches the current column, so this picks Denumire.
  g.setCol(2);
  // The row counts include the header: "a" keeps two partners and gives 3, while a prefix nobody
  // has returns false and gives 4 + 1 = 5.
  struct Step { const char* prefix; bool kept; int rows; const char* first; } steps[] = {
      {"a", true, 3, "Alfa SRL"},   // Alfa SRL, Altex (letter case ignored)
      {"alt", true, 2, "Altex"},
      {"alz", false, 5, "Alfa SRL"},  // none left: every row again
      {"o'", true, 2, "O'Brien"},     // an apostrophe is a character like any other
  };
  for (const auto& s : steps) {
    EXPECT_EQ(g.FilterByPrefix(s.prefix), s.kept) << s.prefix;
    EXPECT_EQ(g.Rows(), s.rows) << s.prefix;
    EXPECT_EQ(g.TextMatrix(1, 2), s.first) << s.prefix;
  }
  rs->setFilter("");
  EXPECT_EQ(g.Rows(), 5);
  // a filter set on the recordset by the window shows as well
  rs->setFilter("Cod = 'P2' OR Cod = 'P3'");
  // Two matching records and the header; P3 is the second match, so it stands in row 2.
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextMatrix(2, 1), "P3");
}

TEST(FlexGrid, ClicksAndKeysFollowTheCurrentCell) {
  Form f;
  f.setClientSize(8000, 4000);
  auto* g = new FlexGrid("Grid", &f);
  g->Move(0, 0, 7000, 3000);
  g->setDataSource(partners());
  g->setCol(2);
  QList<int> clicked;
  QList<int> pressed;
  QObject::connect(g, &FlexGrid::Click, [&] { clicked << g->Row(); });
  QObject::connect(g, &FlexGrid::KeyPress, [&](int& k) {
    // The key is noted before it is set to 0, so the list shows what the grid raised and not what
    // the handler left.
    pressed << k;
    if (k == 13) k = 0;
  });
  show(f);
  g->setFocus();
  // Binding left the current row at 1, so one step down reaches P2.
  QTest::keyClick(g, Qt::Key_Down);
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(g->Text(), "Beta SA");
  QTest::keyClick(g, Qt::Key_A);  // no search of the grid's own: the row stays
  EXPECT_EQ(g->Row(), 2);
  QTest::keyClick(g, Qt::Key_Return);
  EXPECT_EQ(pressed, (QList<int>{'a', 13}));
  // Model cell (2, 1) is grid row 3, column 2. The click goes to the viewport because visualRect
  // answers in its coordinates.
  const QRect cell = g->visualRect(g->model()->index(2, 1));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
  // A single entry: moving down by key raised no Click.
  EXPECT_EQ(clicked, (QList<int>{3}));
  EXPECT_EQ(g->Text(), "Altex");
}

namespace {
// The monthly overhead panel: Luna (text, not editable), T (hidden), Regie (number, "#,##0.00").
struct Overheads {
  ado::RecordsetPtr rs = fabricated({{"Luna", ado::adVarWChar}, {"T", ado::adInteger}, {"Regie", ado::adDouble}},
                                    {{"Ianuarie", 1, 1234.5}, {"Februarie", 2, 10.0}});
  EditGrid grid;
  QStringList log;
  // The handler keeps a pointer to this object, so it has to stay where it was built while the
  // grid lives.
  Overheads() {
    grid.setDataSource(rs);
    grid.Columns(1).setEditable(false);
    grid.Columns(1).setWidth(1500);
    grid.Columns(2).setVisible(false);
    grid.Columns(3).setFormat("#,##0.00");
    grid.Columns(3).setWidth(1500);
    // the row check: a rate that is not a number, or below zero, is refused
    QObject::connect(&grid, &EditGrid::BeforeUpdate, [this](bool& cancel) {
      const QVariant v = grid.Value(3);
      log << "check " + v.toString();
      // The isNumeric test is needed beside the sign test: "abc" converts to 0, which is not below
      // zero and would pass.
      cancel = !isNumeric(v) || v.toDouble() < 0;
    });
  }
  // The text as displayed, after the column's format; both positions count from 0, so Columns(3)
  // is column 2 here.
  QString shown(int row, int col) const { return grid.model()->data(grid.model()->index(row, col)).toString(); }
};
}  // namespace

TEST(EditGrid, ColumnsTakeTheirSettings) {
  WithRegional ro(QLocale(QLocale::Romanian, QLocale::Romania));
  Overheads o;
  EXPECT_EQ(o.grid.ColumnCount(), 3);
  // The format's comma and point stand for the regional marks: 1234.5 under "#,##0.00" shows as
  // 1.234,50 in Romanian.
  EXPECT_EQ(o.shown(0, 2), "1.234,50");
  EXPECT_EQ(o.shown(0, 0), "Ianuarie");
  EXPECT_TRUE(o.grid.isColumnHidden(1));
  EXPECT_EQ(o.grid.columnWidth(2), 100);
  EXPECT_FALSE(o.grid.model()->flags(o.grid.model()->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(o.grid.model()->flags(o.grid.model()->index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_EQ(errorOf([&] { o.grid.Columns(4); }), err::InvalidArrayIndex);
  o.grid.Columns(3).setCaption("Regie lunara");
  EXPECT_EQ(o.grid.model()->headerData(2, Qt::Horizontal).toString(), "Regie lunara");
}

TEST(EditGrid, ARowIsWrittenWhenLeftUnlessBeforeUpdateCancels) {
  WithRegional ro(QLocale(QLocale::Romanian, QLocale::Romania));
  Overheads o;
  auto* m = o.grid.model();
  o.grid.setCurrentIndex(m->index(0, 2));
  m->setData(m->index(0, 2), "abc", Qt::EditRole);
  EXPECT_EQ(o.grid.Value(3), QVariant("abc"));  // the text as typed, for the row check to judge
  EXPECT_TRUE(o.grid.Editing());
  o.grid.setCurrentIndex(m->index(1, 2));  // leaving the row asks, and the refusal brings it back
  EXPECT_EQ(o.grid.Row(), 0);
  EXPECT_TRUE(o.grid.Editing());
  // The edit is still pending in the grid; the recordset keeps its old value until the row check
  // accepts.
  EXPECT_DOUBLE_EQ(o.rs->valueAt(0, 2).toDouble(), 1234.5);

  m->setData(m->index(0, 2), "-3", Qt::EditRole);
  // Update runs the same check as leaving the row and reports the refusal as false.
  EXPECT_FALSE(o.grid.Update());
  // Read by the Romanian marks: the dot groups thousands and the comma starts the decimals, giving
  // 1250.75.
  m->setData(m->index(0, 2), "1.250,75", Qt::EditRole);
  EXPECT_EQ(o.grid.Value(3), QVariant(1250.75));
  o.grid.setCurrentIndex(m->index(1, 2));
  EXPECT_EQ(o.grid.Row(), 1);
  EXPECT_FALSE(o.grid.Editing());
  EXPECT_DOUBLE_EQ(o.rs->valueAt(0, 2).toDouble(), 1250.75);
  EXPECT_EQ(o.shown(0, 2), "1.250,75");
  // One check for each attempt to write: leaving with "abc", Update with -3, leaving with 1250.75.
  // Typing alone asks nothing.
  EXPECT_EQ(o.log, (QStringList{"check abc", "check -3", "check 1250.75"}));

  // Esc forgets the edits of the row
  o.grid.setValue(3, 99.0);
  o.grid.setFocus();
  QTest::keyClick(&o.grid, Qt::Key_Escape);
  EXPECT_FALSE(o.grid.Editing());
  // The current row was 1 by then, so 99 was pending over Februarie's 10 and never reached the
  // recordset.
  EXPECT_DOUBLE_EQ(o.rs->valueAt(1, 2).toDouble(), 10.0);
}

TEST(EditGrid, NewRowsTakeDefaultsAndRowsCanBeDeleted) {
  Overheads o;
  o.grid.setAllowAddNew(true);
  o.grid.AllowDelete = true;
  // Column 2 is hidden, so only the default can fill it in a new row; 13 is looked for in the
  // record below.
  o.grid.Columns(2).setDefaultValue(13);
  auto* m = o.grid.model();
  EXPECT_EQ(o.grid.RowCount(), 3);  // the new-row line under the records
  EXPECT_EQ(m->headerData(2, Qt::Vertical).toString(), "*");
  o.grid.setCurrentIndex(m->index(2, 2));
  m->setData(m->index(2, 2), "5", Qt::EditRole);
  EXPECT_TRUE(o.grid.Update());
  // The new line became the third record, and a fresh one appears under it, so the grid counts 4.
  EXPECT_EQ(o.rs->rowCount(), 3);
  EXPECT_EQ(o.rs->valueAt(2, 1).toInt(), 13);
  EXPECT_DOUBLE_EQ(o.rs->valueAt(2, 2).toDouble(), 5.0);
  EXPECT_EQ(o.grid.RowCount(), 4);

  // Delete acts on the current row, here Ianuarie, which leaves Februarie first among two records.
  o.grid.setCurrentIndex(m->index(0, 2));
  o.grid.setFocus();
  QTest::keyClick(&o.grid, Qt::Key_Delete);
  EXPECT_EQ(o.rs->rowCount(), 2);
  EXPECT_EQ(o.rs->valueAt(0, 0).toString(), "Februarie");
}
