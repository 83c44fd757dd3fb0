/*
 * Joins the line controls, the collection and its store, and the line window into one editor. The
 * lines must be placed before build() hands them to the window, and build() must come before
 * initial() or loadLine(), which go through the window.
 */
#include "editors/template/lineeditor.h"

#include "platform/forms/convert.h"

#include <QLabel>

namespace lines {

LineEditor::LineEditor(QWidget* parent) : QWidget(parent), collection_(new ColLiniiS(this)) {
  store_.setCollection(collection_);
}

LineEditor::~LineEditor() = default;

void LineEditor::build(LineWindowSpec config) {
  window_ = std::make_unique<LineWindow>(std::move(config), controls_, &store_, static_cast<LineHost*>(this));
  window_->state.NrLiniiDoc = 0;
}

void LineEditor::replaceCollection() {
  collection_ = new ColLiniiS(this);
  store_.setCollection(collection_);
}

// DoarOlinie is tested first and wins when both flags are set.
void LineEditor::initial(bool doardebloc, bool DoarOlinie) {
  if (DoarOlinie) {
    currentLine().Init();
    return;
  }
  if (!doardebloc) {
    for (LineControl* c : controls_) {
      c->setShown(false);
      c->Init();
    }
    replaceCollection();
  }
  unlockLines();
  if (doardebloc) currentLine().FocusOn(0);
}

void LineEditor::loadLine(const LineRecord& record) {
  window_->load(record);
  window_->setCurrent(1);
}

// edges needs one entry more than captions: edges 0, 600, 2040 give two captions, 600 and 1440
// twips wide.
void LineEditor::headerRow(const QList<int>& edges, const QStringList& captions) {
  for (int i = 0; i < captions.size(); ++i) {
    auto* l = new QLabel(captions.at(i), this);
    l->setGeometry(forms::twipsRect(edges.at(i), 60, edges.at(i + 1) - edges.at(i), 255));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, forms::vbColor(forms::vbRGB(0, 255, 0)));
    l->setPalette(p);
  }
}

void LineEditor::viewLines() {
  for (LineControl* c : controls_) c->Vizual();
}

}  // namespace lines
