#include "platform/report/designer/canvas.h"

#include "platform/report/designer/model.h"
#include "platform/report/document.h"
#include "platform/report/error.h"
#include "platform/report/render.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace report::designer {

namespace {
constexpr double kStrip = 5;       // mm: the strip above every section
constexpr double kPad = 8;         // pixels around the sheet
constexpr double kHandle = 3;      // pixels: half a handle
constexpr double kEdge = 3;        // pixels: how near the bottom edge a press grabs it

QString kindCaption(const SectionDef& s) {
  switch (s.kind) {
    case SectionKind::ReportHeader: return QStringLiteral("Antet raport");
    case SectionKind::PageHeader: return QStringLiteral("Antet pagina");
    case SectionKind::GroupHeader: return QStringLiteral("Antet grup %1").arg(s.group);
    case SectionKind::Details: return QStringLiteral("Detalii");
    case SectionKind::GroupFooter: return QStringLiteral("Subsol grup %1").arg(s.group);
    case SectionKind::ReportFooter: return QStringLiteral("Subsol raport");
    case SectionKind::PageFooter: return QStringLiteral("Subsol pagina");
  }
  return {};
}

// What an object shows on the design surface: its text, or its column or name in braces.
QString designText(const ObjectDef& o) {
  if (o.kind == ObjectKind::Text) return o.text;
  if (o.kind != ObjectKind::Field) return {};
  switch (o.source) {
    case FieldSource::Column: return QStringLiteral("{%1}").arg(o.columnIndex >= 0 ? QStringLiteral("#%1").arg(o.columnIndex + 1) : o.column);
    case FieldSource::Formula:
    case FieldSource::Summary: return QStringLiteral("{%1}").arg(o.name);
    case FieldSource::Special: return o.text;
  }
  return {};
}

QRectF normal(QRectF r) {
  // Lines run from the rect's top left to its bottom right; selecting one needs some thickness.
  if (r.width() < 1) r.adjust(-0.5, 0, 0.5, 0);
  if (r.height() < 1) r.adjust(0, -0.5, 0, 0.5);
  return r;
}
}  // namespace

Canvas::Canvas(Model* model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("canvas"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  connect(model_, &Model::changed, this, [this] {
    updateSize();
    update();
  });
  connect(model_, &Model::selectionChanged, this, qOverload<>(&QWidget::update));
  updateSize();
}

void Canvas::setZoom(int percent) {
  zoom_ = qBound(25, percent, 400);
  updateSize();
  update();
}

void Canvas::setGrid(double mm) { grid_ = qMax(0.0, mm); update(); }

void Canvas::setTool(const QString& type) {
  tool_ = type;
  setCursor(type.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor);
}

double Canvas::k() const { return zoom_ / 100.0 * 96.0 / 25.4; }

const Definition& Canvas::shown() const { return preview_ ? *preview_ : model_->definition(); }

Canvas::Bands Canvas::bands(const Definition& d) const {
  Bands b;
  QSizeF page = d.page.size.size(QPageSize::Millimeter);
  if (d.page.orientation == QPageLayout::Landscape) page.transpose();
  b.width = page.width();
  b.left = d.page.margins.left();
  double y = d.page.margins.top();
  for (const SectionDef& s : d.sections) {
    b.strip << y;
    y += kStrip;
    b.content << y;
    y += s.height;
  }
  b.height = qMax(y + d.page.margins.bottom(), 20.0);
  return b;
}

void Canvas::updateSize() {
  const Bands b = bands(shown());
  const QSize s(int(b.width * k() + 2 * kPad), int(b.height * k() + 2 * kPad));
  if (s != size()) resize(s);
  updateGeometry();
}

QSize Canvas::sizeHint() const {
  const Bands b = bands(shown());
  return QSize(int(b.width * k() + 2 * kPad), int(b.height * k() + 2 * kPad));
}

QPointF Canvas::sheetMm(QPointF px) const { return (px - QPointF(kPad, kPad)) / k(); }

QPointF Canvas::toPixels(int section, QPointF mm) const {
  const Bands b = bands(shown());
  return QPointF(kPad, kPad) + QPointF(b.left + mm.x(), b.content.value(section) + mm.y()) * k();
}

QRectF Canvas::objectRect(const QString& name) const {
  const Definition& d = shown();
  for (int s = 0; s < d.sections.size(); ++s)
    for (const ObjectDef& o : d.sections[s].objects)
      if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
        const QPointF tl = toPixels(s, o.rect.topLeft());
        return QRectF(tl, o.rect.size() * k());
      }
  return {};
}

