#pragma once
// What every public line editor control holds alike: the document's line collection (handed out
// by `LiniiF`), the store over it and the line window, with the line controls' events handed to
// the window and the host's events answered by nothing until the editor raises its own. An
// editor derives from it, places its line controls, builds the window with its `LineWindowSpec`
// and turns the `LineHost` calls it needs into its events.
#include "editors/template/linewindow.h"
#include "platform/forms/convert.h"
#include "shared/rowmodel/linemodel.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace lines {

class LineEditor : public QWidget, protected LineHost, protected LineListener {
  Q_OBJECT
  Q_PROPERTY(ColLiniiS* LiniiF READ LiniiF)

public:
  ~LineEditor() override;

  ColLiniiS* LiniiF() const { return collection_; }
  // The control that last got the focus (1 before any had it).
  int current() const { return window_->current(); }
  LineWindow& window() const { return *window_; }
  // The lookup the line asked for found nothing: the line the request emptied gets back what it held.
  Q_INVOKABLE void NuAmGasit() { window_->restoreRequested(); }
  // The line being edited written into the collection as its control shows it (a save reads every cell).
  Q_INVOKABLE void ScrieLinia() { window_->writeBackCurrent(); }

protected:
  explicit LineEditor(QWidget* parent);

  // `count` line controls, control j at (0, top + (j - 1) x 240) twips, `width` wide, hidden.
  template <class Line>
  QList<Line*> placeLines(int count, int top, int width) {
    QList<Line*> made;
    for (int j = 1; j <= count; ++j) {
      auto* l = new Line(j, static_cast<LineListener*>(this), this);
      l->setGeometry(forms::twipsRect(0, top + (j - 1) * 240, width, 255));
      l->hide();
      made << l;
      controls_ << l;
    }
    return made;
  }
  // The window over the placed lines with `config`.
  void build(LineWindowSpec config);
  LineControl& currentLine() const { return window_->line(window_->current()); }
  // A new empty collection; a host that still holds the old one keeps a valid object (it stays
  // this control's child).
  void replaceCollection();
  // `Initial` of the editors: `DoarOlinie` empties the current line control only; otherwise every
  // line is unlocked, and unless `doardebloc` also hidden and emptied over a new collection;
  // with `doardebloc` the focus goes back to the current line's field 0.
  void initial(bool doardebloc, bool DoarOlinie);
  // A saved line appended while loading; afterwards the current line is 1.
  void loadLine(const LineRecord& record);
  void lockLines() { window_->lock(); }
  void unlockLines() { window_->unlock(); }
  void viewLines();  // every line's fields locked for viewing
  // The column captions over the lines, green on black: caption i from edges[i] to edges[i + 1]
  // twips.
  void headerRow(const QList<int>& edges, const QStringList& captions);

  bool ask(const QString&) override { return false; }
  void tell(const QString&) override {}
  void stock(bool, const QString&, double, double&) override {}
  void total(double) override {}
  void escape() override {}
  void productRequest(const QString&) override {}

  void lineKeyDown(int i, int& k, int s, int f, bool& sj) override { window_->lineKeyDown(i, k, s, f, sj); }
  void lineProductRequest(int i, int k, int s, const QString& f) override { window_->lineProductRequest(i, k, s, f); }
  void lineFocused(int i) override { window_->lineFocused(i); }

  QPointer<ColLiniiS> collection_;
  CollectionStore store_{nullptr};
  std::unique_ptr<LineWindow> window_;
  QList<LineControl*> controls_;
};

}  // namespace lines
