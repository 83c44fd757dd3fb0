// The order network's speed. In memory: the critical path of generated networks, in layers (each item
// fed by three of the layer before) and in chains of diamonds whose branches are all equally long (the
// ties the longest paths must settle), at 10,000 and 20,000 items: the time must grow with the links,
// not faster. From the database: a structure of 10,000 items on four levels (each made of three of the
// level below, with its centre's hours) under one ordered product, built as the program builds it,
// against its two statements run directly (target: within +20%). See bench/kit/benchkit.h for the
// command line (the demo company of the scale holds the generated structure, made once).
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "network/model/network.h"
#include "network/program/analyses.h"
#include "network/program/loader.h"
#include "network/program/program.h"
#include "network/program/filterwindow.h"
#include "network/program/windows.h"
#include "platform/ado/ado.h"

#include <QElapsedTimer>
#include <QTimer>
#include <libpq-fe.h>

#include <algorithm>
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

// The first drawing of a generated network in the analysis window (the frame maximised, what is in
// view painted) and the drawing after a node was dragged, best of the rounds (ms).
QPair<double, double> drawingMs(int items, int rounds) {
  network::Program& p = network::Program::instance();
  network::frmAnalizeaza* w = p.analysis();
  w->Show();
  double first = 1e300, afterDrag = 1e300;
  for (int r = 0; r < rounds; ++r) {
    p.AllNetwork.ClearNetwork();
    layers(p.AllNetwork, items);
    w->setCanvasSize(2000.0 * (items / 100) + 4000, 1500.0 * 100 + 1500);
    w->RefreshDisplay();  // the frame nodes, the critical path (timed above) and where things lie
    QApplication::processEvents();
    auto paint = [&] {
      const int before = w->canvas->paints();
      QElapsedTimer t;
      t.start();
      w->canvas->repaint();
      const double ms = t.nsecsElapsed() / 1e6;
      if (w->canvas->paints() != before + 1) benchkit::fail(QStringLiteral("desenul nu s-a facut"));
      return ms;
    };
    first = std::min(first, paint());
    float x = 1500, y = 1500;
    w->SelectNode(x, y, 65280);
    QApplication::processEvents();
    w->mouseMove(1, 2000, 2000);
    afterDrag = std::min(afterDrag, paint());
  }
  p.AllNetwork.ClearNetwork();
  return {first, afterDrag};
}

struct Canvas : network::Canvas {
  double w = 12015, h = 6840;
  double canvasWidth() const override { return w; }
  double canvasHeight() const override { return h; }
  void setCanvasSize(double width, double height) override {
    w = width;
    h = height;
  }
  void repaintCanvas() override {}
};

void exec(PGconn* c, const char* sql) {
  PGresult* r = PQexec(c, sql);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
  const QString msg = QString::fromUtf8(PQresultErrorMessage(r));
  PQclear(r);
  if (!ok) benchkit::fail(msg);
}

