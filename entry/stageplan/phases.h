#pragma once
// The phase list of a product as the phase editor edits it: 13 lines on the line window, each line the
// four phase fields of a line of the goods line model (number `Key`, norm `CodProdus`, minutes `Accize`,
// phase `Pret`). The editor works on a copy of those four fields; the caller's lines change only when
// the editor hands the list back, and then only in those four fields.
#include "editors/template/linewindowsetup.h"

class ColLiniiS;

namespace stageplan {

constexpr int kLines = 13;

// The line window of the phase editor: 13 lines; a line counts once it has a norm and minutes; no stock;
// Esc on an incomplete only line is the editor's own question.
lines::LineWindowSpec phaseSetup();

// The copy the editor works on: the four phase fields of every line of `from` (none, or no line: one
// new line of 1 minute).
void copyPhases(const ColLiniiS* from, ColLiniiS& to);
// The edited copy written into the caller's lines: the four fields of each line, its other fields kept;
// lines added or taken out at the end so that the counts agree.
void writePhases(const ColLiniiS& from, ColLiniiS& to);
// The position of the first line without a norm or without minutes, once a wholly empty last line (of a
// longer list) is dropped; 0 when every line is complete.
int firstIncomplete(ColLiniiS& lines);

}  // namespace stageplan