QRectF Canvas::sectionRect(int section) const {
  const Bands b = bands(shown());
  if (section < 0 || section >= b.content.size()) return {};
  return QRectF(QPointF(kPad, kPad + b.content[section] * k()), QSizeF(b.width * k(), shown().sections[section].height * k()));
}

QRectF Canvas::stripRect(int section) const {
  const Bands b = bands(shown());
  if (section < 0 || section >= b.strip.size()) return {};
  return QRectF(QPointF(kPad, kPad + b.strip[section] * k()), QSizeF(b.width * k(), kStrip * k()));
}

QPointF Canvas::handlePoint(const QString& name, int handle) const {
  const QRectF r = objectRect(name);
  const double xs[] = {r.left(), r.center().x(), r.right(), r.right(), r.right(), r.center().x(), r.left(), r.left()};
  const double ys[] = {r.top(), r.top(), r.top(), r.center().y(), r.bottom(), r.bottom(), r.bottom(), r.center().y()};
  return QPointF(xs[handle & 7], ys[handle & 7]);
}

int Canvas::sectionAt(double sheetY, bool withStrip) const {
  const Bands b = bands(shown());
  for (int s = int(b.content.size()) - 1; s >= 0; --s) {
    const double top = withStrip ? b.strip[s] : b.content[s];
    if (sheetY >= top && sheetY <= b.content[s] + shown().sections[s].height) return s;
  }
  return -1;
}

QString Canvas::objectAt(QPointF px) const {
  const Definition& d = shown();
  const Bands b = bands(d);
  const QPointF mm = sheetMm(px);
  for (int s = int(d.sections.size()) - 1; s >= 0; --s) {
    const QPointF local(mm.x() - b.left, mm.y() - b.content[s]);
    const auto& objects = d.sections[s].objects;
    for (int o = int(objects.size()) - 1; o >= 0; --o)
      if (normal(objects[o].rect).contains(local)) return objects[o].name;
  }
  return {};
}

int Canvas::handleAt(QPointF px, QString* object) const {
  for (const QString& n : model_->selection())
    for (int h = 0; h < 8; ++h)
      if (QRectF(handlePoint(n, h) - QPointF(kHandle + 1, kHandle + 1), QSizeF(2 * kHandle + 2, 2 * kHandle + 2)).contains(px)) {
        *object = n;
        return h;
      }
  return -1;
}

double Canvas::snap(double mm) const {
  if (grid_ <= 0) return qRound(mm * 100) / 100.0;
  return qRound(mm / grid_) * grid_;
}

// ------------------------------------------------------------------------------------------ painting

void Canvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
  const Definition& d = shown();
  const Bands b = bands(d);
  const double kk = k();
  const QPointF origin(kPad, kPad);
  p.fillRect(QRectF(origin, QSizeF(b.width * kk, b.height * kk)), Qt::white);

  // The sections: strip, back colour, grid, bottom edge.
  QFont stripFont(QStringLiteral("Arial"));
  stripFont.setPixelSize(qMax(8, int(kStrip * kk * 0.6)));
  for (int s = 0; s < d.sections.size(); ++s) {
    const SectionDef& sec = d.sections[s];
    const QRectF strip = stripRect(s), band = sectionRect(s);
    const bool current = s == model_->currentSection() && model_->selection().isEmpty();
    p.fillRect(strip, current ? QColor(0xb8, 0xcc, 0xe4) : QColor(0xdc, 0xdc, 0xdc));
    p.setFont(stripFont);
    p.setPen(Qt::black);
    QString caption = sec.name + QStringLiteral("  -  ") + kindCaption(sec);
    if ((sec.kind == SectionKind::GroupHeader || sec.kind == SectionKind::GroupFooter) && sec.group >= 1 && sec.group <= d.groups.size())
      caption += QStringLiteral(": ") + (d.groups[sec.group - 1].columnIndex >= 0
                                             ? QStringLiteral("#%1").arg(d.groups[sec.group - 1].columnIndex + 1)
                                             : d.groups[sec.group - 1].column);
    if (sec.suppress) caption += QStringLiteral("  (ascunsa)");
    p.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    if (sec.back.isValid()) p.fillRect(band, sec.back);
    if (grid_ > 0 && grid_ * kk >= 6) {
      p.setPen(QColor(0xc8, 0xc8, 0xc8));
      const double step = grid_ * 5 * kk >= 30 ? grid_ : grid_ * 5;
      for (double x = 0; x <= b.width - b.left; x += step)
        for (double y = 0; y <= sec.height; y += step) p.drawPoint(toPixels(s, QPointF(x, y)));
    }
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.drawLine(band.bottomLeft(), band.bottomRight());
  }
  // The margins.
  p.setPen(QPen(QColor(0x90, 0xb0, 0xe0), 1, Qt::DashLine));
  const double left = kPad + b.left * kk, right = kPad + (b.width - d.page.margins.right()) * kk;
  p.drawLine(QPointF(left, kPad), QPointF(left, kPad + b.height * kk));
  p.drawLine(QPointF(right, kPad), QPointF(right, kPad + b.height * kk));

  // The objects, as the engine draws them.
  Document doc;
  doc.pageSize = QSizeF(b.width, b.height);
  doc.pages.resize(1);
  for (int s = 0; s < d.sections.size(); ++s)
    for (const ObjectDef& o : d.sections[s].objects) {
      Item it;
      it.object = &o;
      it.section = &d.sections[s];
      it.rect = o.rect.translated(b.left, b.content[s]);
      it.font = qint16(doc.fontIndex(o.font));
      it.color = o.color.rgba();
      it.back = o.back.isValid() ? o.back.rgba() : 0;
      it.frame = o.border.rgba();
      it.align = int(o.align);
      it.lineWidth = float(o.lineWidth);
      it.lineSpacing = float(o.lineSpacing);
      switch (o.kind) {
        case ObjectKind::Line: it.kind = Item::Line; break;
        case ObjectKind::Box: it.kind = Item::Box; break;
        case ObjectKind::Picture:
          if (!o.picture.isNull()) {
            it.kind = Item::Image;
            it.image = int(doc.images.size());
            doc.images << o.picture;
            break;
          }
          [[fallthrough]];
        case ObjectKind::Chart:
        case ObjectKind::Crosstab:
        case ObjectKind::Subreport: {
          // What the run fills in: a grey frame with the object's kind and name.
          it.kind = Item::Text;
          it.flags = Item::Framed;
          it.frame = QColor(0x80, 0x80, 0x80).rgba();
          it.lineWidth = 0.2f;
          it.align = Qt::AlignCenter;
          static const QHash<ObjectKind, QString> label = {{ObjectKind::Picture, QStringLiteral("Imagine")},
                                                           {ObjectKind::Chart, QStringLiteral("Grafic")},
                                                           {ObjectKind::Crosstab, QStringLiteral("Tabel incrucisat")},
                                                           {ObjectKind::Subreport, QStringLiteral("Subraport")}};
          it.text = QStringLiteral("%1 %2").arg(label.value(o.kind), o.name);
          break;
        }
        default:
          it.kind = Item::Text;
          it.text = designText(o);
          if (o.borderWidth > 0) it.flags |= Item::Framed, it.lineWidth = float(o.borderWidth);
          break;
      }
      doc.pages[0].items << it;
    }
  renderPage(p, doc, 0, kk, origin);

  // The selection and the rubber band.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const QString& n : model_->selection()) {
    const QRectF r = objectRect(n);
    p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(QColor(0x20, 0x60, 0xd0));
    p.setBrush(Qt::white);
    for (int h = 0; h < 8; ++h)
      p.drawRect(QRectF(handlePoint(n, h) - QPointF(kHandle, kHandle), QSizeF(2 * kHandle, 2 * kHandle)));
  }
  if (drag_ == Drag::Rubber) {
    p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DotLine));
    p.setBrush(QColor(0x20, 0x60, 0xd0, 0x20));
    p.drawRect(rubber_);
  }
}

// ------------------------------------------------------------------------------------------ objects

