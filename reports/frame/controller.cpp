/*
 * Drives a report window from the tables of its WindowDescriptor: the toolkit's events come in as
 * control names and keys, and the answers go out through Controls and Services. The load fills
 * combos, dates and captions; Enter in a lookup field opens the pick grid, whose tag leads back to
 * the field that asked. A choice leaves text in the field, a code in chosen_ and a cleared
 * data-changed mark; a later edit sets the mark again, which blocks both leaving the field and
 * running. A run goes from runReport through the viewer's loading calls, and the running flags
 * decide which of them gives the window back.
 */
#include "reports/frame/controller.h"

#include "reports/frame/dates.h"
#include "reports/frame/matching.h"
#include "reports/frame/texts.h"

namespace frame {

namespace {

// A failure as the window tells it: the program's own sentence (a refusal, a message the database's own functions
// raise) alone, any other after its number, joined to it as the window joins them.
QString failureShown(long number, const QString& joint, const QString& description, bool own) {
  return own ? description.trimmed() : QString::number(number) + joint + description;
}

}  // namespace

FrameController::FrameController(const WindowDescriptor& descriptor, Controls& controls, Services& services)
    : d_(descriptor), c_(controls), s_(services) {}

// ------------------------------------------------------------------------------------------ opening
void FrameController::fillCombo(const ComboField& cb) {
  // A combo without an entries function keeps the list it has; the others are rebuilt for the
  // current report kind and start on their first entry.
  if (!cb.entries) return;
  c_.clearList(cb.name);
  for (const QString& e : cb.entries(kind_)) c_.addItem(cb.name, e);
  if (c_.listCount(cb.name) > 0) c_.setListIndex(cb.name, 0);
}

bool FrameController::load(const QString& reportKind, const QDate& workingDate, const QString& soc) {
  LoadArgs a;
  a.kind = reportKind;
  a.date = workingDate;
  a.company = soc;
  return load(a);
}

// The order matters: year and working date come first because the date ranges are computed from
// them, and combos marked fillAfterDates wait until the pickers hold their values. False means an
// ado::Error or refused presets. A run started at once gives true even when it fails, since
// runReport tells its own failures.
bool FrameController::load(const LoadArgs& args) {
  reportShown_ = false;
  s_.showWindow();
  args_ = args;
  kind_ = args.kind;
  workingDate_ = args.date;
  const QString& soc = args.company;
  try {
    year_ = s_.readYear();
    // A caller that passes no working date gets the one the program offers: today within the company's
    // financial year, else the last day of a past year or the first day of a later one.
    if (!workingDate_.isValid()) workingDate_ = defaultWorkingDate(year_, QDate::currentDate());
    // The company argument is either kept as it is or turned into a prefix checked against the
    // connection's schema. When no prefix comes out, the user is told and the load goes on with an
    // empty soc_.
    if (d_.options.companyIsName) {
      soc_ = soc;
    } else if (const auto prefix = companyPrefix(soc, s_.companySchema())) {
      soc_ = *prefix;
    } else {
      soc_.clear();
      s_.message(text::BadCompany.arg(soc), icon::Critical, 0, text::Error);
    }
    c_.setVisible(ctl::Filters, true);
    c_.repaint();
    for (const QString& name : d_.disabledOnLoad) c_.setEnabled(name, false);
    for (const ComboField& cb : d_.combos)
      if (!cb.fillAfterDates) fillCombo(cb);

    if (!d_.options.withoutDepots) {
      c_.clearList(ctl::Depots);
      if (d_.options.depotsAllEntry) c_.addItem(ctl::Depots, QString());
      for (const QString& depot : s_.readDepots()) c_.addItem(ctl::Depots, depot);
      if (c_.listCount(ctl::Depots) > 0) c_.setListIndex(ctl::Depots, 0);
    }

    for (const DatePair& pair : d_.dates) {
      if (pair.range) {
        PairRange r = pair.range(year_, workingDate_);
        // A start later than the end is pulled back to the end, but not below its own minimum:
        // with a minimum of 1 January, a start of 1 March and an end of 15 February, the start
        // becomes 15 February.
        if (r.from.value > r.to.value) r.from.value = qMax(r.from.min, r.to.value);
        c_.setDateBounds(pair.to, r.to.min, r.to.max);
        c_.setDateBounds(pair.from, r.from.min, r.from.max);
        c_.setDate(pair.from, r.from.value);
        c_.setDate(pair.to, r.to.value);
        continue;
      }
      if (pair.yearOnly) {
        const DateRange r = yearRange(year_, workingDate_);
        // With fixedStart the lower and upper bounds of the start picker are the same day, so the
        // start cannot be moved.
        c_.setDateBounds(pair.from, r.minDate, pair.fixedStart ? r.minDate : r.maxDate);
        c_.setDateBounds(pair.to, r.minDate, r.maxDate);
        c_.setDate(pair.from, r.from);
        c_.setDate(pair.to, r.to);
        continue;
      }
      const DateRange r = financialYearRange(year_, workingDate_, pair.upperBound);
      for (const QString& picker : {pair.from, pair.to}) c_.setDateBounds(picker, r.minDate, r.maxDate);
      // The start is the first permitted day with fromYearStart, the same day as the end with
      // datesAtWorkingDate, and otherwise the start the range proposes; fromYearStart wins when
      // both are set.
      c_.setDate(pair.from, pair.fromYearStart ? r.minDate : d_.options.datesAtWorkingDate ? r.to : r.from);
      c_.setDate(pair.to, r.to);
    }
    for (const ComboField& cb : d_.combos)
      if (cb.fillAfterDates) fillCombo(cb);

    // Captions: the design's, then the kind's own.
    if (designCaptions_.isEmpty()) {
      // The design captions are read once, before a kind's caption is written over them. The
      // form's entry keeps the map from being empty afterwards, so a later load does not take the
      // previous kind's captions for the design's.
      designCaptions_.insert(ctl::Form, d_.designCaption);
      for (const KindCaptions& k : d_.kindCaptions)
        for (const auto& [name, caption] : k.controls)
          if (!designCaptions_.contains(name)) designCaptions_.insert(name, c_.caption(name));
    }
    // The design captions are all put back first, so a control renamed by the previous kind but
    // not by this one does not keep the old name.
    for (auto it = designCaptions_.cbegin(); it != designCaptions_.cend(); ++it) c_.setCaption(it.key(), it.value());
    for (const KindCaptions& k : d_.kindCaptions) {
      if (k.kind != kind_) continue;
      c_.setCaption(ctl::Form, k.windowCaption);
      for (const auto& [name, caption] : k.controls) c_.setCaption(name, caption);
    }
    if (d_.onLoad) d_.onLoad(*this);
  } catch (const ado::Error& e) {
    // The window stays as far as it was filled.
    s_.message(failureShown(e.Number, QStringLiteral(" - "), e.Description, e.Refusal), icon::Critical, 0, text::Error);
    return false;
  }
  const PresetOutcome presets = d_.presets ? d_.presets(*this) : PresetOutcome::None;
  if (presets == PresetOutcome::RunAtOnce) {
    // The window goes straight to the report, so the filters are hidden before the run; a failed
    // run brings them back through leaveRunning.
    c_.setVisible(ctl::Filters, false);
    runReport();
    return true;
  }
  c_.setVisible(ctl::Filters, true);
  // A window that locked its first control while it loaded keeps the focus where the load put it.
  if (c_.enabled(d_.firstFocus)) c_.setFocus(d_.firstFocus);
  return presets != PresetOutcome::Refused;
}

void FrameController::unload() {
  pick_.reset();
  s_.bindGrid(nullptr);
  // The load does not clear the chosen codes, so without this a code picked before the unload
  // could still filter a later report whose field is empty.
  chosen_.clear();
}

// ------------------------------------------------------------------------------ highlight and keys
void FrameController::gotFocus(const QString& c) {
  if (d_.lookup(c)) {
    c_.setBackColor(c, color::Focused);
    c_.selectAll(c);
  } else if (const ComboField* cb = d_.combo(c); cb && cb->highlight) {
    c_.setBackColor(c, color::Focused);
  }
}

void FrameController::lostFocus(const QString& c) {
  const ComboField* cb = d_.combo(c);
  if (d_.lookup(c) || (cb && cb->highlight)) c_.setBackColor(c, color::Black);
  for (const auto& [control, handler] : d_.onLostFocus)
    if (control == c && handler) handler(*this);
}

void FrameController::keyPress(const QString& c, int& keyAscii) {
  // A refused character is swallowed by setting keyAscii to 0. The lookup branch is taken only
  // when it refuses the key; a key it accepts still goes on to the filteredTexts test, so a lookup
  // named there is filtered even with everyKey.
  if (c == ctl::Grid) chooseLookupRow(keyAscii);
  else if (const LookupField* f = d_.lookup(c);
           f && ((f->inertWhileLocked && c_.locked(c)) || (!f->everyKey && refusedInLookup(keyAscii, f->blankAccepted))))
    keyAscii = 0;
  else if (d_.options.filteredTexts.contains(c) && refusedInLookup(keyAscii))
    keyAscii = 0;
}

void FrameController::keyDown(const QString& c, int& keyCode, int shift) {
  if (c == ctl::Grid) return;
  if (keyCode == key::Tab && (shift & 1) && !d_.options.shiftTabForward) {
    backTab(c, keyCode);
    return;
  }
  if (const LookupField* f = d_.lookup(c)) lookupKey(*f, keyCode);
  else ruleKey(c, keyCode);
}

// Shift+Tab goes back: where Up goes from a lookup field or a control whose Up moves the focus,
// elsewhere back along the window's own order.
void FrameController::backTab(const QString& c, int& keyCode) {
  if (const LookupField* f = d_.lookup(c)) {
    moveFrom(*f, f->previous, keyCode);
    return;
  }
  for (const KeyRule& r : d_.keys) {
    // Only an unconditional rule that names Up and moves the focus counts here. A rule with an
    // empty key list, which ruleKey takes for any key, does not, and when none is found keyCode
    // stays as it was.
    if (r.control != c || !r.keys.contains(key::Up) || r.act != Act::Focus || r.when != When::Always || r.onlyIf) continue;
    keyCode = 0;
    focusFirstEnabled(r.targets);
    return;
  }
}

// When no target is enabled, the focus stays where it is, although the callers have already
// consumed the key.
void FrameController::focusFirstEnabled(const FocusTarget& targets) {
  for (const QString& t : targets) {
    if (c_.enabled(t)) {
      c_.setFocus(t);
      return;
    }
  }
}

void FrameController::lookupKey(const LookupField& f, int& keyCode) {
  switch (keyCode) {
    case key::Enter: {
      if (f.inertWhileLocked && c_.locked(f.name)) return;
      if (f.check && !f.check(*this)) {
        keyCode = 0;
        return;
      }
      // The statement is built from a snapshot of the whole window, so it can depend on other
      // fields, combos, ticks and dates as they stand at this Enter.
      const Statement st = f.statement(lookupContext());
      const bool supplier = supplierKind() && !f.supplierCaption.isEmpty();
      // Caption and tag must be in place before loadLookupGrid, which picks the column widths by
      // the caption and uses it as the title of the nothing-found message. The tag is what
      // chooseLookupRow looks the field up by. Later settings win: the field's own, then the
      // kind's key, then gridTitle, which replaces the tag only when it gives a key.
      c_.setCaption(ctl::GridFrame, supplier ? f.supplierCaption : f.caption);
      c_.setTag(ctl::GridFrame, f.listKey);
      const LookupOptions options = d_.optionsOf(f.name);
      if (const QString own = options.kindListKeys.value(kind_); !own.isEmpty()) {
        c_.setCaption(ctl::GridFrame, own);
        c_.setTag(ctl::GridFrame, own);
      }
      if (options.gridTitle) {
        const auto [caption, listKey] = options.gridTitle(*this);
        c_.setCaption(ctl::GridFrame, caption);
        if (!listKey.isEmpty()) c_.setTag(ctl::GridFrame, listKey);
      }
      if (loadLookupGrid(st)) {
        // These widths replace the defaults loadLookupGrid has just set, so they must come after
        // it. Column 0 is skipped: widths {900, 5000} go to columns 1 and 2.
        for (int i = 0; i < options.gridWidths.size(); ++i) c_.setGridColWidth(i + 1, options.gridWidths[i]);
        if (options.gridWidth > 0) c_.setWidth(ctl::Grid, options.gridWidth);
        if (options.gridFrameWidth > 0) c_.setWidth(ctl::GridFrame, options.gridFrameWidth);
        c_.setVisible(ctl::GridFrame, true);
        c_.setFocus(ctl::Grid);
      } else {
        keyCode = 0;
        c_.setFocus(options.noMatchFocus.isEmpty() ? f.name : options.noMatchFocus);
      }
      return;
    }
    case key::Tab:
    case key::Down:
      moveFrom(f, f.next, keyCode);
      return;
    case key::Right:
      // The arrow leaves the field only from the end of the text: in "AB12" with the caret at 4 it
      // moves on, at 2 it stays an ordinary caret move. Left does the same at position 0.
      if (c_.selStart(f.name) == c_.text(f.name).size()) moveFrom(f, f.next, keyCode);
      return;
    case key::Up:
      moveFrom(f, f.previous, keyCode);
      return;
    case key::Left:
      if (c_.selStart(f.name) == 0) moveFrom(f, f.previous, keyCode);
      return;
    case key::Esc:
      if (f.escCloses) leave(f.name);
      return;
    default:
      return;
  }
}

// A field edited after its choice is emptied instead of left, and keeps the focus.
void FrameController::moveFrom(const LookupField& f, const FocusTarget& target, int& keyCode) {
  keyCode = 0;
  if (!c_.dataChanged(f.name)) {
    focusFirstEnabled(target);
    return;
  }
  // Emptying the text runs the field's change handling, which may set the mark again, so the mark
  // is cleared after it. The next key then finds the field unmarked and moves on.
  c_.setText(f.name, QString());
  c_.setDataChanged(f.name, false);
}

void FrameController::ruleKey(const QString& c, int& keyCode) {
  bool listed = false;
  bool escNamed = false;
  // All rules of the control are searched for Esc beforehand, because the loop below may meet a
  // rule without Esc first and would otherwise close the window before reaching the one that names
  // it.
  for (const KeyRule& r : d_.keys)
    if (r.control == c && r.keys.contains(key::Esc)) escNamed = true;
  // Rules are tried in table order and the first that fits the key, the condition and the list
  // position acts alone, so a specific rule must stand before a general one. An empty key list
  // fits any key, except Esc when no rule of the control names it.
  for (const KeyRule& r : d_.keys) {
    if (r.control != c) continue;
    listed = true;
    // Esc closes the window unless the control lets it pass or a rule of the control names it.
    if (keyCode == key::Esc) {
      if (d_.options.escPasses.contains(c)) return;
      if (!escNamed) break;
    }
    if (!r.keys.isEmpty() && !r.keys.contains(keyCode)) continue;
    if (r.onlyIf && !r.onlyIf(*this)) continue;
    const int index = c_.listIndex(c);
    // With three entries last is 2, so AtLast needs index 2 and NotAtLast an index below it. An
    // empty list gives -1, which is why the actions below check the index or last before they
    // touch an entry.
    const int last = c_.listCount(c) - 1;
    bool applies = true;
    switch (r.when) {
      case When::Always: break;
      case When::AtFirst: applies = index == 0; break;
      case When::AtLast: applies = index == last; break;
      case When::NotAtFirst: applies = index > 0; break;
      case When::NotAtLast: applies = index < last; break;
    }
    if (!applies) continue;
    switch (r.act) {
      case Act::Focus: keyCode = 0; focusFirstEnabled(r.targets); break;
      case Act::Consume: keyCode = 0; break;
      case Act::Close: keyCode = 0; leave(c); break;
      case Act::Press: keyCode = 0; click(c); break;
      case Act::FirstEntry: keyCode = 0; if (last >= 0) c_.setListIndex(c, 0); break;
      case Act::EntryUp: keyCode = 0; if (index > 0) c_.setListIndex(c, index - 1); break;
      case Act::EntryDown: keyCode = 0; if (index < last) c_.setListIndex(c, index + 1); break;
      case Act::ToggleTick: keyCode = 0; if (index >= 0) c_.setTicked(c, index, !c_.ticked(c, index)); break;
      // Pass leaves the key to the control, yet still ends the search: later rules, and the
      // closing on Esc below, are not reached.
      case Act::Pass: break;
    }
    return;
  }
  // Esc closes the window from every control of the chain.
  if (listed && keyCode == key::Esc) {
    keyCode = 0;
    leave(c);
  }
}

// ------------------------------------------------------------------------------------------ changes
void FrameController::changed(const QString& c) {
  if (const LookupField* f = d_.lookup(c)) {
    fieldChanged(*f);
  } else if (const ComboField* cb = d_.combo(c)) {
    // The dependent fields are emptied before onChange runs, so the handler sees them already
    // blank.
    for (const QString& dep : cb->dependents) c_.setText(dep, QString());
    if (cb->onChange) cb->onChange(*this);
  } else if (const CheckField* ch = d_.check(c)) {
    if (ch->onChange) ch->onChange(*this);
    if (ch->onClick) ch->onClick(*this);
  } else {
    for (const auto& [name, handler] : d_.textChanges)
      if (name == c && handler) handler(*this);
  }
}

// Emptying a field that is empty already changes nothing, so the cascade stops there.
void FrameController::fieldChanged(const LookupField& f) {
  // Whatever was picked for the old text must not survive a new one: dependent fields are emptied,
  // which carries on to their own dependents, and the stored codes are forgotten. keepsCode spares
  // only the field's main code, not those taken from further grid columns.
  if (f.marksItself) c_.setDataChanged(f.name, true);
  if (!f.resetsCombo.isEmpty() && c_.listCount(f.resetsCombo) > 0) c_.setListIndex(f.resetsCombo, 0);
  for (const QString& dep : f.dependents) c_.setText(dep, QString());
  if (!f.codeSlot.isEmpty() && !f.keepsCode) chosen_[f.codeSlot].clear();
  for (const auto& [column, slot] : d_.optionsOf(f.name).columnSlots) chosen_[slot].clear();
}

bool FrameController::editedAfterChoiceCheck() {
  QStringList edited;
  // Only a field with text and a set mark counts as edited; an empty one simply does not filter.
  // The first name listed uses its normal label and the following ones their editedLaterLabels
  // form, if there is one, so that the joined sentence reads well.
  for (const auto& [field, label] : d_.editedCheck)
    if (!c_.text(field).isEmpty() && c_.dataChanged(field))
      edited << (edited.isEmpty() ? label : d_.editedLaterLabels.value(field, label));
  if (edited.isEmpty()) return true;
  s_.message(text::EditedHead + QStringLiteral("\r\n - ") + edited.join(QStringLiteral(", ")) + QStringLiteral("\r\n") +
                 text::EditedTail,
             icon::Information, 0, text::Attention);
  return false;
}

LookupContext FrameController::lookupContext() const {
  LookupContext ctx;
  ctx.reportKind = kind_;
  ctx.soc = soc_;
  for (const LookupField& f : d_.lookups) ctx.texts.insert(f.name, c_.text(f.name));
  for (const ComboField& cb : d_.combos) {
    ctx.texts.insert(cb.name, c_.text(cb.name));
    ctx.listIndexes.insert(cb.name, c_.listIndex(cb.name));
  }
  for (const ComboField& cb : d_.combos) {
    QStringList ticked;
    // Ticked entries are collected by their text, so the statement does not depend on list
    // positions; a combo with nothing ticked gets an empty list.
    for (int i = 0; i < c_.listCount(cb.name); ++i)
      if (c_.ticked(cb.name, i)) ticked << c_.listItem(cb.name, i);
    ctx.ticked.insert(cb.name, ticked);
  }
  for (const CheckField& ch : d_.checks) ctx.values.insert(ch.name, c_.value(ch.name));
  for (const DatePair& p : d_.dates) {
    ctx.dates.insert(p.from, c_.date(p.from));
    ctx.dates.insert(p.to, c_.date(p.to));
  }
  ctx.year = year_;
  ctx.chosen = chosen_;
  for (const QString& n : d_.numericFields) ctx.numbers.insert(n, c_.number(n));
  ctx.windowValues = values_;
  return ctx;
}

// ---------------------------------------------------------------------------------------- pick grid
bool FrameController::loadLookupGrid(const Statement& st) {
  // The old list is dropped first, so after a failed or empty lookup pick_ is null and the
  // type-ahead has nothing to filter.
  pick_.reset();
  ado::RecordsetPtr rs;
  bool empty = true;
  try {
    rs = s_.openRecordset(st);
    // A negative count is treated as empty too, so the recordset must be one that knows its number
    // of rows.
    empty = !rs || rs->RecordCount() <= 0;
  } catch (const ado::Error& e) {
    // A lookup the server refuses is no empty list: its error is shown as the server gave it.
    s_.message(failureShown(e.Number, QStringLiteral(" - "), e.Description, e.Refusal), icon::Critical, 0, text::Error);
    return false;
  } catch (const std::exception& e) {
    s_.message(QString::number(ado::err::ProviderError) + QStringLiteral(" - ") + QString::fromUtf8(e.what()),
               icon::Critical, 0, text::Error);
    return false;
  }
  if (empty) {
    s_.message(d_.options.nothingFound.isEmpty() ? text::NothingFound : d_.options.nothingFound, icon::Critical, 0,
               c_.caption(ctl::GridFrame));
    return false;
  }
  pick_ = rs;
  // The filters are locked only once there are rows to pick from; the failures above return with
  // them still usable. From here chooseLookupRow has to unlock them, on Esc or after a choice.
  c_.setEnabled(ctl::Filters, false);
  c_.move(ctl::GridFrame, d_.options.pickFramePlace.x(), d_.options.pickFramePlace.y());
  s_.bindGrid(pick_);
  c_.setGridCol(1);
  c_.setGridColWidth(0, 10);
  // The widths depend on the exact caption text, so renaming one of these lists also changes its
  // columns. The third column of "Coduri Produse" is hidden with width 0 but can still be read by
  // a choice.
  const QString caption = c_.caption(ctl::GridFrame);
  if (caption == QLatin1String("Coduri Produse")) {
    c_.setGridColWidth(1, 1700);
    c_.setGridColWidth(2, 4700);
    c_.setGridColWidth(3, 0);
  } else if (caption == QLatin1String("Tipuri Produse")) {
    c_.setGridColWidth(1, 2000);
    c_.setGridColWidth(2, 4400);
  } else {
    c_.setGridColWidth(1, 1700);
    c_.setGridColWidth(2, 4700);
  }
  return true;
}

void FrameController::chooseLookupRow(int& keyAscii) {
  try {
    const QString listKey = c_.tag(ctl::GridFrame);
    const LookupField* f = d_.lookupByKey(listKey);
    // Esc closes the list even when the tag leads to no field, otherwise the filters would stay
    // locked; Enter without a field does nothing.
    if (keyAscii == key::Esc) {
      prefix_.clear();
      c_.setVisible(ctl::GridFrame, false);
      c_.setEnabled(ctl::Filters, true);
      if (f) c_.setFocus(f->name);
      return;
    }
    if (keyAscii == key::Enter) {
      prefix_.clear();
      if (!f) return;
      const int row = c_.gridRow();
      // The text first (its change handler forgets the code and sets the mark), then the code and
      // the mark of a choice.
      c_.setText(f->name, c_.gridCell(row, f->gridColumn));
      // The code comes from column 1 whichever column supplied the text: with gridColumn 2 the
      // field shows the second cell while the slot keeps the first.
      if (!f->codeSlot.isEmpty()) chosen_[f->codeSlot] = c_.gridCell(row, 1);
      for (const auto& [column, slot] : d_.optionsOf(f->name).columnSlots) chosen_[slot] = c_.gridCell(row, column);
      c_.setDataChanged(f->name, false);
      // Other fields filled from the same row also have their mark cleared after the text, so they
      // count as chosen and pass the edited check before a run.
      for (const auto& [column, field] : d_.optionsOf(f->name).columnFields) {
        c_.setText(field, c_.gridCell(row, column));
        c_.setDataChanged(field, false);
      }
      c_.setVisible(ctl::GridFrame, false);
      c_.setEnabled(ctl::Filters, true);
      for (const QString& other : f->emptiedAfterChoice) c_.setText(other, QString());
      if (!f->focusAfterChoice.isEmpty()) c_.setFocus(f->focusAfterChoice);
      return;
    }
    // Type-ahead on the grid's current column.
    const QChar ch(keyAscii);
    // Each typed character narrows the list and shows in the caption: "Tipuri Produse" becomes
    // "Tipuri Produse - A", then "Tipuri Produse - AB". The prefix outlives the single key press,
    // so Esc, Enter and a miss have to clear it.
    prefix_ += ch;
    if (prefix_.size() == 1) c_.setCaption(ctl::GridFrame, c_.caption(ctl::GridFrame) + QStringLiteral(" - ") + ch);
    else c_.setCaption(ctl::GridFrame, c_.caption(ctl::GridFrame) + ch);
    if (!pick_) return;
    // Row 0 holds the headings, and these must be the recordset's field names because the filter
    // uses them: a heading Cod and the prefix AB give [Cod] LIKE 'AB*'.
    const QString column = c_.gridCell(0, c_.gridCol());
    // The typed text is a quoted literal of the filter: an apostrophe in it ("O'Neil") is doubled.
    pick_->setFilter(QStringLiteral("[%1] LIKE '%2*'").arg(column, QString(prefix_).replace(u'\'', QStringLiteral("''"))));
    // When nothing matches, the whole list comes back and the typing starts anew; the caption
    // returns to the list key, not to a supplier caption or title shown before.
    if (pick_->RecordCount() == 0) {
      pick_->setFilter(QString());
      prefix_.clear();
      c_.setCaption(ctl::GridFrame, listKey);
    }
    c_.refreshGrid();
  } catch (...) {
    // The list stays as it was (a character the filter cannot take).
  }
}

// ---------------------------------------------------------------------------------------------- run
bool FrameController::supplierKind() const {
  // A list of client kinds settles the matter alone: every kind outside it is a supplier kind.
  // Only without that list is the kind's text searched, with case respected, and only without
  // either does the general rule decide.
  if (!d_.options.clientKinds.isEmpty()) return !d_.options.clientKinds.contains(kind_);
  return d_.options.supplierKindContains.isEmpty() ? supplierSide(kind_)
                                                   : kind_.contains(d_.options.supplierKindContains, Qt::CaseSensitive);
}

void FrameController::ticksChanged(const QString& c) {
  if (const ComboField* cb = d_.combo(c); cb && cb->onTicks) cb->onTicks(*this);
}

void FrameController::enterRunning() {
  // The flags of the previous run are reset here and nowhere later, so this must come before the
  // plan and the viewer start. Each entry needs a leaveRunning: from runFailed, loadingFailed or
  // loadingFinished.
  running_ = true;
  loadFailed_ = false;
  cursZero_ = false;
  c_.setHourglass(true);
  if (d_.options.quietRun) {
    // Only the printer set-up waits for the viewer: it is given back at the end of the viewer's work.
    c_.setEnabled(ctl::PrinterSetup, false);
    return;
  }
  // The buttons and filters are locked for the whole run, so neither a second run nor a changed
  // filter can come between the plan and the viewer's reading.
  for (const QString& b : {ctl::Run, ctl::Exit, ctl::ShowViewer, ctl::Filters}) c_.setEnabled(b, false);
  c_.setFont(ctl::WaitLabel, QStringLiteral("Arial"), 12, true);
  c_.setVisible(ctl::WaitFrame, true);
  c_.setEnabled(ctl::PrinterSetup, false);
  c_.setEnabled(ctl::BackToFilters, false);
  c_.repaint();
}

void FrameController::leaveRunning(bool toViewer) {
  running_ = false;
  c_.setHourglass(false);
  c_.setVisible(ctl::WaitFrame, false);
  for (const QString& b : {ctl::Run, ctl::Exit, ctl::ShowViewer, ctl::PrinterSetup, ctl::BackToFilters})
    c_.setEnabled(b, true);
  // The filters are enabled before the focus is placed, since the first control lies among them
  // when the window goes back to its filters.
  c_.setEnabled(ctl::Filters, true);
  c_.setVisible(ctl::Filters, !toViewer);
  // loadingStarted changes this text, so it is put back for the start of the next run.
  c_.setCaption(ctl::WaitLabel, text::Querying);
  c_.repaint();
  const QString viewer = d_.options.viewer.isEmpty() ? ctl::Viewer : d_.options.viewer;
  c_.setFocus(toViewer ? viewer : d_.firstFocus);
}

// A statement the server gave up on when the command timeout ran out: the report by its caption and
// kind, and what makes it lighter, instead of the server's own text.
bool FrameController::toldTimeout(long number, const QString& sqlState) {
  // A timeout is known either by the error number or by SQLSTATE 57014, PostgreSQL's state for a
  // cancelled query. runFailed has no state to give, so there the number alone decides.
  if (number != ado::err::QueryTimeout && sqlState != QLatin1String("57014")) return false;
  const QString criterion = c_.text(ctl::Criterion).trimmed();  // what the report is by, when it has a choice
  const QString report = criterion.isEmpty() ? caption() : caption() + QStringLiteral(", ") + criterion;
  s_.message(text::StatementTimeout.arg(report), icon::Exclamation, 0, text::StatementTimeoutTitle);
  return true;
}

// A failed run returns the window to its filters, with the error as number and description.
void FrameController::runFailed(long number, const QString& description, bool own) {
  // The window is given back before any message is shown, so the user does not read it under the
  // hourglass and wait frame.
  leaveRunning(false);
  if (toldTimeout(number, QString())) return;
  if (d_.options.runFailureTitled) {
    s_.message(failureShown(number, QStringLiteral(" "), description, own), icon::Critical, 0, text::Error);
    return;
  }
  s_.message(failureShown(number, QString(), description, own), icon::Critical, 0, caption());
}

// A range that ends before it starts would run and show an empty report, read as "nothing sold".
bool FrameController::dateRangesInOrder() {
  for (const DatePair& p : d_.dates) {
    const QDate from = c_.date(p.from), to = c_.date(p.to);
    // Equal dates pass, as a report of a single day. The first inverted pair stops the run and
    // gets the focus on its start.
    if (from <= to) continue;
    // Messages write dates as dd/mm/yyyy, whatever the system's date separator.
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    s_.message(text::InvertedRange.arg(from.toString(fmt), to.toString(fmt)), icon::Information, 0, caption());
    c_.setFocus(p.from);
    return false;
  }
  return true;
}

void FrameController::runReport() {
  if (!dateRangesInOrder()) return;
  if (!editedAfterChoiceCheck()) return;
  // The preCheck comes after the general checks, so it can rely on ordered dates and unedited
  // fields. When it refuses, nothing more is said here, so it has to tell the user itself.
  if (d_.preCheck && !d_.preCheck(*this)) return;
  // A code can outlive its text, for example in a field with keepsCode. It is dropped before the
  // plan reads it, or an empty field would still filter the report.
  for (const auto& [field, slot] : d_.staleChoices)
    if (c_.text(field).isEmpty()) chosen_[slot].clear();
  enterRunning();
  try {
    const std::optional<RunPlan> plan = d_.plan ? d_.plan(*this) : std::nullopt;
    // A kind that composes nothing has nothing to show: say so instead of waiting for the viewer.
    if (!plan) throw ado::Error(5, text::UnknownKind.arg(kind_));
    // After a successful start the window stays in its running state; the end of the viewer's work
    // releases it through loadingFinished.
    s_.showReport(*plan);
    reportShown_ = true;
  } catch (const ado::Error& e) {
    runFailed(e.Number, e.Description, e.Refusal);
  } catch (const std::exception& e) {
    runFailed(ado::err::ProviderError, QString::fromUtf8(e.what()));
  }
}

void FrameController::loadingStarted() {
  c_.setCaption(ctl::WaitLabel, text::Rendering);
  c_.setFont(ctl::WaitLabel, QStringLiteral("Arial"), 12, true);
  c_.repaint();
}

// The viewer could not read or lay out the report: the end of its work then returns the window to
// its filters instead of showing an empty viewer.
void FrameController::loadingFailed(long number, const QString& description, const QString& sqlState, bool own) {
  if (d_.options.explainsViewerErrors) {
    // The window comes back with its filters now; the end of the viewer's work leaves it so.
    if (running_) {
      // Despite its name, the flag is set for any failure during a run, not only for a zero rate.
      // It makes the loadingFinished that follows return at once, so the filters are not hidden
      // again for the viewer.
      cursZero_ = true;
      leaveRunning(false);
    }
    if (toldTimeout(number, sqlState)) return;
    if (sqlState == QLatin1String("22012"))
      s_.message(d_.options.zeroRateMessage.isEmpty() ? text::ZeroRate : d_.options.zeroRateMessage, icon::Critical, 0,
                 text::ZeroRateTitle);
    else
      s_.message(failureShown(number, QStringLiteral(" - "), description, own), icon::Critical, 0, text::Error);
    return;
  }
  // Here the window stays locked until loadingFinished, which reads this flag and goes back to the
  // filters. An error that comes outside a run is only shown.
  if (running_) loadFailed_ = true;
  if (toldTimeout(number, sqlState)) return;
  // A zero exchange rate is known by the server's division-by-zero state, whatever the text's language.
  if (sqlState == QLatin1String("22012") && !d_.options.zeroRateMessage.isEmpty()) {
    s_.message(d_.options.zeroRateMessage, icon::Critical, 0, QStringLiteral("Eroare"));
    return;
  }
  s_.message(failureShown(number, QString(), description, own), icon::Critical, 0, caption());
}

void FrameController::loadingFinished() {
  // The flag stays set until the next run starts, so afterLoading is skipped as well.
  if (cursZero_) return;
  // A quiet run leaves the filters usable, so a pick list may be open when the viewer finishes.
  // leaveRunning would then unlock the filters behind the list and take the focus from it, so it
  // is not called.
  if (!c_.visible(ctl::GridFrame)) {
    // The failure is taken and cleared in one step, so it counts for this end only. reportEmpty is
    // asked only when the load succeeded and the window does not want empty reports shown, so a
    // failed load is not also reported as having no data.
    const bool failed = loadFailed_;
    loadFailed_ = false;
    // Nothing matched the filters: say so and give the filters back instead of an empty report.
    const bool empty = !failed && !d_.options.showsEmptyReport && s_.reportEmpty();
    leaveRunning(!failed && !empty);
    if (empty) s_.message(text::NoDataForFilters, icon::Information, 0, caption());
  }
  if (d_.afterLoading) d_.afterLoading(*this);
}

void FrameController::click(const QString& c) {
  if (c == ctl::Grid) {
    // A click on the grid is a choice, the same as Enter; the local variable is needed because
    // chooseLookupRow takes the key by reference.
    int k = key::Enter;
    chooseLookupRow(k);
  } else if (c == ctl::Run) {
    runReport();
  } else if (c == ctl::ShowViewer) {
    c_.setVisible(ctl::Filters, false);
  } else if (c == ctl::BackToFilters) {
    if (d_.options.backToFiltersCloses) {
      s_.closeForm();
      return;
    }
    // An open pick list keeps the filters locked, so the way back waits until it is closed. The
    // options add two more refusals: while the viewer is busy, and before a report has been shown.
    if (c_.visible(ctl::GridFrame)) return;
    if (d_.options.backToFiltersWaitsForViewer && s_.viewerBusy()) return;
    if (d_.options.backToFiltersNeedsReport && !reportShown_) return;
    c_.setVisible(ctl::Filters, true);
    const QString& focus = d_.options.backToFiltersFocus;
    if (focus.isEmpty()) c_.setFocus(ctl::Criterion);
    else if (c_.enabled(focus)) c_.setFocus(focus);
  } else if (c == ctl::Exit) {
    leave(c);
  } else if (c == ctl::PrinterSetup) {
    // Printer settings need a report that has been shown, an idle viewer and no open pick list;
    // otherwise the click does nothing.
    if (reportShown_ && !s_.viewerBusy() && !c_.visible(ctl::GridFrame)) s_.printerSetup();
  } else {
    for (const auto& [button, handler] : d_.buttons)
      if (button == c && handler) handler(*this);
  }
}

void FrameController::leave(const QString& from) {
  const QString& question = d_.options.leaveQuestion;
  // A window without a question closes at once, and so does one left from a control that is exempt
  // from asking.
  if (question.isEmpty() || d_.options.leavesWithoutAsking.contains(from)) {
    s_.closeForm();
    return;
  }
  // Only the answer 6 closes the window; any other keeps it open, with the focus put back on the
  // first control if that can take it.
  if (s_.message(question, 32, 4, caption()) == 6) {
    s_.closeForm();
    return;
  }
  if (c_.visible(ctl::Filters) && c_.enabled(d_.firstFocus)) c_.setFocus(d_.firstFocus);
}

// --------------------------------------------------------------------------------------- handlers
namespace handlers {

std::function<void(FrameController&)> selectionLocksCheck(QString combo, QString check, int lockedAt) {
  // The arguments are captured by value because the handler is kept and called long after this
  // function has returned.
  return [=](FrameController& fc) {
    Controls& c = fc.controls();
    // The check is cleared at every change of the combo, not only when it becomes locked; with
    // lockedAt 0 it can be ticked only while another entry than the first is chosen.
    c.setValue(check, 0);
    c.setLocked(check, c.listIndex(combo) == lockedAt);
  };
}

std::function<void(FrameController&)> totalsEnablesSort(QString check, QString sortCombo, QStringList except) {
  return [=](FrameController& fc) {
    // For the excepted kinds the sort combo is left exactly as it is, neither enabled nor
    // disabled.
    if (except.contains(fc.reportKind())) return;
    fc.controls().setEnabled(sortCombo, fc.controls().value(check) == 0);
  };
}

std::function<void(FrameController&)> totalsDisablesProducts(QString check, QString kindCombo, QStringList fields,
                                                             QStringList kinds) {
  return [=](FrameController& fc) {
    // An empty list of kinds means that the rule holds for every kind.
    if (!kinds.isEmpty() && !kinds.contains(fc.reportKind())) return;
    Controls& c = fc.controls();
    // Only the value 1 counts as totals, so a check in a third state leaves the product filters
    // open, whereas the sort combo above is enabled only at 0.
    const bool totals = c.value(check) == 1;
    c.setEnabled(kindCombo, !totals);
    for (const QString& f : fields) c.setEnabled(f, !totals);
    if (!totals) return;
    // Disabled fields would still be read by the run, so their texts are emptied and the kind
    // combo returns to its first entry. Clearing the check enables them again but does not bring
    // the old values back.
    for (const QString& f : fields) c.setText(f, QString());
    if (c.listCount(kindCombo) > 0) c.setListIndex(kindCombo, 0);
  };
}

}  // namespace handlers

}  // namespace frame
