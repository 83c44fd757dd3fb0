#include "platform/report/render.h"

#include "platform/report/error.h"
#include "platform/report/number.h"
#include "platform/report/pdfdeflate.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>
#include <memory>
#include <mutex>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace report {

QStringList wrapLines(const QString& text, const QFont& font, QPaintDevice* device, double width) {
  QStringList lines;
  for (const QString& para : text.split(QLatin1Char('\n'))) {
    if (para.isEmpty()) {
      lines << QString();
      continue;
    }
    QTextLayout tl(para, font, device);
    QTextOption opt;
    // Words break at spaces; a word longer than the width breaks where it must.
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(opt);
    tl.beginLayout();
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
      line.setLineWidth(qMax(0.0, width));
      lines << para.mid(line.textStart(), line.textLength()).trimmed();
    }
    tl.endLayout();
  }
  return lines;
}

namespace {

// A growing text, a line at a time, inside its box's width.
void drawWrappedText(QPainter& p, const QRectF& r, const QString& text, int align, double spacing) {
  const QFontMetricsF fm(p.font(), p.device());
  const QStringList lines = wrapLines(text, p.font(), p.device(), r.width());
  const double step = fm.lineSpacing() * spacing;
  const double total = fm.height() + (lines.size() - 1) * step;
  double y = r.top();
  if (align & Qt::AlignVCenter) y += (r.height() - total) / 2;
  else if (align & Qt::AlignBottom) y += r.height() - total;
  for (const QString& l : lines) {
    p.drawText(QRectF(r.left(), y, r.width(), fm.height()), (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop, l);
    y += step;
  }
}

// A font as the painter draws it in glyph runs, with what its texts took learnt once for every page
// drawn with it: each character's glyph, and each glyph's advance before the glyph that follows it
// (its own advance plus the font's kerning of the pair) or at the end of a text. A text's glyphs and
// advances are then those the font gives for the whole text, found without asking the font again;
// long reports repeat the same few characters over thousands of fields.
class FontGlyphs {
public:
  explicit FontGlyphs(const QRawFont& raw) : raw_(raw) {}
  const QRawFont& raw() const { return raw_; }

  // The glyphs and advances of `text`; false when the font lacks a glyph for one of its characters.
  bool shape(const QString& text, QVarLengthArray<quint32, 128>& glyphs, QVarLengthArray<double, 128>& advances) {
    glyphs.clear();
    advances.clear();
    if (!raw_.isValid() || text.isEmpty()) return false;
    for (const QChar c : text) {
      if (c.isSurrogate()) return shapeWhole(text, glyphs, advances);
      auto g = glyphOf_.constFind(c.unicode());
      if (g == glyphOf_.constEnd()) {
        const QVector<quint32> one = raw_.glyphIndexesForString(QString(c));
        if (one.size() != 1) return shapeWhole(text, glyphs, advances);
        g = glyphOf_.insert(c.unicode(), one[0]);
      }
      if (*g == 0) return false;
      glyphs.append(*g);
    }
    for (qsizetype i = 0; i < glyphs.size(); ++i)
      advances.append(advance(glyphs[i], i + 1 < glyphs.size() ? glyphs[i + 1] : kEnd));
    return true;
  }

private:
  static constexpr quint32 kEnd = 0xffffffffu;

  double advance(quint32 glyph, quint32 next) {
    const quint64 key = (quint64(glyph) << 32) | next;
    auto a = advance_.constFind(key);
    if (a == advance_.constEnd()) {
      QVector<quint32> pair{glyph};
      if (next != kEnd) pair << next;
      a = advance_.insert(key, raw_.advancesForGlyphIndexes(pair, QRawFont::KernedAdvances).value(0).x());
    }
    return *a;
  }

  bool shapeWhole(const QString& text, QVarLengthArray<quint32, 128>& glyphs, QVarLengthArray<double, 128>& advances) {
    glyphs.clear();
    advances.clear();
    const QVector<quint32> all = raw_.glyphIndexesForString(text);
    if (all.isEmpty() || all.contains(0)) return false;
    for (const QPointF& a : raw_.advancesForGlyphIndexes(all, QRawFont::KernedAdvances)) advances.append(a.x());
    glyphs.append(all.constData(), all.size());
    return true;
  }

  QRawFont raw_;
  QHash<char16_t, quint32> glyphOf_;
  QHash<quint64, double> advance_;
};

// Text lines of one font and colour, collected as one run of glyphs. A list's fields go out a line
// of the report at a time instead of one field at a time: Qt lays out and writes every call on its
// own, so this is where long reports save most of their printing time.
class GlyphBatch {
public:
  explicit GlyphBatch(QPainter& p) : p_(p) {}
  ~GlyphBatch() { flush(); }

  // Adds one line; false when the font lacks a glyph (the caller then lets the painter find a
  // fallback font) or the line is wider than its box (the caller clips it).
  bool add(FontGlyphs& font, int index, QRgb color, const QRectF& r, const QString& text, int align, bool clip) {
    if (!font.shape(text, glyphs_, advances_)) return false;
    double width = 0;
    for (const double a : advances_) width += a;
    if (clip && width > r.width() + 0.5) return false;  // wider than its box: the caller clips it
    const QRawFont& raw = font.raw();
    double x = r.left();
    if (align & Qt::AlignRight) x = r.right() - width;
    else if (align & Qt::AlignHCenter) x = r.left() + (r.width() - width) / 2;
    const double height = raw.ascent() + raw.descent();
    double y = r.top() + raw.ascent();
    if (align & Qt::AlignVCenter) y = r.top() + (r.height() - height) / 2 + raw.ascent();
    else if (align & Qt::AlignBottom) y = r.bottom() - raw.descent();
    if (index != font_ || color != color_) {
      flush();
      font_ = index;
      color_ = color;
      raw_ = raw;
    }
    for (qsizetype i = 0; i < glyphs_.size(); ++i) {
      runGlyphs_.append(glyphs_[i]);
      positions_.append(QPointF(x, y));
      x += advances_[i];
    }
    return true;
  }

  // Draws what was collected; called before anything that could cover it.
  void flush() {
    if (runGlyphs_.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(runGlyphs_);
    run.setPositions(positions_);
    run.setUnderline(underline_);
    p_.setPen(QColor::fromRgba(color_));
    p_.drawGlyphRun(QPointF(0, 0), run);
    runGlyphs_.clear();
    positions_.clear();
  }

  void setUnderline(bool u) {
    if (u != underline_) flush();
    underline_ = u;
  }

private:
  QPainter& p_;
  int font_ = -1;
  QRgb color_ = 0;
  bool underline_ = false;
  QRawFont raw_;
  QVector<quint32> runGlyphs_;
  QVector<QPointF> positions_;
  QVarLengthArray<quint32, 128> glyphs_;  // of the line being added
  QVarLengthArray<double, 128> advances_;
};

}  // namespace

void reserveHeap() {
#ifdef __GLIBC__
  // Laying out and printing a long report grows the heap in many small steps, and the PDF writer
  // frees and takes back its page buffers at the top of the heap for every page: with the default
  // padding each step is a trip to the kernel, which made printing three times slower. Growing the
  // heap 64 MiB at a time keeps those trips rare. Setting it also stops glibc from raising its
  // threshold for blocks of their own mapping as it otherwise learns to: every page's content stream
  // and its compressed copy (a few hundred KiB) were then mapped, copied as they grew and unmapped
  // again, page after page. Blocks up to 32 MiB come from the heap.
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
  });
#endif
}

