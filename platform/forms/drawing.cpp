#include "platform/forms/drawing.h"

#include "platform/forms/convert.h"
#include "platform/forms/error.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {
QPointF px(double x, double y) { return {x / twipsPerPixelX(), y / twipsPerPixelY()}; }
}  // namespace

Drawing::Drawing(QPainter& painter, const QRectF& viewTwips, quint32 backColor, const QFont& font)
    : p_(painter), view_(viewTwips), back_(backColor), font_(font) {
  p_.setRenderHint(QPainter::Antialiasing, false);
  p_.setFont(font_);
}

void Drawing::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }

// The painter's pen set only when its colour or width changes (a drawing of many lines of few colours
// would otherwise spend more on pens than on the lines).
void Drawing::pen(quint32 color) {
  const int width = qMax(1, DrawWidth);
  if (penSet_ && color == penColor_ && width == penWidth_) return;
  QPen pen(vbColor(color));
  pen.setWidth(width);
  p_.setPen(pen);
  penSet_ = true;
  penColor_ = color;
  penWidth_ = width;
}

void Drawing::Line(double x1, double y1, double x2, double y2, quint32 color) {
  pen(color);
  p_.drawLine(px(x1, y1), px(x2, y2));
  CurrentX = x2;
  CurrentY = y2;
}

void Drawing::Circle(double x, double y, double r) { Circle(x, y, r, ForeColor); }

void Drawing::Circle(double x, double y, double r, quint32 color) {
  pen(color);
  p_.setBrush(FillStyle == 0 ? QBrush(vbColor(FillColor)) : QBrush(Qt::NoBrush));
  const QPointF c = px(x, y);
  p_.drawEllipse(c, r / twipsPerPixelX(), r / twipsPerPixelY());
  p_.setBrush(Qt::NoBrush);
  CurrentX = x;
  CurrentY = y;
}

void Drawing::Box(double x1, double y1, double x2, double y2, quint32 color) {
  pen(color);
  p_.setBrush(FillStyle == 0 ? QBrush(vbColor(FillColor)) : QBrush(Qt::NoBrush));
  p_.drawRect(QRectF(px(x1, y1), px(x2, y2)).normalized());
  p_.setBrush(Qt::NoBrush);
  CurrentX = x2;
  CurrentY = y2;
}

void Drawing::Print(const QString& text) {
  pen(ForeColor);
  const QFontMetricsF m(font_);
  const QPointF at = px(CurrentX, CurrentY);
  p_.drawText(QPointF(at.x(), at.y() + m.ascent()), text);
  CurrentX = 0;
  CurrentY += TextHeight(text);
}

double Drawing::TextWidth(const QString& text) const {
  return QFontMetricsF(font_).horizontalAdvance(text) * twipsPerPixelX();
}

double Drawing::TextHeight(const QString&) const { return QFontMetricsF(font_).height() * twipsPerPixelY(); }

DrawingBox::DrawingBox(QWidget* parent) : PictureBox(parent) {
  setBorderStyle(0);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

DrawingBox::DrawingBox(const QString& name, QWidget* parent) : DrawingBox(parent) { setObjectName(name); }

void DrawingBox::setDrawing(std::function<void(Drawing&)> draw) {
  draw_ = std::move(draw);
  update();
}

void DrawingBox::setCanvasSize(double widthTwips, double heightTwips) {
  resize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
}

double DrawingBox::canvasWidth() const { return pixelsToTwipsX(width()); }
double DrawingBox::canvasHeight() const { return pixelsToTwipsY(height()); }

void DrawingBox::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect r = e->rect();
  p.fillRect(r, vbColor(BackColor()));
  if (!draw_) return;
  ++paints_;
  const QRectF view(r.x() * twipsPerPixelX(), r.y() * twipsPerPixelY(), r.width() * twipsPerPixelX(),
                    r.height() * twipsPerPixelY());
  p.setClipRect(r);
  Drawing d(p, view, BackColor(), font());
  d.ForeColor = ForeColor();
  draw_(d);
}

