// Export of a laid-out report: PDF draws the pages; the spreadsheet, CSV, HTML and text formats
// turn the section instances into rows and the objects' left edges into columns.
#include "platform/report/error.h"
#include "platform/report/number.h"
#include "platform/report/pdfdeflate.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <xlsxwriter.h>

namespace report {

namespace {

struct Cell {
  QString text;
  QVariant value;
  bool number = false;
  int decimals = 0;
  bool date = false;     // a date field: `value` is its QDate or QDateTime
  bool time = false;     // shown with the time of day
  bool bold = false;
  QRgb color = 0xff000000, back = 0;
};

struct Grid {
  QVector<double> columns;              // left edges, mm
  QVector<QMap<int, Cell>> rows;
};

// Page headers count once (from the first page), page footers not at all: the grid is one long page.
Grid makeGrid(const Document& doc) {
  Grid g;
  const QChar point = QLatin1Char(',');  // numbers are shown in the Romanian form (number.h)
  struct Placed {
    const Item* item;
    long order;
  };
  QVector<Placed> items;
  QVector<double> lefts;
  long order = 0;
  for (int p = 0; p < doc.pages.size(); ++p) {
    const Page& page = doc.pages[p];
    for (int b : page.bands) {
      const Band& band = doc.bands[b];
      const SectionKind kind = band.section ? band.section->kind : SectionKind::Details;
      if (kind == SectionKind::PageFooter || (kind == SectionKind::PageHeader && p > 0)) continue;
      // One row per distinct top within the band.
      QVector<const Item*> texts;
      for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
        const Item& it = page.items[i];
        if (it.kind == Item::Text && !it.isHidden() && !it.text.isEmpty()) texts << &it;
      }
      std::stable_sort(texts.begin(), texts.end(), [](const Item* a, const Item* c) {
        return std::round(a->rect.top()) < std::round(c->rect.top());
      });
      double top = -1;
      for (const Item* it : texts) {
        if (top < 0 || std::round(it->rect.top()) != top) {
          top = std::round(it->rect.top());
          ++order;
        }
        items.append({it, order});
        lefts << std::round(it->rect.left() * 2) / 2;
      }
    }
  }
  std::sort(lefts.begin(), lefts.end());
  lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
  g.columns = lefts;
  QHash<long, int> rowOf;
  for (const Placed& pl : items) {
    if (!rowOf.contains(pl.order)) {
      rowOf.insert(pl.order, int(g.rows.size()));
      g.rows.append(QMap<int, Cell>());
    }
    const Item& it = *pl.item;
    const int col = int(std::lower_bound(lefts.begin(), lefts.end(), std::round(it.rect.left() * 2) / 2) - lefts.begin());
    Cell& c = g.rows[rowOf[pl.order]][col];
    if (!c.text.isEmpty()) {
      c.text += QLatin1Char(' ') + it.text;
      c.number = false;
      continue;
    }
    c.text = it.text;
    c.value = it.value;
    c.number = it.isField() && isNumberValue(it.value) && it.text.contains(QRegularExpression(QStringLiteral("^[-0-9.,\\s]+$")));
    if (c.number) {
      const int dot = int(it.text.lastIndexOf(point));
      c.decimals = dot < 0 ? 0 : int(it.text.size() - dot - 1);
    }
    // A date field that shows the date alone (no text around it) goes out as a date.
    c.date = it.isField() && isDateValue(it.value) && it.object && it.object->text.isEmpty() && it.value.toDateTime().isValid();
    c.time = c.date && it.value.typeId() == QMetaType::QDateTime && it.object->dateFormat.contains(QLatin1Char('H'), Qt::CaseInsensitive);
    // A date column the statement gives as text in dd/mm/yyyy (or dd.mm.yyyy) goes out as a date too,
    // so that a spreadsheet sorts and filters it as dates; a text that is no real date stays text.
    if (!c.date && it.isField() && it.object && it.object->text.isEmpty() && it.value.typeId() == QMetaType::QString) {
      static const QRegularExpression dmy(QStringLiteral(R"(^(\d{2})([/.])(\d{2})\2(\d{4})$)"));
      const auto m = dmy.match(it.value.toString().trimmed());
      const QDate d = m.hasMatch() ? QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt()) : QDate();
      if (d.isValid()) {
        c.value = d;
        c.date = true;
      }
    }
    c.bold = doc.fonts.value(it.font).bold();
    c.color = it.color;
    c.back = it.back;
  }
  return g;
}

[[noreturn]] void cannotWrite(const QString& path, const QString& why = {}) {
  throw Error(err::FileAccess, QStringLiteral("Fisierul %1 nu poate fi scris%2").arg(path, why.isEmpty() ? QString() : ": " + why));
}

