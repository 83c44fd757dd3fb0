/*
 * Shows the properties of the selected object, the current section or the report as a form, and
 * writes an edited value back through Model::change(). The xxxProps functions turn a definition
 * into keyed texts, rebuild() makes an editor for each, and setValue() hands the new text to the
 * matching setXxx function, so a key has to be known on both sides. The setters work on the
 * model's copy and throw through refuse(); the model catches that, discards the copy and emits
 * refused(), which fills the error label. A change that succeeds comes back as changed() and
 * rebuilds the form from the stored values.
 */
#include "platform/report/designer/properties.h"

#include "platform/report/designer/model.h"
#include "platform/report/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace report::designer {

namespace {

// Decides the editor: Flag gets a check box, Choice a combo box, the rest a line edit.
enum class Type { Text, Number, Color, Flag, Choice };

// One row of the form. The value is kept as text whatever its type, in the form that the setters
// read back; choices matter only for Type::Choice.
struct Prop {
  Prop(QString k, Type t, QString v, QStringList c = {}) : key(std::move(k)), type(t), value(std::move(v)), choices(std::move(c)) {}
  QString key;
  Type type = Type::Text;
  QString value;
  QStringList choices;
};

// Aborts an edit from any depth: Model::change() catches the Error and drops its copy, so a setter
// may throw with the object half written. Being noreturn, it can also end a function that must
// return a value.
[[noreturn]] void refuse(const QString& why) { throw Error(err::InvalidDefinition, why); }

// Ten significant digits with a decimal comma: 12.5 is shown as "12,5", and toNumber() reads it
// back.
QString num(double v) { return QString::number(v, 'g', 10).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Takes a comma or a point as the decimal sign, so "12,5" and "12.5" are both 12.5. There is no
// thousands separator: "1.234,5" becomes "1.234.5" and is refused. The key only names the property
// in the message.
double toNumber(const QString& key, const QString& text) {
  bool ok = false;
  const double v = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok) refuse(QStringLiteral("\"%1\" nu este un numar valid pentru %2.").arg(text, key));
  return v;
}

// Goes through toNumber(), so "3,0" is accepted as 3 while "2,5" is refused.
int toInt(const QString& key, const QString& text) {
  const double v = toNumber(key, text);
  if (v != std::floor(v)) refuse(QStringLiteral("%1 trebuie sa fie un numar intreg.").arg(key));
  return int(v);
}

// Zero passes; callers that need a strictly positive size, such as the font size and the page
// dimensions, test for it themselves.
double toSize(const QString& key, const QString& text) {
  const double v = toNumber(key, text);
  if (v < 0) refuse(QStringLiteral("%1 nu poate fi negativ.").arg(key));
  return v;
}

// Whatever is not one of these three exact spellings counts as false; nothing is refused.
bool toFlag(const QString& text) { return text == QLatin1String("true") || text == QLatin1String("Da") || text == QLatin1String("1"); }

// An invalid colour means none and becomes an empty text, which toColor() turns back into an
// invalid colour where that is allowed.
QString colorText(const QColor& c) {
  if (!c.isValid()) return {};
  return QStringLiteral("&H") + QStringLiteral("%1").arg(quint64(toVbColor(c)), 8, 16, QLatin1Char('0')).toUpper();
}

// Colours in any form the format takes: "#rrggbb", a name, "&H00BBGGRR" or that number. Empty: none.
QColor toColor(const QString& text, bool emptyAllowed) {
  // The forms are tried in order, so plain digits such as "255" are taken as a decimal number
  // before they could be tried as a colour name. What matches none of them falls through to the
  // refusal at the end.
  const QString s = text.trimmed();
  if (s.isEmpty()) {
    if (!emptyAllowed) refuse(QStringLiteral("Culoarea nu poate lipsi."));
    return {};
  }
  bool ok = false;
  if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
    // A closing ampersand, as in "&H000000FF&", is removed before the hexadecimal digits are read.
    const qint64 n = s.mid(2).remove(QLatin1Char('&')).toLongLong(&ok, 16);
    if (ok) return vbColor(n);
  } else if (const qint64 n = s.toLongLong(&ok); ok && n >= 0) {
    return vbColor(n);
  } else if (QColor c = QColor::fromString(s); c.isValid()) {
    return c;
  }
  refuse(QStringLiteral("\"%1\" nu este o culoare (#rrggbb, un nume, &H00BBGGRR sau un numar).").arg(s));
}

// The positions are the values of SummaryOp: the enum is used as an index to show the operation
// and the index is cast back in toOp(). Reordering one without the other would change the
// operation of existing objects.
const QStringList kOps = {"sum", "count", "avg", "min", "max"};
// alignText() picks from this list by position, and setObject() has a table of Qt flags in the
// same order.
const QStringList kAligns = {"left", "center", "right", "justify"};
const QStringList kValigns = {"top", "middle", "bottom"};
// Bound to the static inside sectionKinds(), which is built on first call, so the list exists
// however early it is asked for.
const QStringList& kKinds = sectionKinds();
// Runs parallel to kSizeIds, with "custom" as one extra entry at the end; a new standard size has
// to go before it and at the same position in both lists.
const QStringList kSizes = {"A3", "A4", "A5", "Letter", "Legal", "custom"};
const QList<QPageSize::PageSizeId> kSizeIds = {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::Letter, QPageSize::Legal};

// With none of the three flags set the text is "left", so an alignment without horizontal bits
// still shows a valid choice.
QString alignText(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return kAligns[1];
  if (a & Qt::AlignRight) return kAligns[2];
  if (a & Qt::AlignJustify) return kAligns[3];
  return kAligns[0];
}
QString valignText(Qt::Alignment a) { return a & Qt::AlignVCenter ? kValigns[1] : a & Qt::AlignBottom ? kValigns[2] : kValigns[0]; }