namespace {

// The document's fonts as one device draws them at one scale, kept for every page drawn there.
class PageFonts {
public:
  PageFonts(const QPainter& p, const Document& doc, double k) : fonts_(doc.fonts) {
    // Fonts are sized in points for the device; scale them with the page when the device's own
    // resolution differs from the scale asked for (zoom).
    const double deviceDotsPerMm = p.device()->logicalDpiY() / 25.4;
    const double fontScale = k / deviceDotsPerMm;
    if (qAbs(fontScale - 1) > 1e-6)
      for (QFont& f : fonts_) f.setPointSizeF(f.pointSizeF() * fontScale);
    pixelsPerPoint_ = p.device()->logicalDpiY() / 72.0;
    glyphs_.resize(fonts_.size());
  }

  const QVector<QFont>& fonts() const { return fonts_; }
  bool underline(int index) const { return index >= 0 && index < fonts_.size() && fonts_[index].underline(); }

  // One line of text goes out as a run of glyphs: the same text at half the cost of laying it out
  // anew for every field of a long report.
  FontGlyphs& glyphs(int index) {
    auto& g = glyphs_[size_t(index)];
    if (!g) {
      QRawFont raw = QRawFont::fromFont(fonts_[index]);
      if (raw.isValid()) raw.setPixelSize(fonts_[index].pointSizeF() * pixelsPerPoint_);
      g = std::make_unique<FontGlyphs>(raw);
    }
    return *g;
  }

private:
  QVector<QFont> fonts_;
  double pixelsPerPoint_ = 1;
  std::vector<std::unique_ptr<FontGlyphs>> glyphs_;
};

void drawPage(QPainter& p, const Document& doc, int page, double k, QPointF origin, PageFonts& pageFonts) {
  if (page < 0 || page >= doc.pages.size()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QVector<QFont>& fonts = pageFonts.fonts();
  GlyphBatch batch(p);
  int currentFont = -1;
  auto rectOf = [&](const QRectF& mm) {
    return QRectF(origin.x() + mm.left() * k, origin.y() + mm.top() * k, mm.width() * k, mm.height() * k);
  };
  for (const Item& it : doc.pages[page].items) {
    if (it.flags & Item::Hidden) continue;
    const QRectF r = rectOf(it.rect);
    switch (it.kind) {
    case Item::Box:
      if (qAlpha(it.back)) {
        batch.flush();
        p.fillRect(r, QColor::fromRgba(it.back));
      }
      if (qAlpha(it.frame) && it.lineWidth > 0) {
        p.setPen(QPen(QColor::fromRgba(it.frame), qMax(0.5, it.lineWidth * k)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
      }
      break;
    case Item::Line:
      p.setPen(QPen(QColor::fromRgba(it.color), qMax(0.5, it.lineWidth * k)));
      p.drawLine(r.topLeft(), r.bottomRight());
      break;
    case Item::Image: {
      const QImage& img = doc.images.value(it.image);
      if (img.isNull()) break;
      batch.flush();
      const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
      p.drawImage(QRectF(r.topLeft(), s), img);
      break;
    }
    case Item::Pie:
      batch.flush();
      p.setPen(QPen(QColor::fromRgba(it.frame), qMax(0.5, 0.2 * k)));
      p.setBrush(QColor::fromRgba(it.back));
      p.drawPie(r, int(it.startAngle * 16), int(it.spanAngle * 16));
      p.setBrush(Qt::NoBrush);
      break;
    case Item::Text: {
      if (qAlpha(it.back)) {
        batch.flush();
        p.fillRect(r, QColor::fromRgba(it.back));
      }
      QRectF tr = r;
      if (it.flags & Item::Framed) {
        p.setPen(QPen(QColor::fromRgba(it.frame), qMax(0.5, it.lineWidth * k)));
        p.drawRect(r);
        tr.adjust(0.8 * k, 0, -0.8 * k, 0);  // air between the frame and the text
      }
      if (it.text.isEmpty()) break;
      const bool grows = it.object && it.object->canGrow;
      const bool lines = grows || it.text.contains(QLatin1Char('\n'));
      // A number is never cut: the digits left would read as another amount.
      const bool clip = !(it.isField() && isNumberValue(it.value));
      if (!lines) {
        batch.setUnderline(pageFonts.underline(it.font));
        if (batch.add(pageFonts.glyphs(it.font), it.font, it.color, tr, it.text, it.align, clip)) break;
      }
      batch.flush();
      if (it.font != currentFont) {
        p.setFont(fonts.value(it.font));
        currentFont = it.font;
      }
      p.setPen(QColor::fromRgba(it.color));
      // Nothing prints beside its box: a text that does not grow is cut at its edges, a growing one
      // wraps inside its width.
      p.save();
      // (Above and below, a line keeps the room its font takes.)
      if (clip) p.setClipRect(QRectF(tr.left(), r.top() - 10 * k, tr.width(), r.height() + 20 * k), Qt::IntersectClip);
      if (lines) drawWrappedText(p, tr, it.text, it.align, it.lineSpacing);
      else p.drawText(tr, it.align | Qt::TextSingleLine | Qt::TextDontClip, it.text);
      p.restore();
      break;
    }
    }
  }
  batch.flush();
  p.restore();
}

}  // namespace

void renderPage(QPainter& p, const Document& doc, int page, double k, QPointF origin) {
  PageFonts fonts(p, doc, k);
  drawPage(p, doc, page, k, origin, fonts);
}

QImage renderImage(const Document& doc, int page, double dpi) {
  const double k = dpi / 25.4;
  QImage img(QSize(int(doc.pageSize.width() * k + 0.5), int(doc.pageSize.height() * k + 0.5)), QImage::Format_RGB32);
  img.setDotsPerMeterX(int(dpi / 0.0254));
  img.setDotsPerMeterY(int(dpi / 0.0254));
  img.fill(Qt::white);
  QPainter p(&img);
  renderPage(p, doc, page, k);
  return img;
}

void paintPages(QPainter& p, QPagedPaintDevice& device, const Document& doc, const QVector<int>& pages, double dotsPerMm) {
  PageFonts fonts(p, doc, dotsPerMm);
  bool first = true;
  for (int pg : pages) {
    if (!first) device.newPage();
    first = false;
    drawPage(p, doc, pg - 1, dotsPerMm, {}, fonts);
  }
}

void printDocument(const Document& doc, QPrinter& printer, int copies, bool collate, int from, int to) {
  reserveHeap();
  from = qMax(1, from);
  to = qMin(to, doc.pageCount());
  copies = qMax(1, copies);
  // The printer repeats the copies itself when it can; otherwise every copy is drawn here.
  int repeat = copies;
  if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    repeat = 1;
  } else {
    printer.setCopyCount(1);
  }
  printer.setFullPage(true);
  const FastPdfCompression fast;  // when the printer writes a PDF file
  QPainter p;
  if (!p.begin(&printer))
    throw Error(err::FileAccess, QStringLiteral("Tiparirea nu poate incepe (%1).")
                                     .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
  QVector<int> pages;
  if (collate) {
    for (int c = 0; c < repeat; ++c)
      for (int pg = from; pg <= to; ++pg) pages << pg;
  } else {
    for (int pg = from; pg <= to; ++pg)
      for (int c = 0; c < repeat; ++c) pages << pg;
  }
  paintPages(p, printer, doc, pages, printer.resolution() / 25.4);
  p.end();
}

}  // namespace report
