#include "editors/template/testkit/fakeline.h"

namespace lines::testkit {

void FakeLine::Init() {
  text.clear();
  code.clear();
  name.clear();
  quantity = 0;
  price = 0;
  mark = false;
  if (shown) FocusOn(0);
}

void FakeLine::FocusOn(int field) {
  if (!shown) return;
  int f = field;
  if (textLine || (f >= 2 && code.isEmpty())) f = 0;
  *focusedLine_ = index_;
  *focusedField_ = f;
  listener_->lineFocused(index_);
}

void FakeLine::PuneLinie(const QString& t, const QString& c, const QString& n, double q, double p, int nr) {
  number = nr;
  textLine = !t.isEmpty();
  text = t;
  code = textLine ? QString() : c;
  name = textLine ? QString() : n;
  quantity = textLine ? 0 : q;
  price = textLine ? 0 : p;
}

}  // namespace lines::testkit