// Rebuilds the pattern from the parsed fields, so the text shown may be a normal form of what was
// typed: "0,000" comes back as "#,##0".
QString formatText(const ObjectDef& o) {
  if (!o.dateFormat.isEmpty()) return o.dateFormat;
  // Negative decimals mean that no number format is set, which is different from 0 decimals, shown
  // as "0".
  if (o.decimals < 0) return {};
  QString f = o.thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
  // A negative fixedDecimals means that all decimals are compulsory. With 4 decimals of which 2
  // are fixed the pattern is "0.00##".
  const int fixed = o.fixedDecimals < 0 ? o.decimals : o.fixedDecimals;
  if (o.decimals > 0) f += QLatin1Char('.') + QString(fixed, QLatin1Char('0')) + QString(o.decimals - fixed, QLatin1Char('#'));
  return f;
}

void setFormat(ObjectDef& o, const QString& text) {
  // The old format is wiped first, so an empty text means no format, and a date format and a
  // number format never stay set together.
  const QString f = text.trimmed();
  o.dateFormat.clear();
  o.decimals = -1;
  o.fixedDecimals = -1;
  o.thousands = false;
  if (f.isEmpty()) return;
  // One of these letters anywhere makes it a date format, which is stored as typed; only texts
  // without them are held to the number pattern.
  if (f.contains(QRegularExpression(QStringLiteral("[dMyHhms]")))) {
    o.dateFormat = f;
    return;
  }
  // The whole part must end in 0, and after the point the compulsory zeros come before the
  // optional #: "0.0#" passes, "0.#0" and "#.00" do not. The pattern alone would let "0." through,
  // hence the second test.
  if (!QRegularExpression(QStringLiteral("^[#,0]*0(\\.0*#*)?$")).match(f).hasMatch() || f.endsWith(QLatin1Char('.')))
    refuse(QStringLiteral("Format necunoscut \"%1\" (de exemplu 0, 0.00, #,##0.00, 0.00##, dd/MM/yyyy).").arg(f));
  const int dot = int(f.indexOf(QLatin1Char('.')));
  o.decimals = dot < 0 ? 0 : int(f.size()) - dot - 1;
  // Counts the # after the point by taking away those before it. For "0.00##" that is 2 of 4
  // decimals, so fixedDecimals is 2; for "#,##0.00" it is 3 - 3 = 0 and fixedDecimals stays -1.
  const int optional = dot < 0 ? 0 : int(f.count(QLatin1Char('#')) - f.left(dot).count(QLatin1Char('#')));
  if (optional > 0) o.fixedDecimals = o.decimals - optional;
  o.thousands = f.left(dot < 0 ? f.size() : dot).contains(QLatin1Char(','));
}

// The test matters because indexOf() gives -1 for an unknown text, which must not be cast to the
// enum.
SummaryOp toOp(const QString& t) {
  const int i = int(kOps.indexOf(t));
  if (i < 0) refuse(QStringLiteral("Operatie necunoscuta \"%1\".").arg(t));
  return SummaryOp(i);
}

// A Field object splits into four kinds by its source, since a column, a formula, a summary and a
// special field show different properties.
QString kindOf(const ObjectDef& o) {
  switch (o.kind) {
    case ObjectKind::Field:
      return o.source == FieldSource::Column ? QStringLiteral("field") : o.source == FieldSource::Formula ? QStringLiteral("formula")
             : o.source == FieldSource::Summary ? QStringLiteral("summary") : QStringLiteral("special");
    case ObjectKind::Text: return QStringLiteral("text");
    case ObjectKind::Line: return QStringLiteral("line");
    case ObjectKind::Box: return QStringLiteral("box");
    case ObjectKind::Picture: return QStringLiteral("picture");
    case ObjectKind::Chart: return QStringLiteral("chart");
    case ObjectKind::Crosstab: return QStringLiteral("crosstab");
    case ObjectKind::Subreport: return QStringLiteral("subreport");
  }
  return {};
}

// ------------------------------------------------------------------------------------------ objects