// Every format is written into a temporary file beside the target, which replaces the target only
// when every write and the close succeeded: a full disk or a failed writer leaves the earlier file
// as it was, and the error says so.
void writeFile(const QString& path, const std::function<void(QSaveFile&)>& write) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) cannotWrite(path, f.errorString());
  write(f);
  // The last buffered bytes go out here: a failure now would pass unseen by commit().
  if (!f.flush() || f.error() != QFileDevice::NoError) {
    const QString why = f.errorString();
    f.cancelWriting();
    cannotWrite(path, why);
  }
  if (!f.commit()) cannotWrite(path, f.errorString());
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  writeFile(path, [&](QSaveFile& f) {
    if (f.write(bytes) != bytes.size()) {
      const QString why = f.errorString();
      f.cancelWriting();
      cannotWrite(path, why);
    }
  });
}

void writeText(const QString& path, const QString& text) { writeBytes(path, text.toUtf8()); }

void exportPdf(const Document& doc, const QString& path) {
  reserveHeap();
  const FastPdfCompression fast;
  writeFile(path, [&](QSaveFile& f) {
    QPdfWriter pdf(&f);
    pdf.setTitle(doc.title);
    pdf.setCreator(QStringLiteral("Catastif"));
    const bool landscape = doc.pageSize.width() > doc.pageSize.height();
    const QPageSize size(landscape ? doc.pageSize.transposed() : doc.pageSize, QPageSize::Millimeter);
    pdf.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter p;
    if (!p.begin(&pdf)) cannotWrite(path);
    QVector<int> pages(doc.pageCount());
    std::iota(pages.begin(), pages.end(), 1);
    paintPages(p, pdf, doc, pages, pdf.resolution() / 25.4);
    if (!p.end()) cannotWrite(path);
  });
}

// A text a spreadsheet would take for a formula (it begins with "=", "+", "-", "@", a tab or a carriage
// return) is written with an apostrophe before it, so that it opens as the text it is.
QString csvField(const QString& text) {
  static const QString formulaStarts = QStringLiteral("=+-@\t\r");
  const QString s = !text.isEmpty() && formulaStarts.contains(text.at(0)) ? QLatin1Char('\'') + text : text;
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
      !s.contains(QLatin1Char('\r')))
    return s;
  return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Numbers as a spreadsheet reads them (decimal point, no thousands separators, unquoted), dates as
// ISO dates; everything else as shown.
QString csvCell(const Cell& c) {
  if (c.number) return plainNumberText(c.value.toDouble(), c.decimals);
  if (c.date)
    return c.time ? c.value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                  : c.value.toDate().toString(Qt::ISODate);
  return csvField(c.text);
}

