#pragma once
// A report definition: the layout that a report object is created from. It is read from JSON (a
// report object compiled into a module as a Qt resource, or a print template `.rpt` in the Rapoarte
// folder) and never changes afterwards; what code changes at run time lives in the report object
// (report.h). The format is documented in docs/reports.md.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace report {

// Object kinds, numbered as the windows test them (a data field is 1).
enum class ObjectKind : int { Field = 1, Text = 2, Line = 3, Box = 4, Subreport = 5, Picture = 6, Chart = 7, Crosstab = 8 };

// Where a field object (kind 1) takes its value from.
enum class FieldSource { Column, Formula, Summary, Special };

enum class SummaryOp { Sum, Count, Average, Min, Max };

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, ReportFooter, PageFooter };

enum class ChartType { Bar, Line, Pie };

struct ChartDef {
  ChartType type = ChartType::Bar;
  int group = 1;          // the group level whose instances are the chart's categories
  QString column;         // summarised column (empty with Count)
  SummaryOp op = SummaryOp::Sum;
  QString title;
};

struct CrosstabDef {
  QString rows;            // column whose values make the rows
  QString columns;         // column whose values make the columns
  QString column;          // summarised column (empty with Count)
  SummaryOp op = SummaryOp::Sum;
  double headerWidth = 40; // mm: the row headings' column
  double cellWidth = 25;   // mm
  double rowHeight = 5;    // mm
  int decimals = 2;
  bool totals = true;      // a total column and a total row
  bool totalRow = true;    // with totals: the total row too (false: the total column alone, when the
                           // rows hold what a column must not add, such as different units)
  QColor rowHeaderBack, columnHeaderBack, rowTotalBack, columnTotalBack;
};

struct Definition;

struct ObjectDef {
  ObjectKind kind = ObjectKind::Text;
  QString name;
  QRectF rect;                         // mm, relative to the section's top left corner
  QFont font;
  QColor color = Qt::black;            // text or line colour
  QColor back;                         // invalid: transparent
  QColor border = Qt::black;
  double borderWidth = 0;              // mm; 0: no frame around a text or field
  double lineWidth = 0.25;             // mm, lines and boxes
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
  bool suppress = false;
  bool canGrow = false;
  double lineSpacing = 1.0;
  QString text;                        // text objects; for fields a template where "{}" stands for the value

  // Field objects
  FieldSource source = FieldSource::Column;
  QString column;                      // bound column by name (empty with a position)
  int columnIndex = -1;                // bound column by position, 0-based (-1: by name)
  int table = -1;                      // 0-based table, -1: the details table first, then the others
  QVariant value;                      // formula fields: the value until code sets one
  SummaryOp op = SummaryOp::Sum;
  int scope = -1;                      // summaries: group level (1-based) or 0 for the report; -1: the section's
  bool running = false;                // running total (resets at `scope`)
  int decimals = -1;                   // -1: as the value comes
  int fixedDecimals = -1;              // of `decimals`, those printed even when 0 ("0.00##": 2); -1: all
  bool thousands = false;
  QString dateFormat;

  // Pictures
  QImage picture;
  QString pictureFile;                 // as written: a file (relative to the definition) or ":/..."

  ChartDef chart;
  CrosstabDef crosstab;

  // Subreports
  QString subreport;                   // key in Definition::subreports
  QVector<QPair<QString, QString>> links;  // main report column -> subreport column
};

struct SectionDef {
  QString name;                        // "Section<n>" unless the definition names it
  SectionKind kind = SectionKind::Details;
  int group = 0;                       // 1-based level for group headers and footers
  double height = 0;                   // mm
  QColor back;
  bool suppress = false;
  bool suppressBlank = false;
  bool newPageBefore = false;
  bool newPageAfter = false;
  // The pages from this section's new page on print no page header (pages of their own, such as cross-tabs
  // after a list, under headings of their own).
  bool noPageHeader = false;
  // A total that never starts a page alone: where it does not fit under the band before it, that band goes
  // with it to the next page (and the band before that one when it is itself kept so, or a group header).
  bool keepWithPrevious = false;
  QVector<ObjectDef> objects;
};

struct GroupDef {
  enum Sort { None, Ascending, Descending };
  QString column;
  int columnIndex = -1;
  Sort sort = None;
  bool keepTogether = false;
};

struct PageDef {
  QPageSize size = QPageSize(QPageSize::A4);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QMarginsF margins{10, 10, 10, 10};   // mm: left, top, right, bottom
};

struct Definition {
  QString name;
  PageDef page;
  QString locale = QStringLiteral("ro_RO");
  int detailTable = 0;                 // 0-based table whose rows drive the details
  QStringList tables;                  // optional table names
  QVector<GroupDef> groups;
  QVector<SectionDef> sections;        // in section-number order: sections[0] is Section1
  QHash<QString, std::shared_ptr<const Definition>> subreports;  // keys lower case

  // Reads a definition; `origin` names it in error messages and is the folder that relative picture
  // paths start from. Error err::InvalidDefinition with the reason when the text is not valid.
  static std::shared_ptr<const Definition> fromJson(const QByteArray& json, const QString& origin = {});
  // Reads a file or a Qt resource (":/..."). err::FileNotFound when it is not there.
  static std::shared_ptr<const Definition> load(const QString& path);
};

// Colours as the windows write them: VB numbers &H00BBGGRR.
QColor vbColor(qint64 bgr);
qint64 toVbColor(const QColor& c);

// The report's units and the windows' units.
constexpr double kMmPerTwip = 25.4 / 1440.0;
inline double twipsToMm(double twips) { return twips * kMmPerTwip; }
inline double mmToTwips(double mm) { return mm / kMmPerTwip; }

}  // namespace report