// What the grid calls a property of the format: its Romanian name (the key itself is the editor's
// name and its tooltip).
QString propertyCaption(const QString& key) {
  static const QHash<QString, QString> names = {
      {"name", "Nume"},
      {"rect.x", "Pozitie X (mm)"},
      {"rect.y", "Pozitie Y (mm)"},
      {"rect.width", "Latime (mm)"},
      {"rect.height", "Inaltime (mm)"},
      {"field", "Camp"},
      {"position", "Pozitia coloanei"},
      {"op", "Operatie"},
      {"group", "Grup"},
      {"running", "Cumulat"},
      {"value", "Valoare"},
      {"table", "Tabel"},
      {"text", "Text"},
      {"format", "Format"},
      {"font.family", "Font"},
      {"font.size", "Marime font"},
      {"font.bold", "Ingrosat"},
      {"font.italic", "Cursiv"},
      {"font.underline", "Subliniat"},
      {"color", "Culoare"},
      {"back", "Culoare fundal"},
      {"border", "Chenar (mm)"},
      {"align", "Aliniere"},
      {"valign", "Aliniere verticala"},
      {"suppress", "Ascuns"},
      {"canGrow", "Creste cu textul"},
      {"lineSpacing", "Spatiere randuri"},
      {"width", "Grosime linie (mm)"},
      {"file", "Fisier imagine"},
      {"chart", "Tip grafic"},
      {"title", "Titlu"},
      {"rows", "Randuri"},
      {"columns", "Coloane"},
      {"headerWidth", "Latime antet (mm)"},
      {"cellWidth", "Latime celula (mm)"},
      {"rowHeight", "Inaltime rand (mm)"},
      {"decimals", "Zecimale"},
      {"totals", "Totaluri"},
      {"rowHeaderBack", "Fundal antet randuri"},
      {"columnHeaderBack", "Fundal antet coloane"},
      {"rowTotalBack", "Fundal total randuri"},
      {"columnTotalBack", "Fundal total coloane"},
      {"report", "Subraport"},
      {"links", "Legaturi"},
      {"kind", "Tip sectiune"},
      {"height", "Inaltime (mm)"},
      {"suppressBlank", "Ascunsa cand e goala"},
      {"newPageBefore", "Pagina noua inainte"},
      {"newPageAfter", "Pagina noua dupa"},
      {"page.size", "Format pagina"},
      {"page.width", "Latime pagina (mm)"},
      {"page.height", "Inaltime pagina (mm)"},
      {"page.orientation", "Orientare"},
      {"margins.left", "Margine stanga (mm)"},
      {"margins.top", "Margine sus (mm)"},
      {"margins.right", "Margine dreapta (mm)"},
      {"margins.bottom", "Margine jos (mm)"},
      {"locale", "Limba"},
      {"tables", "Tabele"},
      {"detailTable", "Tabelul liniilor"},
      {"sort", "Sortare"},
      {"keepTogether", "Pe aceeasi pagina"}};
  // "groups[2].sort": the group's level, then what of it.
  static const QRegularExpression group(QStringLiteral("^groups\\[(\\d+)\\]\\.(\\w+)$"));
  // "groups[2].sort" becomes "Grupul 2: Sortare" by asking this function again for the last part.
  // "column" is captioned here because the table has no entry for it.
  if (const QRegularExpressionMatch m = group.match(key); m.hasMatch()) {
    const QString what = m.captured(2) == QLatin1String("column") ? QStringLiteral("Coloana") : propertyCaption(m.captured(2));
    return QStringLiteral("Grupul %1: %2").arg(m.captured(1), what);
  }
  // A key without a caption is shown as itself, so a new property is usable before it is given a
  // name.
  return names.value(key, key);
}

// What the grid's title calls an object's kind.
QString kindCaption(const QString& kind) {
  static const QHash<QString, QString> names = {
      {"field", "camp"},        {"formula", "formula"},   {"summary", "total"},  {"special", "camp special"},
      {"text", "text"},         {"line", "linie"},        {"box", "chenar"},     {"picture", "imagine"},
      {"chart", "grafic"},      {"crosstab", "tabel incrucisat"}, {"subreport", "subraport"}};
  return names.value(kind, kind);
}

// The order of the appends is the order of the rows. Each key offered here needs a branch in
// setObject(), or editing it ends in the refusal for an unknown property.
QVector<Prop> objectProps(const Definition& d, const ObjectDef& o) {
  const QString kind = kindOf(o);
  const bool texty = o.kind == ObjectKind::Text || o.kind == ObjectKind::Field;
  QVector<Prop> p = {{"name", Type::Text, o.name},
                     {"rect.x", Type::Number, num(o.rect.x())},
                     {"rect.y", Type::Number, num(o.rect.y())},
                     {"rect.width", Type::Number, num(o.rect.width())},
                     {"rect.height", Type::Number, num(o.rect.height())}};
  // A column is bound by name or by position, and the one not in use is left blank. Positions
  // count from 0 in the definition and from 1 on screen: a columnIndex of 2 shows position "3" and
  // an empty field.
  if (kind == "field") {
    p << Prop{"field", Type::Text, o.columnIndex >= 0 ? QString() : o.column}
      << Prop{"position", Type::Text, o.columnIndex >= 0 ? QString::number(o.columnIndex + 1) : QString()};
  }
  // A negative scope is shown as an empty group; 0 is a value of its own and shows as "0".
  if (kind == "summary") {
    p << Prop{"field", Type::Text, o.column} << Prop{"op", Type::Choice, kOps[int(o.op)], kOps}
      << Prop{"group", Type::Text, o.scope >= 0 ? QString::number(o.scope) : QString()}
      << Prop{"running", Type::Flag, o.running ? "true" : "false"};
  }
  if (kind == "formula") p << Prop{"value", Type::Text, o.value.isValid() ? o.value.toString() : QString()};
  // A negative table index is shown as blank, and index 0 as table "1".
  if (kind == "field" || kind == "summary")
    p << Prop{"table", Type::Text, o.table >= 0 ? QString::number(o.table + 1) : QString()};
  if (texty) p << Prop{"text", Type::Text, o.text};
  if (o.kind == ObjectKind::Field && kind != "special") p << Prop{"format", Type::Text, formatText(o)};
  if (texty) {
    p << Prop{"font.family", Type::Text, o.font.family()} << Prop{"font.size", Type::Number, num(o.font.pointSizeF())}
      << Prop{"font.bold", Type::Flag, o.font.bold() ? "true" : "false"}
      << Prop{"font.italic", Type::Flag, o.font.italic() ? "true" : "false"}
      << Prop{"font.underline", Type::Flag, o.font.underline() ? "true" : "false"};
  }
  p << Prop{"color", Type::Color, colorText(o.color)};
  if (o.kind != ObjectKind::Line) p << Prop{"back", Type::Color, colorText(o.back)};
  if (texty) {
    p << Prop{"border", Type::Number, num(o.borderWidth)} << Prop{"align", Type::Choice, alignText(o.align), kAligns}
      << Prop{"valign", Type::Choice, valignText(o.align), kValigns};
  }
  p << Prop{"suppress", Type::Flag, o.suppress ? "true" : "false"};
  if (texty) p << Prop{"canGrow", Type::Flag, o.canGrow ? "true" : "false"} << Prop{"lineSpacing", Type::Number, num(o.lineSpacing)};
  if (o.kind == ObjectKind::Line || o.kind == ObjectKind::Box) p << Prop{"width", Type::Number, num(o.lineWidth)};
  if (o.kind == ObjectKind::Picture) p << Prop{"file", Type::Text, o.pictureFile};
  if (o.kind == ObjectKind::Chart) {
    // The positions are the values of ChartType; setObject() repeats the list and casts the index
    // back, so the two must stay the same.
    const QStringList charts = {"bar", "line", "pie"};
    p << Prop{"chart", Type::Choice, charts[int(o.chart.type)], charts} << Prop{"group", Type::Text, QString::number(o.chart.group)}
      << Prop{"field", Type::Text, o.chart.column} << Prop{"op", Type::Choice, kOps[int(o.chart.op)], kOps}
      << Prop{"title", Type::Text, o.chart.title};
  }
  if (o.kind == ObjectKind::Crosstab) {
    const CrosstabDef& c = o.crosstab;
    p << Prop{"rows", Type::Text, c.rows} << Prop{"columns", Type::Text, c.columns} << Prop{"field", Type::Text, c.column}
      << Prop{"op", Type::Choice, kOps[int(c.op)], kOps} << Prop{"headerWidth", Type::Number, num(c.headerWidth)}
      << Prop{"cellWidth", Type::Number, num(c.cellWidth)} << Prop{"rowHeight", Type::Number, num(c.rowHeight)}
      << Prop{"decimals", Type::Number, QString::number(c.decimals)} << Prop{"totals", Type::Flag, c.totals ? "true" : "false"}
      << Prop{"rowHeaderBack", Type::Color, colorText(c.rowHeaderBack)}
      << Prop{"columnHeaderBack", Type::Color, colorText(c.columnHeaderBack)}
      << Prop{"rowTotalBack", Type::Color, colorText(c.rowTotalBack)}
      << Prop{"columnTotalBack", Type::Color, colorText(c.columnTotalBack)};
  }
  if (o.kind == ObjectKind::Subreport) {
    // The links are written as "a=b; c=d", the form that setObject() splits again.
    QStringList links;
    for (const auto& l : o.links) links << l.first + QLatin1Char('=') + l.second;
    // Only subreports that the definition holds are offered, sorted so that the list reads in one
    // steady order.
    QStringList keys = d.subreports.keys();
    keys.sort();
    p << Prop{"report", Type::Choice, o.subreport, keys} << Prop{"links", Type::Text, links.join(QStringLiteral("; "))};
  }
  return p;
}

