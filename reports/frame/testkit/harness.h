#pragma once
// A report window's handlers on in-memory controls, for the table-driven tests every module built on
// the frame runs over its own descriptor (checks.h).
#include "reports/frame/controller.h"
#include "reports/frame/testkit/print.h"
#include "reports/frame/memorycontrols.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace frame::testkit {

struct Message {
  QString prompt;
  int icon = 0;
  int buttons = 0;
  QString title;
};

// What the data layer reports of a report's statement the server refused with a division by zero: its
// Romanian message (the server's words go to the error log). FakeServices::showReport throws it.
extern const QString kRefusedRun;

// The window's services, recorded.
class FakeServices : public Services {
public:
  QList<Message> messages;
  QList<Statement> lookups;  // every lookup statement asked for
  QList<RunPlan> shown;      // every plan handed to the report engine
  // Rows of the next lookups (first row: column names); empty: nothing found.
  QList<QStringList> lookupRows;
  bool lookupFails = false;
  // When set, answers every statement instead of lookupRows (a window that reads several things).
  std::function<ado::RecordsetPtr(const Statement&)> answer;
  ado::Connection* db = nullptr;  // the connection a run writes through
  bool showFails = false;  // showReport throws
  int year = 2026;
  QString schema = QStringLiteral("demo_2026");  // the connection's company
  QStringList depots;
  bool yearFails = false;
  bool closed = false;
  bool busy = false;
  bool empty = false;  // the report read no rows
  int printerSetups = 0;
  int reply = 1;  // the button every message answers with (6: Yes)
  MemoryControls* controls = nullptr;

  int message(const QString& prompt, int icon, int buttons, const QString& title) override;
  ado::RecordsetPtr openRecordset(const Statement& st) override;
  void bindGrid(const ado::RecordsetPtr& rs) override;
  int readYear() override;
  ado::Connection* connection() const override { return db; }
  QString companySchema() const override { return schema; }
  QStringList readDepots() override { return depots; }
  void showWindow() override {}
  void closeForm() override { closed = true; }
  void showReport(const RunPlan& plan) override;
  bool viewerBusy() const override { return busy; }
  bool reportEmpty() const override { return empty; }
  void printerSetup() override { ++printerSetups; }
};

// A fabricated client-side recordset: the first row names the columns, the others are the values.
ado::RecordsetPtr rows(const QList<QStringList>& table);

class Harness {
public:
  explicit Harness(const WindowDescriptor& d);
  MemoryControls controls;
  FakeServices services;
  FrameController fc;

  // Opens the window for a kind and a working date.
  bool load(const QString& kind, const QDate& workingDate = QDate(2026, 3, 15), const QString& soc = {});
  // KeyDown on a control; returns the key code as the handler leaves it (0: consumed).
  int keyDown(const QString& control, int keyCode);
  // KeyPress on a control; returns the character as the handler leaves it.
  int keyPress(const QString& control, int keyAscii);
  // What a user does in a lookup field: focus, typing.
  void type(const QString& field, const QString& text);
  // Enter in a lookup field with `table` as the lookup's answer, then Enter on row `row` of the grid.
  void choose(const QString& field, const QList<QStringList>& table, int row = 1);
  // Fills every lookup field with a text and a chosen code, as after choices, with no marks.
  void fillAll();
  QStringList lookupNames() const;
  const WindowDescriptor& descriptor;
};

}  // namespace frame::testkit
