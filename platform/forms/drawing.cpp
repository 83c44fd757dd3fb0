#include "platform/forms/drawing.h"

#include "platform/forms/convert.h"
#include "platform/forms/error.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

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

void PrintForm(QWidget* window, QPrinter* printer) {
  QPrinter own(QPrinter::HighResolution);
  if (!printer) {
    if (QPrinterInfo::availablePrinters().isEmpty())
      throw Error(err::InvalidProcedureCall, QStringLiteral("Nu este instalata nicio imprimanta: fereastra nu poate fi tiparita."));
    own.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    printer = &own;
  }
  QPainter p;
  if (!p.begin(printer)) fail(err::InvalidProcedureCall);
  const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
  const double scale = qMin(page.width() / window->width(), page.height() / window->height());
  p.scale(scale, scale);
  window->render(&p);
  p.end();
}

}  // namespace forms
