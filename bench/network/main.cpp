// The order network's speed. In memory: the critical path of generated networks, in layers (each item
// fed by three of the layer before) and in chains of diamonds whose branches are all equally long (the
// ties the longest paths must settle), at 10,000 and 20,000 items: the time must grow with the links,
// not faster. From the database, what the planner waits for, through the analysis window at 1,000, 10,000
// and 20,000 items: structures of five levels under one ordered product (each item made of three of the
// level below and an hour on a centre, the widest level the materials, fed by "St" from the middle of a
// canvas as tall as that level), built as the program builds them (against their three statements run
// directly), then the first picture (the frame nodes, the critical path, where things lie and the paint of
// what is in view), a click on empty canvas that drops the product's selection (the whole view made and
// painted again), and the product node dragged a grid step at a time with its links (each step painted),
// and how each grows with the items; the program's memory with the network shown (all of it: Qt, the
// connection, the network and its view). Targets at 10,000 items:
// the picture within 1 s of the build, under 150 MB, a deselect within 50 ms, a drag step within 16 ms.
// Last the analyses of the product's node against their statements. See bench/kit/benchkit.h for the
// command line (the demo company of the scale holds the generated structures, made once).
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "network/model/network.h"
#include "network/program/analyses.h"
#include "network/program/loader.h"
#include "network/program/program.h"
#include "network/program/filterwindow.h"
#include "network/program/windows.h"
#include "platform/ado/ado.h"

#include "platform/forms/convert.h"
#include "platform/forms/drawing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

