/*
 * Plays a window's expected behaviour, given as tables, against its real handlers on in-memory
 * controls. The table checks share one course: build a Harness, load the window, bring it to a
 * known state, send an edit or a key, then compare texts, marks, codes and focus. A new Harness
 * for each case, and for each key in checkLookupMoves, keeps one case from influencing the next.
 * SCOPED_TRACE puts the field or key into the failure text, and as EXPECT does not stop the test,
 * one run can report several wrong cases.
 */
#include "reports/frame/testkit/checks.h"

#include "reports/frame/texts.h"

#include <gtest/gtest.h>

namespace frame::testkit {

// Compares every lookup field and code with a snapshot taken before the change, so a field emptied
// without being listed fails just as a listed one left full does.
void checkCascades(const WindowDescriptor& d, const QString& kind, const QList<CascadeCase>& cases) {
  for (const CascadeCase& c : cases) {
    SCOPED_TRACE(c.field.toStdString());
    Harness h(d);
    h.load(kind);
    h.fillAll();
    // The combo is moved off its first entry so that finding index 0 at the end proves a reset. It
    // needs at least three entries. The move may itself empty fields, hence the second fillAll
    // before the snapshot.
    if (!c.comboReset.isEmpty()) h.controls.setListIndex(c.comboReset, 2);
    h.fillAll();
    QHash<QString, QString> before;
    for (const QString& f : h.lookupNames()) before.insert(f, h.controls.text(f));
    QHash<QString, QString> codes;
    for (const LookupField& f : d.lookups)
      if (!f.codeSlot.isEmpty()) codes.insert(f.codeSlot, h.fc.chosen(f.codeSlot));

    // A lookup field is typed into; anything else is taken for a combo and put on its second
    // entry.
    if (d.lookup(c.field)) h.controls.type(c.field, QStringLiteral("nou"));
    else h.controls.setListIndex(c.field, 1);

    for (const QString& f : h.lookupNames()) {
      if (f == c.field) continue;
      if (c.emptied.contains(f)) {
        EXPECT_EQ(h.controls.text(f), QString()) << f.toStdString() << " not emptied";
      } else {
        EXPECT_EQ(h.controls.text(f), before.value(f)) << f.toStdString() << " changed";
      }
    }
    if (d.lookup(c.field)) {
      EXPECT_EQ(h.controls.dataChanged(c.field), c.marks);
    }
    // Unlike the texts, the changed field's own code is not skipped here: if the edit forgets it,
    // its slot must stand in `codesForgotten`.
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
      if (c.codesForgotten.contains(it.key())) {
        EXPECT_EQ(h.fc.chosen(it.key()), QString()) << it.key().toStdString();
      } else {
        EXPECT_EQ(h.fc.chosen(it.key()), it.value()) << it.key().toStdString() << " forgotten";
      }
    }
    if (!c.comboReset.isEmpty()) {
      EXPECT_EQ(h.controls.listIndex(c.comboReset), 0);
    }
  }
}

// `column` counts from 1 and must be 1 to 3 for this table: column 2 expects table[2][1], "Beta".
// `focus` must be filled in, because an empty one is compared as it stands and does not mean
// "unchanged".
void checkChoices(const WindowDescriptor& d, const QString& kind, const QList<ChoiceCase>& cases) {
  const QList<QStringList> table = {{"Cod", "Denumire", "Extra"}, {"A1", "Alfa", "x"}, {"B2", "Beta", "y"}};
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.field.toStdString());
    Harness h(d);
    h.load(kind);
    h.fillAll();
    // Typing first sets the mark, so the later check that it is clear shows that the choice
    // cleared it.
    h.type(c.field, QStringLiteral("b"));
    EXPECT_TRUE(h.controls.dataChanged(c.field));

    h.services.lookupRows = table;
    h.controls.setFocus(c.field);
    EXPECT_EQ(h.keyDown(c.field, key::Enter), key::Enter);
    EXPECT_EQ(h.controls.caption(ctl::GridFrame), c.caption);
    EXPECT_EQ(h.controls.tag(ctl::GridFrame), c.listKey);
    EXPECT_TRUE(h.controls.visible(ctl::GridFrame));
    EXPECT_FALSE(h.controls.enabled(ctl::Filters));
    EXPECT_EQ(h.controls.focused(), ctl::Grid);

    // The second data row is picked so that a handler which takes the first one regardless is
    // caught: it would give "A1" instead of "B2".
    h.controls.setGridRow(2);
    int enter = key::Enter;
    h.fc.keyPress(ctl::Grid, enter);
    EXPECT_EQ(h.controls.text(c.field), table[2][c.column - 1]);
    if (!c.codeSlot.isEmpty()) {
      EXPECT_EQ(h.fc.chosen(c.codeSlot), QStringLiteral("B2"));
    }
    EXPECT_FALSE(h.controls.dataChanged(c.field));
    for (const QString& e : c.emptied) EXPECT_EQ(h.controls.text(e), QString()) << e.toStdString();
    EXPECT_FALSE(h.controls.visible(ctl::GridFrame));
    EXPECT_TRUE(h.controls.enabled(ctl::Filters));
    EXPECT_EQ(h.controls.focused(), c.focus);
  }
}

