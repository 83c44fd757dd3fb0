#pragma once
// The search strip of a line editor: a panel over the lines, hidden until Alt+F, in which the user
// picks a column (code or name), types a piece of text and presses Enter to bring the next line
// that holds it into the window. While it is open every line is locked.
#include "editors/template/linewindow.h"
#include "platform/forms/lists.h"
#include "platform/forms/textbox.h"

#include <QFrame>
#include <QLabel>
#include <QObject>
#include <functional>

namespace lines {

class SearchStrip : public QObject {
  Q_OBJECT
public:
  // `caption` on the panel placed at (left, top) twips in `parent`; `notFound` is told of a search
  // that found nothing (the strip stays open).
  SearchStrip(QWidget* parent, LineWindow* window, const QString& caption, int left, int top,
              std::function<void()> notFound);

  // The two columns, when the combo is still empty (searching by code until the user picks the
  // name).
  void fill();
  // Alt+F on control `index`, its line already written back.
  void open();
  // The next line after the focused one whose column holds the text: brought into view, focused.
  void search();
  // The strip closed, the lines unlocked, the focus in field 0 of control `control`.
  void close(int control);

  QFrame* frmCauta;
  QLabel* z;
  forms::ComboBox* cmb;
  forms::TextBox* txtCod;

private:
  LineWindow* window_;
  std::function<void()> notFound_;
};

}  // namespace lines
