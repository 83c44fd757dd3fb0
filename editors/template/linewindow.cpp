/*
 * Keeps N controls in step with a longer list of lines: the number in a control's Count() is also
 * the store position it shows, and draw() sets both. A key from a control enters through
 * lineKeyDown and goes to handleLineKey, which settles stock, writes the cells back with
 * updateTotals and only then scrolls, adds or removes lines. A product lookup goes through
 * requestProduct, which remembers the line in requested_ so that restoreRequested can put it back.
 * The focus moves current_, so code that hides or locks controls sets or keeps it itself.
 */
#include "editors/template/linewindow.h"

#include "editors/template/numbers.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace lines {

namespace {
constexpr int kEsc = 27, kNotPositive = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36,
              kUp = 38, kDown = 40, kInsert = 45, kDelete = 46;
}

LineWindowSpec LineWindowSpec::goods(int size) {
  LineWindowSpec s;
  s.size = size;
  s.draw = [](LineControl& c, const LineRecord& r, int number) {
    c.PuneLinie(r.text, r.code, r.name, r.quantity, r.price, number);
  };
  s.writeBack = [](const LineControl& c, const LineRecord& stored) {
    LineRecord r = stored;
    r.text = c.Text();
    // A line with text becomes kind 100; without text it keeps the kind it had in the store.
    r.kind = r.text.isEmpty() ? stored.kind : 100;
    r.code = c.CodProdus();
    r.name = c.DenumireProdus();
    r.quantity = c.Cantitate();
    r.price = c.Pret();
    r.discount = 0;
    r.vat = 0;
    r.excise = 0;
    return r;
  };
  // Filled means a code with a quantity other than 0, or a text. Code "A1" with quantity 0 is not
  // filled, so Down will not leave it and Esc treats it as empty.
  s.filled = [](const LineControl& c) {
    return (!c.CodProdus().isEmpty() && c.Cantitate() != 0) || !c.Text().isEmpty();
  };
  return s;
}

LineWindowSpec LineWindowSpec::navigationOnly(int size) {
  LineWindowSpec s = goods(size);
  // With every line counted as filled, the navigation keys work on lines without a product, and
  // the branches that drop or cancel an unfilled line are not reached.
  s.filled = [](const LineControl&) { return true; };
  s.edit = {.append = false, .insert = false, .remove = false, .limited = false};
  s.stock = StockPolicy::None;
  s.esc = EscPolicy::Plain;
  s.downHoldsAtBottom = true;
  return s;
}

LineWindow::LineWindow(LineWindowSpec config, QList<LineControl*> controls, LineStore* store, LineHost* host)
    : config_(std::move(config)), controls_(std::move(controls)), store_(store), host_(host) {
  // The number of controls overrides the size in the spec, which keeps line(size()) inside the
  // list.
  config_.size = int(controls_.size());
}

bool LineWindow::isLineFilled(int index) const { return config_.filled(line(index)); }

bool LineWindow::stockAsked() const {
  return config_.stock == StockPolicy::Goods && state.Ec != 2 && !state.viewOnly;
}

// A line without a code, or a window that is only viewed, asks nothing. Under PerLine the spec's
// movesStock decides by document kind and line kind, and without that function the answer is no.
bool LineWindow::stockAsked(const LineRecord& L) const {
  if (L.code.isEmpty() || state.viewOnly) return false;
  if (config_.stock == StockPolicy::PerLine) return config_.movesStock && config_.movesStock(state.Ec, L.kind);
  return stockAsked();
}

LineRecord LineWindow::newLine(int key) const {
  LineRecord r;
  r.key = key;
  r.kind = config_.newLineKind;
  return r;
}

// Code, name, quantity and price are left in the record; callers that keep the line also empty its
// control and run updateTotals, which writes the blank cells over them.
void LineWindow::emptyLine(int position) {
  LineRecord r = store_->read(position);
  r.excise = 0;
  r.customsCode.clear();
  r.customs = 0;
  r.kind = config_.newLineKind;
  r.text.clear();
  r.net = 0;
  store_->set(position, r);
}

void LineWindow::resetLine(int position) {
  LineRecord r = store_->read(position);
  r.kind = config_.newLineKind;
  r.text.clear();
  r.net = 0;
  store_->set(position, r);
}

void LineWindow::draw(int j, int k, int number) {
  const LineRecord r = store_->read(k);
  config_.draw(line(j), r, number < 0 ? r.key : number);
}

void LineWindow::shiftUp() {
  for (int j = size(); j >= 1; --j) draw(j, line(j).Count() - 1);
}