// Writes one text into the object. The order of the branches counts: "field" and "group" mean
// something else for a chart or a crosstab, so the tests that include the kind come before the
// plain ones. Rules that need the whole definition, such as unique names and existing group
// levels, are left to Model::check(), which runs after the edit.
void setObject(ObjectDef& o, const QString& key, const QString& t, const QString& folder) {
  // Moving the left or top edge keeps the size of the rectangle, and setting the width or height
  // keeps its top left corner.
  if (key == "name") o.name = t.trimmed();
  else if (key == "rect.x") o.rect.moveLeft(toNumber(key, t));
  else if (key == "rect.y") o.rect.moveTop(toNumber(key, t));
  else if (key == "rect.width") o.rect.setWidth(toSize(QStringLiteral("Latimea"), t));
  else if (key == "rect.height") o.rect.setHeight(toSize(QStringLiteral("Inaltimea"), t));
  else if (key == "field" && o.kind == ObjectKind::Chart) o.chart.column = t.trimmed();
  else if (key == "field" && o.kind == ObjectKind::Crosstab) o.crosstab.column = t.trimmed();
  else if (key == "field") {
    o.column = t.trimmed();
    if (o.source == FieldSource::Column) {
      // Clearing the name is accepted only while a position still binds the field.
      if (o.column.isEmpty() && o.columnIndex < 0) refuse(QStringLiteral("Campul trebuie legat de o coloana (nume sau pozitie)."));
      // A name takes over from the position, so the two are not in force together.
      if (!o.column.isEmpty()) o.columnIndex = -1;
    } else if (o.column.isEmpty() && o.op != SummaryOp::Count) {
      // Count can work on rows alone; the other operations need a column to work on.
      refuse(QStringLiteral("Un total altul decat count cere o coloana."));
    }
  } else if (key == "position") {
    if (t.trimmed().isEmpty()) {
      // The mirror of the rule for the name: the position may be cleared only when a name remains.
      if (o.column.isEmpty()) refuse(QStringLiteral("Campul trebuie legat de o coloana (nume sau pozitie)."));
      o.columnIndex = -1;
    } else {
      const int n = toInt(QStringLiteral("Pozitia"), t);
      if (n < 1) refuse(QStringLiteral("Pozitia incepe de la 1."));
      // Position "3" is stored as 2, and the name is dropped because the position now binds the
      // field.
      o.columnIndex = n - 1;
      o.column.clear();
    }
  } else if (key == "table") {
    // Blank stores -1, which is shown as blank again; "2" is stored as 1.
    if (t.trimmed().isEmpty()) o.table = -1;
    else if (const int n = toInt(QStringLiteral("Tabelul"), t); n < 1) refuse(QStringLiteral("Tabelele incep de la 1."));
    else o.table = n - 1;
  } else if (key == "value") {
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // A text that reads as a number is stored as one, so "12,5" becomes 12.5; another text stays
    // text, and an empty one gives an invalid value, shown as blank.
    o.value = t.isEmpty() ? QVariant() : ok ? QVariant(v) : QVariant(t);
  } else if (key == "op") {
    // The operation lives in a different member for a chart, a crosstab and a summary field.
    const SummaryOp op = toOp(t);
    if (o.kind == ObjectKind::Chart) o.chart.op = op;
    else if (o.kind == ObjectKind::Crosstab) o.crosstab.op = op;
    else o.op = op;
  } else if (key == "group" && o.kind == ObjectKind::Chart) o.chart.group = toInt(QStringLiteral("Grupul"), t);
  else if (key == "group") {
    // Blank is stored as -1. Only negative numbers are refused here; a level above the number of
    // groups is refused by Model::check().
    o.scope = t.trimmed().isEmpty() ? -1 : toInt(QStringLiteral("Grupul"), t);
    if (o.scope < -1) refuse(QStringLiteral("Grupul nu poate fi negativ."));
  } else if (key == "running") o.running = toFlag(t);
  else if (key == "text") o.text = t;
  else if (key == "format") setFormat(o, t);
  else if (key == "font.family") o.font.setFamily(t.trimmed());
  else if (key == "font.size") {
    const double s = toSize(QStringLiteral("Marimea fontului"), t);
    // toSize() lets 0 through, but a point size has to be greater than 0.
    if (s <= 0) refuse(QStringLiteral("Marimea fontului trebuie sa fie mai mare decat 0."));
    o.font.setPointSizeF(s);
  } else if (key == "font.bold") o.font.setBold(toFlag(t));
  else if (key == "font.italic") o.font.setItalic(toFlag(t));
  else if (key == "font.underline") o.font.setUnderline(toFlag(t));
  else if (key == "color") o.color = o.border = toColor(t, false);
  else if (key == "back") o.back = toColor(t, true);
  else if (key == "border") o.borderWidth = toSize(QStringLiteral("Chenarul"), t);
  else if (key == "align") {
    // Must come before the table is indexed, since indexOf() would give -1 for an unknown text.
    if (!kAligns.contains(t)) refuse(QStringLiteral("Aliniere necunoscuta \"%1\".").arg(t));
    static const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // Only the horizontal part is replaced; the vertical bits are carried over, so setting "right"
    // on vertically centred text leaves it centred vertically.
    o.align = h[kAligns.indexOf(t)] | (o.align & Qt::AlignVertical_Mask);
  } else if (key == "valign") {
    if (!kValigns.contains(t)) refuse(QStringLiteral("Aliniere verticala necunoscuta \"%1\".").arg(t));
    static const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The counterpart of "align": the horizontal bits are carried over.
    o.align = v[kValigns.indexOf(t)] | (o.align & Qt::AlignHorizontal_Mask);
  } else if (key == "suppress") o.suppress = toFlag(t);
  else if (key == "canGrow") o.canGrow = toFlag(t);
  else if (key == "lineSpacing") o.lineSpacing = toSize(QStringLiteral("Spatierea"), t);
  else if (key == "width") o.lineWidth = toSize(QStringLiteral("Grosimea"), t);
  else if (key == "file") {
    // The file name is kept as typed and the image is loaded at once.
    o.pictureFile = t.trimmed();
    // Emptying the name has to remove the old image as well, because the load below is then
    // skipped.
    o.picture = QImage();
    if (!o.pictureFile.isEmpty()) {
      // A relative name is looked up in the grid's folder when one is set; absolute names and Qt
      // resource paths (":/...") are used as they are.
      const QString path = QFileInfo(o.pictureFile).isRelative() && !o.pictureFile.startsWith(QLatin1String(":/")) && !folder.isEmpty()
                               ? folder + QLatin1Char('/') + o.pictureFile : o.pictureFile;
      o.picture = QImage(path);
      // The throw discards the copy, so an unreadable file leaves the previous name and image in
      // place.
      if (o.picture.isNull()) refuse(QStringLiteral("Imaginea \"%1\" nu poate fi citita.").arg(path));
    }
  } else if (key == "chart") {
    const QStringList charts = {"bar", "line", "pie"};
    if (!charts.contains(t)) refuse(QStringLiteral("Grafic necunoscut \"%1\".").arg(t));
    o.chart.type = ChartType(charts.indexOf(t));
  } else if (key == "title") o.chart.title = t;
  else if (key == "rows") o.crosstab.rows = t.trimmed();
  else if (key == "columns") o.crosstab.columns = t.trimmed();
  else if (key == "headerWidth") o.crosstab.headerWidth = toSize(QStringLiteral("Latimea"), t);
  else if (key == "cellWidth") o.crosstab.cellWidth = toSize(QStringLiteral("Latimea"), t);
  else if (key == "rowHeight") o.crosstab.rowHeight = toSize(QStringLiteral("Inaltimea"), t);
  else if (key == "decimals") o.crosstab.decimals = o.decimals = qMax(0, toInt(QStringLiteral("Zecimalele"), t));
  else if (key == "totals") o.crosstab.totals = toFlag(t);
  else if (key == "rowHeaderBack") o.crosstab.rowHeaderBack = toColor(t, true);
  else if (key == "columnHeaderBack") o.crosstab.columnHeaderBack = toColor(t, true);
  else if (key == "rowTotalBack") o.crosstab.rowTotalBack = toColor(t, true);
  else if (key == "columnTotalBack") o.crosstab.columnTotalBack = toColor(t, true);
  else if (key == "report") o.subreport = t.toLower();
  else if (key == "links") {
    // The text replaces the whole list: "id=client; an=year" gives two pairs, and an empty text
    // gives none.
    o.links.clear();
    for (const QString& part : t.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QStringList two = part.split(QLatin1Char('='));
      // Exactly two non-empty halves are required, so a column name holding an equals sign cannot
      // be linked here.
      if (two.size() != 2 || two[0].trimmed().isEmpty() || two[1].trimmed().isEmpty())
        refuse(QStringLiteral("Legaturile se scriu coloana=coloana_subraport; ..."));
      o.links.append({two[0].trimmed(), two[1].trimmed()});
    }
    std::sort(o.links.begin(), o.links.end());  // the order the reader keeps them in
  } else refuse(QStringLiteral("Proprietate necunoscuta \"%1\".").arg(key));
}

