/*
 * Turns a report definition into indented JSON text, saves it to disk, and lists where two
 * definitions differ. Writing runs from the page settings down through groups, sections and
 * objects, and recurses into subreports, which are nested whole inside their parent. Values equal
 * to a default are mostly left out, so a missing key carries meaning and the defaults tested here
 * have to agree with those used on reading. Fonts are written as differences in two steps: the
 * report's font against Arial 9, then each object's font against the report's font. The comparison
 * walks two definitions side by side, reuses the writer's font and type helpers, and yields
 * property paths instead of values.
 */
#include "platform/report/designer/writer.h"

#include "platform/report/error.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>

namespace report::designer {

namespace {

// A JSON value as compact text (the reader's own number and string forms).
QString leaf(const QJsonValue& v) {
  // A JSON document needs an array or object at its top, so the value is wrapped in an array and
  // the two brackets are cut off again. The text a"b becomes ["a\"b"] and then "a\"b", with quotes
  // and escapes done by Qt.
  const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// A JSON object whose keys keep the order they were added in (the order a person reads them).
class Obj {
public:
  // The value is escaped by leaf, so this suits plain values; text that is already JSON must go
  // through raw or it would end up as a quoted string.
  Obj& add(const char* key, const QJsonValue& v) { return raw(key, leaf(v)); }
  // Takes the JSON text as it is, without checking it. Nothing looks for a key added earlier, so
  // adding the same key twice writes it twice.
  Obj& raw(const char* key, const QString& json) {
    keys_ << leaf(QString::fromLatin1(key)) + QStringLiteral(": ") + json;
    return *this;
  }
  bool empty() const { return keys_.isEmpty(); }
  QString line() const { return QLatin1Char('{') + keys_.join(QStringLiteral(", ")) + QLatin1Char('}'); }
  // One key a line, indented.
  QString block(const QString& indent) const {
    return QStringLiteral("{\n") + indent + QStringLiteral("  ") + keys_.join(QStringLiteral(",\n") + indent + QStringLiteral("  ")) +
           QLatin1Char('\n') + indent + QLatin1Char('}');
  }

private:
  // Finished "key": value pairs in the order added; QJsonObject would sort them by key instead.
  QStringList keys_;
};

QJsonArray numbers(std::initializer_list<double> values) {
  QJsonArray a;
  for (double v : values) a.append(v);
  return a;
}

// Writes the number from toVbColor as &H and at least eight upper-case hex digits, padded with
// zeros: 255 gives &H000000FF.
QString color(const QColor& c) {
  return QStringLiteral("&H") + QStringLiteral("%1").arg(quint64(toVbColor(c)), 8, 16, QLatin1Char('0')).toUpper();
}

// The keys of a font that differ from the font it is written over.
QJsonObject fontDelta(const QFont& f, const QFont& base) {
  // Five properties take part, and an empty result means the fonts count as equal, both for
  // leaving out the font key and for Diff::font.
  QJsonObject o;
  if (f.family() != base.family()) o.insert("family", f.family());
  if (f.pointSizeF() != base.pointSizeF()) o.insert("size", f.pointSizeF());
  if (f.bold() != base.bold()) o.insert("bold", f.bold());
  if (f.italic() != base.italic()) o.insert("italic", f.italic());
  if (f.underline() != base.underline()) o.insert("underline", f.underline());
  return o;
}

// QJsonObject hands its keys back in alphabetical order, so bold would come before family; the
// fixed list restores the reading order. A key added to fontDelta has to be added here too, or it
// is silently dropped.
QString fontJson(const QJsonObject& o) {
  Obj out;
  for (const char* k : {"family", "size", "bold", "italic", "underline"})
    if (o.contains(QLatin1String(k))) out.add(k, o.value(QLatin1String(k)));
  return out.line();
}

QString opName(SummaryOp op) {
  switch (op) {
    case SummaryOp::Sum: return QStringLiteral("sum");
    case SummaryOp::Count: return QStringLiteral("count");
    case SummaryOp::Average: return QStringLiteral("avg");
    case SummaryOp::Min: return QStringLiteral("min");
    case SummaryOp::Max: return QStringLiteral("max");
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, a
  // compiler can warn when a new operation lacks a name.
  return QStringLiteral("sum");
}

// A field has no type name of its own: its source decides, so kind and source merge into one word.
// Diff relies on this as well, and a changed source therefore shows up as a changed type.
QString typeName(const ObjectDef& d) {
  switch (d.kind) {
    case ObjectKind::Field:
      switch (d.source) {
        case FieldSource::Column: return QStringLiteral("field");
        case FieldSource::Formula: return QStringLiteral("formula");
        case FieldSource::Summary: return QStringLiteral("summary");
        case FieldSource::Special: return QStringLiteral("special");
      }
      break;
    case ObjectKind::Text: return QStringLiteral("text");
    case ObjectKind::Line: return QStringLiteral("line");
    case ObjectKind::Box: return QStringLiteral("box");
    case ObjectKind::Subreport: return QStringLiteral("subreport");
    case ObjectKind::Picture: return QStringLiteral("picture");
    case ObjectKind::Chart: return QStringLiteral("chart");
    case ObjectKind::Crosstab: return QStringLiteral("crosstab");
  }
  return QStringLiteral("text");
}

QString sectionKindName(SectionKind k) {
  switch (k) {
    case SectionKind::ReportHeader: return QStringLiteral("reportHeader");
    case SectionKind::PageHeader: return QStringLiteral("pageHeader");
    case SectionKind::GroupHeader: return QStringLiteral("groupHeader");
    case SectionKind::Details: return QStringLiteral("details");
    case SectionKind::GroupFooter: return QStringLiteral("groupFooter");
    case SectionKind::ReportFooter: return QStringLiteral("reportFooter");
    case SectionKind::PageFooter: return QStringLiteral("pageFooter");
  }
  return QStringLiteral("details");
}

// A number format as the reader takes it: "0", "0.00", "#,##0.00", "0.00##".
QString numberFormat(int decimals, bool thousands, int fixedDecimals = -1) {
  QString f = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
  const int fixed = fixedDecimals < 0 ? decimals : fixedDecimals;
  if (decimals > 0) f += QLatin1Char('.') + QString(fixed, QLatin1Char('0')) + QString(decimals - fixed, QLatin1Char('#'));
  return f;
}

// Builds one object on a single line; base must be the font that the enclosing definition was
// written with, because only differences from it are stored.
QString objectJson(const ObjectDef& d, const QFont& base) {
  Obj o;
  o.add("type", typeName(d));
  const bool field = d.kind == ObjectKind::Field;
  // The name is left out only when the "field" key below repeats it. A field bound by position
  // writes no column name, so its name has to stay.
  if (!(field && d.source == FieldSource::Column && d.columnIndex < 0 && d.column == d.name)) o.add("name", d.name);
  if (field) {
    if (d.source == FieldSource::Column) {
      // The index counts from 0 with negative meaning bound by name, while the file counts from 1:
      // index 0 is written as position 1.
      if (d.columnIndex >= 0) o.add("position", d.columnIndex + 1);
      else o.add("field", d.column);
    } else if (d.source == FieldSource::Summary) {
      if (!d.column.isEmpty()) o.add("field", d.column);
      if (d.op != SummaryOp::Sum) o.add("op", opName(d.op));
      // Unlike position and table, the group number is written as stored, so 0 is a real group and
      // only a negative scope is left out.
      if (d.scope >= 0) o.add("group", d.scope);
      if (d.running) o.add("running", true);
    } else if (d.source == FieldSource::Formula && d.value.isValid()) {
      o.add("value", QJsonValue::fromVariant(d.value));
    }
    if (d.table >= 0) o.add("table", d.table + 1);
  }
  if (!d.text.isEmpty()) o.add("text", d.text);
  // The "format" key holds either a date format or a number pattern, so the date format wins and
  // decimals then get a key of their own. A number pattern already includes the decimals, and
  // negative decimals mean that no pattern is written.
  if (d.kind == ObjectKind::Crosstab) {
    if (d.decimals >= 0) o.add("decimals", d.decimals);
  } else if (!d.dateFormat.isEmpty()) {
    o.add("format", d.dateFormat);
    if (d.decimals >= 0) o.add("decimals", d.decimals);
  } else if (d.decimals >= 0) {
    o.add("format", numberFormat(d.decimals, d.thousands, d.fixedDecimals));
  }
  o.add("rect", numbers({d.rect.x(), d.rect.y(), d.rect.width(), d.rect.height()}));
  const QJsonObject f = fontDelta(d.font, base);
  if (!f.isEmpty()) o.raw("font", fontJson(f));
  if (d.color != QColor(Qt::black)) o.add("color", color(d.color));
  if (d.back.isValid()) o.add("back", color(d.back));
  // The width 0.2 has the short form true, matched exactly; 0.5 is written as the number 0.5, and
  // 0 means no key.
  if (d.borderWidth != 0) o.add("border", d.borderWidth == 0.2 ? QJsonValue(true) : QJsonValue(d.borderWidth));
  if (d.lineWidth != 0.25) o.add("width", d.lineWidth);
  // The flags combine both directions, so each is masked out first. Left and top alignment get no
  // key.
  const Qt::Alignment h = d.align & Qt::AlignHorizontal_Mask, v = d.align & Qt::AlignVertical_Mask;
  if (h & Qt::AlignHCenter) o.add("align", "center");
  else if (h & Qt::AlignRight) o.add("align", "right");
  else if (h & Qt::AlignJustify) o.add("align", "justify");
  if (v & Qt::AlignVCenter) o.add("valign", "middle");
  else if (v & Qt::AlignBottom) o.add("valign", "bottom");
  if (d.suppress) o.add("suppress", true);
  if (d.canGrow) o.add("canGrow", true);
  if (d.lineSpacing != 1) o.add("lineSpacing", d.lineSpacing);

  switch (d.kind) {
    case ObjectKind::Picture:
      // The prefix :/ marks a path in Qt's resource system, which is kept apart from a file on
      // disk by its own key.
      if (d.pictureFile.startsWith(QLatin1String(":/"))) o.add("resource", d.pictureFile);
      else if (!d.pictureFile.isEmpty()) o.add("file", d.pictureFile);
      break;
    case ObjectKind::Chart: {
      const ChartDef& c = d.chart;
      o.add("chart", c.type == ChartType::Bar ? "bar" : c.type == ChartType::Line ? "line" : "pie");
      o.add("group", c.group);
      if (!c.column.isEmpty()) o.add("field", c.column);
      if (c.op != SummaryOp::Sum) o.add("op", opName(c.op));
      if (!c.title.isEmpty()) o.add("title", c.title);
      break;
    }
    case ObjectKind::Crosstab: {
      const CrosstabDef& c = d.crosstab;
      // A default-constructed crosstab supplies the sizes to compare with, so changing the
      // defaults in CrosstabDef also changes which sizes are left out here.
      const CrosstabDef none;
      o.add("rows", c.rows).add("columns", c.columns);
      if (!c.column.isEmpty()) o.add("field", c.column);
      if (c.op != SummaryOp::Sum) o.add("op", opName(c.op));
      if (c.headerWidth != none.headerWidth) o.add("headerWidth", c.headerWidth);
      if (c.cellWidth != none.cellWidth) o.add("cellWidth", c.cellWidth);
      if (c.rowHeight != none.rowHeight) o.add("rowHeight", c.rowHeight);
      // Totals are on unless stated, so only false is written, the reverse of flags such as
      // suppress.
      if (!c.totals) o.add("totals", false);
      if (!c.totalRow) o.add("totalRow", false);
      if (c.rowHeaderBack.isValid()) o.add("rowHeaderBack", color(c.rowHeaderBack));
      if (c.columnHeaderBack.isValid()) o.add("columnHeaderBack", color(c.columnHeaderBack));
      if (c.rowTotalBack.isValid()) o.add("rowTotalBack", color(c.rowTotalBack));
      if (c.columnTotalBack.isValid()) o.add("columnTotalBack", color(c.columnTotalBack));
      break;
    }
    case ObjectKind::Subreport: {
      o.add("report", d.subreport);
      Obj links;
      // The temporary byte array lives until the end of the statement, and add has copied the key
      // into a string by then.
      for (const auto& l : d.links) links.add(l.first.toUtf8().constData(), l.second);
      if (!links.empty()) o.raw("links", links.line());
      break;
    }
    default:
      break;
  }
  return o.line();
}

// The font most of the objects have: written once as the report's font.
QFont commonFont(const Definition& d) {
  // Fonts are counted by QFont::key, which describes the whole font. The map is sorted by that key
  // and the test below is strict, so on a tie the key that sorts first wins and the result does
  // not depend on the order of the objects.
  QMap<QString, QPair<int, QFont>> count;
  for (const SectionDef& s : d.sections)
    for (const ObjectDef& o : s.objects) {
      auto& c = count[o.font.key()];
      c.first++;
      c.second = o.font;
    }
  // Stays the answer when the definition has no objects; it equals the reader font in
  // definitionJson, so no font key is written then.
  QFont best(QStringLiteral("Arial"));
  best.setPointSizeF(9);
  int most = 0;
  for (const auto& c : count)
    if (c.first > most) most = c.first, best = c.second;
  return best;
}

// The indent is that of the line holding the opening brace, which the caller has already placed;
// keys go two spaces deeper. Each subreport passes through here again with its own page, common
// font and sections.
QString definitionJson(const Definition& d, const QString& indent) {
  const QString in = indent + QStringLiteral("  ");
  Obj o;
  if (!d.name.isEmpty()) o.add("name", d.name);

  Obj page;
  static const QMap<QPageSize::PageSizeId, const char*> names = {
      {QPageSize::A3, "A3"}, {QPageSize::A4, "A4"}, {QPageSize::A5, "A5"}, {QPageSize::Letter, "Letter"}, {QPageSize::Legal, "Legal"}};
  // The listed sizes are written by name, any other as width and height in millimetres.
  if (names.contains(d.page.size.id())) {
    page.add("size", names.value(d.page.size.id()));
  } else {
    const QSizeF s = d.page.size.size(QPageSize::Millimeter);
    page.add("size", numbers({s.width(), s.height()}));
  }
  page.add("orientation", d.page.orientation == QPageLayout::Landscape ? "landscape" : "portrait");
  const QMarginsF& m = d.page.margins;
  // Four equal margins shrink to one number; otherwise the order is left, top, right, bottom.
  if (m.left() == m.top() && m.top() == m.right() && m.right() == m.bottom()) page.add("margins", m.left());
  else page.add("margins", numbers({m.left(), m.top(), m.right(), m.bottom()}));
  o.raw("page", page.line());
  o.add("locale", d.locale);

  // The font assumed when the file names none; it must stay equal to the fallback in commonFont.
  // If most objects are Arial 9 bold, the report font becomes {"bold": true} and a plain object
  // then writes "bold": false.
  QFont reader(QStringLiteral("Arial"));
  reader.setPointSizeF(9);
  const QFont base = commonFont(d);
  const QJsonObject f = fontDelta(base, reader);
  if (!f.isEmpty()) o.raw("font", fontJson(f));
  if (!d.tables.isEmpty()) o.add("tables", QJsonArray::fromStringList(d.tables));
  // Table 0 is the default and gets no key; others count from 1, so index 1 is written as 2.
  if (d.detailTable != 0) o.add("detailTable", d.detailTable + 1);

  if (!d.groups.isEmpty()) {
    QStringList groups;
    for (const GroupDef& g : d.groups) {
      // A group with nothing but a column name is written as a bare string, "City" instead of
      // {"column": "City"}, so the array can mix strings and objects.
      if (g.columnIndex < 0 && g.sort == GroupDef::None && !g.keepTogether) {
        groups << leaf(g.column);
        continue;
      }
      Obj go;
      if (g.columnIndex >= 0) go.add("position", g.columnIndex + 1);
      else go.add("column", g.column);
      if (g.sort != GroupDef::None) go.add("sort", g.sort == GroupDef::Ascending ? "asc" : "desc");
      if (g.keepTogether) go.add("keepTogether", true);
      groups << go.line();
    }
    o.raw("groups", QLatin1Char('[') + groups.join(QStringLiteral(", ")) + QLatin1Char(']'));
  }

  QStringList sections;
  for (const SectionDef& s : d.sections) {
    Obj so;
    so.add("kind", sectionKindName(s.kind)).add("name", s.name);
    // The group number means something only for group headers and footers, so other kinds do not
    // write it.
    if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) so.add("group", s.group);
    so.add("height", s.height);
    if (s.back.isValid()) so.add("back", color(s.back));
    if (s.suppress) so.add("suppress", true);
    if (s.suppressBlank) so.add("suppressBlank", true);
    if (s.newPageBefore) so.add("newPageBefore", true);
    if (s.newPageAfter) so.add("newPageAfter", true);
    if (s.noPageHeader) so.add("noPageHeader", true);
    if (s.keepWithPrevious) so.add("keepWithPrevious", true);
    QStringList objects;
    for (const ObjectDef& ob : s.objects) objects << objectJson(ob, base);
    // Objects sit two spaces deeper than their section: at the top level sections start at column
    // 4 and objects at 6.
    const QString oin = in + QStringLiteral("    ");
    so.raw("objects", objects.isEmpty() ? QStringLiteral("[]")
                                        : QStringLiteral("[\n") + oin + objects.join(QStringLiteral(",\n") + oin) +
                                              QStringLiteral("]"));
    sections << so.line();
  }
  o.raw("sections", QStringLiteral("[\n") + in + QStringLiteral("  ") + sections.join(QStringLiteral(",\n") + in + QStringLiteral("  ")) +
                        QStringLiteral("]"));

  if (!d.subreports.isEmpty()) {
    Obj subs;
    QStringList keys = d.subreports.keys();
    // Sorting keeps the output the same whatever order the container returns its keys in.
    keys.sort();
    // The stored pointers are dereferenced without a check, so a subreport entry must not be null.
    // The deeper indent lines the nested closing brace up with its key.
    for (const QString& k : keys) subs.raw(k.toUtf8().constData(), definitionJson(*d.subreports.value(k), in + QStringLiteral("  ")));
    o.raw("subreports", subs.block(in));
  }
  return o.block(indent);
}

}  // namespace

// The top level starts with no indent, and the text ends with a newline.
QByteArray toJson(const Definition& definition) { return definitionJson(definition, QString()).toUtf8() + '\n'; }

void save(const Definition& definition, const QString& path) {
  // QSaveFile writes to a temporary file and replaces the target only on commit; leaving early
  // through the exception discards it, so an existing report survives a failed save.
  QSaveFile f(path);
  const QByteArray json = toJson(definition);
  // The order matters: each step runs only if the one before succeeded, and a short write must
  // prevent the commit. Passing both texts to one arg call keeps a %2 inside the path from being
  // replaced.
  if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
    throw Error(err::FileAccess, QStringLiteral("Raportul nu poate fi salvat in %1: %2").arg(path, f.errorString()));
}

// ------------------------------------------------------------------------------------------ compare

namespace {

// Gathers the paths of differing properties in the order visited. One instance serves a whole
// comparison, nested subreports included.
class Diff {
public:
  QStringList out;
  // Records the path alone, so a caller who wants the values has to look them up. The type needs
  // operator==, which the tuples below take from their members.
  template <class T>
  void same(const QString& path, const T& a, const T& b) {
    if (!(a == b)) out << path;
  }
  // Goes through fontDelta instead of QFont's own comparison, so fonts that would be written alike
  // count as equal.
  void font(const QString& path, const QFont& a, const QFont& b) {
    if (!fontDelta(a, b).isEmpty()) out << path;
  }
  // Properties are compared whatever the object's kind, so a leftover value that objectJson would
  // not write for that kind can still be reported.
  void object(const QString& p, const ObjectDef& a, const ObjectDef& b) {
    same(p + ".type", typeName(a), typeName(b));
    same(p + ".name", a.name, b.name);
    same(p + ".rect", a.rect, b.rect);
    font(p + ".font", a.font, b.font);
    same(p + ".color", a.color, b.color);
    same(p + ".back", a.back, b.back);
    same(p + ".border", a.borderWidth, b.borderWidth);
    same(p + ".width", a.lineWidth, b.lineWidth);
    same(p + ".align", int(a.align), int(b.align));
    same(p + ".suppress", a.suppress, b.suppress);
    same(p + ".canGrow", a.canGrow, b.canGrow);
    same(p + ".lineSpacing", a.lineSpacing, b.lineSpacing);
    same(p + ".text", a.text, b.text);
    same(p + ".field", a.column, b.column);
    same(p + ".position", a.columnIndex, b.columnIndex);
    same(p + ".table", a.table, b.table);
    same(p + ".value", a.value, b.value);
    same(p + ".op", int(a.op), int(b.op));
    same(p + ".group", a.scope, b.scope);
    same(p + ".running", a.running, b.running);
    // Grouping values in a tuple reports one path even when several of them differ.
    same(p + ".format", std::make_tuple(a.decimals, a.thousands, a.dateFormat), std::make_tuple(b.decimals, b.thousands, b.dateFormat));
    same(p + ".file", a.pictureFile, b.pictureFile);
    same(p + ".picture", a.picture, b.picture);
    same(p + ".chart", std::make_tuple(int(a.chart.type), a.chart.group, a.chart.column, int(a.chart.op), a.chart.title),
         std::make_tuple(int(b.chart.type), b.chart.group, b.chart.column, int(b.chart.op), b.chart.title));
    const CrosstabDef &x = a.crosstab, &y = b.crosstab;
    same(p + ".crosstab", std::make_tuple(x.rows, x.columns, x.column, int(x.op), x.headerWidth, x.cellWidth, x.rowHeight, x.decimals, x.totals,
                                          x.totalRow),
         std::make_tuple(y.rows, y.columns, y.column, int(y.op), y.headerWidth, y.cellWidth, y.rowHeight, y.decimals, y.totals,
                         y.totalRow));
    same(p + ".crosstabColors", std::make_tuple(x.rowHeaderBack, x.columnHeaderBack, x.rowTotalBack, x.columnTotalBack),
         std::make_tuple(y.rowHeaderBack, y.columnHeaderBack, y.rowTotalBack, y.columnTotalBack));
    same(p + ".report", a.subreport, b.subreport);
    same(p + ".links", a.links, b.links);
  }
  // The prefix is empty or already ends in a dot, as in "subreports.Totals.", so names are
  // appended directly; object instead takes a prefix without the dot.
  void definition(const QString& p, const Definition& a, const Definition& b) {
    same(p + "name", a.name, b.name);
    same(p + "page.size", a.page.size, b.page.size);
    same(p + "page.orientation", int(a.page.orientation), int(b.page.orientation));
    same(p + "page.margins", a.page.margins, b.page.margins);
    same(p + "locale", a.locale, b.locale);
    same(p + "detailTable", a.detailTable, b.detailTable);
    same(p + "tables", a.tables, b.tables);
    same(p + "groups.count", a.groups.size(), b.groups.size());
    // Entries are paired by index and only as far as both lists reach. With 3 groups against 4,
    // the count is reported and groups 0 to 2 are compared; an entry inserted at the front shifts
    // all later pairs.
    for (int i = 0; i < qMin(a.groups.size(), b.groups.size()); ++i) {
      const GroupDef &g = a.groups[i], &h = b.groups[i];
      same(p + QStringLiteral("groups[%1]").arg(i), std::make_tuple(g.column, g.columnIndex, int(g.sort), g.keepTogether),
           std::make_tuple(h.column, h.columnIndex, int(h.sort), h.keepTogether));
    }
    same(p + "sections.count", a.sections.size(), b.sections.size());
    for (int i = 0; i < qMin(a.sections.size(), b.sections.size()); ++i) {
      const SectionDef &s = a.sections[i], &t = b.sections[i];
      const QString sp = p + QStringLiteral("sections[%1]").arg(i);
      same(sp + ".name", s.name, t.name);
      same(sp + ".kind", int(s.kind), int(t.kind));
      same(sp + ".group", s.group, t.group);
      same(sp + ".height", s.height, t.height);
      same(sp + ".back", s.back, t.back);
      same(sp + ".flags",
           std::make_tuple(s.suppress, s.suppressBlank, s.newPageBefore, s.newPageAfter, s.noPageHeader, s.keepWithPrevious),
           std::make_tuple(t.suppress, t.suppressBlank, t.newPageBefore, t.newPageAfter, t.noPageHeader, t.keepWithPrevious));
      same(sp + ".objects.count", s.objects.size(), t.objects.size());
      // Objects too are matched by position, not by name, so swapping two of them shows as changes
      // in both.
      for (int j = 0; j < qMin(s.objects.size(), t.objects.size()); ++j)
        object(sp + QStringLiteral(".objects[%1]").arg(j), s.objects[j], t.objects[j]);
    }
    QStringList ka = a.subreports.keys(), kb = b.subreports.keys();
    // Sorted so that the container's order alone never counts as a difference.
    ka.sort();
    kb.sort();
    same(p + "subreports", ka, kb);
    // A key found on one side only is already covered by the "subreports" path above, so just the
    // shared ones are followed down.
    for (const QString& k : ka)
      if (b.subreports.contains(k)) definition(p + QStringLiteral("subreports.%1.").arg(k), *a.subreports.value(k), *b.subreports.value(k));
  }
};

}  // namespace

// An empty list means that no compared property differs. A changed margin gives "page.margins",
// and the same change inside a subreport called Totals gives "subreports.Totals.page.margins".
QStringList differences(const Definition& a, const Definition& b) {
  Diff d;
  d.definition(QString(), a, b);
  return d.out;
}

}  // namespace report::designer