// Disabling the focused line sends the focus on to the next line, which would become the current
// one: the current line stays the one it was.
void LineWindow::clear() {
  for (LineControl* c : controls_) {
    c->setShown(false);
    c->Init();
  }
  // Reset after the loop, because hiding a focused control can move the focus and set current_
  // through lineFocused.
  current_ = 0;
}

int LineWindow::findLine(int start, bool byCode, const QString& text) const {
  const QString wanted = text.toUpper();
  for (int i = std::max(start, 1); i <= store_->count(); ++i) {
    const LineRecord r = store_->read(i);
    if ((byCode ? r.code : r.name).toUpper().contains(wanted)) return i;
  }
  return 0;
}

int LineWindow::bringIntoView(int k) {
  const int N = size();
  const int n = store_->count();
  if (n <= N) return k;
  // Near the end the window stops at the last full page. With 6 controls and 20 lines, k = 18
  // gives first = 15 and control 4; k = 5 gives first = 5 and control 1.
  const int first = k > n - N ? n - N + 1 : k;
  for (int j = 1; j <= N; ++j) draw(j, first + j - 1);
  return k - first + 1;
}

void LineWindow::load(const LineRecord& record) {
  LineRecord r = record;
  // The key is the position the line is about to take, whatever the record carried. Loading 10
  // lines into 6 controls leaves current_ at 6, the last line drawn.
  r.key = store_->count() + 1;
  store_->append(r);
  if (r.key <= size()) {
    current_ = r.key;
    line(r.key).setShown(true);
    draw(r.key, r.key);
  }
}

void LineWindow::updateTotals(int index) {
  if (state.viewOnly) return;
  const int cur = line(index).Count();
  LineRecord r = config_.writeBack(line(index), store_->read(cur));
  // The key is set to the position again on each write, which holds numbering and position
  // together. Then just one receiver gets the totals: the hook if there is one, else the spec's
  // function, else the host with the store's net sum.
  r.key = cur;
  if (config_.recompute)
    store_->update(cur, r);
  else
    store_->set(cur, r);
  if (config_.hooks.totals)
    config_.hooks.totals(*this);
  else if (config_.totals)
    config_.totals(*store_);
  else
    host_->total(store_->total());
}

void LineWindow::writeBackCurrent() {
  if (state.viewOnly || !hasCurrent()) return;
  LineControl& c = line(current());
  if (!c.isShown() || c.Count() < 1 || c.Count() > store_->count()) return;
  // A line whose cells show what it holds is left as it is (its figures as stored, past the decimals its
  // cells show).
  const LineRecord stored = store_->read(c.Count());
  const LineRecord shown = config_.writeBack(c, stored);
  // Two figures are the same when they agree in either of the two text forms, so rounding in a
  // cell does not count as an edit.
  const auto same = [](double a, double b) { return FormatNumberText(a, 4) == FormatNumberText(b, 4) ||
                                                    FormatNumberText(a) == FormatNumberText(b); };
  if (shown.text == stored.text && shown.code == stored.code && shown.name == stored.name &&
      shown.kind == stored.kind && same(shown.quantity, stored.quantity) && same(shown.price, stored.price) &&
      same(shown.discount, stored.discount) && same(shown.vat, stored.vat) && same(shown.excise, stored.excise))
    return;
  updateTotals(current());
}

bool LineWindow::underLimit(int index, int field) {
  const int C = store_->count();
  // The limit is tested before a line is added: with a limit of 6, the sixth line is accepted and
  // a seventh refused, the focus going back to the field.
  if (config_.edit.limited && state.NrLiniiDoc != 0 && C >= state.NrLiniiDoc) {
    host_->tell(texts::kLimit);
    line(index).FocusOn(field);
    return false;
  }
  return true;
}

void LineWindow::lineKeyDown(int index, int& KeyCode, int Shift, int field, bool& SusJos) {
  // The handler may rewrite the shift state, as when a refused quantity turns into Shift+Delete;
  // the copy keeps that from the control, while changes to KeyCode and SusJos do reach it.
  int shift = Shift;
  handleLineKey(index, KeyCode, shift, field, SusJos);
}

void LineWindow::lineProductRequest(int index, int, int, const QString& filter) { requestProduct(index, filter); }