// ------------------------------------------------------------------------------------------ sections

QVector<Prop> sectionProps(const SectionDef& s) {
  // The kind's enum value is its position in the list of names.
  QVector<Prop> p = {{"name", Type::Text, s.name}, {"kind", Type::Choice, kKinds[int(s.kind)], kKinds}};
  // The level is offered only for group headers and footers; setSection() keeps it at 0 when
  // another kind is chosen.
  if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) p << Prop{"group", Type::Number, QString::number(s.group)};
  p << Prop{"height", Type::Number, num(s.height)} << Prop{"back", Type::Color, colorText(s.back)}
    << Prop{"suppress", Type::Flag, s.suppress ? "true" : "false"} << Prop{"suppressBlank", Type::Flag, s.suppressBlank ? "true" : "false"}
    << Prop{"newPageBefore", Type::Flag, s.newPageBefore ? "true" : "false"}
    << Prop{"newPageAfter", Type::Flag, s.newPageAfter ? "true" : "false"};
  return p;
}

// As in setObject(), a refusal may come at any point because only the model's copy is touched.
void setSection(SectionDef& s, const QString& key, const QString& t) {
  if (key == "name") s.name = t.trimmed();
  else if (key == "kind") {
    const int k = int(kKinds.indexOf(t));
    if (k < 0) refuse(QStringLiteral("Tip de sectiune necunoscut \"%1\".").arg(t));
    // Relies on sectionKinds() being in the order of the enum.
    s.kind = SectionKind(k);
    const bool grouped = s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter;
    // Turning a details section into a group header gives it level 1, and turning it back gives 0.
    // In a report without groups level 1 does not exist, so Model::check() then refuses the
    // change.
    s.group = grouped ? qMax(1, s.group) : 0;
  } else if (key == "group") s.group = toInt(QStringLiteral("Grupul"), t);
  else if (key == "height") s.height = toSize(QStringLiteral("Inaltimea sectiunii"), t);
  else if (key == "back") s.back = toColor(t, true);
  else if (key == "suppress") s.suppress = toFlag(t);
  else if (key == "suppressBlank") s.suppressBlank = toFlag(t);
  else if (key == "newPageBefore") s.newPageBefore = toFlag(t);
  else if (key == "newPageAfter") s.newPageAfter = toFlag(t);
  else refuse(QStringLiteral("Proprietate necunoscuta \"%1\".").arg(key));
}