void exportCsv(const Document& doc, const QString& path) {
  const Grid g = makeGrid(doc);
  QString out;
  for (const auto& row : g.rows) {
    QStringList cells;
    for (int c = 0; c < g.columns.size(); ++c) cells << csvCell(row.value(c));
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  writeText(path, out);
}

void exportHtml(const Document& doc, const QString& path) {
  const Grid g = makeGrid(doc);
  QString out;
  QTextStream s(&out);
  s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << doc.title.toHtmlEscaped()
    << "</title>\n<style>table{border-collapse:collapse;font-family:Arial,sans-serif;font-size:9pt}"
       "td{padding:1px 6px;vertical-align:top}td.n{text-align:right}</style></head>\n<body><table>\n";
  for (const auto& row : g.rows) {
    s << "<tr>";
    for (int c = 0; c < g.columns.size(); ++c) {
      const auto it = row.constFind(c);
      if (it == row.constEnd()) {
        s << "<td></td>";
        continue;
      }
      QStringList style;
      if (it->bold) style << QStringLiteral("font-weight:bold");
      if ((it->color & 0xffffff) != 0) style << QStringLiteral("color:%1").arg(QColor::fromRgba(it->color).name());
      if (qAlpha(it->back)) style << QStringLiteral("background:%1").arg(QColor::fromRgba(it->back).name());
      s << "<td" << (it->number ? " class=\"n\"" : "");
      if (!style.isEmpty()) s << " style=\"" << style.join(QLatin1Char(';')) << "\"";
      s << ">" << it->text.toHtmlEscaped().replace(QLatin1String("\n"), QLatin1String("<br>")) << "</td>";
    }
    s << "</tr>\n";
  }
  s << "</table></body></html>\n";
  writeText(path, out);
}

// Text: every row is a line, every column starts where its objects start (2 mm a character).
void exportText(const Document& doc, const QString& path) {
  const Grid g = makeGrid(doc);
  QString out;
  for (const auto& row : g.rows) {
    QString line;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
      const int at = int(std::lround(g.columns[it.key()] / 2.0));
      if (line.size() < at) line += QString(at - line.size(), QLatin1Char(' '));
      else if (!line.isEmpty()) line += QLatin1Char(' ');
      line += QString(it->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    out += line + QLatin1Char('\n');
  }
  writeText(path, out);
}

void exportXlsx(const Document& doc, const QString& path) {
  const Grid g = makeGrid(doc);
  // The workbook writer needs a file of its own: a temporary one beside the target, copied into the
  // target when the workbook is whole.
  QTemporaryFile staged(QFileInfo(path).absolutePath() + QStringLiteral("/.export-XXXXXX.xlsx"));
  if (!staged.open()) cannotWrite(path, staged.errorString());
  staged.close();
  const QByteArray file = QFile::encodeName(staged.fileName());
  lxw_workbook* wb = workbook_new(file.constData());
  if (!wb) cannotWrite(path);
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  QHash<QString, lxw_format*> formats;
  auto formatFor = [&](const Cell& c, bool wrap) -> lxw_format* {
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(c.bold).arg(c.number ? c.decimals : -1).arg(c.color).arg(c.back).arg(c.number)
                            .arg(c.date ? (c.time ? 2 : 1) : 0).arg(wrap);
    if (auto* f = formats.value(key)) return f;
    lxw_format* f = workbook_add_format(wb);
    if (c.bold) format_set_bold(f);
    if (c.number) {
      const QByteArray nf = c.decimals > 0 ? "#,##0." + QByteArray(c.decimals, '0') : QByteArray("#,##0");
      format_set_num_format(f, nf.constData());
    } else if (c.date) {
      format_set_num_format(f, c.time ? "dd.mm.yyyy hh:mm" : "dd.mm.yyyy");
    }
    if (wrap) format_set_text_wrap(f);
    if ((c.color & 0xffffff) != 0) format_set_font_color(f, c.color & 0xffffff);
    if (qAlpha(c.back)) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, c.back & 0xffffff);
    }
    formats.insert(key, f);
    return f;
  };
  for (int c = 0; c < g.columns.size(); ++c) {
    const double w = c + 1 < g.columns.size() ? g.columns[c + 1] - g.columns[c] : 30;
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qBound(4.0, w / 2.0, 80.0), nullptr);
  }
  for (int r = 0; r < g.rows.size(); ++r) {
    for (auto it = g.rows[r].constBegin(); it != g.rows[r].constEnd(); ++it) {
      const auto row = lxw_row_t(r);
      const auto col = lxw_col_t(it.key());
      if (it->number) {
        worksheet_write_number(ws, row, col, roundTo(it->value.toDouble(), it->decimals), formatFor(*it, false));
      } else if (it->date) {
        const QDateTime d = it->value.toDateTime();
        lxw_datetime dt{d.date().year(), d.date().month(), d.date().day(),
                        it->time ? d.time().hour() : 0, it->time ? d.time().minute() : 0, 0};
        worksheet_write_datetime(ws, row, col, &dt, formatFor(*it, false));
      } else {
        // A line break in a cell is a line break (a bare carriage return would show as a code).
        const QString text = QString(it->text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QByteArray t = text.toUtf8();
        worksheet_write_string(ws, row, col, t.constData(), formatFor(*it, text.contains(QLatin1Char('\n'))));
      }
    }
  }
  const lxw_error e = workbook_close(wb);
  if (e != LXW_NO_ERROR) cannotWrite(path, QString::fromUtf8(lxw_strerror(e)));
  QFile made(staged.fileName());
  if (!made.open(QIODevice::ReadOnly)) cannotWrite(path, made.errorString());
  const QByteArray bytes = made.readAll();
  if (made.error() != QFileDevice::NoError) cannotWrite(path, made.errorString());
  writeBytes(path, bytes);
}

}  // namespace

void exportDocument(const Document& doc, const QString& path, int formatCode) {
  switch (formatCode) {
  case format::Pdf: exportPdf(doc, path); break;
  case format::Xlsx: exportXlsx(doc, path); break;
  case format::Csv: exportCsv(doc, path); break;
  case format::Html: exportHtml(doc, path); break;
  case format::Text: exportText(doc, path); break;
  default:
    throw Error(err::FormatNotAvailable, QStringLiteral("Formatul de export %1 nu este disponibil.").arg(formatCode));
  }
}

}  // namespace report
