#pragma once
// A one-line control of labels and number fields laid left to right (the lists whose lines are
// given: a line number, code, name and figures as labels, the figures the user types as fields).
// It keeps the colours, the locks, the focus and the keys that leave the line; a line adds only
// what its figures are and how they are recomputed.
#include "editors/template/linecontrol.h"
#include "platform/forms/textbox.h"

#include <QLabel>
#include <QList>
#include <QWidget>

namespace lines {

// Shows `text` in a line's label as it fits its cell: a name wider than the cell ends in "…" (the whole
// of it in the tip), fitted again when the label's font or width changes, never cut under its
// neighbour; a figure (read back from its cell) is always kept whole.
void showInCell(QLabel* label, const QString& text);


struct LabelLineLayout {
  // One letter a column, left to right: 'l' a label (a figure, right-aligned; the first, the line's number,
  // centred), 'n' a label of text (a code, a name: left-aligned, so that it reads apart from the next), 't' a
  // number field.
  QString columns;
  QList<int> widths;  // twips
  int height = 330;
  int enterDownField = -1;  // Enter in this field leaves the line as Down
};

// A line's back, its labels' and its fields' background: dark grey while it holds the focus, else black.
void paintLineBackground(QWidget* line, const QList<QLabel*>& labels, const QList<forms::TextBox*>& fields,
                         bool focused);

class LabelLine : public QWidget, public LineControl {
  Q_OBJECT
public:
  LabelLine(int index, LineListener* owner, const LabelLineLayout& layout, QWidget* parent = nullptr);

  void Init() override {}
  void FocusOn(int ce) override;
  void Blocheaza() override;
  void Deblocheaza() override;
  void Vizual() override;
  void PuneLinie(const QString&, const QString&, const QString&, double, double, int) override {}

  int Count() const override;
  QString CodProdus() const override { return lbl.value(1) ? lbl[1]->text() : QString(); }
  QString DenumireProdus() const override { return lbl.value(2) ? lbl[2]->text() : QString(); }
  QString Text() const override { return {}; }
  void setCantitate(double) override {}
  bool isShown() const override { return !isHidden(); }
  void setShown(bool shown) override { setVisible(shown); }

  // The labels' and fields' text colour (green, red, or the system's grey while locked).
  void setLineColour(quint32 colour);
  quint32 lineColour() const { return colour_; }

  QList<QLabel*> lbl;
  QList<forms::TextBox*> txt;

protected:
  // The figures recomputed after leaving field `field`.
  virtual void step(int field) = 0;
  // Before the focus goes to a field.
  virtual void beforeFocus() {}
  void setCaption(int label, const QString& text);

private:
  void keyDown(int field, int& key, int shift);
  void colours(bool focused);

  int index_;
  LineListener* owner_;
  LabelLineLayout layout_;
  quint32 colour_ = 0;
};

}  // namespace lines