// ------------------------------------------------------------------------------------------ report

QVector<Prop> reportProps(const Definition& d) {
  // A page size outside the list gives -1 and is shown as "custom".
  const int size = int(kSizeIds.indexOf(d.page.size.id()));
  const QSizeF mm = d.page.size.size(QPageSize::Millimeter);
  // Table numbers count from 1 on screen, so a detailTable of 0 shows as "1".
  QVector<Prop> p = {{"name", Type::Text, d.name},
                     {"page.size", Type::Choice, size < 0 ? QStringLiteral("custom") : kSizes[size], kSizes},
                     {"page.width", Type::Number, num(mm.width())},
                     {"page.height", Type::Number, num(mm.height())},
                     {"page.orientation", Type::Choice, d.page.orientation == QPageLayout::Landscape ? "landscape" : "portrait",
                      {"portrait", "landscape"}},
                     {"margins.left", Type::Number, num(d.page.margins.left())},
                     {"margins.top", Type::Number, num(d.page.margins.top())},
                     {"margins.right", Type::Number, num(d.page.margins.right())},
                     {"margins.bottom", Type::Number, num(d.page.margins.bottom())},
                     {"locale", Type::Text, d.locale},
                     {"tables", Type::Text, d.tables.join(QStringLiteral(", "))},
                     {"detailTable", Type::Number, QString::number(d.detailTable + 1)}};
  for (int i = 0; i < d.groups.size(); ++i) {
    const GroupDef& g = d.groups[i];
    // Levels count from 1 in the keys: d.groups[0] gives "groups[1].column" and so on, and
    // setReport() subtracts the 1 again.
    const QString k = QStringLiteral("groups[%1].").arg(i + 1);
    // As with a field, the column name is blank while the group is bound by position.
    p << Prop{k + "column", Type::Text, g.columnIndex >= 0 ? QString() : g.column}
      << Prop{k + "position", Type::Text, g.columnIndex >= 0 ? QString::number(g.columnIndex + 1) : QString()}
      << Prop{k + "sort", Type::Choice, g.sort == GroupDef::Ascending ? "asc" : g.sort == GroupDef::Descending ? "desc" : "none",
              {"none", "asc", "desc"}}
      << Prop{k + "keepTogether", Type::Flag, g.keepTogether ? "true" : "false"};
  }
  return p;
}