void LineWindow::handleLineKey(int I, int& K, int& S, int D, bool& SusJos) {
  if (config_.hooks.beforeKey && config_.hooks.beforeKey(*this, I, K, S, D)) return;
  const int N = size();
  LineControl& c = line(I);
  const int cur = c.Count();

  // Stock: a confirmed quantity is granted by the host; Shift+Delete releases the line's product.
  // A line without a product asks nothing.
  if (S == 4) {
    for (const AltKey& alt : config_.altKeys)
      if (alt.key == K && alt.action(*this, I)) return;
  }

  // This runs before the write-back, so L.quantity is still the quantity held earlier while the
  // control has the new one. With 2 stored and 5 typed, the host sees held 2 and granted 5; if it
  // answers 4, both control and store take 4. An answer of 0 empties the line.
  if (const LineRecord L = store_->read(cur); stockAsked(L)) {
    if (K != kDelete && S == 1) {
      double granted = c.Cantitate();
      host_->stockLine(false, L.code, L.quantity, granted, cur);
      if (granted != 0) {
        c.setCantitate(granted);
        LineRecord r = store_->read(cur);
        r.quantity = granted;
        store_->set(cur, r);
      } else {
        c.Init();
        emptyLine(cur);
        c.FocusOn(0);
      }
    } else if (K == kDelete && S == 1) {
      double none = 0;
      host_->stockLine(true, L.code, L.quantity, none, cur);
    }
  }

  // No returns to field 2 with nothing written. Yes releases the stock here, since the stock step
  // above did not see a Delete, and then lets the key run on as Shift+Delete.
  if (K == kNotPositive) {
    if (!host_->ask(texts::kQuantityNotPositive)) {
      c.FocusOn(2);
      return;
    }
    if (const LineRecord L = store_->read(cur); stockAsked(L)) {
      double none = 0;
      host_->stockLine(true, L.code, L.quantity, none, cur);
    }
    K = kDelete;
    S = 1;
  }

  if (K == kUp && I == 1 && cur == 1 && isLineFilled(I)) SusJos = true;
  if (config_.downHoldsAtBottom && K == kDown && (I == store_->count() || I == N)) SusJos = true;

  // The cells are written back before any branch below redraws the controls, otherwise the figures
  // just typed would be overwritten by draw().
  updateTotals(I);
  // The two checks have opposite senses: the hook stops the key by returning true, checkWritten by
  // returning false.
  if (config_.hooks.afterWriteBack && config_.hooks.afterWriteBack(*this, I, K)) return;
  if (config_.checkWritten && !config_.checkWritten(*this, I, K)) return;

  const bool filled = isLineFilled(I);
  const int C = store_->count();
  const int top = line(1).Count();
  const int bottom = line(N).Count();

  if (K == kPageUp && filled) {
    if (top == 1) {
      if (I == 1) {
        SusJos = true;
        return;
      }
      line(1).FocusOn(D);
    } else {
      // The old top line becomes the bottom one: with 6 controls and top = 10 the window shows 5
      // to 10. With fewer lines above, it shows the first page.
      for (int j = 1; j <= N; ++j) draw(j, top - N < 1 ? j : top - N + j);
      c.FocusOn(D);
      SusJos = true;
    }
  } else if (K == kPageDown) {
    if (!line(N).isShown()) {
      line(C).FocusOn(D);
      // C < N + bottom means that less than a full page follows. With 6 controls and 20 lines,
      // bottom = 12 moves on to 13 to 18, and bottom = 18 falls back to the last page, 15 to 20.
      SusJos = true;
    } else if (C < N + bottom) {
      if (bottom == C && I != N) {
        line(N).FocusOn(D);
      } else {
        for (int j = 1; j <= N; ++j) draw(j, C - N + j);
        c.FocusOn(D);
        SusJos = true;
      }
    } else {
      for (int j = 1; j <= N; ++j) draw(j, bottom + j);
      c.FocusOn(D);
      SusJos = true;
    }
  } else if (K == kHome && filled) {
    const int m = std::min(N, C);
    for (int j = 1; j <= m; ++j) draw(j, j);
    line(1).FocusOn(D);
    SusJos = true;
  } else if (K == kEnd) {
    const int m = std::min(N, C);
    for (int j = m; j >= 1; --j) draw(j, C <= N ? j : C + j - N);
    line(m).FocusOn(D);
    SusJos = true;
  } else if (K == kDown && filled) {
    // Down on the last line appends a new one, so cur + 1 exists in the store before it is drawn
    // below.
    if (cur == C) {
      if (!config_.edit.append) {
        SusJos = true;  // the last line: nothing to move to
        return;
      }
      if (state.viewOnly) return;
      if (!underLimit(I, D)) return;
      store_->append(newLine(C + 1));
    }
    if (I < N) {
      draw(I + 1, cur + 1);
      current_ = I + 1;
      line(I + 1).setShown(true);
      line(I + 1).FocusOn(D);
    } else {
      for (int j = N; j >= 1; --j) draw(j, line(j).Count() + 1);
      line(N).FocusOn(D);
    }
  } else if (K == kUp && filled) {
    if (I == 1) {
      if (top > 1) {
        for (int j = 1; j <= N; ++j) draw(j, line(j).Count() - 1);
        line(1).FocusOn(D);
      }
    } else {
      current_ = I - 1;
      line(I - 1).FocusOn(D);
    }
  } else if (K == kUp && cur == C && I > 1 && !state.viewOnly) {
    // An empty last line is dropped on the way up.
    if (C > N) {
      shiftUp();
      line(N).FocusOn(D);
    } else {
      // The focus goes to the line above before this one is hidden, so that hiding it does not
      // send the focus elsewhere.
      current_ = I - 1;
      line(I - 1).FocusOn(D);
      line(C).setShown(false);
      draw(I - 1, cur - 1);
    }
    store_->removeLast();
  }

  if (K == kDelete && S == 1 && !state.viewOnly && config_.edit.remove &&
      !config_.edit.noRemoveKinds.contains(state.Ec)) {
    if (config_.edit.centreNotices) host_->centre(-1, cur);
    store_->markChanged(1);
    if (config_.hooks.removing) config_.hooks.removing(*this, cur);
    // The only line is emptied instead of removed, so the document keeps one line to edit.
    if (C == 1) {
      c.Init();
      emptyLine(1);
      updateTotals(I);
      c.FocusOn(0);
      return;
    }
    if (cur == C && C > N) {
      shiftUp();
      line(N).FocusOn(0);
      store_->removeLast();
    } else if (cur < C && C > N && bottom < C) {
      // Drawn before the removal: each control takes the next line but keeps its own number, as
      // that line's key in the store is still one higher. bottom < C guarantees a line to bring in
      // at the last control.
      for (int j = I; j <= N; ++j) {
        const int shown = line(j).Count();
        draw(j, shown + 1, shown);
      }
      store_->remove(cur);
      c.FocusOn(D);
    } else if (cur < C && C > N) {
      store_->remove(cur);
      // The window already showed the end, so it slides up by one after the removal. With 6
      // controls, 20 lines and top = 15, it now shows 14 to 19.
      for (int j = 1; j <= N; ++j) draw(j, j + top - 2);
      c.FocusOn(D);
    } else if (cur < C) {
      for (int j = I; j <= C - 1; ++j) {
        const int next = line(j + 1).Count();
        draw(j, next, next - 1);
      }
      line(C).setShown(false);
      line(C).Init();
      store_->remove(cur);
      c.FocusOn(0);
    } else {
      line(C).Init();
      line(I - 1).FocusOn(0);
      line(C).setShown(false);
      store_->removeLast();
    }
    K = 0;
    return;
  }

  if (K == kInsert && filled && !state.viewOnly && config_.edit.insert &&
      !config_.edit.noInsertKinds.contains(state.Ec)) {
    if (!underLimit(I, D)) return;
    if (config_.hooks.inserting) config_.hooks.inserting(*this, cur);
    if (config_.edit.centreNotices) host_->centre(-2, cur);
    store_->insertEmpty(cur);
    if (I < N) {
      const int m = std::min(store_->count(), N);
      for (int j = I; j <= m; ++j) {
        draw(j, cur + (j - I));
        if (!line(j).isShown()) line(j).setShown(true);
      }
      c.FocusOn(0);
    } else {
      line(N).Init();
      line(N).FocusOn(0);
    }
  } else if (K == kEsc) {
    cancelDocument(I);
    return;
  }

  // The count is read afresh because Down may have appended a line; on the bottom control the
  // lines scroll and the focus stays in place.
  if (K == kDown && filled && I == N && line(N).Count() == store_->count()) SusJos = true;
}

