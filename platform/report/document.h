#pragma once
// Rendered pages as data: every page is a display list of items (text, line, box, picture, pie
// slice) in millimetres, each with the object, section and data row it comes from. One painter
// routine (render.h) draws them on the viewer, the printer, PDF and images; tests and the grid
// exports (spreadsheet, CSV, HTML, text) read them.
#include "platform/report/definition.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QMetaType>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace report {

struct Item {
  enum Kind : quint8 { Text, Line, Box, Image, Pie };
  enum Flag : quint8 {
    FieldValue = 1,   // a field object (kind 1): listed by the click event
    Hidden = 2,       // a suppressed field: listed by the click event, never drawn
    PageNumbers = 4,  // text with {page}/{pages} still to fill in
    Framed = 8,       // a text with a frame around it
  };
  // Widest members first: a long report holds millions of items, and padding between the small
  // ones would cost memory the layout has to touch.
  const ObjectDef* object = nullptr;
  const SectionDef* section = nullptr;
  long row = -1;                   // data row, -1 outside the details
  QRectF rect;                     // mm on the page
  QString text;
  QVariant value;                  // field objects: the value behind the text
  int band = -1;                   // the section instance it belongs to (index into Document::bands)
  QRgb color = 0xff000000;         // text and line colour
  QRgb back = 0;                   // fill; alpha 0: none
  QRgb frame = 0xff000000;         // frame of a framed text, border of a box
  int align = 0;                   // Qt::Alignment
  float lineWidth = 0;             // mm
  float lineSpacing = 1;
  float startAngle = 0, spanAngle = 0;  // pie slices, degrees
  int image = -1;                  // index into Document::images
  Kind kind = Text;
  quint8 flags = 0;
  qint16 font = 0;                 // index into Document::fonts

  bool isField() const { return flags & FieldValue; }
  bool isHidden() const { return flags & Hidden; }
  QString objectName() const { return object ? object->name : QString(); }
  QString sectionName() const { return section ? section->name : QString(); }
};

// A section instance placed on a page.
struct Band {
  const SectionDef* section = nullptr;
  int page = 0;
  long row = -1;
  QRectF rect;                     // mm on its page
  int firstItem = 0, itemCount = 0;  // its items in the page's list
};

struct Page {
  QVector<Item> items;
  QVector<int> bands;              // indices into Document::bands, top to bottom
};

// One entry of the group tree: a group instance and the page where it starts.
struct GroupEntry {
  int level = 1;
  QString text;
  int page = 0;
  int parent = -1;
};

// What the viewer's click event carries: the fields of the clicked section instance in the order of
// the layout (suppressed ones too), the 1-based position of the field under the click (0 when the
// click hit the line but no field), and the data row of the line.
struct ClickedField {
  QString name;
  QVariant value;
  QString text;
};

struct ClickInfo {
  QVector<ClickedField> fields;
  int hit = 0;
  long row = -1;
  QString section;
  int page = -1;
  bool empty() const { return fields.isEmpty(); }
  QVariantList values() const;
  const ClickedField* clicked() const { return hit > 0 ? &fields[hit - 1] : nullptr; }
};

class Document {
public:
  QString title;
  QSizeF pageSize;                 // mm, as oriented
  QVector<Page> pages;
  QVector<Band> bands;
  QVector<QFont> fonts;
  QVector<QImage> images;
  QVector<GroupEntry> groups;
  bool complete = false;           // every page is laid out and "{pages}" is filled in
  std::shared_ptr<const Definition> definition;  // keeps the items' objects alive

  int pageCount() const { return int(pages.size()); }
  // The index of `f` in `fonts`, added when it is new. Fonts that look alike share one entry.
  int fontIndex(const QFont& f);

  // Items of one object (by name, any case), in page order.
  QVector<const Item*> itemsOf(const QString& objectName) const;
  // The texts of a page, top to bottom and left to right, one per line (what a reader sees).
  QString pageText(int page) const;
  // The click event's information for a point (mm) of a page.
  ClickInfo hitTest(int page, QPointF mm) const;

private:
  QHash<QFont, int> fontKeys_;  // hashed on what the font asks for: no text key made per lookup
};

}  // namespace report

// Pages hold many items: let the vectors move them as plain memory when they grow.
Q_DECLARE_TYPEINFO(report::Item, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(report::Band, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(report::ClickInfo)
