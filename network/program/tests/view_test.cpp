// The analysis window's drawing and mouse: the two views painted from the network, nodes picked in
// twips within 160 of their centre, dragged on the grid, the popup and its entries, the failures told.
#include "fixture.h"

#include "network/program/program.h"
#include "network/program/view.h"
#include "network/program/filterwindow.h"
#include "network/program/windows.h"
#include "platform/ado/ado.h"
#include "platform/forms/convert.h"
#include "platform/forms/form.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace network;

namespace {

// A small network in the analysis window: A (1,5) -> B (a long quantity) of 12.346 days, C -> B of 1
// day (shorter: off the tree), D alone; St and Fn added by the first drawing.
struct View {
  Program& p = Program::instance();
  frmAnalizeaza* w = nullptr;
  View() {
    fixture::cakes();
    testing_db::insertRows(testing_db::connection(fixture::schema()), "CoduriProdus", {"Cod Produs", "Denumire Produs", "Unitate De Vanzare"},
                           {{"A", "Aluat „Ștefăniță”", "buc"}, {"B", "Blat îngheţat", "buc"}, {"C", "Cremă", "buc"}});
    p.ender = [](int) {};
    p.Incarca(hostText(), QDateTime(QDate(fixture::year(), 3, 31), QTime()), {});
    p.ChosenProductCode.clear();
    w = p.analysis();
    w->Show();
    Network& n = p.AllNetwork;
    n.ClearNetwork();
    Node* a = n.AddNode(1500, 1500, "A", 1.5, 0);
    Node* b = n.AddNode(4000, 1500, "B", 123456.789, 0);
    Node* c = n.AddNode(1500, 3000, "C", 2, 0);
    n.AddNode(4000, 4500, "D", 1, 0);
    n.AddLink(a, b, 12.346);
    n.AddLink(c, b, 1);
    w->RefreshDisplay();
    QApplication::processEvents();
  }
  ~View() {
    testing_db::connection(fixture::schema())->Execute("DELETE FROM CoduriProdus WHERE [Cod Produs] IN ('A', 'B', 'C')");
    delete p.frame();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QString hostText() {
    ado::Connection host;
    host.Open(testing_db::applicationConnectionString());
    host.SetCompany(fixture::schema());
    return host.ConnectionString();
  }
  QImage image() { return w->canvas->grab().toImage(); }
  static QColor at(const QImage& img, double x, double y) {
    return img.pixelColor(forms::twipsToPixelsX(x), forms::twipsToPixelsY(y));
  }
  // Whether a pixel of the colour lies within a pixel of the point (a thin slanted line).
  static bool near(const QImage& img, double x, double y, const QColor& c) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (img.pixelColor(forms::twipsToPixelsX(x) + dx, forms::twipsToPixelsY(y) + dy).rgb() == c.rgb()) return true;
    return false;
  }
  // A press (and release) of a mouse button on the canvas at a point in twips.
  void click(Qt::MouseButton b, double x, double y) {
    const QPoint at(forms::twipsToPixelsX(x), forms::twipsToPixelsY(y));
    QTest::mousePress(w->canvas, b, {}, at);
    QTest::mouseRelease(w->canvas, b, {}, at);
  }
  QString selected() const { return p.AllNetwork.SelectedNode ? p.AllNetwork.SelectedNode->Key : QString(); }
};

}  // namespace

