#pragma once
// What the lookup grid decides from a list name and from the rows, apart from its window: the
// allocation kind code, the column layout, the choice text of a row, the empty-list message and
// button, and the readers of the grid's amount and date texts.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lookuppanel {

// Allocation kind code of a list name ("Alocare Plata Furnizor" -> "p"); empty for a pick list.
// Names compare exactly, with case.
QString allocationKind(const QString& listName);

enum class Align { Default, Left, Center, Right };

struct Column {
  int width = 0;  // twips
  Align align = Align::Default;
};

struct PickLayout {
  QVector<Column> columns;  // grid columns 1, 2, ... that the layout sizes
  int gridWidth = 0;        // twips
  int firstHidden = 0;      // every column from this one on gets width 0
  bool buttonShown = true;
  bool allocation = false;  // the allocation layout (totals, "Salveaza", disabled grid)
};

// The layout of a list: by its name (exact, with case, in the table's order), else the default
// layout for a pick list or the allocation layout. `thirdHeader` is the header of grid column 3,
// which chooses between the two forms of the product lists.
PickLayout layoutFor(const QString& listName, const QString& allocationKindCode, const QString& thirdHeader);

// The frame is the grid plus 525 twips wide, the window the frame plus 100 wide and 3535 high.
constexpr int kFrameHeight = 3435;
inline int frameWidthFor(int gridWidth) { return gridWidth + 525; }
inline int windowWidthFor(int gridWidth) { return frameWidthFor(gridWidth) + 100; }
inline int windowHeight() { return kFrameHeight + 100; }

// The message and the button of a list that came back empty.
struct EmptyList {
  QString message;
  QString button;   // caption with its "&" accelerator
  bool gridEnabled = true;
};
EmptyList emptyListFor(const QString& listName, const QString& allocationKindCode);

// The chosen row as the caller receives it: each cell preceded by ";" (cells of columns 1 on).
QString choiceText(const QStringList& cells);

// The grid's amount texts: "." decimal point, "," groups, whatever the locale; "" reads as 0.
// A text that does not convert fails with the run time's type mismatch (error 13).
double TextToDouble(const QString& text);
// "dd/mm/yyyy": day, month and year from their fixed places; error 13 for anything else.
QDate TextToDate(const QString& text);

// Amounts rounded to cents, half to even on the digits as written (the rounded amount).
double round2(double value);
qint64 cents(double value);

}  // namespace lookuppanel
