/*
 * Turns a report definition written in JSON into a Definition tree, and refuses unknown keys,
 * wrong types and numbers out of range with an Error that names the place. Definition::load reads
 * the file and hands the bytes to Definition::fromJson, which parses them, sets g_origin for the
 * error texts and runs a Reader. The Reader takes the page, the groups and the sections first,
 * then expands the table shorthand into those sections, and calls itself for each subreport. The
 * checks that need the whole definition come last, when the table has added its objects.
 */
#include "platform/report/definition.h"

#include "platform/report/error.h"
#include "platform/report/number.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace report {

// The lowest byte is red and the third is blue, the reverse of the usual RRGGBB. 33023 is 0x80FF:
// red 255, green 128, blue 0. Bits above the third byte are dropped.
QColor vbColor(qint64 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The inverse of vbColor: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha has no
// place in the number and is lost.
qint64 toVbColor(const QColor& c) {
  return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

namespace {

// The ranges of a definition's numbers.
constexpr double kMaxMm = 1000;        // a page's side, and every position and size on it
// The least side of a page whose size is given as a pair of numbers.
constexpr double kMinPageMm = 10;
constexpr double kMaxPoints = 400;     // font sizes
constexpr double kMaxLineMm = 10;      // lines and frames
constexpr int kMaxDecimals = 15;       // what a double holds
constexpr int kMaxColumns = 10000;     // a column's position in its table
// Tables, like column positions, are numbered from 1 in a definition and from 0 in the structures;
// the readers subtract 1 after the range check.
constexpr int kMaxTables = 99;
// Groups keep their numbering from 1 in the structures too, because 0 as a total's group means the
// whole report.
constexpr int kMaxGroups = 99;

// Reading errors name the definition and the place in it where they were found.
thread_local QString g_origin;

// "radacina" marks the root in the paths and is cut off, being 8 letters long, together with the
// dot after it: "radacina.sections[2]" prints as "sections[2]", and the bare root prints no place
// at all. Since the function never returns, readers can end with a call to it and need no return
// value after it.
[[noreturn]] void fail(const QString& where, const QString& what) {
  QString place = where;
  if (place.startsWith(QLatin1String("radacina"))) place = place.mid(8);
  if (place.startsWith(QLatin1Char('.'))) place = place.mid(1);
  throw Error(err::InvalidDefinition, QStringLiteral("Definitie de raport invalida (%1): %2%3")
                                          .arg(g_origin, place.isEmpty() ? QString() : place + QStringLiteral(": "), what));
}

class Reader {
public:
  explicit Reader(QString folder) : folder_(std::move(folder)) {}

  std::shared_ptr<Definition> definition(const QJsonObject& o, const QString& where, bool isSubreport);

private:
  // Refusing unknown keys keeps a misspelled optional key from quietly falling back to its
  // default. The comparison is case-sensitive, so "Height" is refused where "height" is allowed. A
  // new key has to be added to the list passed here as well as read.
  void keys(const QJsonObject& o, const QString& where, std::initializer_list<const char*> allowed) {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed)
        if (it.key() == QLatin1String(a)) ok = true;
      if (!ok) fail(where, QStringLiteral("cheie necunoscuta \"%1\"").arg(it.key()));
    }
  }
  double number(const QJsonValue& v, const QString& where, const char* key) {
    if (!v.isDouble()) fail(where, QStringLiteral("\"%1\" trebuie sa fie un numar").arg(QLatin1String(key)));
    return v.toDouble();
  }
  // Every number has its range: outside it a definition is refused before the number can size an
  // allocation, overflow a conversion or push the page's content out of sight.
  double number(const QJsonValue& v, const QString& where, const char* key, double min, double max) {
    const double x = number(v, where, key);
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
    // would be refused too.
    if (!(x >= min && x <= max))
      fail(where, QStringLiteral("\"%1\" trebuie sa fie intre %2 si %3")
                      .arg(QLatin1String(key), numberText(min, -1, false), numberText(max, -1, false)));
    return x;
  }
  // The range is checked before the conversion, so int(x) cannot overflow. A number such as 3.0 is
  // accepted as 3, while 2.5 is refused and not rounded.
  int integer(const QJsonValue& v, const QString& where, const char* key, int min, int max) {
    const double x = number(v, where, key, min, max);
    if (x != std::floor(x)) fail(where, QStringLiteral("\"%1\" trebuie sa fie un numar intreg").arg(QLatin1String(key)));
    return int(x);
  }
  double length(const QJsonValue& v, const QString& where, const char* key) { return number(v, where, key, 0, kMaxMm); }
  // A missing key arrives as an undefined value, which is not a string either. Callers that pass
  // o.value(key) without asking contains first therefore make the key compulsory, as with "type",
  // "kind" and "report".
  QString string(const QJsonValue& v, const QString& where, const char* key) {
    if (!v.isString()) fail(where, QStringLiteral("\"%1\" trebuie sa fie un text").arg(QLatin1String(key)));
    return v.toString();
  }
  // A part of the definition of the wrong shape (a number where the sections' list belongs, a list where
  // an object does) is refused naming the part, never read as empty.
  QJsonObject asObject(const QJsonValue& v, const QString& where, const QString& key) {
    if (!v.isObject()) fail(where, QStringLiteral("\"%1\" trebuie sa fie un obiect {...}").arg(key));
    return v.toObject();
  }
  QJsonArray asList(const QJsonValue& v, const QString& where, const QString& key) {
    if (!v.isArray()) fail(where, QStringLiteral("\"%1\" trebuie sa fie o lista [...]").arg(key));
    return v.toArray();
  }
  // An optional list: absent, none.
  QJsonArray optionalList(const QJsonObject& o, const QString& where, const char* key) {
    // A key that is present but null does not count as absent: asList refuses it.
    return o.contains(QLatin1String(key)) ? asList(o[QLatin1String(key)], where, QLatin1String(key)) : QJsonArray();
  }
  bool boolean(const QJsonValue& v, const QString& where, const char* key) {
    if (!v.isBool()) fail(where, QStringLiteral("\"%1\" trebuie sa fie true sau false").arg(QLatin1String(key)));
    return v.toBool();
  }
  // Three notations are taken: a number in vbColor's byte order, a "&H" text in the same order,
  // and whatever QColor reads by itself, such as "red" or "#RRGGBB". The byte order differs
  // between them: "&HFF" is red, while "#0000FF" is blue.
  QColor color(const QJsonValue& v, const QString& where) {
    if (v.isDouble()) return vbColor(qint64(number(v, where, "color", 0, 4294967295.0)));
    if (v.isString()) {
      const QString s = v.toString().trimmed();
      if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        bool ok = false;
        // Drops the "&H" in front and a closing "&" if there is one: "&H80FF&" becomes "80FF",
        // which is 33023. If the rest is not hexadecimal, ok stays false and control falls through
        // to the failure at the end.
        const qint64 n = s.mid(2).remove(QLatin1Char('&')).toLongLong(&ok, 16);
        if (ok) return vbColor(n);
      } else {
        QColor c = QColor::fromString(s);
        if (c.isValid()) return c;
      }
    }
    fail(where, QStringLiteral("culoare invalida"));
  }
  // Only the keys given replace something in the base font, so fonts are inherited: an object
  // starts from its section's font and a section from the report's. To undo an inherited bold the
  // definition has to say "bold": false.
  QFont font(const QJsonValue& v, const QFont& base, const QString& where) {
    if (!v.isObject()) fail(where, QStringLiteral("\"font\" trebuie sa fie un obiect"));
    const QJsonObject o = v.toObject();
    keys(o, where + QStringLiteral(".font"), {"family", "size", "bold", "italic", "underline"});
    QFont f = base;
    if (o.contains("family")) f.setFamily(string(o["family"], where, "family"));
    if (o.contains("size")) f.setPointSizeF(number(o["size"], where, "size", 1, kMaxPoints));
    if (o.contains("bold")) f.setBold(boolean(o["bold"], where, "bold"));
    if (o.contains("italic")) f.setItalic(boolean(o["italic"], where, "italic"));
    if (o.contains("underline")) f.setUnderline(boolean(o["underline"], where, "underline"));
    return f;
  }
  // The position may be negative for every object, the size only for a line. A line drawn from
  // (50, 20) back to (10, 20) is [50, 20, -40, 0]; the same four numbers on a box are refused.
  QRectF rect(const QJsonValue& v, const QString& where, bool lineLike) {
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 4) fail(where, QStringLiteral("\"rect\" trebuie sa fie [x, y, latime, inaltime] in mm"));
    for (const auto& x : a)
      if (!x.isDouble()) fail(where, QStringLiteral("\"rect\" trebuie sa contina numere"));
    // Lines may run up or left (a negative width or height); everything else has a size.
    const double least = lineLike ? -kMaxMm : 0;
    return QRectF(number(a[0], where, "rect.x", -kMaxMm, kMaxMm), number(a[1], where, "rect.y", -kMaxMm, kMaxMm),
                  number(a[2], where, "rect.latime", least, kMaxMm), number(a[3], where, "rect.inaltime", least, kMaxMm));
  }
  // The name is lowered first, so "SUM" works as well as "sum". The table shorthand comes through
  // here too, with the "total" text of a column.
  SummaryOp op(const QJsonValue& v, const QString& where) {
    const QString s = string(v, where, "op").toLower();
    if (s == "sum") return SummaryOp::Sum;
    if (s == "count") return SummaryOp::Count;
    if (s == "avg" || s == "average") return SummaryOp::Average;
    if (s == "min") return SummaryOp::Min;
    if (s == "max") return SummaryOp::Max;
    fail(where, QStringLiteral("operatie necunoscuta \"%1\" (sum, count, avg, min, max)").arg(s));
  }
  void format(const QJsonValue& v, ObjectDef& d, const QString& where) {
    // "#,##0.00" for numbers (the comma asks for thousands separators; "0.00##" prints up to four
    // decimals, at least two), "dd/MM/yyyy" for dates.
    const QString f = string(v, where, "format");
    // One of these letters anywhere makes the whole text a date format and leaves the number
    // settings as they were, so a number pattern must not contain them.
    if (f.contains(QRegularExpression(QStringLiteral("[dMyHhms]")))) {
      d.dateFormat = f;
      return;
    }
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    // Counts the characters after the dot. In "#,##0.00##" the dot is at index 5 of 10 characters,
    // which leaves 4 decimals; without a dot there are none.
    const qsizetype decimals = dot < 0 ? 0 : f.size() - dot - 1;
    if (decimals > kMaxDecimals)
      fail(where, QStringLiteral("\"format\" are mai mult de %1 zecimale").arg(kMaxDecimals));
    d.decimals = int(decimals);
    const qsizetype optional = dot < 0 ? 0 : f.mid(dot + 1).count(QLatin1Char('#'));
    // The decimals that are printed even when they are zero: "0.00##" has 4 decimals, 2 of them
    // optional, which gives 2. The value -1 says that the pattern has no optional ones.
    d.fixedDecimals = optional > 0 ? int(decimals - optional) : -1;
    // Only the part before the dot is searched for the comma, or the whole text when there is no
    // dot.
    d.thousands = f.left(dot < 0 ? f.size() : dot).contains(QLatin1Char(','));
  }
  // Alignment names are compared as written, unlike the operation names: "Left" is refused.
  Qt::Alignment align(const QString& s, const QString& where) {
    if (s == "left") return Qt::AlignLeft;
    if (s == "center") return Qt::AlignHCenter;
    if (s == "right") return Qt::AlignRight;
    if (s == "justify") return Qt::AlignJustify;
    fail(where, QStringLiteral("aliniere necunoscuta \"%1\"").arg(s));
  }
  Qt::Alignment valign(const QString& s, const QString& where) {
    if (s == "top") return Qt::AlignTop;
    if (s == "middle") return Qt::AlignVCenter;
    if (s == "bottom") return Qt::AlignBottom;
    fail(where, QStringLiteral("aliniere verticala necunoscuta \"%1\"").arg(s));
  }
  // With both keys present "file" wins. Only a "file" path is resolved against the definition's
  // folder; a "resource" path is used as it stands. With neither key the result is a null image
  // and no error, but a picture that is named and cannot be loaded refuses the whole definition.
  QImage picture(const QJsonObject& o, const QString& where) {
    QString path;
    if (o.contains("file")) {
      path = string(o["file"], where, "file");
      if (QFileInfo(path).isRelative() && !folder_.isEmpty()) path = folder_ + QLatin1Char('/') + path;
    } else if (o.contains("resource")) {
      path = string(o["resource"], where, "resource");
    } else {
      return {};
    }
    // Only a file is read: a device or a pipe named here would never end.
    QImage img;
    if (QFileInfo(path).isFile()) img.load(path);
    if (img.isNull()) fail(where, QStringLiteral("imaginea \"%1\" nu poate fi citita").arg(path));
    return img;
  }

  ObjectDef object(const QJsonObject& o, const QFont& baseFont, const QString& where);
  SectionDef section(const QJsonObject& o, const QFont& baseFont, const QString& where);
  void table(const QJsonObject& o, Definition& d, const QFont& baseFont);

  // The folder that holds the definition, for relative picture files. It is empty when the
  // definition came without an origin, and a relative path is then left to the working directory
  // of the process.
  QString folder_;
};