void LineWindow::requestProduct(int I, const QString& filter) {
  LineControl& c = line(I);
  const int cur = c.Count();
  const LineRecord L = store_->read(cur);
  // Stock is released while the stored line still has its code and quantity, and the line and
  // typed text are remembered before Init() empties the cells.
  if (stockAsked(L)) {
    double held = c.Cantitate();
    host_->stockLine(true, L.code, L.quantity, held, cur);
  }
  // The line as it shows (a figure typed and entered may not be in the store yet).
  requested_ = {I, cur, config_.writeBack(c, L), nullptr, QString()};
  auto* typedIn = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  auto* row = dynamic_cast<QWidget*>(&c);
  if (typedIn && row && row->isAncestorOf(typedIn)) {
    requested_.cell = typedIn;
    requested_.typed = typedIn->text();
  }
  if (config_.emptyOnRequest) {
    if (config_.edit.fullReset)
      emptyLine(cur);
    else
      resetLine(cur);
    c.Init();
  }
  if (config_.edit.centreNotices) host_->centre(-1, cur);
  updateTotals(I);
  if (config_.hooks.requesting) config_.hooks.requesting(*this, I);
  host_->productRequest(filter);
}

void LineWindow::restoreRequested() {
  // Taking the request out makes it good for one restore; a second call finds position 0 and does
  // nothing.
  const Requested r = std::exchange(requested_, {});
  if (!config_.emptyOnRequest || r.position == 0) return;
  if (r.line.code.isEmpty()) {
    keepTyped(r);
    return;
  }
  if (r.index > size() || line(r.index).Count() != r.position || !store_->read(r.position).code.isEmpty()) return;
  LineRecord back = r.line;
  // The stock was released by the request and has to be granted again. If 5 were held and the host
  // now grants 3, the line returns with 3; with 0 it stays empty.
  if (stockAsked(back)) {
    double granted = back.quantity;
    host_->stockLine(false, back.code, back.quantity, granted, r.position);
    if (granted == 0) return;
    back.quantity = granted;
  }
  store_->set(r.position, back);
  draw(r.index, r.position);
  updateTotals(r.index);
}

