// The receipt note's line area: pricing a received line by sale price, markup or value, the red
// line sold below cost, the two totals, moving through a long note, view only.
#include "editors/receiptlines/multilinenir.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/convert.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in QString's own
// global namespace, outside the anonymous one below. With it a failed comparison shows readable
// text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Builds a receipt in the order the tests rely on: create the control, subscribe, load the lines,
// show the window, then focus. The handlers capture `this`, so a Receipt has to stay where it was
// built.
struct Receipt {
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  multilineNir* ctl = nullptr;
  QStringList totals;
  int escapes = 0;

  // lines: {quantity, purchase price, sale price}
  explicit Receipt(const QList<std::array<double, 3>>& lines) {
    ctl = qobject_cast<multilineNir*>(com::createObject("ReceiptLines.multilineNir", host.get()));
    // Subscribed before Foc below, whose totals are the first entry that RedLineAndTotals expects.
    // The numbers are written with a point and no trailing zeros, as in "20 2.5".
    com::connectEvent(ctl, "TotalDocument", host.get(), [this](QVariantList& a) {
      totals << QStringLiteral("%1 %2").arg(a[0].toDouble()).arg(a[1].toDouble());
    });
    com::connectEvent(ctl, "EscapeDocument", host.get(), [this](QVariantList&) { ++escapes; });
    int k = 0;
    for (const auto& l : lines) {
      ++k;
      com::invoke(ctl, "PuneLinie",
                  {QStringLiteral("R%1").arg(k), QStringLiteral("Cărămidă plină %1 țiglă").arg(k), l[0], l[1], l[2]});
    }
    host->resize(1000, 600);
    host->show();
    QApplication::setActiveWindow(host.get());
    // hasFocus() is true only in an active window, so the focus checks would fail without this
    // wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
    ctl->Foc();
    QApplication::processEvents();
  }
  // Lines are numbered from 1, their fields from 0: sale price, markup, value.
  LinieNIR* line(int i) { return ctl->LinieDoc(i); }
  forms::TextBox* field(int i, int f) { return line(i)->txt[f]; }
  // Replaces the field's text but does not finish the entry: the line is recomputed by the key
  // that the test sends next.
  void type(int i, int f, const char* text) {
    line(i)->FocusOn(f);
    field(i, f)->selectAll();
    QTest::keyClicks(field(i, f), text);
  }
  QStringList shown(int i) { return {field(i, 0)->Text(), field(i, 1)->Text(), field(i, 2)->Text()}; }
};

}  // namespace