// The type is settled first because the later steps depend on it: it decides whether the rectangle
// may have a negative size and which keys the switch reads. "field", "formula", "summary" and
// "special" all become ObjectKind::Field and differ only in their source. What depends on other
// parts of the definition, such as whether a group exists, is left to the end of
// Reader::definition.
ObjectDef Reader::object(const QJsonObject& o, const QFont& baseFont, const QString& where) {
  ObjectDef d;
  d.font = baseFont;
  const QString type = string(o.value("type"), where, "type");
  if (type == "text") d.kind = ObjectKind::Text;
  else if (type == "field") d.kind = ObjectKind::Field, d.source = FieldSource::Column;
  else if (type == "formula") d.kind = ObjectKind::Field, d.source = FieldSource::Formula;
  else if (type == "summary") d.kind = ObjectKind::Field, d.source = FieldSource::Summary;
  else if (type == "special") d.kind = ObjectKind::Field, d.source = FieldSource::Special;
  else if (type == "line") d.kind = ObjectKind::Line;
  else if (type == "box") d.kind = ObjectKind::Box;
  else if (type == "picture") d.kind = ObjectKind::Picture;
  else if (type == "chart") d.kind = ObjectKind::Chart;
  else if (type == "crosstab") d.kind = ObjectKind::Crosstab;
  else if (type == "subreport") d.kind = ObjectKind::Subreport;
  else fail(where, QStringLiteral("tip de obiect necunoscut \"%1\"").arg(type));

  // Keys every visible object takes, then each type's own.
  static const std::initializer_list<const char*> common = {
      "type", "name", "rect", "font", "color", "back", "border", "align", "valign", "suppress", "canGrow",
      "lineSpacing", "text", "field", "position", "table", "value", "op", "group", "running", "format",
      "decimals", "width", "file", "resource", "chart", "title", "rows", "columns", "headerWidth",
      "cellWidth", "rowHeight", "totals", "totalRow", "rowHeaderBack", "columnHeaderBack", "rowTotalBack",
      "columnTotalBack", "report", "links"};
  // One list serves all the types, so a key read anywhere below must be in it, or the definition
  // that uses it is refused here.
  keys(o, where, common);

  if (o.contains("name")) d.name = string(o["name"], where, "name");
  if (!o.contains("rect")) fail(where, QStringLiteral("lipseste \"rect\""));
  d.rect = rect(o["rect"], where, d.kind == ObjectKind::Line);
  if (o.contains("font")) d.font = font(o["font"], baseFont, where);
  // The colour is given to the frame as well; the "border" key sets only the width of the frame.
  if (o.contains("color")) d.color = color(o["color"], where), d.border = d.color;
  if (o.contains("back")) d.back = color(o["back"], where);
  if (o.contains("border")) {
    const QJsonValue b = o["border"];
    // The short form: true is a frame 0.2 mm wide and false is none. A number is the width itself,
    // in mm.
    if (b.isBool()) d.borderWidth = b.toBool() ? 0.2 : 0;
    else d.borderWidth = number(b, where, "border", 0, kMaxLineMm);
  }
  Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignTop;
  if (o.contains("align")) h = align(string(o["align"], where, "align"), where);
  if (o.contains("valign")) v = valign(string(o["valign"], where, "valign"), where);
  d.align = h | v;
  if (o.contains("suppress")) d.suppress = boolean(o["suppress"], where, "suppress");
  if (o.contains("canGrow")) d.canGrow = boolean(o["canGrow"], where, "canGrow");
  if (o.contains("lineSpacing")) d.lineSpacing = number(o["lineSpacing"], where, "lineSpacing", 0.5, 10);
  if (o.contains("text")) d.text = string(o["text"], where, "text");
  if (o.contains("width")) d.lineWidth = number(o["width"], where, "width", 0, kMaxLineMm);
  if (o.contains("format")) format(o["format"], d, where);
  // Must follow "format", so that an explicit count wins over the one taken from the pattern:
  // "0.00" together with "decimals": 3 ends with 3.
  if (o.contains("decimals")) d.decimals = integer(o["decimals"], where, "decimals", 0, kMaxDecimals);

  switch (d.kind) {
  case ObjectKind::Field:
    if (d.source == FieldSource::Column) {
      // The column is looked for in this order: "field", then "position", then the object's own
      // name. Position 1 is stored as index 0, and a negative index means that no position was
      // given.
      if (o.contains("field")) d.column = string(o["field"], where, "field");
      else if (o.contains("position")) d.columnIndex = integer(o["position"], where, "position", 1, kMaxColumns) - 1;
      else d.column = d.name;  // an unbound field takes the column of its own name
      if (d.column.isEmpty() && d.columnIndex < 0) fail(where, QStringLiteral("campul nu are coloana"));
      // An unnamed field takes its column's name. Object names must be unique in a definition, so
      // when a column is shown twice at least one of the two fields needs a "name" of its own.
      if (d.name.isEmpty() && !d.column.isEmpty()) d.name = d.column;
    } else if (d.source == FieldSource::Formula) {
      // A formula has no column to borrow a name from, so the name is compulsory. The "value" is
      // optional and may have whatever JSON type suits it.
      if (d.name.isEmpty()) fail(where, QStringLiteral("o formula trebuie sa aiba nume"));
      if (o.contains("value")) d.value = o["value"].toVariant();
    } else if (d.source == FieldSource::Summary) {
      if (o.contains("field")) d.column = string(o["field"], where, "field");
      d.op = o.contains("op") ? op(o["op"], where) : SummaryOp::Sum;
      // Counting needs no column; the other operations do. The same rule holds for charts and
      // crosstabs below.
      if (d.column.isEmpty() && d.op != SummaryOp::Count) fail(where, QStringLiteral("totalul nu are \"field\""));
      // Here 0 is allowed and stands for the whole report; 1 is the first group. That the group
      // exists is checked when all the groups are known.
      if (o.contains("group")) d.scope = integer(o["group"], where, "group", 0, kMaxGroups);
      if (o.contains("running")) d.running = boolean(o["running"], where, "running");
    } else if (d.text.isEmpty()) {
      fail(where, QStringLiteral("campul special nu are \"text\" ({page}, {pages}, {date}, {time})"));
    }
    if (o.contains("table")) d.table = integer(o["table"], where, "table", 1, kMaxTables) - 1;
    break;
  case ObjectKind::Picture:
    d.picture = picture(o, where);
    // Keeps the path as the definition wrote it, not the one resolved against the folder.
    d.pictureFile = o.contains("file") ? o["file"].toString() : o.value("resource").toString();
    break;
  case ObjectKind::Chart: {
    const QString t = o.contains("chart") ? string(o["chart"], where, "chart") : QStringLiteral("bar");
    if (t == "bar") d.chart.type = ChartType::Bar;
    else if (t == "line") d.chart.type = ChartType::Line;
    else if (t == "pie") d.chart.type = ChartType::Pie;
    else fail(where, QStringLiteral("grafic necunoscut \"%1\" (bar, line, pie)").arg(t));
    // A chart is always tied to a group, by default the first one, so unlike a total it cannot
    // take 0. A report without groups is refused at the end of Reader::definition if it has a
    // chart.
    d.chart.group = o.contains("group") ? integer(o["group"], where, "group", 1, kMaxGroups) : 1;
    if (o.contains("field")) d.chart.column = string(o["field"], where, "field");
    d.chart.op = o.contains("op") ? op(o["op"], where) : SummaryOp::Sum;
    if (d.chart.column.isEmpty() && d.chart.op != SummaryOp::Count) fail(where, QStringLiteral("graficul nu are \"field\""));
    if (o.contains("title")) d.chart.title = string(o["title"], where, "title");
    break;
  }
  case ObjectKind::Crosstab: {
    CrosstabDef& c = d.crosstab;
    c.rows = string(o.value("rows"), where, "rows");
    c.columns = string(o.value("columns"), where, "columns");
    if (o.contains("field")) c.column = string(o["field"], where, "field");
    c.op = o.contains("op") ? op(o["op"], where) : SummaryOp::Sum;
    if (c.column.isEmpty() && c.op != SummaryOp::Count) fail(where, QStringLiteral("tabelul incrucisat nu are \"field\""));
    if (o.contains("headerWidth")) c.headerWidth = length(o["headerWidth"], where, "headerWidth");
    if (o.contains("cellWidth")) c.cellWidth = number(o["cellWidth"], where, "cellWidth", 1, kMaxMm);
    if (o.contains("rowHeight")) c.rowHeight = number(o["rowHeight"], where, "rowHeight", 1, kMaxMm);
    // Only an explicit "decimals" reaches the crosstab; the count that a "format" gave stays on
    // the object.
    if (o.contains("decimals")) c.decimals = d.decimals;
    if (o.contains("totals")) c.totals = boolean(o["totals"], where, "totals");
    if (o.contains("totalRow")) c.totalRow = boolean(o["totalRow"], where, "totalRow");
    if (o.contains("rowHeaderBack")) c.rowHeaderBack = color(o["rowHeaderBack"], where);
    if (o.contains("columnHeaderBack")) c.columnHeaderBack = color(o["columnHeaderBack"], where);
    if (o.contains("rowTotalBack")) c.rowTotalBack = color(o["rowTotalBack"], where);
    if (o.contains("columnTotalBack")) c.columnTotalBack = color(o["columnTotalBack"], where);
    break;
  }
  case ObjectKind::Subreport: {
    // Lowered because Reader::definition stores the subreports under lower-case keys; without it
    // the lookup there would fail for "Detalii".
    d.subreport = string(o.value("report"), where, "report").toLower();
    const QJsonObject links = o.contains("links") ? asObject(o["links"], where, QStringLiteral("links")) : QJsonObject();
    // QJsonObject keeps its keys sorted, so the links are appended in key order and not in the
    // order in which they were written.
    for (auto it = links.begin(); it != links.end(); ++it)
      d.links.append({it.key(), string(it.value(), where, "links")});
    break;
  }
  default:
    break;
  }
  return d;
}