ObjectDef Canvas::newObject(const QString& type, Definition& d, QPointF at) {
  auto freeName = [&d](const QString& prefix) {
    for (int n = 1;; ++n) {
      const QString name = prefix + QString::number(n);
      bool used = false;
      for (const SectionDef& s : d.sections)
        for (const ObjectDef& o : s.objects) used = used || o.name.compare(name, Qt::CaseInsensitive) == 0;
      if (!used) return name;
    }
  };
  ObjectDef o;
  o.font = QFont(QStringLiteral("Arial"));
  o.font.setPointSizeF(9);
  for (const SectionDef& s : d.sections)
    if (!s.objects.isEmpty()) {
      o.font = s.objects.first().font;  // the font the report's texts mostly have
      o.font.setBold(false), o.font.setItalic(false), o.font.setUnderline(false);
      break;
    }
  o.rect = QRectF(at, QSizeF(30, 5));
  if (type == "text") {
    o.kind = ObjectKind::Text;
    o.name = freeName(QStringLiteral("Text"));
    o.text = QStringLiteral("Text");
  } else if (type == "field") {
    o.kind = ObjectKind::Field;
    o.name = freeName(QStringLiteral("Field"));
    o.column = o.name;
  } else if (type == "formula") {
    o.kind = ObjectKind::Field;
    o.source = FieldSource::Formula;
    o.name = freeName(QStringLiteral("Formula"));
  } else if (type == "summary") {
    o.kind = ObjectKind::Field;
    o.source = FieldSource::Summary;
    o.op = SummaryOp::Count;
    o.name = freeName(QStringLiteral("Total"));
  } else if (type == "special") {
    o.kind = ObjectKind::Field;
    o.source = FieldSource::Special;
    o.name = freeName(QStringLiteral("Special"));
    o.text = QStringLiteral("Pagina {page} din {pages}");
    o.rect.setWidth(40);
  } else if (type == "line") {
    o.kind = ObjectKind::Line;
    o.name = freeName(QStringLiteral("Line"));
    o.rect = QRectF(at, QSizeF(40, 0));
  } else if (type == "box") {
    o.kind = ObjectKind::Box;
    o.name = freeName(QStringLiteral("Box"));
    o.rect = QRectF(at, QSizeF(40, 10));
  } else if (type == "picture") {
    o.kind = ObjectKind::Picture;
    o.name = freeName(QStringLiteral("Picture"));
    o.rect = QRectF(at, QSizeF(30, 15));
  } else if (type == "chart") {
    if (d.groups.isEmpty()) throw Error(err::InvalidDefinition, QStringLiteral("Un grafic cere cel putin un nivel de grupare."));
    o.kind = ObjectKind::Chart;
    o.name = freeName(QStringLiteral("Chart"));
    o.chart.op = SummaryOp::Count;
    o.rect = QRectF(at, QSizeF(80, 40));
  } else if (type == "crosstab") {
    o.kind = ObjectKind::Crosstab;
    o.name = freeName(QStringLiteral("Crosstab"));
    o.crosstab.rows = QStringLiteral("Rand");
    o.crosstab.columns = QStringLiteral("Coloana");
    o.crosstab.op = SummaryOp::Count;
    o.rect = QRectF(at, QSizeF(100, 15));
  } else if (type == "subreport") {
    o.kind = ObjectKind::Subreport;
    o.name = freeName(QStringLiteral("Subreport"));
    QString key;
    for (int n = 1; key.isEmpty() || d.subreports.contains(key); ++n) key = QStringLiteral("subraport%1").arg(n);
    auto sub = std::make_shared<Definition>();
    SectionDef details;
    details.name = QStringLiteral("Section1");
    details.height = 5;
    sub->sections << details;
    d.subreports.insert(key, sub);
    o.subreport = key;
    o.rect = QRectF(at, QSizeF(100, 5));
  } else {
    throw Error(err::InvalidDefinition, QStringLiteral("Tip de obiect necunoscut \"%1\".").arg(type));
  }
  return o;
}

void Canvas::copySelection() {
  clipboard_.clear();
  for (const QString& n : model_->selection())
    if (const ObjectDef* o = model_->object(n)) clipboard_ << *o;
}

void Canvas::paste() {
  if (clipboard_.isEmpty() || model_->definition().sections.isEmpty()) return;
  const int target = qMax(0, model_->currentSection());
  QStringList names;
  const bool ok = model_->change(QStringLiteral("Lipire"), [&](Definition& d) {
    for (ObjectDef o : clipboard_) {
      // A copy keeps the name's letters and takes the first free number.
      QString prefix = o.name;
      while (!prefix.isEmpty() && prefix.back().isDigit()) prefix.chop(1);
      if (prefix.isEmpty()) prefix = QStringLiteral("Obiect");
      for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool used = false;
        for (const SectionDef& s : d.sections)
          for (const ObjectDef& x : s.objects) used = used || x.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!used) {
          if (o.kind == ObjectKind::Field && o.source == FieldSource::Column && o.columnIndex < 0 && o.column.isEmpty())
            o.column = o.name;
          o.name = name;
          break;
        }
      }
      o.rect.translate(grid_ > 0 ? 2 * grid_ : 2, grid_ > 0 ? 2 * grid_ : 2);
      d.sections[target].objects << o;
      names << o.name;
    }
  });
  if (ok) model_->select(names);
}

