#pragma once
// The design surface: the page at its size and margins, in millimetres, with zoom and a snap grid;
// the sections as bands in section-number order, each under a strip with its name, kind and group
// level, with a bottom edge that drags its height; the objects drawn by the engine's own painter.
// Objects are selected by click, Shift/Ctrl-click and rubber band, moved by dragging (also into
// another section) and by the arrow keys, resized by eight handles, deleted, copied and pasted. A
// drag is one step of the undo history, however many mouse moves it took.
#include "platform/report/definition.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <optional>

namespace report::designer {

class Model;

class Canvas : public QWidget {
  Q_OBJECT
public:
  explicit Canvas(Model* model, QWidget* parent = nullptr);

  int zoom() const { return zoom_; }
  void setZoom(int percent);  // 25 to 400
  double grid() const { return grid_; }
  void setGrid(double mm);    // 0: no snapping
  // The object kind the next click on a section places ("text", "field", ... as the format names
  // them); empty: the mouse selects.
  const QString& tool() const { return tool_; }
  void setTool(const QString& type);

  // Geometry in the widget's pixels (the mouse's and the tests' coordinates).
  QPointF toPixels(int section, QPointF mm) const;  // a point of a section, relative to its top left
  QRectF objectRect(const QString& name) const;
  QRectF sectionRect(int section) const;            // the band below the strip
  QRectF stripRect(int section) const;
  QPointF handlePoint(const QString& name, int handle) const;  // 0 top left, clockwise to 7 left

  void copySelection();
  void paste();
  void removeSelection();
  QSize sizeHint() const override;

  // A new object of a kind as the toolbox places it, named so that no object of `d` has its name.
  static ObjectDef newObject(const QString& type, Definition& d, QPointF at);

signals:
  void toolUsed();

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  enum class Drag { None, Move, Resize, Height, Rubber };
  struct Bands {
    QVector<double> strip, content;  // tops in mm on the sheet
    double width = 0, height = 0;    // the sheet, mm
    double left = 0;                 // the left margin: where the sections' x starts
  };
  const Definition& shown() const;
  Bands bands(const Definition& d) const;
  double k() const;
  QPointF sheetMm(QPointF px) const;  // pixels to mm on the sheet
  int sectionAt(double sheetY, bool withStrip) const;
  QString objectAt(QPointF px) const;
  int handleAt(QPointF px, QString* object) const;
  double snap(double mm) const;
  Definition dragged(QPointF px) const;  // the definition as the drag would leave it
  void updateSize();

  Model* model_;
  int zoom_ = 100;
  double grid_ = 1;
  QString tool_;
  Drag drag_ = Drag::None;
  QPointF pressPx_;
  QString dragObject_;   // the object that was grabbed
  int dragHandle_ = -1;
  int dragSection_ = -1;
  QStringList rubberBase_;
  QRectF rubber_;
  std::optional<Definition> preview_;
  QVector<ObjectDef> clipboard_;
};

}  // namespace report::designer
