#pragma once
// Table-driven checks of a window built on the report frame. A module states its window's tables (what
// a change empties, where a choice goes, where a key moves the focus) and runs them against its
// descriptor; each check opens a fresh window per row.
#include "reports/frame/testkit/harness.h"

#include <functional>

namespace frame::testkit {

// A change of `field` (a lookup field, or a combo given a new entry) empties exactly `emptied`,
// forgets exactly `codesForgotten`, puts `comboReset` back on its first entry and marks the field or not.
struct CascadeCase {
  QString field;
  QStringList emptied = {};
  QStringList codesForgotten = {};
  QString comboReset = {};
  bool marks = true;
};
void checkCascades(const WindowDescriptor& d, const QString& kind, const QList<CascadeCase>& cases);

// Enter in `field` opens the grid under `caption` with the list key `listKey`; Enter on a row puts
// grid column `column` into the field, column 1 into `codeSlot`, clears the field's mark, empties
// `emptied` and moves the focus to `focus`.
struct ChoiceCase {
  QString field;
  QString listKey;
  QString caption;
  int column = 1;
  QString codeSlot = {};
  QStringList emptied = {};
  QString focus = {};
};
void checkChoices(const WindowDescriptor& d, const QString& kind, const QList<ChoiceCase>& cases);

// A key in a control after `setup`: where the focus goes, whether the key is consumed, whether the
// window closes, and what `verify` finds afterwards. `focus` empty: the focus stays where it was.
struct KeyCase {
  QString control;
  int key = 0;
  QString focus = {};
  bool consumed = true;
  std::function<void(Harness&)> setup = {};
  bool closes = false;
  std::function<void(Harness&)> verify = {};
};
// `beforeLoad` prepares each fresh window before it opens (the answers a window's load reads).
void checkKeys(const WindowDescriptor& d, const QString& kind, const QList<KeyCase>& cases,
               const std::function<void(Harness&)>& beforeLoad = {});

// Forward and backward moves of each lookup field, with its mark clear and then set (an edited field
// is emptied and keeps the focus; a second key moves on).
struct MoveCase {
  QString field;
  QString next;
  QString previous;
  std::function<void(Harness&)> setup = {};
};
void checkLookupMoves(const WindowDescriptor& d, const QString& kind, const QList<MoveCase>& cases);

// The refusal of a run: the fields listed in `labels` order, joined by ", ", when each holds an
// edited text; no refusal when the edited fields are empty.
void checkEditedAfterChoice(const WindowDescriptor& d, const QString& kind,
                            const QList<QPair<QString, QString>>& fieldsAndLabels);

}  // namespace frame::testkit