SectionDef Reader::section(const QJsonObject& o, const QFont& baseFont, const QString& where) {
  keys(o, where, {"kind", "name", "group", "height", "back", "suppress", "suppressBlank", "newPageBefore",
                  "newPageAfter", "noPageHeader", "keepWithPrevious", "font", "objects"});
  SectionDef s;
  const QString kind = string(o.value("kind"), where, "kind");
  if (kind == "reportHeader") s.kind = SectionKind::ReportHeader;
  else if (kind == "pageHeader") s.kind = SectionKind::PageHeader;
  else if (kind == "groupHeader") s.kind = SectionKind::GroupHeader;
  else if (kind == "details") s.kind = SectionKind::Details;
  else if (kind == "groupFooter") s.kind = SectionKind::GroupFooter;
  else if (kind == "reportFooter") s.kind = SectionKind::ReportFooter;
  else if (kind == "pageFooter") s.kind = SectionKind::PageFooter;
  else fail(where, QStringLiteral("tip de sectiune necunoscut \"%1\"").arg(kind));
  if (o.contains("name")) s.name = string(o["name"], where, "name");
  // Only group headers and footers read "group", and without it they belong to the first group. On
  // other kinds the key is accepted but not read.
  if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter)
    s.group = o.contains("group") ? integer(o["group"], where, "group", 1, kMaxGroups) : 1;
  // -1 marks a height that was not given. It cannot be measured yet, because the table shorthand
  // may still add objects to the section; Reader::definition replaces it at the end. A given 0
  // stays 0.
  s.height = o.contains("height") ? length(o["height"], where, "height") : -1;
  if (o.contains("back")) s.back = color(o["back"], where);
  if (o.contains("suppress")) s.suppress = boolean(o["suppress"], where, "suppress");
  if (o.contains("suppressBlank")) s.suppressBlank = boolean(o["suppressBlank"], where, "suppressBlank");
  if (o.contains("newPageBefore")) s.newPageBefore = boolean(o["newPageBefore"], where, "newPageBefore");
  if (o.contains("newPageAfter")) s.newPageAfter = boolean(o["newPageAfter"], where, "newPageAfter");
  if (o.contains("noPageHeader")) s.noPageHeader = boolean(o["noPageHeader"], where, "noPageHeader");
  if (o.contains("keepWithPrevious")) s.keepWithPrevious = boolean(o["keepWithPrevious"], where, "keepWithPrevious");
  // The section's font, when it has one, becomes the base for its objects.
  const QFont f = o.contains("font") ? font(o["font"], baseFont, where) : baseFont;
  const QJsonArray objects = optionalList(o, where, "objects");
  for (int i = 0; i < objects.size(); ++i)
  {
    // The path grows with each level, so an error in the first object of the third section is
    // reported at "sections[2].objects[0]"; the indexes count from 0.
    const QString ow = QStringLiteral("%1.objects[%2]").arg(where).arg(i);
    s.objects.append(object(asObject(objects[i], ow, QStringLiteral("objects[%1]").arg(i)), f, ow));
  }
  return s;
}

