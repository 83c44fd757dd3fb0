#include "editors/template/lineeditor.h"

namespace lines {

LineEditor::LineEditor(QWidget* parent) : QWidget(parent), collection_(new ColLiniiS(this)) {
  store_.setCollection(collection_);
}

LineEditor::~LineEditor() = default;

void LineEditor::build(LineWindowSpec config, QList<LineControl*> controls) {
  controls_ = controls;
  window_ = std::make_unique<LineWindow>(std::move(config), controls, &store_, static_cast<LineHost*>(this));
  window_->state.NrLiniiDoc = 0;
}

void LineEditor::replaceCollection() {
  collection_ = new ColLiniiS(this);
  store_.setCollection(collection_);
}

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

void LineEditor::viewLines() {
  for (LineControl* c : controls_) c->Vizual();
}

}  // namespace lines
