#include "editors/template/testkit/harness.h"

#include <gtest/gtest.h>

namespace lines::testkit {

bool RecordingHost::ask(const QString& q) {
  events << "ask: " + q;
  return answerYes;
}

void RecordingHost::stock(bool release, const QString& code, double held, double& granted) {
  events << QStringLiteral("stock %1 %2 %3 %4").arg(release ? "release" : "ask", code).arg(held).arg(granted);
  if (!release && grant) granted = grant(granted);
}

void RecordingHost::notify(const QString& event, QVariantList& args) {
  QStringList parts{event};
  for (const QVariant& a : args) parts << a.toString();
  events << parts.join(' ');
  if (answer) answer(event, args);
}

Harness::Harness(const LineWindowSpec& config) {
  QList<LineControl*> controls;
  for (int i = 1; i <= config.size; ++i) {
    lines_.push_back(std::make_unique<FakeLine>(i, this, &focusedLine, &focusedField));
    controls << lines_.back().get();
  }
  driver = std::make_unique<LineWindow>(config, controls, &store, &host);
  driver->state.NrLiniiDoc = 0;
}

void Harness::document(int count, int top, int focusLine, int field, QList<int> textLines) {
  QList<LineRecord> records;
  for (int k = 1; k <= count; ++k) {
    LineRecord r;
    r.kind = 100;
    if (textLines.contains(k)) {
      r.text = QStringLiteral("Text liber %1 ă î ș ț").arg(k);
    } else {
      r.code = QStringLiteral("P%1").arg(k);
      r.name = QStringLiteral("Produs %1 îmbuteliat").arg(k);
      r.quantity = 1;
      r.price = 10;
    }
    records << r;
  }
  document(records, top, focusLine, field);
}

void Harness::document(const QList<LineRecord>& records, int top, int focusLine, int field) {
  driver->clear();
  while (collection.Count() > 0) collection.Remove(collection.Count());
  for (const LineRecord& r : records) driver->load(r);
  collection.NeSChimbat();
  const int count = int(records.size());
  const int n = driver->size();
  for (int j = 1; j <= std::min(n, count); ++j) driver->draw(j, top + j - 1);
  if (count > 0) {
    const int control = focusLine - top + 1;
    driver->setCurrent(control);
    line(control).FocusOn(field);
  }
  host.events.clear();
}

bool Harness::press(int control, int key, int shift, int field) {
  bool susJos = false;
  int k = key;
  driver->lineKeyDown(control, k, shift, field < 0 ? focusedField : field, susJos);
  return susJos;
}

QString ranges(const QList<int>& numbers) {
  QStringList parts;
  for (int i = 0; i < numbers.size();) {
    int j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    parts << (i == j ? QString::number(numbers[i]) : QStringLiteral("%1-%2").arg(numbers[i]).arg(numbers[j]));
    i = j + 1;
  }
  return parts.join(',');
}

QString Harness::window() const {
  QList<int> shown;
  for (const auto& l : lines_)
    if (l->shown) shown << l->number;
  return ranges(shown);
}

QString Harness::keys() const {
  QList<int> k;
  for (int i = 1; i <= collection.Count(); ++i) k << collection.at(i)->Key();
  return ranges(k);
}

void checkKeys(const LineWindowSpec& config, const QList<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    Harness h(config);
    h.document(c.lines, c.top, c.focusLine, c.field);
    if (c.setup) c.setup(h);
    const int control = h.focusedLine;
    const bool susJos = h.press(control, c.key, c.shift, h.focusedField);
    if (!c.window.isEmpty()) {
      EXPECT_EQ(h.window().toStdString(), c.window.toStdString());
    }
    if (!c.keys.isEmpty()) {
      EXPECT_EQ(h.keys().toStdString(), c.keys.toStdString());
    }
    if (c.focusControl >= 0) {
      EXPECT_EQ(h.focusedLine, c.focusControl);
    }
    if (c.focusField >= 0) {
      EXPECT_EQ(h.focusedField, c.focusField);
    }
    EXPECT_EQ(susJos, c.susJos);
    if (c.checkEvents) {
      EXPECT_EQ(h.host.events.join(" | ").toStdString(), c.events.join(" | ").toStdString());
    }
    if (c.verify) c.verify(h);
  }
}

}  // namespace lines::testkit