TEST(NetworkView, NumbersOnTheCanvas) {
  const QList<QPair<double, QString>> cases{{12.346, "12,35"}, {1.5, "1,5"}, {4, "4"}, {0.004, "0"},
                                            {1234.5, "1234,5"}, {0.125, "0,13"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(canvasNumber(value), text) << value;
}

TEST(NetworkView, TheCriticalPathViewAndTheEditViewPaintedFromTheNetwork) {
  View v;
  Network& n = v.p.AllNetwork;
  EXPECT_EQ(n.node("Fn")->Distance, 12.346);
  const QImage img = v.image();
  const QColor back = forms::vbColor(forms::vbMenuBar);
  // A -> B is critical: red a quarter of the way; C -> B is off the tree: black; St -> D is in the tree of
  // longest paths only: blue.
  EXPECT_EQ(v.at(img, 1500 + 2500 * 0.25, 1500), QColor(Qt::red));
  EXPECT_TRUE(v.near(img, 1500 + 2500 * 0.25, 3000 - 1500 * 0.25, Qt::black));
  const Node* st = n.node("St");
  const Node* d = n.node("D");
  EXPECT_TRUE(v.near(img, st->X + (d->X - st->X) * 0.25, st->Y + (d->Y - st->Y) * 0.25, Qt::blue));
  // The label's disc clears the line at the middle of A -> B; St -> D of length 0 has none.
  EXPECT_NE(v.at(img, 2750 - 150, 1500), QColor(Qt::red));
  EXPECT_TRUE(v.near(img, (st->X + d->X) / 2, (st->Y + d->Y) / 2, Qt::blue));
  // B's long quantity widens its disc past 160 twips: white 200 twips right of its centre, and its figures stay
  // inside the outline with room beside them (white 60 twips past the text's ends).
  EXPECT_EQ(v.at(img, 4000 + 200, 1500), QColor(Qt::white));
  const double halfText = forms::pixelsToTwipsX(QFontMetrics(v.w->canvas->font()).horizontalAdvance(nodeLabel(*n.node("B")))) / 2.0;
  for (const int side : {-1, 1}) EXPECT_EQ(v.at(img, 4000 + side * (halfText + 60), 1500), QColor(Qt::white)) << side;
  EXPECT_EQ(v.at(img, 1500 + 200, 3000), back);  // C's disc is 160
  // St and Fn are blue.
  EXPECT_EQ(v.at(img, st->X + 60, st->Y + 90), QColor(Qt::blue));

  // The edit view after a pick: the grid, the picked node green, the direction dot green.
  v.click(Qt::LeftButton, 1500, 3000);
  EXPECT_EQ(v.selected(), "C");
  EXPECT_TRUE(v.w->editView());
  const QImage edit = v.image();
  EXPECT_EQ(v.at(edit, 1500 - 110, 3000), QColor(Qt::green));
  EXPECT_TRUE(v.near(edit, 1500 + 2500 * 0.75, 3000 - 1500 * 0.75, Qt::green));
  EXPECT_EQ(v.at(edit, 1500 + 2500 * 0.25, 1500), QColor(Qt::black));  // no colours in the edit view
  EXPECT_EQ(v.at(edit, 250, 500).rgb(), forms::vbColor(forms::vbApplicationWorkspace).rgb());  // a grid line
}

TEST(NetworkView, PickingDraggingAndThePopupByTheMouse) {
  outside::FakeMessages messages;
  View v;
  // Left: snapped to the grid first, so 240 twips right of B picks it and 260 does not.
  v.click(Qt::LeftButton, 4000 + 240, 1500);
  EXPECT_EQ(v.selected(), "B");
  v.click(Qt::LeftButton, 4000 + 260, 1500);
  EXPECT_EQ(v.selected(), "");
  EXPECT_FALSE(v.w->editView());
  // Two nodes on one point: the later one.
  v.p.AllNetwork.node("D")->X = 1500;
  v.p.AllNetwork.node("D")->Y = 3000;
  v.click(Qt::LeftButton, 1500, 3000);
  EXPECT_EQ(v.selected(), "D");
  const int refreshes = v.w->refreshes();
  v.click(Qt::LeftButton, 1500, 3000);  // again: nothing changes
  EXPECT_EQ(v.selected(), "D");
  EXPECT_EQ(v.w->refreshes(), refreshes);
  // Dragged with the left button: on the grid.
  QTest::mouseMove(v.w->canvas, QPoint(forms::twipsToPixelsX(6100), forms::twipsToPixelsY(2600)));
  QMouseEvent move(QEvent::MouseMove, QPointF(forms::twipsToPixelsX(6100), forms::twipsToPixelsY(2600)),
                   QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(v.w->canvas, &move);
  EXPECT_EQ(v.p.AllNetwork.node("D")->X, 6000);
  EXPECT_EQ(v.p.AllNetwork.node("D")->Y, 2500);

  // Right: not snapped; within 160 twips the popup opens with the product's name.
  QStringList shown;
  auto answer = [&] {
    QTimer::singleShot(30, [&] {
      auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!m) return;
      QStringList s;
      for (QAction* a : m->actions()) s << a->text() + (a->isEnabled() ? "" : " (inactiv)");
      shown << s.mid(0, 4).join(" | ") + " | " + s.value(6);
      m->close();
    });
  };
  answer();
  v.click(Qt::RightButton, 4000 + 150, 1500);
  EXPECT_EQ(shown.value(0), "Blat îngheţat | ------------------------------ (inactiv) | Rest Comenzi &Clienti | "
                            "Rest Comenzi &Productie | Timpi Totali Executie");
  shown.clear();
  answer();
  v.click(Qt::RightButton, 4000, 1500 + 170);
  QTest::qWait(60);
  EXPECT_TRUE(shown.isEmpty());
  // Off the chosen product the order-rest and total-time entries are not offered.
  v.p.ChosenProductCode = "B";
  answer();
  v.click(Qt::RightButton, 1500, 1500);
  EXPECT_EQ(shown.value(0), "Aluat „Ștefăniță” | ------------------------------ (inactiv) | Rest Comenzi &Clienti (inactiv) | "
                            "Rest Comenzi &Productie (inactiv) | Timpi Totali Executie (inactiv)");
  EXPECT_TRUE(messages.calls().isEmpty());

  // A product deleted meanwhile: said, no popup; any other failure as "number - description".
  shown.clear();
  testing_db::connection(fixture::schema())->Execute("DELETE FROM CoduriProdus WHERE [Cod Produs] = 'C'");
  answer();
  v.click(Qt::RightButton, 1500, 3000 + 100);
  QTest::qWait(60);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(messages.last().prompt, "Acest cod de produs a fost sters!");
  v.p.NetworkConnection()->Close();
  v.click(Qt::RightButton, 1500, 1500);
  EXPECT_TRUE(messages.last().prompt.startsWith("3704 - ")) << messages.last().prompt.toStdString();
  EXPECT_EQ(messages.last().title, "Atentie!");
}

TEST(NetworkView, TheResultFrameMovesByTwoClicksAndAFailedPrintIsTold) {
  outside::FakeMessages messages;
  View v;
  v.w->fraGrid->show();
  // A click on the frame arms its move (the size pointer); the next click on the window places it there.
  QTest::mouseClick(v.w->fraGrid, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(forms::Screen::MousePointer(), 15);
  v.click(Qt::LeftButton, 6000, 4500);
  EXPECT_EQ(forms::pixelsToTwipsX(v.w->fraGrid->x()), forms::pixelsToTwipsX(forms::twipsToPixelsX(6000)));
  EXPECT_EQ(forms::pixelsToTwipsY(v.w->fraGrid->y()), forms::pixelsToTwipsY(forms::twipsToPixelsY(4500)));
  EXPECT_EQ(forms::Screen::MousePointer(), forms::Screen::vbDefault);
  EXPECT_EQ(v.selected(), "");  // the placing click picks nothing
  // Esc in its grid hides it.
  v.w->Grid->setFocus();
  int esc = 27;
  emit v.w->Grid->KeyPress(esc);
  EXPECT_FALSE(v.w->fraGrid->isVisible());

  // The window's image to the printer with none installed: told as the other prints tell it, with the PDF
  // offered; "Nu" leaves the window as it was.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  messages.answer(outside::mb::No);
  for (QAction* a : v.p.frame()->shownMenuBar()->actions())
    if (a->text() == "Ti&pareste Ecran") a->trigger();
  EXPECT_TRUE(messages.last().prompt.startsWith("Nu este instalata nicio imprimanta: reteaua nu poate fi tiparita."))
      << messages.last().prompt.toStdString();
  EXPECT_TRUE(v.w->isVisible());
}

// A production centre is a pale box with its hours, and its popup names the centre: the analyses of a
// product are not offered on it.
TEST(NetworkView, AProductionCentreIsDrawnAndOfferedAsACentre) {
  outside::FakeMessages messages;
  View v;
  Node* oven = v.p.AllNetwork.AddNode(1500, 6000, "CUPTOR", 12, 0);
  oven->Centre = true;
  v.w->RefreshDisplay();
  QApplication::processEvents();
  const QImage img = v.image();
  // 140 twips right and down of its centre: inside the box, outside a disc of 160.
  EXPECT_EQ(v.at(img, 1500 + 140, 6000 + 140), forms::vbColor(0xC0FFFF));
  EXPECT_EQ(nodeLabel(*oven), "12 ore");

  QStringList shown;
  QStringList keys;
  QTimer::singleShot(30, [&] {
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!m) return;
    for (QAction* a : m->actions()) {
      if (!a->text().startsWith("---")) shown << a->text() + (a->isEnabled() ? "" : " (inactiv)");
      const int amp = a->text().indexOf('&');
      if (amp >= 0) keys << a->text().mid(amp + 1, 1).toUpper();
    }
    m->close();
  });
  v.click(Qt::RightButton, 1500, 6000);
  EXPECT_EQ(shown.join(" | "), "Centru de productie Cuptor, 8 ore pe zi | Rest Comenzi &Clienti (inactiv) | "
                               "Rest Comenzi &Productie (inactiv) | &Necesar Mat. Prime (inactiv) | Timpi Totali Executie (inactiv) | "
                               "&Timpi Executie Segment (inactiv) | Necesar P&roduse (FT) (inactiv) | &Fisa Tehnologica (inactiv)");
  // No two items share an access key.
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(" ").toStdString();
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
}

namespace {

// Whether segment p-q meets segment a-b (orientations), or the rectangle (an end inside, or an edge crossed):
// written apart from the index, as a reader checks a drawing.
double orient(QPointF a, QPointF b, QPointF c) { return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x()); }
bool crosses(QPointF p, QPointF q, QPointF a, QPointF b) {
  if (std::max(p.x(), q.x()) < std::min(a.x(), b.x()) || std::max(a.x(), b.x()) < std::min(p.x(), q.x()) ||
      std::max(p.y(), q.y()) < std::min(a.y(), b.y()) || std::max(a.y(), b.y()) < std::min(p.y(), q.y()))
    return false;
  const double d1 = orient(a, b, p), d2 = orient(a, b, q), d3 = orient(p, q, a), d4 = orient(p, q, b);
  return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}
bool meets(const Link& l, const QRectF& r) {
  const QPointF p(l.Nd1->X, l.Nd1->Y), q(l.Nd2->X, l.Nd2->Y);
  if (r.contains(p) || r.contains(q)) return true;
  const QPointF c[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
  for (int i = 0; i < 4; ++i)
    if (crosses(p, q, c[i], c[(i + 1) % 4])) return true;
  return false;
}

}  // namespace

// Where things lie: on networks of long, steep, level and upright links (a fan from one node across a
// tall canvas, as "St" makes), every link whose line crosses a view is found and nothing far from it,
// in the network's order; nodes likewise; and so after nodes are dragged, few or many.
TEST(NetworkView, TheIndexFindsEveryLineAcrossAViewAndNothingFar) {
  std::mt19937 random(7);
  const auto coordinate = [&](int most) { return float(500 * int(random() % quint32(most / 500))); };
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    Network net;
    std::vector<Node*> nodes;
    nodes.push_back(net.AddNode(500, 1000000, "ST", 1, 0));  // the fan's centre, mid-height
    for (int i = 0; i < 400; ++i)
      nodes.push_back(net.AddNode(coordinate(24000), coordinate(2000000), QStringLiteral("N%1").arg(i), 1, 0));
    for (int i = 1; i <= 400; ++i) {
      net.AddLink(nodes[0], nodes[size_t(i)], 1);
      Node* other = nodes[1 + random() % 400];
      if (other != nodes[size_t(i)] && !net.link(other->Key + "-" + nodes[size_t(i)]->Key)) net.AddLink(nodes[size_t(i)], other, 1);
    }
    nodes[1]->X = nodes[2]->X;  // an upright link and a level one
    nodes[3]->Y = nodes[0]->Y;
    NetworkIndex index;
    index.build(net);
    ASSERT_TRUE(index.current(net));
    for (int moves = 0; moves <= 3; ++moves) {
      for (int k = 0; k < 60; ++k) {
        const QRectF view(coordinate(24000) - 3000, coordinate(2000000) - 3000, 500 + random() % 20000, 500 + random() % 12000);
        std::vector<const Link*> expected;
        for (const auto& [key, l] : net.AllLinks)
          if (meets(*l, view)) expected.push_back(l.get());
        const std::vector<const Link*> found = index.links(view);
        // Every line across the view, none that keeps 3000 twips away, in the network's order.
        for (const Link* l : expected)
          EXPECT_NE(std::find(found.begin(), found.end(), l), found.end()) << l->Key.toStdString() << " after " << moves;
        for (const Link* l : found) EXPECT_TRUE(meets(*l, view.adjusted(-3000, -3000, 3000, 3000))) << l->Key.toStdString();
        int last = -1;
        for (const Link* l : found) {
          const int at = int(std::find_if(net.AllLinks.begin(), net.AllLinks.end(), [&](const auto& e) { return e.second.get() == l; }) -
                             net.AllLinks.begin());
          EXPECT_GT(at, last);
          last = at;
        }
        const std::vector<const Node*> seen = index.nodes(view);
        for (const Node* n : nodes)
          if (view.contains(n->X, n->Y)) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), n), seen.end()) << n->Key.toStdString();
          }
      }
      // Dragged: the fan's centre with all its links, then many nodes (the bands made again).
      const int dragged = moves == 0 ? 1 : 150 * moves;
      for (int i = 0; i < dragged; ++i) {
        Node* n = nodes[size_t(i % 401)];
        n->X = coordinate(24000);
        n->Y = coordinate(2000000);
        index.moved(n);
      }
    }
    net.AddNode(0, 0, "NOU", 1, 0);
    EXPECT_FALSE(index.current(net));
  }
}