void setReport(Definition& d, const QString& key, const QString& t) {
  // Read before anything is changed, because setting one page dimension needs the current value of
  // the other.
  const QSizeF mm = d.page.size.size(QPageSize::Millimeter);
  if (key == "name") d.name = t;
  else if (key == "page.size") {
    const int i = int(kSizes.indexOf(t));
    if (i < 0) refuse(QStringLiteral("Format de pagina necunoscut \"%1\".").arg(t));
    // "custom" is the entry past the end of kSizeIds, so choosing it leaves the size as it is; the
    // measures are then typed in width and height.
    if (i < kSizeIds.size()) d.page.size = QPageSize(kSizeIds[i]);
  } else if (key == "page.width" || key == "page.height") {
    const double v = toSize(QStringLiteral("Dimensiunea paginii"), t);
    if (v <= 0) refuse(QStringLiteral("Dimensiunea paginii trebuie sa fie mai mare decat 0."));
    // The other dimension is kept: width 200 on an A4 page gives 200 x 297 mm. Qt matches measures
    // to standard sizes, so 148 x 210 is shown as A5 afterwards.
    d.page.size = QPageSize(key == "page.width" ? QSizeF(v, mm.height()) : QSizeF(mm.width(), v), QPageSize::Millimeter);
  } else if (key == "page.orientation") {
    if (t != "portrait" && t != "landscape") refuse(QStringLiteral("Orientare necunoscuta \"%1\".").arg(t));
    d.page.orientation = t == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
  } else if (key.startsWith(QLatin1String("margins."))) {
    const double v = toSize(QStringLiteral("Marginea"), t);
    QMarginsF& m = d.page.margins;
    if (key == "margins.left") m.setLeft(v);
    else if (key == "margins.top") m.setTop(v);
    else if (key == "margins.right") m.setRight(v);
    else m.setBottom(v);
  } else if (key == "locale") d.locale = t.trimmed();
  else if (key == "tables") {
    d.tables.clear();
    // Trimming takes off the space that reportProps() puts after each comma, so an unedited list
    // reads back unchanged.
    for (const QString& n : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) d.tables << n.trimmed();
  } else if (key == "detailTable") {
    const int n = toInt(QStringLiteral("Tabelul detaliilor"), t);
    if (n < 1) refuse(QStringLiteral("Tabelele incep de la 1."));
    // Table "1" is stored as index 0.
    d.detailTable = n - 1;
  } else if (const auto m = QRegularExpression(QStringLiteral("^groups\\[(\\d+)\\]\\.(\\w+)$")).match(key); m.hasMatch()) {
    const int level = m.captured(1).toInt();
    // The level comes from the key, so it is checked before it is used as an index.
    if (level < 1 || level > d.groups.size()) refuse(QStringLiteral("Grupul %1 nu exista.").arg(level));
    GroupDef& g = d.groups[level - 1];
    const QString what = m.captured(2);
    if (what == "column") {
      // A group needs a column by name or by position, so an empty name is refused unless a
      // position is set; in that case it changes nothing.
      if (t.trimmed().isEmpty() && g.columnIndex < 0) refuse(QStringLiteral("Grupul trebuie legat de o coloana."));
      if (!t.trimmed().isEmpty()) g.column = t.trimmed(), g.columnIndex = -1;
    } else if (what == "position") {
      if (t.trimmed().isEmpty()) {
        // Without a name to fall back on, clearing the position would leave the group bound to
        // nothing.
        if (g.column.isEmpty()) refuse(QStringLiteral("Grupul trebuie legat de o coloana."));
        g.columnIndex = -1;
      } else {
        const int n = toInt(QStringLiteral("Pozitia"), t);
        if (n < 1) refuse(QStringLiteral("Pozitia incepe de la 1."));
        // The position takes over from the name, as it does for a field.
        g.columnIndex = n - 1;
        g.column.clear();
      }
    } else if (what == "sort") {
      // The order is that of GroupDef::Sort, because the index is cast to it.
      const QStringList sorts = {"none", "asc", "desc"};
      if (!sorts.contains(t)) refuse(QStringLiteral("Sortare necunoscuta \"%1\".").arg(t));
      g.sort = GroupDef::Sort(sorts.indexOf(t));
    } else if (what == "keepTogether") g.keepTogether = toFlag(t);
    else refuse(QStringLiteral("Proprietate necunoscuta \"%1\".").arg(key));
  } else refuse(QStringLiteral("Proprietate necunoscuta \"%1\".").arg(key));
}

}  // namespace

// ------------------------------------------------------------------------------------------ grid

PropertyGrid::PropertyGrid(Model* model, QWidget* parent) : QScrollArea(parent), model_(model) {
  setObjectName(QStringLiteral("properties"));
  setWidgetResizable(true);
  // The slots use error_ and page_, which are created further down; nothing emits a model signal
  // until the constructor is done.
  connect(model_, &Model::changed, this, &PropertyGrid::rebuild);
  // An error belongs to what was selected when it arose, so it goes with the selection. A plain
  // changed() leaves it alone.
  connect(model_, &Model::selectionChanged, this, [this] {
    error_->clear();
    rebuild();
  });
  auto* holder = new QWidget;
  auto* v = new QVBoxLayout(holder);
  // The label stands beside page_ and not in it, so rebuild() does not take it away with the
  // editors.
  error_ = new QLabel(holder);
  error_->setObjectName(QStringLiteral("error"));
  error_->setWordWrap(true);
  error_->setStyleSheet(QStringLiteral("color: #b00000"));
  v->addWidget(error_);
  page_ = new QWidget(holder);
  v->addWidget(page_);
  v->addStretch();
  setWidget(holder);
  // Refusals of the surface and the toolbar show here too (a chart in a report without groups).
  connect(model_, &Model::refused, error_, &QLabel::setText);
  rebuild();
}

// A selection goes before the section, and the section before the report: the report's own
// properties show only when nothing is selected and the current section is -1. Several objects
// give "selection", which has no properties to edit.
QString PropertyGrid::target() const {
  if (model_->selection().size() == 1) return QStringLiteral("object");
  if (!model_->selection().isEmpty()) return QStringLiteral("selection");
  return model_->currentSection() >= 0 ? QStringLiteral("section") : QStringLiteral("report");
}

