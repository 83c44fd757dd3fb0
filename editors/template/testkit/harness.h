#pragma once
// A line window over fake line controls, a real line collection and a host that records what it
// is told and answers as a test says. `checkKeys` runs a table of (window, key) cases over any `LineWindowSpec`.
#include "editors/template/linewindow.h"
#include "editors/template/testkit/fakeline.h"
#include "shared/rowmodel/linemodel.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace lines::testkit {

class RecordingHost : public LineHost {
public:
  bool ask(const QString& q) override;
  void tell(const QString& m) override { events << "tell: " + m; }
  void stock(bool release, const QString& code, double held, double& granted) override;
  void total(double net) override { events << QStringLiteral("total %1").arg(net); }
  void escape() override { events << "escape"; }
  void productRequest(const QString& filter) override { events << "product " + filter; }
  // Recorded as "name arg1 arg2 ..."; `answer` may change the by-reference arguments.
  void notify(const QString& event, QVariantList& args) override;
  void centre(double value, int line) override { events << QStringLiteral("centre %1 %2").arg(value).arg(line); }
  bool escapeGoesOn() override {
    escape();
    return keepEditing;
  }

  bool answerYes = false;
  bool keepEditing = false;  // the answer to the end of editing
  std::function<double(double)> grant;  // the quantity granted for the one asked; none: as asked
  std::function<void(const QString& event, QVariantList& args)> answer;
  QStringList events;
};

// The fake lines report to the harness, which hands everything on to the driver.
class Harness : public LineListener {
public:
  explicit Harness(const LineWindowSpec& config);
  void lineKeyDown(int i, int& k, int s, int f, bool& sj) override { driver->lineKeyDown(i, k, s, f, sj); }
  void lineProductRequest(int i, int k, int s, const QString& f) override { driver->lineProductRequest(i, k, s, f); }
  void lineFocused(int i) override { driver->lineFocused(i); }

  // A document of `lines` goods lines "P1".. with quantity 1 and price 10 (a line of `textLines`
  // numbers holds a text instead); the window shows lines from `top` and the focus is in
  // `focusLine`, field `field`.
  void document(int lines, int top = 1, int focusLine = 1, int field = 2, QList<int> textLines = {});
  // A document of the given lines, as an editor's host loads them.
  void document(const QList<LineRecord>& records, int top = 1, int focusLine = 1, int field = 2);
  // The key as line `control` hands it over; returns SusJos.
  bool press(int control, int key, int shift = 0, int field = -1);

  // The line numbers the shown controls hold, as "1-21" for a run, "1-9,11" otherwise.
  QString window() const;
  // Keys of the collection's lines, as window().
  QString keys() const;
  FakeLine& line(int index) { return *lines_.at(index - 1); }

  ColLiniiS collection;
  CollectionStore store{&collection};
  RecordingHost host;
  std::vector<std::unique_ptr<FakeLine>> lines_;
  std::unique_ptr<LineWindow> driver;
  int focusedLine = 0;
  int focusedField = 0;
};

// One row: a document, a key, what the window then shows.
struct KeyCase {
  QString name = {};
  int lines = 3;
  int top = 1;
  int focusLine = 1;  // document line holding the focus
  int field = 2;
  int key = 0;
  int shift = 0;
  QString window = {};    // "" : not checked
  QString keys = {};      // "" : not checked
  int focusControl = -1;  // -1 : not checked
  int focusField = -1;
  bool susJos = false;
  QStringList events = {};  // every event, in order; checked when `checkEvents`
  bool checkEvents = false;
  std::function<void(Harness&)> setup = {};
  std::function<void(Harness&)> verify = {};
};

void checkKeys(const LineWindowSpec& config, const QList<KeyCase>& cases);

// Range text of a list of numbers: "1-9,11-22".
QString ranges(const QList<int>& numbers);

}  // namespace lines::testkit
