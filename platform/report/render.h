#pragma once
// The one painter routine: draws a page's display list on any paint device (viewer, printer, PDF,
// image).
#include "platform/report/document.h"

#include <QImage>
#include <QStringList>

class QFont;
class QPaintDevice;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Draws `page` with the painter, at `dotsPerMm` device pixels per millimetre, its top left corner at
// `origin` (device pixels). Text sizes follow the same scale.
void renderPage(QPainter& painter, const Document& doc, int page, double dotsPerMm, QPointF origin = {});

// A page as an image (white paper) at `dpi`.
QImage renderImage(const Document& doc, int page, double dpi = 96);

// Draws pages (1-based numbers, in the order given) with a painter begun on a paged device (printer,
// PDF writer) set up for the full page, a new page between them.
void paintPages(QPainter& p, QPagedPaintDevice& device, const Document& doc, const QVector<int>& pages, double dotsPerMm);

// Prints pages `from`..`to` (1-based) on a printer that is set up (full page); copies are repeated
// here when the printer cannot make them itself. err::FileAccess when printing cannot start.
void printDocument(const Document& doc, QPrinter& printer, int copies, bool collate, int from, int to);

// The lines a growing text takes in `width` device pixels: broken at spaces, a word longer than the
// width where it must, and at every "\n". The layout measures with it, the painter draws with it.
QStringList wrapLines(const QString& text, const QFont& font, QPaintDevice* device, double width);

// Lets the heap grow in large steps (long reports allocate a lot); called by the layout and printing.
void reserveHeap();

}  // namespace report