namespace {

using network::Network;

// A fixed pseudo-random sequence, the same every run.
quint32 mix(quint32 x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// `items` in layers of 100, each item from the second layer on fed by three items of the layer before.
void layers(Network& net, int items) {
  const int width = 100;
  for (int i = 0; i < items; ++i)
    net.AddNode(float(1500 + 2000 * (i / width)), float(1500 * (i % width + 1)), QStringLiteral("N%1").arg(i), 1, 0);
  for (int i = width; i < items; ++i) {
    network::Node* to = net.node(QStringLiteral("N%1").arg(i));
    const int base = (i / width - 1) * width;
    for (int k = 0; k < 3; ++k) {
      network::Node* from = net.node(QStringLiteral("N%1").arg(base + int(mix(quint32(i * 3 + k)) % width)));
      net.AddLink(from, to, 1 + mix(quint32(i * 7 + k)) % 3);
    }
  }
}

// Chains of diamonds: a head, four branches of equal length, a tail that is the next diamond's head.
void diamonds(Network& net, int items) {
  int n = 0;
  auto add = [&] {
    const int i = n++;
    return net.AddNode(float(1500 + 500 * (i % 200)), float(1500 * (i / 200 + 1)), QStringLiteral("D%1").arg(i), 1, 0);
  };
  network::Node* head = add();
  while (n + 5 <= items) {
    network::Node* tail = nullptr;
    network::Node* branch[4];
    for (auto& b : branch) b = add();
    tail = add();
    for (auto* b : branch) {
      net.AddLink(head, b, 2);
      net.AddLink(b, tail, 2);
    }
    head = tail;
  }
}

// The critical path of a generated network, best of the rounds (ms): its first run after the network
// was made (the walk's arrays made from it) and a run again on the same network (the arrays kept).
struct PathMs {
  double first = 1e300;
  double again = 1e300;
  int links = 0;
};

PathMs criticalPathMs(void (*make)(Network&, int), int items, int rounds) {
  PathMs best;
  for (int r = 0; r < rounds; ++r) {
    Network net;
    make(net, items);
    net.AddDummyNodes(2000.0 * 110 + 4000, 1500.0 * 110 + 1500);
    best.links = net.AllLinks.size();
    QElapsedTimer t;
    t.start();
    network::PathResult result = net.ComputeCriticalPath();
    best.first = std::min(best.first, t.nsecsElapsed() / 1e6);
    if (!result.ok()) benchkit::fail(QStringLiteral("retea generata cu ciclu"));
    t.restart();
    result = net.ComputeCriticalPath();
    best.again = std::min(best.again, t.nsecsElapsed() / 1e6);
  }
  return best;
}

void exec(PGconn* c, const char* sql) {
  PGresult* r = PQexec(c, sql);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
  const QString msg = QString::fromUtf8(PQresultErrorMessage(r));
  PQclear(r);
  if (!ok) benchkit::fail(msg);
}

// The ordered product of the structure of `items` (its items "NW<items>-<level>-<i>").
QString top(int items) { return QStringLiteral("NW%1-TOP").arg(items); }

// The widths of the levels 0 (materials) to 3 under the product, as a real structure spreads: most items
// are materials, fewer on each level up.
std::array<int, 4> widths(int items) {
  const int w0 = items * 53 / 100, w1 = items * 22 / 100, w2 = items * 15 / 100;
  return {w0, w1, w2, items - 1 - w0 - w1 - w2};
}

// A structure of `items` (once): every item of levels 1-3 made of three of the level below (spread over
// it by a multiplier prime to its width, so every item below is used and the links cross) and of one hour
// on the centre NW-C (8 h a day); the product made of the whole level 3 and an hour; one production order
// of one product in December.
void makeStructure(benchkit::Bench& bench, int items) {
  if (bench.value("SELECT COUNT(*) FROM pft WHERE Cod = ?", {top(items)}).toInt() > 0) return;
  std::printf("structura generata: %d articole pe cinci niveluri (o singura data)...\n", items);
  std::fflush(stdout);
  PGconn* c = bench.conn().raw();
  const std::array<int, 4> w = widths(items);
  exec(c, "BEGIN");
  exec(c, "INSERT INTO poft (cod, denumire, tzi) VALUES ('NW-C', 'Centru generat', 8) ON CONFLICT DO NOTHING");
  const QString n = QString::number(items);
  const QString sheet = QStringLiteral("INSERT INTO pft (cod, denumire, cantitate) VALUES ('%1', 'Produs generat', 1)").arg(top(items));
  const QString lines = QStringLiteral("INSERT INTO precipelines (codp, crt, tip, cod, cantitate) ");
  QStringList parts;
  for (int level = 1; level <= 3; ++level) {
    const QString below = QString::number(w[size_t(level - 1)]), width = QString::number(w[size_t(level)]);
    exec(c, QStringLiteral("INSERT INTO pft (cod, denumire, cantitate) SELECT 'NW%1-%2-' || i, 'Semifabricat generat', 1 "
                           "FROM generate_series(0, %3 - 1) i").arg(n).arg(level).arg(width).toUtf8().constData());
    parts << QStringLiteral("SELECT 'NW%1-%2-' || i, k + 1, 'P', 'NW%1-%3-' || (((i * 3 + k)::bigint * 7919) % %4), 1 "
                            "FROM generate_series(0, %5 - 1) i, generate_series(0, 2) k")
                 .arg(n).arg(level).arg(level - 1).arg(below).arg(width)
          << QStringLiteral("SELECT 'NW%1-%2-' || i, 4, 'O', 'NW-C', 1 FROM generate_series(0, %3 - 1) i").arg(n).arg(level).arg(width);
  }
  parts << QStringLiteral("SELECT '%1', i + 1, 'P', 'NW%2-3-' || i, 1 FROM generate_series(0, %3 - 1) i")
               .arg(top(items), n).arg(w[3])
        << QStringLiteral("SELECT '%1', %2 + 1, 'O', 'NW-C', 1").arg(top(items)).arg(w[3]);
  exec(c, sheet.toUtf8().constData());
  exec(c, (lines + parts.join(QStringLiteral(" UNION ALL "))).toUtf8().constData());
  exec(c, QStringLiteral("INSERT INTO pc (id, cod, datadoc, cantitate, idsup) VALUES ('NW%1-CP', '%2', '%3-12-01', 1, '')")
              .arg(n, top(items)).arg(bench.year()).toUtf8().constData());
  exec(c, "COMMIT");
}

// The choice of the product's production order only, over the year.
network::OrderChoice choiceOf(int year, const QString& product) {
  network::OrderChoice choice;
  const QDate J(year, 1, 1), E(year, 12, 31);
  choice.deLaCCE = choice.deLaCCL = choice.deLaCP = choice.delaCPL = J;
  choice.laCCE = choice.laCCL = choice.laCP = choice.laCPL = E;
  choice.productCode = product;
  choice.cc = QStringLiteral("F");
  return choice;
}

// The process's resident memory now ("VmRSS") or at its peak ("VmHWM"), MB.
double memoryMb(const char* which) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(which)) return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// What the planner waits for at one size, best of the rounds (ms; memory MB).
struct UserPath {
  double direct = 1e300, build = 1e300, picture = 1e300, deselect = 1e300, drag = 1e300, dragWorst = 1e300;
  double resident = 0, peak = 0;  // the whole process after the first picture, and its peak so far
  double print = 1e300, printPeak = 0;  // the drawing printed to a PDF: ms, and the peak above what was resident
  int nodes = 0, links = 0, pages = 0;
};

// The drawing printed as the menu prints it, into a PDF file: the time, the pages and how far the process's
// memory rose above what it held before (its peak reset first).
void printDrawing(network::frmAnalizeaza* w, UserPath& best) {
  QFile reset(QStringLiteral("/proc/self/clear_refs"));
  if (reset.open(QIODevice::WriteOnly)) reset.write("5");  // the peak starts again from what is resident
  reset.close();
  const double before = memoryMb("VmRSS");
  QTemporaryDir dir;
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(dir.filePath(QStringLiteral("retea.pdf")));
  QElapsedTimer t;
  t.start();
  best.pages = forms::PrintDrawing(w->canvas, QStringLiteral("Structura Productiei"), QString::fromLatin1(network::kPrintLegend), &pdf);
  best.print = std::min(best.print, t.nsecsElapsed() / 1e6);
  best.printPeak = std::max(best.printPeak, memoryMb("VmHWM") - before);
}

// Paints what is in view now, as the window does when it shows (the paint counted, so one really ran).
void paintNow(network::frmAnalizeaza* w) {
  const int before = w->canvas->paints();
  w->canvas->repaint();
  QApplication::processEvents();
  if (w->canvas->paints() == before) benchkit::fail(QStringLiteral("desenul nu s-a facut"));
}

// Scrolls the frame's area so that a point of the canvas (twips) lies near its middle.
void bringIntoView(network::frmAnalizeaza* w, double x, double y) {
  QMdiArea* area = network::Program::instance().frame()->area();
  const QPoint at = w->canvas->mapTo(area->viewport(), QPoint(forms::twipsToPixelsX(x), forms::twipsToPixelsY(y)));
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + at.x() - area->viewport()->width() / 2);
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + at.y() - area->viewport()->height() / 2);
  QApplication::processEvents();
}