// The lower of the section's own height and the lowest edge of its objects. With no height given
// (-1) and objects that end at 6 and 11 it is 11; with a height of 20 it is 20; an empty section
// without a height gives 0. The table shorthand puts its rows at this position, under what is
// already there.
double contentBottom(const SectionDef& s) {
  double h = qMax(0.0, s.height);
  for (const ObjectDef& o : s.objects) h = qMax(h, o.rect.bottom());
  return h;
}

// Looks by name first, whatever the kind of the section found, then takes the first section of
// that kind and group, and last appends a new one. A name that matches nothing falls through to
// the search by kind. The reference is valid only until the next section is appended, since that
// may move the whole vector.
SectionDef& sectionFor(Definition& d, SectionKind kind, int group, const QString& nameOrKind) {
  for (SectionDef& s : d.sections)
    if (!nameOrKind.isEmpty() && s.name.compare(nameOrKind, Qt::CaseInsensitive) == 0) return s;
  for (SectionDef& s : d.sections)
    if (s.kind == kind && s.group == group) return s;
  SectionDef s;
  s.kind = kind;
  s.group = group;
  // Zero and not -1, because the callers set the height themselves once they have placed their
  // row.
  s.height = 0;
  d.sections.append(s);
  return d.sections.last();
}

// The tabular shorthand: one column list writes the column headings, the detail fields and the
// totals of the usual list report.
void Reader::table(const QJsonObject& o, Definition& d, const QFont& baseFont) {
  const QString where = QStringLiteral("table");
  keys(o, where, {"x", "rowHeight", "headerHeight", "header", "details", "border", "font", "headerFont",
                  "headerBack", "totals", "totalLabel", "totalFont", "columns"});
  // All lengths are in mm. Without keys the table starts at the left edge with rows of 5, and the
  // headings are 1 higher than a row, so 6.
  const double x0 = o.contains("x") ? length(o["x"], where, "x") : 0;
  const double rowHeight = o.contains("rowHeight") ? length(o["rowHeight"], where, "rowHeight") : 5;
  const double headerHeight = o.contains("headerHeight") ? length(o["headerHeight"], where, "headerHeight") : rowHeight + 1;
  const double border = o.contains("border") ? (o["border"].isBool() ? (o["border"].toBool() ? 0.2 : 0)
                                                                      : number(o["border"], where, "border", 0, kMaxLineMm))
                                             : 0;
  const QFont font0 = o.contains("font") ? font(o["font"], baseFont, where) : baseFont;
  // The heading font is the table's font made bold before "headerFont" is applied, so that key has
  // to say "bold": false to lose it. The totals start from the finished heading font in turn, not
  // from the table's.
  QFont headFont = font0;
  headFont.setBold(true);
  if (o.contains("headerFont")) headFont = font(o["headerFont"], headFont, where);
  const QFont totalFont = o.contains("totalFont") ? font(o["totalFont"], headFont, where) : headFont;
  const QColor headerBack = o.contains("headerBack") ? color(o["headerBack"], where) : QColor();
  const QString totalLabel = o.contains("totalLabel") ? string(o["totalLabel"], where, "totalLabel") : QString();

  // Where each part goes: the named section, or the first section of the kind (made when missing).
  auto place = [&](const char* key, SectionKind kind) -> SectionDef& {
    QString name;
    if (o.contains(key)) {
      name = string(o[key], where, key);
      static const QHash<QString, SectionKind> kinds = {{"reportHeader", SectionKind::ReportHeader},
                                                         {"pageHeader", SectionKind::PageHeader},
                                                         {"details", SectionKind::Details},
                                                         {"reportFooter", SectionKind::ReportFooter}};
      // The four kind names are recognised before section names. Clearing the name then sends
      // sectionFor straight to the search by kind, even if some section happens to be called
      // "details".
      if (kinds.contains(name)) kind = kinds.value(name), name.clear();
    }
    return sectionFor(d, kind, 0, name);
  };
  SectionDef& header = place("header", SectionKind::PageHeader);
  // The headings go under the existing content. In a page header 20 high they start at 20, and
  // with the default heading height the section grows to 26.
  const double headerY = contentBottom(header);
  header.height = headerY + headerHeight;
  // The index is kept because placing the details may append a section and move the vector, after
  // which the reference would dangle. The loop over the columns uses the indexes for the same
  // reason.
  const int headerIndex = int(&header - d.sections.data());
  SectionDef& details = place("details", SectionKind::Details);
  // Measured after the header's height has been raised, so if both keys name the same section the
  // detail row lands below the headings and not on top of them.
  const double detailY = contentBottom(details);
  details.height = detailY + rowHeight;
  const int detailIndex = int(&details - d.sections.data());

  // What the totals need from each column once the columns are done: the finished field as a
  // pattern for the total's cell, the text of the operation, which is empty for a column without a
  // total, and an optional name.
  struct Column {
    ObjectDef field;
    QString total;
    QString totalName;
  };
  QVector<Column> columns;
  const QJsonArray cols = optionalList(o, where, "columns");
  if (cols.isEmpty()) fail(where, QStringLiteral("\"columns\" lipseste sau e gol"));
  // Runs from left to right and grows by each column's width. Starting at 10 with widths 25 and
  // 40, the columns stand at 10 and 35, and a third would stand at 75.
  double x = x0;
  for (int i = 0; i < cols.size(); ++i) {
    const QString cw = QStringLiteral("table.columns[%1]").arg(i);
    const QJsonObject c = asObject(cols[i], where, QStringLiteral("columns[%1]").arg(i));
    keys(c, cw, {"field", "formula", "title", "width", "format", "decimals", "align", "name", "titleName", "total",
                 "totalName", "canGrow", "text"});
    const double w = c.contains("width") ? length(c["width"], cw, "width") : 25;
    ObjectDef f;
    f.kind = ObjectKind::Field;
    f.font = font0;
    f.borderWidth = border;
    // "formula" goes before "field", and its text becomes the name of the object. Without it
    // "field" is compulsory and also supplies the name, unless "name" is given.
    if (c.contains("formula")) {
      f.source = FieldSource::Formula;
      f.name = string(c["formula"], cw, "formula");
    } else {
      f.column = string(c.value("field"), cw, "field");
      f.name = c.contains("name") ? string(c["name"], cw, "name") : f.column;
    }
    if (c.contains("format")) format(c["format"], f, cw);
    if (c.contains("decimals")) f.decimals = integer(c["decimals"], cw, "decimals", 0, kMaxDecimals);
    if (c.contains("canGrow")) f.canGrow = boolean(c["canGrow"], cw, "canGrow");
    if (c.contains("text")) f.text = string(c["text"], cw, "text");
    // A column counts as numeric when its decimals are known or it has a total, and is then
    // aligned right unless "align" says otherwise. The format "#,##0" is enough, since it sets the
    // decimals to 0; a date format leaves them alone.
    const bool numeric = f.decimals >= 0 || c.contains("total");
    Qt::Alignment h = numeric ? Qt::AlignRight : Qt::AlignLeft;
    if (c.contains("align")) h = align(string(c["align"], cw, "align"), cw);
    f.align = h | Qt::AlignVCenter;
    f.rect = QRectF(x, detailY, w, rowHeight);
    // A column without a title gets no heading, but its width is still added to x, so the headings
    // that follow stay above their fields.
    if (c.contains("title")) {
      ObjectDef t;
      t.kind = ObjectKind::Text;
      t.name = c.contains("titleName") ? string(c["titleName"], cw, "titleName") : QString();
      t.text = string(c["title"], cw, "title");
      t.font = headFont;
      t.back = headerBack;
      t.borderWidth = border;
      // The heading shares the horizontal alignment of its column, including the one chosen for
      // numbers.
      t.align = h | Qt::AlignVCenter;
      t.rect = QRectF(x, headerY, w, headerHeight);
      d.sections[headerIndex].objects.append(t);
    }
    Column col;
    col.field = f;
    if (c.contains("total")) col.total = string(c["total"], cw, "total");
    if (c.contains("totalName")) col.totalName = string(c["totalName"], cw, "totalName");
    columns.append(col);
    d.sections[detailIndex].objects.append(f);
    x += w;
  }

  // Totals: "report" and group levels, each in its footer.
  QJsonArray totals = optionalList(o, where, "totals");
  if (o.contains("totals") && !o["totals"].isArray()) totals.append(o["totals"]);
  for (const QJsonValue& t : totals) {
    const bool isReport = t.isString() && t.toString() == "report";
    // Level 0 stands for the report's footer, 1 and up for the footer of that group. A level
    // beyond the groups passes here, makes a footer, and is refused by the group check at the end
    // of Reader::definition.
    const int level = isReport ? 0 : integer(t, where, "totals", 1, kMaxGroups);
    // The reference holds for the whole pass, because no further section is appended before the
    // next total level begins.
    SectionDef& footer = isReport ? sectionFor(d, SectionKind::ReportFooter, 0, {})
                                  : sectionFor(d, SectionKind::GroupFooter, level, {});
    const double y = contentBottom(footer);
    footer.height = y + rowHeight;
    // Keeps the names unique when the same column is totalled at several levels: for a column
    // "Suma" the report's total is "TotalSuma" and the first group's is "TotalSuma_1".
    const QString suffix = isReport ? QString() : QStringLiteral("_%1").arg(level);
    // The label goes once into each footer, in the first column that has no total. Starting from
    // true when there is no label text skips it altogether, and if every column has a total no
    // label is placed.
    bool labelled = totalLabel.isEmpty();
    for (int i = 0; i < columns.size(); ++i) {
      const Column& c = columns[i];
      if (c.total.isEmpty()) {
        if (!labelled) {
          ObjectDef l;
          // In a group footer "{}" in the label stands for the group's value.
          const bool withValue = !isReport && totalLabel.contains(QLatin1String("{}")) &&
                                 level >= 1 && level <= d.groups.size();
          // With a value the label is a field bound to the group's own column, and the text keeps
          // its "{}". The test on the level comes before d.groups is indexed, and the groups must
          // have been read before the table for it to succeed.
          l.kind = withValue ? ObjectKind::Field : ObjectKind::Text;
          if (withValue) {
            l.source = FieldSource::Column;
            l.column = d.groups[level - 1].column;
            l.columnIndex = d.groups[level - 1].columnIndex;
          }
          l.name = QStringLiteral("TotalLabel") + suffix;
          // Where no group value can be shown the marker is taken out: "Total {}" becomes "Total"
          // in the report's footer.
          l.text = withValue ? totalLabel : QString(totalLabel).remove(QLatin1String("{}")).trimmed();
          l.font = totalFont;
          l.borderWidth = border;
          l.align = Qt::AlignLeft | Qt::AlignVCenter;
          l.rect = QRectF(c.field.rect.x(), y, c.field.rect.width(), rowHeight);
          footer.objects.append(l);
          labelled = true;
        }
        continue;
      }
      // A total starts as a copy of the column's field and so keeps its place, width, format,
      // alignment and frame, which lines it up under the column. Then the source, operation, name
      // and font are replaced, and the text is cleared so that the field's own does not carry
      // over.
      ObjectDef s = c.field;
      s.source = FieldSource::Summary;
      s.column = c.field.column;
      s.op = op(QJsonValue(c.total), QStringLiteral("table.columns[%1].total").arg(i));
      s.scope = level;
      s.name = (c.totalName.isEmpty() ? QStringLiteral("Total") + c.field.name : c.totalName) + suffix;
      s.font = totalFont;
      s.text.clear();
      // Moves the rectangle down to the total row without changing its height, unlike setTop,
      // which would stretch it.
      s.rect.moveTop(y);
      footer.objects.append(s);
    }
  }
}