void Canvas::removeSelection() {
  const QStringList names = model_->selection();
  if (names.isEmpty()) return;
  model_->change(QStringLiteral("Stergere"), [&](Definition& d) {
    for (SectionDef& s : d.sections)
      s.objects.erase(std::remove_if(s.objects.begin(), s.objects.end(),
                                     [&](const ObjectDef& o) { return names.contains(o.name, Qt::CaseInsensitive); }),
                      s.objects.end());
  });
}

// ------------------------------------------------------------------------------------------ mouse

Definition Canvas::dragged(QPointF px) const {
  Definition d = model_->definition();
  const Bands b = bands(d);
  const QPointF delta = (px - pressPx_) / k();
  const ObjectRef grabbed = model_->find(dragObject_);
  switch (drag_) {
    case Drag::Height: {
      SectionDef& s = d.sections[dragSection_];
      s.height = qMax(0.0, snap(s.height + delta.y()));
      break;
    }
    case Drag::Resize: {
      ObjectDef& o = d.sections[grabbed.section].objects[grabbed.object];
      QRectF r = o.rect;
      const int h = dragHandle_;
      if (h == 0 || h == 6 || h == 7) r.setLeft(qMin(snap(r.left() + delta.x()), r.right()));
      if (h == 2 || h == 3 || h == 4) r.setRight(qMax(snap(r.right() + delta.x()), r.left()));
      if (h == 0 || h == 1 || h == 2) r.setTop(qMin(snap(r.top() + delta.y()), r.bottom()));
      if (h == 4 || h == 5 || h == 6) r.setBottom(qMax(snap(r.bottom() + delta.y()), r.top()));
      o.rect = r;
      break;
    }
    case Drag::Move: {
      const QRectF g = d.sections[grabbed.section].objects[grabbed.object].rect;
      const int target = sectionAt(sheetMm(px).y(), true);
      if (target < 0 || target == grabbed.section) {
        // Within their sections, by the step that puts the grabbed object on the grid.
        const QPointF step(snap(g.x() + delta.x()) - g.x(), snap(g.y() + delta.y()) - g.y());
        for (SectionDef& s : d.sections)
          for (ObjectDef& o : s.objects)
            if (model_->selection().contains(o.name, Qt::CaseInsensitive)) o.rect.translate(step);
        break;
      }
      // Into another section: every selected object goes there, keeping its place beside the others.
      const double gy = b.content[grabbed.section] + g.y();
      const QPointF at(snap(g.x() + delta.x()), qMax(0.0, snap(gy + delta.y() - b.content[target])));
      QVector<ObjectDef> moving;
      for (int s = 0; s < d.sections.size(); ++s) {
        auto& objects = d.sections[s].objects;
        for (int o = 0; o < objects.size();) {
          if (!model_->selection().contains(objects[o].name, Qt::CaseInsensitive)) {
            ++o;
            continue;
          }
          ObjectDef m = objects.takeAt(o);
          const double y = b.content[s] + m.rect.y();
          m.rect.moveTopLeft(QPointF(at.x() + m.rect.x() - g.x(), at.y() + y - gy));
          moving << m;
        }
      }
      d.sections[target].objects << moving;
      break;
    }
    default:
      break;
  }
  return d;
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  setFocus();
  if (e->button() != Qt::LeftButton) return;
  const QPointF px = e->position();
  pressPx_ = px;
  const QPointF mm = sheetMm(px);
  const Bands b = bands(model_->definition());

  if (!tool_.isEmpty()) {
    const int s = sectionAt(mm.y(), false);
    if (s < 0) return;
    const QPointF at(snap(mm.x() - b.left), snap(mm.y() - b.content[s]));
    const QString type = tool_;
    QString name;
    const bool ok = model_->change(QStringLiteral("Adaugare"), [&](Definition& d) {
      ObjectDef o = newObject(type, d, at);
      name = o.name;
      d.sections[s].objects << o;
    });
    setTool({});
    emit toolUsed();
    if (ok) model_->select({name});
    return;
  }

  QString object;
  const int handle = handleAt(px, &object);
  if (handle >= 0) {
    drag_ = Drag::Resize;
    dragObject_ = object;
    dragHandle_ = handle;
    return;
  }
  for (int s = 0; s < model_->definition().sections.size(); ++s)
    if (qAbs(px.y() - sectionRect(s).bottom()) <= kEdge && px.x() >= kPad && px.x() <= kPad + b.width * k()) {
      drag_ = Drag::Height;
      dragSection_ = s;
      model_->select({});
      model_->setCurrentSection(s);
      return;
    }
  const bool add = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  object = objectAt(px);
  if (!object.isEmpty()) {
    QStringList sel = model_->selection();
    if (add) {
      if (sel.contains(object, Qt::CaseInsensitive)) sel.removeAll(model_->object(object)->name);
      else sel << object;
      model_->select(sel);
      return;
    }
    if (!sel.contains(object, Qt::CaseInsensitive)) model_->select({object});
    drag_ = Drag::Move;
    dragObject_ = object;
    return;
  }
  const int s = sectionAt(mm.y(), true);
  if (!add) model_->select({});
  model_->setCurrentSection(s);  // outside every section: the report's own properties
  drag_ = Drag::Rubber;
  rubberBase_ = model_->selection();
  rubber_ = QRectF(px, px);
  update();
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
  const QPointF px = e->position();
  if (drag_ == Drag::None) {
    QString object;
    if (!tool_.isEmpty()) return;
    const int h = handleAt(px, &object);
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    bool edge = false;
    for (int s = 0; s < model_->definition().sections.size(); ++s) edge = edge || qAbs(px.y() - sectionRect(s).bottom()) <= kEdge;
    setCursor(h >= 0 ? shapes[h] : edge ? Qt::SplitVCursor : Qt::ArrowCursor);
    return;
  }
  if (drag_ == Drag::Rubber) {
    rubber_ = QRectF(pressPx_, px).normalized();
    QStringList sel = rubberBase_;
    const Definition& d = model_->definition();
    for (const SectionDef& s : d.sections)
      for (const ObjectDef& o : s.objects)
        if (rubber_.intersects(normal(objectRect(o.name))) && !sel.contains(o.name, Qt::CaseInsensitive)) sel << o.name;
    model_->select(sel);
    update();
    return;
  }
  preview_ = dragged(px);
  updateSize();
  update();
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const Drag was = drag_;
  const QPointF px = e->position();
  std::optional<Definition> result;
  if (was == Drag::Move || was == Drag::Resize || was == Drag::Height) result = dragged(px);
  preview_.reset();
  drag_ = Drag::None;
  if (result && px != pressPx_) {
    static const QHash<int, QString> names = {{int(Drag::Move), QStringLiteral("Mutare")},
                                              {int(Drag::Resize), QStringLiteral("Redimensionare")},
                                              {int(Drag::Height), QStringLiteral("Inaltime sectiune")}};
    const Definition d = *result;
    model_->change(names.value(int(was)), [&](Definition& target) { target = d; });
  }
  updateSize();
  update();
}

void Canvas::keyPressEvent(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (ctrl && e->key() == Qt::Key_C) return copySelection();
  if (ctrl && e->key() == Qt::Key_V) return paste();
  if (e->key() == Qt::Key_Delete) return removeSelection();
  QPointF step;
  const double by = grid_ > 0 ? grid_ : 1;
  switch (e->key()) {
    case Qt::Key_Left: step = QPointF(-by, 0); break;
    case Qt::Key_Right: step = QPointF(by, 0); break;
    case Qt::Key_Up: step = QPointF(0, -by); break;
    case Qt::Key_Down: step = QPointF(0, by); break;
    default: return QWidget::keyPressEvent(e);
  }
  if (model_->selection().isEmpty()) return;
  if (e->modifiers() & Qt::ShiftModifier) step /= by * 10;  // 0,1 mm with Shift
  const QStringList sel = model_->selection();
  model_->change(QStringLiteral("Mutare"), [&](Definition& d) {
    for (SectionDef& s : d.sections)
      for (ObjectDef& o : s.objects)
        if (sel.contains(o.name, Qt::CaseInsensitive)) o.rect.translate(step);
  });
}

}  // namespace report::designer
