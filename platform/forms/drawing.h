#pragma once
// Drawing in twips: a surface that the window draws from its own data at every paint.
//
// `DrawingBox` is a picture box whose content is drawn by a handler (`setDrawing`) each time part of it
// is painted: the handler gets a `Drawing` with the view (the part being painted, in twips) and draws
// with Line, Circle, Print at CurrentX/CurrentY, DrawWidth, ForeColor, FillColor and FillStyle, as the
// original drawing statements did. Nothing is kept as an image, so the surface may be far larger than any
// image can be (setCanvasSize, in twips, inside a scroll area): a paint costs what lies in view, and the
// handler leaves out what does not (`Drawing::sees`). `Refresh()` paints again; mouse events come in
// twips (ScaleMode 1).
//
// `PrintForm(window)`: the window's image on the default printer, scaled to the page; without any
// printer installed, error 5. `PrintDrawing(box, ...)`: a drawing box's surface drawn again on the printer
// (lines and text, no image of it), over as many pages as it needs.
#include "platform/forms/decor.h"

#include <QFont>
#include <QRectF>
#include <functional>

class QPainter;
class QPrinter;

namespace forms {

class Drawing {
public:
  Drawing(QPainter& painter, const QRectF& viewTwips, quint32 backColor, const QFont& font);

  // The part of the surface being painted (twips); what lies wholly outside it need not be drawn.
  QRectF View() const { return view_; }
  bool sees(const QRectF& twips) const { return view_.intersects(twips); }

  int DrawWidth = 1;             // pixels
  quint32 ForeColor = 0x000000;  // lines, outlines and text
  quint32 FillColor = 0x000000;
  int FillStyle = 1;             // 0 solid (Circle fills with FillColor), 1 transparent
  double CurrentX = 0, CurrentY = 0;
  quint32 BackColor() const { return back_; }

  // A line in ForeColor, or in `color`; CurrentX/CurrentY end at its second point.
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, quint32 color);
  // A circle of radius r outlined in ForeColor (or `color`), filled with FillColor when FillStyle is 0.
  void Circle(double x, double y, double r);
  void Circle(double x, double y, double r, quint32 color);
  // A rectangle between two corners outlined in `color`, filled with FillColor when FillStyle is 0 (the
  // "B" and "BF" forms of Line).
  void Box(double x1, double y1, double x2, double y2, quint32 color);
  // Text in ForeColor at CurrentX/CurrentY (its top left); then CurrentX 0 and CurrentY one line lower.
  void Print(const QString& text);
  double TextWidth(const QString& text) const;   // twips
  double TextHeight(const QString& text) const;  // twips, one line

private:
  void pen(quint32 color);
  QPainter& p_;
  bool penSet_ = false;
  quint32 penColor_ = 0;
  int penWidth_ = 0;
  QRectF view_;
  quint32 back_;
  QFont font_;
};

class DrawingBox : public PictureBox {
  Q_OBJECT
public:
  explicit DrawingBox(QWidget* parent = nullptr);
  DrawingBox(const QString& name, QWidget* parent);

  void setDrawing(std::function<void(Drawing&)> draw);
  // The surface's size in twips (the widget's size; a scroll area around it shows a part).
  void setCanvasSize(double widthTwips, double heightTwips);
  double canvasWidth() const;
  double canvasHeight() const;
  void Refresh() { update(); }
  // How many paints ran (a paint is one call of the handler).
  int paints() const { return paints_; }
  // The surface on `printer` (PrintDrawing); returns the pages.
  int print(QPrinter* printer, const QString& title, const QString& legend) const;

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  std::function<void(Drawing&)> draw_;
  int paints_ = 0;
};

// The window's image to the printer (`printer`, or the default one). Error 5 when no printer is installed.
void PrintForm(QWidget* window, QPrinter* printer = nullptr);
// The surface of `box` drawn on the printer (the default one when none is given; without any, error 5): at its
// size on the screen, or narrowed to the page's width when it is wider and to 50 pages when it is taller, in bands
// down the surface, one a page; each
// page headed by `title`, the `legend` and "Pagina i din n". Nothing is drawn as an image, so a large surface takes
// no more memory than a small one. Returns the pages printed.
int PrintDrawing(DrawingBox* box, const QString& title, const QString& legend, QPrinter* printer = nullptr);

}  // namespace forms