// `setup` runs after the focus is set and just before the key, so it can change the caret or the
// focus itself. A key counts as consumed when the handler leaves its code at 0.
void checkKeys(const WindowDescriptor& d, const QString& kind, const QList<KeyCase>& cases,
               const std::function<void(Harness&)>& beforeLoad) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE((c.control + QStringLiteral(" key ") + QString::number(c.key)).toStdString());
    Harness h(d);
    if (beforeLoad) beforeLoad(h);
    h.load(kind);
    h.controls.setFocus(c.control);
    if (c.setup) c.setup(h);
    const int left = h.keyDown(c.control, c.key);
    EXPECT_EQ(left == 0, c.consumed);
    EXPECT_EQ(h.services.closed, c.closes);
    EXPECT_EQ(h.controls.focused(), c.focus.isEmpty() ? c.control : c.focus);
    if (c.verify) c.verify(h);
  }
}

void checkLookupMoves(const WindowDescriptor& d, const QString& kind, const QList<MoveCase>& cases) {
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.field.toStdString());
    for (const int k : {key::Tab, key::Down, key::Right, key::Up, key::Left}) {
      const bool forward = k == key::Tab || k == key::Down || k == key::Right;
      SCOPED_TRACE(k);
      Harness h(d);
      h.load(kind);
      if (c.setup) c.setup(h);
      // A chosen value, the caret at the end for Right and at the start for Left.
      h.controls.setText(c.field, QStringLiteral("ales"));
      h.controls.setDataChanged(c.field, false);
      h.controls.setFocus(c.field);
      // Caret positions match the text lengths, 4 for "ales" and 3 for "alt" below: Left and Right
      // leave a field only from its edge.
      h.controls.at(c.field).selStart = k == key::Left ? 0 : 4;
      EXPECT_EQ(h.keyDown(c.field, k), 0);
      EXPECT_EQ(h.controls.focused(), forward ? c.next : c.previous);

      // Edited after the choice: the key empties the field, which keeps the focus; the next moves.
      h.controls.setFocus(c.field);
      h.controls.type(c.field, QStringLiteral("alt"));
      h.controls.at(c.field).selStart = k == key::Left ? 0 : 3;
      EXPECT_EQ(h.keyDown(c.field, k), 0);
      EXPECT_EQ(h.controls.text(c.field), QString());
      EXPECT_FALSE(h.controls.dataChanged(c.field));
      EXPECT_EQ(h.controls.focused(), c.field);
      EXPECT_EQ(h.keyDown(c.field, k), 0);
      EXPECT_EQ(h.controls.focused(), forward ? c.next : c.previous);
    }
    // Right inside the text and Left after its start are the text box's own.
    Harness h(d);
    // With the caret at 1 in "abc" there is a character on either side, so both keys must come
    // back unchanged. The mark is cleared to leave the caret as the only thing that decides.
    h.load(kind);
    if (c.setup) c.setup(h);
    h.controls.type(c.field, QStringLiteral("abc"));
    h.controls.setDataChanged(c.field, false);
    h.controls.setFocus(c.field);
    h.controls.at(c.field).selStart = 1;
    EXPECT_EQ(h.keyDown(c.field, key::Right), key::Right);
    EXPECT_EQ(h.keyDown(c.field, key::Left), key::Left);
    EXPECT_EQ(h.controls.focused(), c.field);
  }
}

// The order of the pairs matters: labels "A" and "B" must appear in the message as " - A, B".
void checkEditedAfterChoice(const WindowDescriptor& d, const QString& kind,
                            const QList<QPair<QString, QString>>& fieldsAndLabels) {
  Harness h(d);
  h.load(kind);
  h.fillAll();
  QStringList labels;
  for (const auto& [field, label] : fieldsAndLabels) {
    // Set after fillAll, which clears all marks.
    h.controls.setDataChanged(field, true);
    labels << label;
  }
  EXPECT_FALSE(h.fc.editedAfterChoiceCheck());
  // ASSERT leaves the function here, since first() on an empty list is not allowed.
  ASSERT_EQ(h.services.messages.size(), 1);
  const Message m = h.services.messages.first();
  EXPECT_EQ(m.prompt, text::EditedHead + QStringLiteral("\r\n - ") + labels.join(QStringLiteral(", ")) +
                          QStringLiteral("\r\n") + text::EditedTail);
  EXPECT_EQ(m.icon, 64);
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.title, QStringLiteral("ATENTIE!"));

  // Emptied fields never count, whatever their mark.
  for (const auto& [field, label] : fieldsAndLabels) {
    // The mark is set after the text, so that emptying the field cannot undo it.
    h.controls.setText(field, QString());
    h.controls.setDataChanged(field, true);
  }
  h.services.messages.clear();
  EXPECT_TRUE(h.fc.editedAfterChoiceCheck());
  EXPECT_TRUE(h.services.messages.isEmpty());
}

}  // namespace frame::testkit