// The generated structure: levels 0-3 of 2,500 items each (RN0-*, materials at level 0), every item
// above made of three of the level below and of one hour on the centre RN-C; RN-TOP made of the whole
// level 3, ordered once in December.
void makeStructure(benchkit::Bench& bench) {
  if (bench.value("SELECT COUNT(*) FROM pft WHERE Cod = 'RN-TOP'").toInt() > 0) return;
  std::printf("structura generata: 10.001 articole pe patru niveluri (o singura data)...\n");
  std::fflush(stdout);
  PGconn* c = bench.conn().raw();
  exec(c, "BEGIN");
  exec(c, "INSERT INTO poft (cod, denumire, tzi) VALUES ('RN-C', 'Centru generat', 8)");
  exec(c, "INSERT INTO pft (cod, denumire, cantitate) "
          "SELECT 'RN' || l || '-' || i, 'Semifabricat generat ' || l || '/' || i, 1 "
          "FROM generate_series(1, 3) l, generate_series(1, 2500) i "
          "UNION ALL SELECT 'RN-TOP', 'Produs generat', 1");
  exec(c, "INSERT INTO precipelines (codp, crt, tip, cod, cantitate) "
          "SELECT 'RN' || l || '-' || i, k, 'P', 'RN' || (l - 1) || '-' || (1 + (i * 7 + k * 331) % 2500), 1 "
          "FROM generate_series(1, 3) l, generate_series(1, 2500) i, generate_series(1, 3) k "
          "UNION ALL SELECT 'RN' || l || '-' || i, 4, 'O', 'RN-C', 1 "
          "FROM generate_series(1, 3) l, generate_series(1, 2500) i "
          "UNION ALL SELECT 'RN-TOP', i, 'P', 'RN3-' || i, 1 FROM generate_series(1, 2500) i "
          "UNION ALL SELECT 'RN-TOP', 2501, 'O', 'RN-C', 1");
  const QByteArray order = QStringLiteral("INSERT INTO pc (id, cod, datadoc, cantitate, idsup) "
                                          "VALUES ('RN-CP', 'RN-TOP', '%1-12-01', 1, '')").arg(bench.year()).toUtf8();
  exec(c, order.constData());
  exec(c, "COMMIT");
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

    const auto small = drawingMs(1000, rounds), large = drawingMs(10000, rounds);
    std::printf("desenul retelei (ce se vede): 1.000 articole prima data %.1f ms, dupa mutarea unui nod %.1f ms;"
                " 10.000 articole %.1f ms (%+.0f%%), %.1f ms (%+.0f%%) (tinta +20%%)\n",
                small.first, small.second, large.first, (large.first / small.first - 1) * 100, large.second,
                (large.second / small.second - 1) * 100);

    makeStructure(bench);
    network::OrderChoice choice;
    const QDate J(bench.year(), 1, 1), E(bench.year(), 12, 31);
    choice.deLaCCE = choice.deLaCCL = choice.deLaCP = choice.delaCPL = J;
    choice.laCCE = choice.laCCL = choice.laCP = choice.laCPL = E;
    choice.productCode = QStringLiteral("RN-TOP");
    choice.cc = QStringLiteral("F");  // production orders only
    QList<QByteArray> values;
    for (const QVariant& v : choice.arguments()) values << v.toString().toUtf8();
    values << "4";
    QByteArray call = "SELECT CodS, CantS, Durata, Nivel FROM OPComenzi(";
    for (int i = 1; i <= 22; ++i) call += (i > 1 ? ", $" : "$") + QByteArray::number(i);
    call += ") WHERE Nivel <= $23 ORDER BY Nivel, CodS";
    const QByteArray sheets = "SELECT DISTINCT CodP, Cod FROM pRecipeLines WHERE Tip = 'P' ORDER BY CodP, Cod";
    // Built as the program builds it: the first build of a session into a network just made, and a
    // build again into the network the program keeps (the one before dropped first, in the time).
    double direct = 1e300, build = 1e300, again = 1e300;
    long items = 0;
    int nodes = 0, links = 0;
    Network kept;
    for (int r = 0; r < rounds; ++r) {
      const benchkit::Result a = benchkit::runDirect(bench.conn().raw(), call, values, false);
      const benchkit::Result b = benchkit::runDirect(bench.conn().raw(), sheets, {}, false);
      direct = std::min(direct, a.ms + b.ms);
      items = a.rows;
      for (const bool fresh : {true, false}) {
        Network made;
        Network& net = fresh ? made : kept;
        Canvas canvas;
        QElapsedTimer t;
        t.start();
        const network::LoadOutcome out = network::LoadNetwork(bench.conn(), choice, net, canvas);
        double& best = fresh ? build : again;
        best = std::min(best, t.nsecsElapsed() / 1e6);
        if (out.kind != network::LoadOutcome::Built)
          benchkit::fail(QStringLiteral("reteaua nu s-a construit: ") + out.error);
        nodes = net.AllNodes.size();
        links = net.AllLinks.size();
      }
    }
    // The analyses of the ordered product's node, in the window against their statements run directly. The
    // generated items are catalogued first (once), as the analyses read their products' names.
    if (bench.value("SELECT COUNT(*) FROM CoduriProdus WHERE [Cod Produs] = 'RN-TOP'").toInt() == 0)
      exec(bench.conn().raw(), "INSERT INTO coduriprodus (\"cod produs\", \"denumire produs\") "
                               "SELECT cod, denumire FROM pft WHERE cod LIKE 'RN%' "
                               "UNION SELECT DISTINCT cod, 'Materie generata' FROM precipelines WHERE cod LIKE 'RN0-%' "
                               "ON CONFLICT DO NOTHING");
    network::Program& p = network::Program::instance();
    p.ender = [](int) {};
    p.Incarca(bench.conn().ConnectionString(), QDateTime(QDate(bench.year(), 12, 31), QTime()), QString());
    p.AllNetwork.ClearNetwork();
    Canvas own;
    network::LoadNetwork(*p.NetworkConnection(), choice, p.AllNetwork, own);
    p.ChosenProductCode = choice.productCode;
    p.AllNetwork.SelectedNode = p.AllNetwork.node(QStringLiteral("RN-TOP"));
    network::frmAnalizeaza* w = p.analysis();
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

    std::printf("reteaua din baza de date: %ld articole, %d noduri, %d legaturi in %.0f ms; cele doua interogari direct"
                " %.0f ms; %+.1f%% (tinta +20%%); din nou, in reteaua pastrata (cea dinainte renuntata intai) %.0f ms (%+.1f%%)\n",
                items, nodes, links, build, direct, (build / direct - 1) * 100, again, (again / direct - 1) * 100);
    return 0;
  } catch (const benchkit::Failure& f) {
    std::fprintf(stderr, "%s\n", qPrintable(f.what));
    return 1;
  }
}
