/*
 * Runs a FrameController without a screen or a database. Harness connects it to in-memory
 * controls, whose changes are passed back to the controller, and to FakeServices, which records
 * what the controller asks for and answers from values the test has set. Tests act through load,
 * keyDown, keyPress, type and choose, then read the controls and the recorded lists.
 */
#include "reports/frame/testkit/harness.h"

#include "platform/ado/trace.h"

namespace frame::testkit {

const QString kRefusedRun = ado::serverFailureText(QStringLiteral("Citirea datelor"), QStringLiteral("22012"));

int FakeServices::message(const QString& prompt, int icon, int buttons, const QString& title) {
  messages << Message{prompt, icon, buttons, title};
  return reply;
}

// An empty table gives a recordset that was never opened and has no fields; a header row alone
// gives an open one with columns and no rows. No row may be longer than the header, as values are
// placed by column position.
ado::RecordsetPtr rows(const QList<QStringList>& table) {
  auto rs = std::make_shared<ado::Recordset>();
  if (table.isEmpty()) return rs;
  for (const QString& name : table.first()) rs->fields().Append(name, ado::adVarWChar, 100);
  rs->Open();
  for (int r = 1; r < table.size(); ++r) {
    rs->AddNew();
    for (int c = 0; c < table[r].size(); ++c) rs->fields().Item(c).setValue(table[r][c]);
    rs->Update();
  }
  // Adding rows leaves the cursor on the last one, while readers expect to start at the first.
  if (rs->RecordCount() > 0) rs->MoveFirst();
  return rs;
}

// The statement is recorded before any failure, so a test can inspect one that threw.
// `lookupFails` comes before `answer`, and `answer` before `lookupRows`.
ado::RecordsetPtr FakeServices::openRecordset(const Statement& st) {
  lookups << st;
  if (lookupFails) throw ado::Error(ado::err::SqlError, QStringLiteral("relatia nu exista"));
  if (answer) return answer(st);
  return rows(lookupRows);
}

void FakeServices::bindGrid(const ado::RecordsetPtr& rs) {
  if (controls) controls->bindGrid(rs);
}

int FakeServices::readYear() {
  // What the data layer says of a table missing on the server (its words go to the error log).
  if (yearFails)
    throw ado::Error(ado::err::SqlError, ado::serverFailureText(QStringLiteral("Citirea datelor"), QStringLiteral("42P01")),
                     QStringLiteral("42P01"));
  return year;
}

// A refused plan is not recorded: `shown` holds only those that went through.
void FakeServices::showReport(const RunPlan& plan) {
  if (showFails) throw ado::Error(ado::err::SqlError, kRefusedRun, QStringLiteral("22012"));
  shown << plan;
}

// The descriptor is kept by reference and must outlive the Harness. The callbacks capture `this`,
// so a copied Harness would still report changes to the first one's controller.
Harness::Harness(const WindowDescriptor& d) : fc(d, controls, services), descriptor(d) {
  services.controls = &controls;
  services.depots = {QStringLiteral("1 - Central"), QStringLiteral("7 - Magazin"), QStringLiteral("12 - Depozit Sud")};
  controls.onChange = [this](const QString& c) { fc.changed(c); };
  controls.onTicks = [this](const QString& c) { fc.ticksChanged(c); };
  for (const QString& hidden : {ctl::GridFrame, ctl::WaitFrame}) controls.setVisible(hidden, false);
  controls.setCaption(ctl::WaitLabel, QStringLiteral("Asteptati va rog ! Se interogheaza baza de date ..."));
}

bool Harness::load(const QString& kind, const QDate& workingDate, const QString& soc) {
  return fc.load(kind, workingDate, soc);
}

int Harness::keyDown(const QString& control, int keyCode) {
  fc.keyDown(control, keyCode, 0);
  return keyCode;
}

int Harness::keyPress(const QString& control, int keyAscii) {
  fc.keyPress(control, keyAscii);
  return keyAscii;
}

// Each character passes through the handler, which may replace it or swallow it by setting 0. The
// result is the text before the caret plus what was let through; the rest is dropped. With "Alfa"
// and the caret at 1, typing "b" leaves "Ab".
void Harness::type(const QString& field, const QString& text) {
  controls.setFocus(field);
  fc.gotFocus(field);
  QString typed;
  for (const QChar ch : text) {
    int k = ch.unicode();
    fc.keyPress(field, k);
    if (k != 0) typed += QChar(k);
  }
  controls.type(field, controls.text(field).left(controls.selStart(field)) + typed);
}

// Rows count from 1, below the column names. The table stays in place as the answer to later
// lookups.
void Harness::choose(const QString& field, const QList<QStringList>& table, int row) {
  services.lookupRows = table;
  controls.setFocus(field);
  keyDown(field, key::Enter);
  controls.setGridRow(row);
  int enter = key::Enter;
  fc.keyPress(ctl::Grid, enter);
}

QStringList Harness::lookupNames() const {
  QStringList names;
  for (const LookupField& f : descriptor.lookups) names << f.name;
  return names;
}

// Texts come from the names: "txtCodProdus" gets "CodProdus" and, if it has a code slot, the code
// "CodProdus-cod".
void Harness::fillAll() {
  for (const LookupField& f : descriptor.lookups) {
    controls.setText(f.name, f.name.mid(3));
    if (!f.codeSlot.isEmpty()) fc.setChosen(f.codeSlot, f.name.mid(3) + QStringLiteral("-cod"));
  }
  for (const LookupField& f : descriptor.lookups) {
    controls.setText(f.name, f.name.mid(3));  // refilled after the cascades of the first pass
    if (!f.codeSlot.isEmpty()) fc.setChosen(f.codeSlot, f.name.mid(3) + QStringLiteral("-cod"));
  }
  // Marks are cleared last, because setting the texts may have set them.
  for (const LookupField& f : descriptor.lookups) controls.setDataChanged(f.name, false);
}

}  // namespace frame::testkit