namespace {
// The printer to print on: the one given, else the default one (error 5 without any).
QPrinter* printerOr(QPrinter* printer, QPrinter& own) {
  if (printer) return printer;
  if (QPrinterInfo::availablePrinters().isEmpty())
    throw Error(err::InvalidProcedureCall, QStringLiteral("Nu este instalata nicio imprimanta: fereastra nu poate fi tiparita."));
  own.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
  return &own;
}
}  // namespace

int DrawingBox::print(QPrinter* printer, const QString& title, const QString& legend) const {
  QPainter p;
  if (!p.begin(printer)) fail(err::InvalidProcedureCall);
  const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
  // The heading in the printer's own units; the drawing in the screen's pixels, scaled to the printer's.
  QFont headFont(QStringLiteral("Arial"));
  headFont.setPointSizeF(9);
  p.setFont(headFont);
  const QFontMetricsF metrics(headFont, printer);
  const double line = metrics.height();
  // The title beside the page number and the legend under it, each wrapped within the page's width.
  const double numberWidth = metrics.horizontalAdvance(QStringLiteral("Pagina 999 din 999")) + line;
  const QRectF titleBox = metrics.boundingRect(QRectF(0, 0, std::max(line, page.width() - numberWidth), 1e6),
                                               Qt::TextWordWrap, title);
  const QRectF legendBox = metrics.boundingRect(QRectF(0, 0, page.width(), 1e6), Qt::TextWordWrap, legend);
  const double head = titleBox.height() + legendBox.height() + 1.5 * line;
  // At its size on the screen, narrowed to the page's width, down over as many pages as that takes; never so small
  // that its names cannot be read (its text at 3 points at least, read in the PDF or under a glass): a drawing wider than that goes across pages too,
  // row by row of pages.
  QFont drawingFont = font();
  drawingFont.setPixelSize(std::max(1, QFontInfo(font()).pixelSize()));
  const double natural = printer->resolution() * twipsPerPixelX() / 1440.0;
  const double legible = 3.0 / 72.0 * printer->resolution() / drawingFont.pixelSize();
  const double k = std::min(natural, std::max(legible, page.width() / std::max(1, width())));
  const double band = (page.height() - head) / k;  // screen pixels of the surface a page holds, down
  const double across = page.width() / k;          // and across
  const int rows = std::max(1, int(std::ceil(height() / band - 1e-9)));
  const int columns = std::max(1, int(std::ceil(width() / across - 1e-9)));
  const int pages = rows * columns;
  for (int n = 0; n < pages; ++n) {
    const int i = n / columns, j = n % columns;
    if (n > 0) printer->newPage();
    p.resetTransform();
    p.setClipping(false);
    p.setFont(headFont);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, titleBox.width(), titleBox.height()), Qt::TextWordWrap, title);
    p.drawText(QRectF(0, titleBox.height() + 0.5 * line, page.width(), legendBox.height()), Qt::TextWordWrap, legend);
    const QString number = QStringLiteral("Pagina %1 din %2").arg(n + 1).arg(pages);
    p.drawText(QPointF(page.width() - metrics.horizontalAdvance(number), metrics.ascent()), number);
    if (!draw_) continue;
    p.translate(0, head);
    p.setClipRect(QRectF(0, 0, page.width(), page.height() - head));
    p.scale(k, k);
    p.translate(-j * across, -i * band);
    const double shownWidth = columns == 1 ? width() : across;
    const QRectF view(j * across * twipsPerPixelX(), i * band * twipsPerPixelY(), shownWidth * twipsPerPixelX(),
                      band * twipsPerPixelY());
    Drawing d(p, view, BackColor(), drawingFont);
    d.ForeColor = ForeColor();
    draw_(d);
  }
  p.end();
  return pages;
}

int PrintDrawing(DrawingBox* box, const QString& title, const QString& legend, QPrinter* printer) {
  QPrinter own(QPrinter::HighResolution);
  return box->print(printerOr(printer, own), title, legend);
}

void PrintForm(QWidget* window, QPrinter* printer) {
  QPrinter own(QPrinter::HighResolution);
  printer = printerOr(printer, own);
  QPainter p;
  if (!p.begin(printer)) fail(err::InvalidProcedureCall);
  const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
  const double scale = qMin(page.width() / window->width(), page.height() / window->height());
  p.scale(scale, scale);
  window->render(&p);
  p.end();
}

}  // namespace forms