// Editors carry their key as object name. Only direct children are searched, so the inner widgets
// of a combo box cannot match.
QWidget* PropertyGrid::editor(const QString& key) const {
  return page_->findChild<QWidget*>(key, Qt::FindDirectChildrenOnly);
}

// Gives the text as the editor shows it, in the form setValue() takes; a key without an editor
// gives an empty string.
QString PropertyGrid::value(const QString& key) const {
  QWidget* w = editor(key);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* b = qobject_cast<QCheckBox*>(w)) return b->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

QString PropertyGrid::error() const { return error_->text(); }

bool PropertyGrid::setValue(const QString& key, const QString& text) {
  const QString t = target();
  // Copies, because change() emits signals before it returns and a rename drops the old name from
  // the model's selection meanwhile.
  const QStringList sel = model_->selection();
  const int section = model_->currentSection();
  QString renamed;
  const bool ok = model_->change(QStringLiteral("Proprietatea %1").arg(key), [&](Definition& d) {
    if (t == "object") {
      // Looked up in the model's current definition, but the place is equally valid in the copy,
      // which has the same sections and objects at this point.
      const ObjectRef r = model_->find(sel.first());
      ObjectDef& o = d.sections[r.section].objects[r.object];
      setObject(o, key, text, folder_);
      // Read back from the object because the setter trims the name.
      renamed = o.name;
    } else if (t == "section") {
      setSection(d.sections[section], key, text);
    } else if (t == "report") {
      setReport(d, key, text);
    }
  });
  if (!ok) {
    rebuild();  // the editor shows the value that stays
    return false;
  }
  error_->clear();
  // Selects the object again under its new name. This also runs when only the case changed, so
  // that the selection carries the spelling of the definition.
  if (t == "object" && renamed != sel.first()) model_->select({renamed});
  return true;
}

void PropertyGrid::rebuild() {
  // Building the form can set off signals that lead back here; the flag stops a second build
  // inside the first and also mutes the editors' handlers.
  if (rebuilding_) return;
  rebuilding_ = true;
  // The editor that sent the change may still be on the stack: old editors go later.
  for (QWidget* w : page_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    w->hide();
    // Without its name a retired editor is no longer found by editor(), and an editingFinished
    // that it still sends is ignored.
    w->setObjectName(QString());
    w->deleteLater();
  }
  // A widget holds one layout at a time, so the old one has to go before the new one is set.
  // Deleting it does not delete the editors.
  delete page_->layout();
  form_ = new QFormLayout(page_);

  const Definition& d = model_->definition();
  const QString t = target();
  QVector<Prop> props;
  QString title;
  if (t == "object") {
    // The pointer is not null, because the model drops vanished names from the selection before it
    // emits changed().
    const ObjectDef* o = model_->object(model_->selection().first());
    props = objectProps(d, *o);
    title = QStringLiteral("Obiect %1 (%2)").arg(o->name, kindCaption(kindOf(*o)));
  } else if (t == "section") {
    props = sectionProps(d.sections[model_->currentSection()]);
    title = QStringLiteral("Sectiunea %1").arg(d.sections[model_->currentSection()].name);
  } else if (t == "report") {
    props = reportProps(d);
    title = QStringLiteral("Raport");
  } else {
    title = QStringLiteral("%1 obiecte selectate").arg(model_->selection().size());
  }
  // Names are free text and the label shows rich text, so they are escaped.
  auto* head = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), page_);
  form_->addRow(head);
  for (const Prop& p : props) {
    QWidget* w = nullptr;
    const QString key = p.key;
    switch (p.type) {
      case Type::Flag: {
        auto* b = new QCheckBox(page_);
        // The value is set before the signal is connected, so filling the form does not count as
        // an edit; the combo box below follows the same order.
        b->setChecked(p.value == "true");
        connect(b, &QCheckBox::toggled, this, [this, key](bool on) {
          if (!rebuilding_) setValue(key, on ? QStringLiteral("true") : QStringLiteral("false"));
        });
        w = b;
        break;
      }
      case Type::Choice: {
        auto* c = new QComboBox(page_);
        c->addItems(p.choices);
        // A value outside the list is added to it; otherwise the box would show its first entry as
        // if that were the value.
        if (!p.choices.contains(p.value)) c->addItem(p.value);
        c->setCurrentText(p.value);
        connect(c, &QComboBox::currentTextChanged, this, [this, key](const QString& v) {
          if (!rebuilding_) setValue(key, v);
        });
        w = c;
        break;
      }
      default: {
        auto* e = new QLineEdit(p.value, page_);
        // editingFinished also comes when the focus merely leaves the field, so the text is
        // compared with the one first shown and an untouched field makes no undo step.
        const QString shown = p.value;
        connect(e, &QLineEdit::editingFinished, this, [this, key, e, shown] {
          if (!rebuilding_ && e->text() != shown && !e->objectName().isEmpty()) setValue(key, e->text());
        });
        if (p.type == Type::Color) e->setPlaceholderText(QStringLiteral("#rrggbb, nume, &&H00BBGGRR"));
        w = e;
        break;
      }
    }
    w->setObjectName(key);
    w->setToolTip(key);  // the name the definition's file gives it
    form_->addRow(propertyCaption(key), w);
  }
  rebuilding_ = false;
}

// The order must follow SectionKind, since the grid converts between a kind and its name by
// position.
const QStringList& sectionKinds() {
  static const QStringList kinds = {"reportHeader", "pageHeader", "groupHeader", "details", "groupFooter", "reportFooter", "pageFooter"};
  return kinds;
}

}  // namespace report::designer