UserPath userPath(benchkit::Bench& bench, int items, int rounds) {
  makeStructure(bench, items);
  network::Program& p = network::Program::instance();
  network::frmAnalizeaza* w = p.analysis();
  w->Show();
  const network::OrderChoice choice = choiceOf(bench.year(), top(items));
  // The loader's three statements run directly, as its twin.
  QList<QByteArray> values;
  for (const QVariant& v : choice.arguments()) values << v.toString().toUtf8();
  values << "4";
  QByteArray call = "SELECT CodS, CantS, Durata, Nivel FROM OPComenzi(";
  const int n = int(values.size()) - 1;
  for (int i = 1; i <= n; ++i) call += (i > 1 ? ", $" : "$") + QByteArray::number(i);
  call += ") WHERE Nivel <= $" + QByteArray::number(n + 1) + " ORDER BY Nivel, CodS";
  UserPath best;
  for (int r = 0; r < rounds; ++r) {
    const double direct = benchkit::runDirect(bench.conn().raw(), call, values, false).ms +
                          benchkit::runDirect(bench.conn().raw(),
                                              "SELECT DISTINCT CodP, Cod FROM pRecipeLines WHERE Tip = 'P' AND CodP IN "
                                              "(SELECT CodS FROM pstrfisat WHERE CodPF = $1) ORDER BY CodP, Cod",
                                              {top(items).toUtf8()}, false).ms +
                          benchkit::runDirect(bench.conn().raw(), "SELECT Cod FROM pOft", {}, false).ms;
    best.direct = std::min(best.direct, direct);
    // The network of the run before dropped, the view at the top left, as a new build finds them.
    p.AllNetwork.ClearNetwork();
    bringIntoView(w, 0, 0);
    // As the program builds it (Program::BuildNetwork): the network loaded into the window, then the
    // window's display made; the picture is that and the first paint of what is in view.
    QElapsedTimer t;
    t.start();
    const network::LoadOutcome out = network::LoadNetwork(*p.NetworkConnection(), choice, p.AllNetwork, *w);
    best.build = std::min(best.build, t.nsecsElapsed() / 1e6);
    if (out.kind != network::LoadOutcome::Built) benchkit::fail(QStringLiteral("reteaua nu s-a construit: ") + out.error);
    t.restart();
    w->RefreshDisplay();
    paintNow(w);
    best.picture = std::min(best.picture, t.nsecsElapsed() / 1e6);
    best.resident = std::max(best.resident, memoryMb("VmRSS"));
    best.peak = std::max(best.peak, memoryMb("VmHWM"));
    best.nodes = p.AllNetwork.AllNodes.size();
    best.links = p.AllNetwork.AllLinks.size();
    printDrawing(w, best);

    // The product picked with the mouse where it lies (the edit view painted), then dragged a step at a time.
    network::Node* product = p.AllNetwork.node(top(items));
    bringIntoView(w, product->X, product->Y);
    w->mouseDown(1, product->X, product->Y);
    paintNow(w);
    if (p.AllNetwork.SelectedNode != product) benchkit::fail(QStringLiteral("produsul nu s-a ales"));
    double sum = 0, worst = 0;
    const int steps = 5;
    const float x0 = product->X;
    for (int s = 1; s <= steps; ++s) {
      t.restart();
      w->mouseMove(1, x0 + 500.0 * (s % 2), product->Y);
      paintNow(w);
      const double ms = t.nsecsElapsed() / 1e6;
      sum += ms;
      worst = std::max(worst, ms);
    }
    best.drag = std::min(best.drag, sum / steps);
    best.dragWorst = std::min(best.dragWorst, worst);
    // A click on empty canvas above the product (alone on its level): the selection dropped.
    t.restart();
    w->mouseDown(1, product->X, product->Y - 1000);
    paintNow(w);
    best.deselect = std::min(best.deselect, t.nsecsElapsed() / 1e6);
    if (p.AllNetwork.SelectedNode) benchkit::fail(QStringLiteral("selectia a ramas"));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "network_bench", 1);
  if (!bench.ready()) return 1;
  try {
    const int rounds = bench.args().rounds;
    const PathMs l10 = criticalPathMs(layers, 10000, rounds), l20 = criticalPathMs(layers, 20000, rounds);
    const PathMs d10 = criticalPathMs(diamonds, 10000, rounds), d20 = criticalPathMs(diamonds, 20000, rounds);
    auto perLink = [](const PathMs& p, double ms) { return ms * 1e6 / p.links; };
    for (const auto& [what, ten, twenty] : {std::tuple{"straturi", l10, l20}, std::tuple{"romburi egale", d10, d20}}) {
      std::printf("drum critic, %s: 10.000 articole (%d legaturi) %.2f ms, din nou %.2f ms; 20.000 (%d) %.2f ms, din"
                  " nou %.2f ms; raport %.2f, din nou %.2f (tinta ~2); pe legatura %.0f ns -> %.0f ns\n",
                  what, ten.links, ten.first, ten.again, twenty.links, twenty.first, twenty.again,
                  twenty.first / ten.first, twenty.again / ten.again, perLink(ten, ten.first),
                  perLink(twenty, twenty.first));
    }
    std::printf("drum critic, romburi fata de straturi pe legatura: 10.000 %.2f, 20.000 %.2f (tinta <= 1)\n",
                perLink(d10, d10.first) / perLink(l10, l10.first), perLink(d20, d20.first) / perLink(l20, l20.first));

    network::Program& p = network::Program::instance();
    p.ender = [](int) {};
    p.Incarca(bench.conn().ConnectionString(), QDateTime(QDate(bench.year(), 12, 31), QTime()), QString());
    p.frame()->resize(1366, 768);
    const int sizes[] = {1000, 10000, 20000};
    UserPath paths[3];
    for (int i = 0; i < 3; ++i) {
      const UserPath& u = paths[i] = userPath(bench, sizes[i], rounds);
      std::printf("reteaua de %d articole (%d noduri, %d legaturi): construita %.0f ms (cele trei interogari direct %.0f ms,"
                  " %+.0f%%); prima imagine %.0f ms dupa (tinta 1000 ms la 10.000); deselectarea %.1f ms (tinta 50);"
                  " un pas de mutare a produsului %.1f ms, cel mai lung %.1f ms (tinta 16); memoria programului %.0f MB, varful"
                  " %.0f MB (tinta 150); tiparirea desenului %.0f ms, %d pagini, memoria cu %.0f MB peste cea avuta\n",
                  sizes[i], u.nodes, u.links, u.build, u.direct, (u.build / u.direct - 1) * 100, u.picture, u.deselect,
                  u.drag, u.dragWorst, u.resident, u.peak, u.print, u.pages, u.printPeak);
      std::fflush(stdout);
    }
    const auto growth = [&](const char* what, double UserPath::*m) {
      std::printf("  %-22s 1.000 -> 10.000 x%.1f (articole x10), 10.000 -> 20.000 x%.2f (articole x2)\n", what,
                  paths[1].*m / paths[0].*m, paths[2].*m / paths[1].*m);
    };
    std::printf("cresterea cu numarul de articole (liniar: x10 si x2):\n");
    growth("construirea", &UserPath::build);
    growth("prima imagine", &UserPath::picture);
    growth("deselectarea", &UserPath::deselect);
    growth("pasul de mutare", &UserPath::drag);
    growth("memoria programului", &UserPath::resident);

    // The analyses of the 10,000 items' product node, in the window against their statements run directly.
    // The generated items are catalogued first (once), as the analyses read their products' names.
    const QString product = top(10000);
    if (bench.value("SELECT COUNT(*) FROM CoduriProdus WHERE [Cod Produs] = ?", {product}).toInt() == 0)
      exec(bench.conn().raw(), "INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\", \"unitate de vanzare\") "
                               "SELECT cod, denumire, 'buc' FROM pft WHERE cod LIKE 'NW10000-%' "
                               "UNION SELECT DISTINCT cod, 'Materie generata', 'kg' FROM precipelines WHERE cod LIKE 'NW10000-0-%' "
                               "ON CONFLICT DO NOTHING");
    const network::OrderChoice choice = choiceOf(bench.year(), product);
    p.AllNetwork.ClearNetwork();
    network::frmAnalizeaza* w = p.analysis();
    network::LoadNetwork(*p.NetworkConnection(), choice, p.AllNetwork, *w);
    w->RefreshDisplay();
    p.ChosenProductCode = product;
    p.AllNetwork.SelectedNode = p.AllNetwork.node(product);
    // As the user chooses them: a right click on the node opens its popup (its product's name read for its
    // first entry), closed here; each analysis is then timed from the click on its entry.
    QTimer::singleShot(50, [] {
      if (QWidget* m = QApplication::activePopupWidget()) m->close();
    });
    w->mouseDown(2, p.AllNetwork.SelectedNode->X, p.AllNetwork.SelectedNode->Y);
    if (w->menPop(0)->Caption() != QStringLiteral("Produs generat")) benchkit::fail(QStringLiteral("meniul nodului nu s-a deschis"));
    for (int entry : {3, 5, 6, 8, 9}) {
      const network::Analysis a = network::analysisFor(entry, *p.AllNetwork.SelectedNode, choice);
      double windowMs = 1e300, statementMs = 1e300;
      long rows = 0;
      for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        ado::RecordsetPtr rs = p.NetworkConnection()->Execute(a.sql, a.values);
        rows = rs->RecordCount();
        statementMs = std::min(statementMs, t.nsecsElapsed() / 1e6);
        t.restart();
        w->ShowAnalysisGrid(a);
        windowMs = std::min(windowMs, t.nsecsElapsed() / 1e6);
      }
      std::printf("analiza \"%s\": %ld randuri, fereastra %.2f ms, interogarea %.2f ms (%+.0f%%, tinta +20%%)\n",
                  qPrintable(a.caption), rows, windowMs, statementMs, (windowMs / statementMs - 1) * 100);
    }
    return 0;
  } catch (const benchkit::Failure& f) {
    std::fprintf(stderr, "%s\n", qPrintable(f.what));
    return 1;
  }
}