TEST(ReceiptLines, ThreeWaysToPriceALine) {
  struct Case {
    const char* name;
    double q, pa, sp;
    int field;
    const char* typed;
    QStringList shown;  // sale price, markup, value after Enter
    bool red;
  };
  // Markup 25 on 10 gives 12,50, times 3 is 37,50. Value 40 over 3 gives 13,33, and both other
  // figures then follow from that rounded price: markup 33,30 and value 39,99. Markup 12,5 on 3
  // gives 3,375, shown as 3,38, which is a markup of 12,67. Quantity 0 leaves nothing to divide
  // by, so the three figures become 0.
  const QList<Case> cases = {
      {"markup typed", 3, 10, 10, 1, "25", {"12,50", "25,00", "37,50"}, false},
      {"value typed", 3, 10, 10, 2, "40", {"13,33", "33,30", "39,99"}, false},
      {"rounded sale price gives the markup shown", 1, 3, 3, 1, "12,5", {"3,38", "12,67", "3,38"}, false},
      {"sold below cost turns red", 1, 10, 12, 0, "8", {"8,00", "-20,00", "8,00"}, true},
      {"value typed on quantity 0", 0, 10, 12, 2, "40", {"0,00", "0,00", "0,00"}, false},
      {"no purchase price: no markup, the sale price stays", 2, 0, 15, 1, "30", {"15,00", "0,00", "30,00"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receipt r({{c.q, c.pa, c.sp}});
    r.type(1, c.field, c.typed);
    // Right leaves the value within the line, while Enter there means going on to the next line.
    QTest::keyClick(r.field(1, c.field), c.field == 2 ? Qt::Key_Right : Qt::Key_Return);
    EXPECT_EQ(r.shown(1), c.shown);
    EXPECT_EQ(r.line(1)->lineColour() == forms::vbRGB(255, 0, 0), c.red);
  }
  // The stored markup of a loaded line without purchase price is 0 as well.
  Receipt r({{2, 0, 15}});
  EXPECT_EQ(r.ctl->LiniiF()->at(1)->Discount(), 0);
  EXPECT_EQ(r.ctl->LiniiF()->at(1)->Accize(), 15);
}

TEST(ReceiptLines, RedLineAndTotals) {
  // The second line is sold at 9 against a cost of 10, so it starts red and takes 1 off the markup
  // total.
  Receipt r({{2, 5, 6}, {1, 10, 9}});
  EXPECT_EQ(r.totals, QStringList({"20 1"}));  // Foc: net 2 x 5 + 1 x 10, markup 2 - 1
  EXPECT_EQ(r.line(2)->lineColour(), forms::vbRGB(255, 0, 0));
  // Exactly 0 keeps the red; above 0 the line is green again.
  r.type(2, 0, "10");
  QTest::keyClick(r.field(2, 0), Qt::Key_Return);
  EXPECT_EQ(r.line(2)->lineColour(), forms::vbRGB(255, 0, 0));
  r.type(2, 0, "10,5");
  // Up writes the line back as Enter does. The markup total becomes 2 x 1 + 0.5 = 2.5, and the net
  // total stays at 20 because it is counted at purchase price.
  QTest::keyClick(r.field(2, 0), Qt::Key_Up);
  EXPECT_EQ(r.line(2)->lineColour(), forms::vbRGB(0, 255, 0));
  EXPECT_EQ(r.totals.last(), "20 2.5");
  EXPECT_EQ(r.ctl->LiniiF()->at(2)->Accize(), 10.5);         // sale price
  // Compared with a tolerance because 10.5 / 10 has no exact binary form.
  EXPECT_NEAR(r.ctl->LiniiF()->at(2)->Discount(), 5, 1e-9);  // markup
  // Enter walks sale price, markup, value, then the value of the next line.
  r.line(1)->FocusOn(0);
  QTest::keyClick(r.field(1, 0), Qt::Key_Return);
  EXPECT_TRUE(r.field(1, 1)->hasFocus());
  QTest::keyClick(r.field(1, 1), Qt::Key_Return);
  EXPECT_TRUE(r.field(1, 2)->hasFocus());
  QTest::keyClick(r.field(1, 2), Qt::Key_Return);
  EXPECT_TRUE(r.field(2, 2)->hasFocus());
  QTest::keyClick(r.field(2, 2), Qt::Key_Escape);
  EXPECT_EQ(r.escapes, 1);
  EXPECT_FALSE(r.line(1)->isEnabled());
  // Escape has disabled the lines; Bloc(true) enables them again.
  r.ctl->Bloc(true);
  EXPECT_TRUE(r.line(1)->isEnabled());
}

TEST(ReceiptLines, LongNotesScrollAndViewOnlyWritesNothing) {
  QList<std::array<double, 3>> lines;
  for (int k = 1; k <= 20; ++k) lines.append({1, 10, k == 20 ? 8.0 : 12.0});
  Receipt r(lines);
  EXPECT_TRUE(r.line(16)->isVisible());
  EXPECT_EQ(r.line(16)->Count(), 16);
  QTest::keyClick(r.field(1, 0), Qt::Key_End);
  EXPECT_EQ(r.line(1)->Count(), 5);
  EXPECT_EQ(r.ctl->current(), 16);
  EXPECT_EQ(r.line(16)->lineColour(), forms::vbRGB(255, 0, 0));  // line 20, below cost
  QTest::keyClick(r.field(16, 0), Qt::Key_Home);
  EXPECT_EQ(r.line(16)->lineColour(), forms::vbRGB(0, 255, 0));  // line 16 drawn over it

  Receipt v({{1, 10, 12}});
  v.ctl->setVizualizeaza(true);
  v.ctl->Vizul();
  // Building the receipt has already reported totals once; clearing them leaves only what the keys
  // below would cause.
  v.totals.clear();
  QTest::keyClicks(v.field(1, 0), "9");
  QTest::keyClick(v.field(1, 0), Qt::Key_Down);
  EXPECT_EQ(v.field(1, 0)->Text(), "12,00");
  EXPECT_TRUE(v.totals.isEmpty());
  EXPECT_EQ(v.ctl->LiniiF()->at(1)->Accize(), 12);
}