// A search on a line without a product that found nothing: the text typed stays in its cell, to be mended,
// and the line stays without a product (a line whose code is its cell's text is left empty instead, so that
// an unknown code is never written).
void LineWindow::keepTyped(const Requested& r) {
  // The cell is a QPointer, so it reads as null if the widget has been destroyed since the
  // request.
  if (!r.cell || r.typed.isEmpty() || r.index > size() || line(r.index).Count() != r.position) return;
  if (!store_->read(r.position).code.isEmpty()) return;
  r.cell->setText(r.typed);
  if (!line(r.index).CodProdus().isEmpty()) {
    r.cell->clear();
    return;
  }
  r.cell->setFocus();
  r.cell->selectAll();
}

void LineWindow::dropEmptyLastLine(int& I) {
  const int N = size();
  const int C = store_->count();
  if (C > N) {
    const int bottom = line(N).Count();
    for (int j = N; j >= 1; --j) draw(j, bottom - 1 - (N - j));
  } else {
    line(C).setShown(false);
    line(C).Init();
    config_.edit.fullReset ? emptyLine(C) : resetLine(C);
    if (current_ > 1) --current_;
    if (I > 1) --I;
  }
  store_->removeLast();
}

void LineWindow::lock() {
  const int keep = current_;
  for (LineControl* l : controls_) l->Blocheaza();
  current_ = keep;
}

void LineWindow::unlock() {
  const int keep = current_;
  for (LineControl* l : controls_) l->Deblocheaza();
  current_ = keep;
}

void LineWindow::cancelDocument(int I) {
  if (config_.hooks.escapeGuard && !config_.hooks.escapeGuard(*this, I)) return;
  LineControl& c = line(I);
  const int cur = c.Count();
  const int C = store_->count();
  const bool filled = isLineFilled(I);
  bool locks = config_.lockOnEscape;
  if (config_.esc == EscPolicy::CancelDocument && !filled) {
    // Esc on an unfilled line that is not the last one does nothing at all, not even raise the
    // host's escape.
    if (cur != C) return;
    if (C == 1) {
      if (!host_->ask(texts::kCancelDocument)) {
        c.FocusOn(0);
        return;
      }
      LineRecord r = store_->read(1);
      r.text = texts::kCancelled;
      store_->set(1, r);
      line(1).PuneLinie(texts::kCancelled, QString(), QString(), 0, 0, 1);
    } else {
      dropEmptyLastLine(I);
    }
  } else if (config_.esc == EscPolicy::EndEditing && !filled) {
    if (cur != C) return;
    if (C == 1)
      locks = false;
    else
      dropEmptyLastLine(I);
  }
  if (config_.hooks.escapeChecks && !config_.hooks.escapeChecks(*this, I)) return;
  // By default this raises the host's escape event and answers false, so locking comes after the
  // host has been told.
  if (host_->escapeGoesOn()) {
    line(current()).FocusOn(0);
    return;
  }
  if (locks) lock();
}

}  // namespace lines