// The order of the steps matters. The font comes first because it is the base for all others; the
// groups and sections come before the table, which refers to the first and adds to the second; the
// checks wait until everything is in place. Each call builds a separate definition, so names,
// groups and subreports of a nested report are its own.
std::shared_ptr<Definition> Reader::definition(const QJsonObject& o, const QString& where, bool isSubreport) {
  keys(o, where.isEmpty() ? QStringLiteral("radacina") : where,
       {"name", "page", "locale", "font", "detailTable", "tables", "groups", "sections", "table", "subreports"});
  auto d = std::make_shared<Definition>();
  const QString w = where.isEmpty() ? QStringLiteral("radacina") : where;
  if (o.contains("name")) d->name = string(o["name"], w, "name");
  // Every definition starts from Arial 9, a subreport too: it does not inherit the font of the
  // report around it.
  QFont base(QStringLiteral("Arial"));
  base.setPointSizeF(9);
  if (o.contains("font")) base = font(o["font"], base, w);

  if (o.contains("page")) {
    const QJsonObject p = asObject(o["page"], w, QStringLiteral("page"));
    keys(p, w + ".page", {"size", "orientation", "margins"});
    if (p.contains("size")) {
      const QJsonValue s = p["size"];
      // A pair is width and height in mm, each from 10 to 1000; a text must be one of the names
      // below, spelled exactly so.
      if (s.isArray()) {
        const QJsonArray a = s.toArray();
        if (a.size() != 2) fail(w + ".page", QStringLiteral("\"size\" trebuie sa fie [latime, inaltime] in mm"));
        d->page.size = QPageSize(QSizeF(number(a[0], w + ".page", "size", kMinPageMm, kMaxMm),
                                        number(a[1], w + ".page", "size", kMinPageMm, kMaxMm)),
                                 QPageSize::Millimeter);
      } else {
        static const QHash<QString, QPageSize::PageSizeId> sizes = {
            {"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5},
            {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
        const QString n = string(s, w + ".page", "size");
        if (!sizes.contains(n)) fail(w + ".page", QStringLiteral("format de pagina necunoscut \"%1\"").arg(n));
        d->page.size = QPageSize(sizes.value(n));
      }
    }
    if (p.contains("orientation")) {
      const QString n = string(p["orientation"], w + ".page", "orientation");
      if (n == "portrait") d->page.orientation = QPageLayout::Portrait;
      else if (n == "landscape") d->page.orientation = QPageLayout::Landscape;
      else fail(w + ".page", QStringLiteral("orientare necunoscuta \"%1\"").arg(n));
    }
    if (p.contains("margins")) {
      const QJsonValue m = p["margins"];
      // One number serves all four sides. Anything that is neither a number nor a list becomes an
      // empty array in toArray and fails the size test below.
      if (m.isDouble()) {
        const double v = length(m, w + ".page", "margins");
        d->page.margins = QMarginsF(v, v, v, v);
      } else {
        const QJsonArray a = m.toArray();
        if (a.size() != 4) fail(w + ".page", QStringLiteral("\"margins\" trebuie sa fie un numar sau [stanga, sus, dreapta, jos]"));
        d->page.margins = QMarginsF(length(a[0], w + ".page", "margins"), length(a[1], w + ".page", "margins"),
                                    length(a[2], w + ".page", "margins"), length(a[3], w + ".page", "margins"));
      }
    }
  }
  if (o.contains("locale")) d->locale = string(o["locale"], w, "locale");
  if (o.contains("tables"))
    for (const QJsonValue& t : asList(o["tables"], w, QStringLiteral("tables"))) d->tables.append(string(t, w, "tables"));
  // Written from 1 and stored from 0, so the first table is 0.
  if (o.contains("detailTable")) d->detailTable = integer(o["detailTable"], w, "detailTable", 1, kMaxTables) - 1;

  const QJsonArray groups = optionalList(o, w, "groups");
  for (int i = 0; i < groups.size(); ++i) {
    const QString gw = QStringLiteral("%1.groups[%2]").arg(w).arg(i);
    GroupDef g;
    // A bare text is the short form of a group: its column, with sorting and keepTogether left at
    // their defaults.
    if (groups[i].isString()) {
      g.column = groups[i].toString();
    } else {
      const QJsonObject go = asObject(groups[i], gw, QStringLiteral("groups[%1]").arg(i));
      keys(go, gw, {"column", "position", "sort", "keepTogether"});
      // One of the two keys is needed. Without "column" a missing "position" reaches integer as an
      // undefined value and is refused there.
      if (go.contains("column")) g.column = string(go["column"], gw, "column");
      else g.columnIndex = integer(go.value("position"), gw, "position", 1, kMaxColumns) - 1;
      if (go.contains("sort")) {
        const QString s = string(go["sort"], gw, "sort");
        if (s == "asc") g.sort = GroupDef::Ascending;
        else if (s == "desc") g.sort = GroupDef::Descending;
        else if (s == "none") g.sort = GroupDef::None;
        else fail(gw, QStringLiteral("sortare necunoscuta \"%1\" (none, asc, desc)").arg(s));
      }
      if (go.contains("keepTogether")) g.keepTogether = boolean(go["keepTogether"], gw, "keepTogether");
    }
    d->groups.append(g);
  }

  const QJsonArray sections = optionalList(o, w, "sections");
  for (int i = 0; i < sections.size(); ++i) {
    const QString sw = QStringLiteral("%1.sections[%2]").arg(w).arg(i);
    d->sections.append(section(asObject(sections[i], sw, QStringLiteral("sections[%1]").arg(i)), base, sw));
  }
  // Comes after the sections, so that the table can use those that exist, under the names the
  // definition gave them, before it makes new ones.
  if (o.contains("table")) table(asObject(o["table"], w, QStringLiteral("table")), *d, base);

  if (o.contains("subreports")) {
    const QJsonObject subs = asObject(o["subreports"], w, QStringLiteral("subreports"));
    // The keys are lowered to match the names that Reader::object stores. Each subreport is read
    // and checked completely before it is inserted, so an error deep inside it still refuses the
    // whole definition.
    for (auto it = subs.begin(); it != subs.end(); ++it)
      d->subreports.insert(it.key().toLower(),
                           definition(asObject(it.value(), w + QStringLiteral(".subreports"), it.key()),
                                      QStringLiteral("%1.subreports.%2").arg(w, it.key()), true));
  }
  Q_UNUSED(isSubreport);

  // Nothing is larger than the page, whichever way the page is turned at run time.
  {
    QSizeF page = d->page.size.size(QPageSize::Millimeter);
    // The stored size is that of the upright page. A4 turned to landscape is 297 by 210, and the
    // left and right margins together must then stay under 297, the top and bottom ones under 210.
    if (d->page.orientation == QPageLayout::Landscape) page.transpose();
    const QMarginsF& m = d->page.margins;
    if (m.left() + m.right() >= page.width() || m.top() + m.bottom() >= page.height())
      fail(w + ".page", QStringLiteral("marginile nu lasa loc pe pagina"));
    // The longer side limits both directions, since the page may be turned later. On A4 it is 297,
    // so an object at x = 5 that is 290 wide passes, its right edge being at 295, even while the
    // page is upright and 210 wide.
    const double side = qMax(page.width(), page.height());
    for (int i = 0; i < d->sections.size(); ++i) {
      const SectionDef& s = d->sections[i];
      const QString sw = QStringLiteral("%1.sections[%2]").arg(w).arg(i);
      // A height still at -1 passes here. It is measured later from the objects, whose edges are
      // held to the same limit just below.
      if (s.height > side) fail(sw, QStringLiteral("sectiunea este mai inalta decat pagina"));
      for (int j = 0; j < s.objects.size(); ++j) {
        const QRectF& r = s.objects[j].rect;
        // Both edges are tested by absolute value because a line may run backwards, with its right
        // edge to the left of its left one, and because positions may be negative.
        if (qMax(qAbs(r.left()), qAbs(r.right())) > side || qMax(qAbs(r.top()), qAbs(r.bottom())) > side)
          fail(QStringLiteral("%1.objects[%2]").arg(sw).arg(j), QStringLiteral("obiectul iese din pagina"));
      }
    }
  }

  // Names, heights and the checks that need the whole definition.
  QSet<QString> sectionNames, objectNames;
  QHash<ObjectKind, int> counters;
  // A first pass gathers all the names the definition gave, before a single one is generated.
  // Otherwise a generated "Field1" could take a name that a later object uses itself. Names are
  // compared without regard to case.
  for (SectionDef& s : d->sections)
    for (ObjectDef& ob : s.objects)
      if (!ob.name.isEmpty() && objectNames.contains(ob.name.toLower()))
        fail(w, QStringLiteral("obiectul \"%1\" apare de doua ori").arg(ob.name));
      else if (!ob.name.isEmpty())
        objectNames.insert(ob.name.toLower());
  for (int i = 0; i < d->sections.size(); ++i) {
    SectionDef& s = d->sections[i];
    if (s.name.isEmpty()) s.name = QStringLiteral("Section%1").arg(i + 1);
    // Section names are unique regardless of case because sectionFor finds a section by that
    // comparison.
    if (sectionNames.contains(s.name.toLower())) fail(w, QStringLiteral("sectiunea \"%1\" apare de doua ori").arg(s.name));
    sectionNames.insert(s.name.toLower());
    // The table has added its objects by now, so the content can be measured.
    if (s.height < 0) s.height = contentBottom(s);
    // Catches the group sections of the definition and also the footers that the table's "totals"
    // made for a level that does not exist.
    if ((s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) &&
        (s.group < 1 || s.group > d->groups.size()))
      fail(w, QStringLiteral("sectiunea \"%1\" se refera la grupul %2, care nu exista").arg(s.name).arg(s.group));
    for (ObjectDef& ob : s.objects) {
      if (ob.name.isEmpty()) {
        static const QHash<ObjectKind, QString> prefix = {
            {ObjectKind::Field, "Field"}, {ObjectKind::Text, "Text"}, {ObjectKind::Line, "Line"},
            {ObjectKind::Box, "Box"}, {ObjectKind::Subreport, "Subreport"}, {ObjectKind::Picture, "Picture"},
            {ObjectKind::Chart, "Chart"}, {ObjectKind::Crosstab, "Crosstab"}};
        QString n;
        // Each kind has its own counter, and names already taken are stepped over. If the
        // definition itself uses "Field1", the first unnamed field tries "Field1", finds it taken
        // and becomes "Field2".
        do n = prefix.value(ob.kind) + QString::number(++counters[ob.kind]);
        while (objectNames.contains(n.toLower()));
        ob.name = n;
        objectNames.insert(n.toLower());
      }
      // The name is looked up only among the subreports of this same definition; a nested report
      // cannot refer to one defined by the report around it.
      if (ob.kind == ObjectKind::Subreport && !d->subreports.contains(ob.subreport))
        fail(w, QStringLiteral("subraportul \"%1\" nu este definit in \"subreports\"").arg(ob.subreport));
      if (ob.kind == ObjectKind::Chart && (ob.chart.group < 1 || ob.chart.group > d->groups.size()))
        fail(w, QStringLiteral("graficul \"%1\" se refera la grupul %2, care nu exista").arg(ob.name).arg(ob.chart.group));
      // Scope 0, the whole report, passes even when there are no groups. The kind is tested as
      // well, so that the source is considered only on fields.
      if (ob.source == FieldSource::Summary && ob.kind == ObjectKind::Field && ob.scope > d->groups.size())
        fail(w, QStringLiteral("totalul \"%1\" se refera la grupul %2, care nu exista").arg(ob.name).arg(ob.scope));
    }
  }
  // A report is its sections or its table: a definition with neither is no report.
  if (!o.contains("sections") && !o.contains("table"))
    fail(w, QStringLiteral("lipseste \"sections\" (lista sectiunilor raportului) sau \"table\""));
  return d;
}

}  // namespace

// The origin serves twice: as the name in error messages and as the path whose folder holds the
// pictures. When it is empty the messages say "text" and no folder is used.
std::shared_ptr<const Definition> Definition::fromJson(const QByteArray& json, const QString& origin) {
  QJsonParseError pe;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
  const QString name = origin.isEmpty() ? QStringLiteral("text") : origin;
  // The errors raised here put the name in directly, because g_origin is set only once the text is
  // known to be a JSON object.
  if (pe.error != QJsonParseError::NoError)
    throw Error(err::InvalidDefinition, QStringLiteral("Definitie de raport invalida (%1): %2 la pozitia %3")
                                            .arg(name, pe.errorString())
                                            .arg(pe.offset));
  if (!doc.isObject())
    throw Error(err::InvalidDefinition, QStringLiteral("Definitie de raport invalida (%1): nu este un obiect JSON").arg(name));
  const QString folder = origin.isEmpty() ? QString() : QFileInfo(origin).path();
  // Must be set before the Reader runs, since fail takes the name from it. Being thread-local, it
  // keeps definitions read at the same time on different threads from mixing up their names.
  g_origin = name;
  Reader r(folder);
  return r.definition(doc.object(), {}, false);
}

std::shared_ptr<const Definition> Definition::load(const QString& path) {
  QFile f(path);
  // Tested apart from opening, so that the caller can tell a missing file from one that exists but
  // cannot be read.
  if (!f.exists()) throw Error(err::FileNotFound, QStringLiteral("Fisierul de raport nu exista: %1").arg(path));
  if (!f.open(QIODevice::ReadOnly))
    throw Error(err::FileAccess, QStringLiteral("Fisierul de raport nu poate fi citit: %1").arg(path));
  // Passing the path as the origin is what makes relative picture files resolve beside the
  // definition.
  return fromJson(f.readAll(), path);
}

}  // namespace report
