// The analyses of a node's product from its popup: their rows and TOTAL as the result frame shows them,
// the days of work with the flow-filling row counted once, a centre without capacity named, nothing
// found said with the analysis's title, the technical sheet handed to the print viewer.
#include "fixture.h"

#include "network/program/analyses.h"
#include "network/program/filterwindow.h"
#include "network/program/program.h"
#include "network/program/windows.h"
#include "platform/ado/ado.h"
#include "platform/com/registry.h"
#include "platform/forms/convert.h"
#include "platform/outside/fakemessages.h"
#include "platform/testing/testdb.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace network;

namespace {

// The analysis window on the cake maker's network, the cake's node chosen; the codes named in
// CoduriProdus and a client order of 5 cakes (2 already in production for it) for the test's time.
struct Analyses {
  Program& p = Program::instance();
  frmAnalizeaza* w = nullptr;
  Analyses() {
    ado::Connection* c = fixture::cakes();
    const QStringList codes{fixture::kTort, "BLAT", "CREMĂ", "FĂINĂ", "OUĂ", "ZAHĂR", "FRIȘCĂ", "CACAO", "OPRIT"};
    for (const QString& code : codes)
      testing_db::insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Unitate De Vanzare"}, {{code, "Denumire " + code, "buc"}});
    testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin"}, {{"CL-Ș", "Cofetăria „La Ștefan”"}});
    testing_db::insertRows(c, "CC", {"Document", "Ec", "Data", "Data2", "Tert", "Denumire"},
                           {{"CMD 7", 161, QDateTime(QDate(fixture::year(), 3, 3), QTime(9, 0)),
                             QDateTime(QDate(fixture::year(), 3, 20), QTime(0, 0)), "CL-Ș", "Cofetăria „La Ștefan”"}});
    testing_db::insertRows(c, "CL", {"Document", "Crt", "Cod", "Cantitate", "C"}, {{"CMD 7", 1, fixture::kTort, 5, true}});
    p.ender = [](int) {};
    ado::Connection host;
    host.Open(testing_db::applicationConnectionString());
    host.SetCompany(fixture::schema());
    p.Incarca(host.ConnectionString(), QDateTime(QDate(fixture::year(), 3, 31), QTime()), "/opt/catastif");
    p.ChosenProductCode = fixture::kTort;
    w = p.analysis();
    w->Show();
    p.BuildNetwork(p.filter()->choice());
  }
  ~Analyses() {
    ado::Connection* c = fixture::cakes();
    c->Execute("DELETE FROM CL WHERE Document = 'CMD 7'");
    c->Execute("DELETE FROM CC WHERE Document = 'CMD 7'");
    c->Execute("DELETE FROM Magazine WHERE Magazin = 'CL-Ș'");
    c->Execute("DELETE FROM CoduriProdus");
    delete p.frame();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void select(const QString& key) { p.AllNetwork.SelectedNode = p.AllNetwork.node(key); }
  // The result frame as the user reads it: caption, product line, the rows (cells by " | ").
  QString shown() {
    QStringList out{w->fraGrid->Caption(), w->Label1->Caption()};
    for (int r = 0; r < w->Grid->Rows(); ++r) {
      QStringList cells;
      for (int c = 1; c < w->Grid->Cols(); ++c) cells << w->Grid->TextMatrix(r, c);
      out << cells.join(" | ");
    }
    return out.join('\n');
  }
};

// A canvas of the window's first size that keeps it.
struct FixedCanvas : Canvas {
  double canvasWidth() const override { return 12015; }
  double canvasHeight() const override { return 6840; }
  void setCanvasSize(double, double) override {}
  void repaintCanvas() override {}
};

// The print viewer, recording what it was handed.
class SheetViewer : public QObject {
  Q_OBJECT
public:
  explicit SheetViewer(QObject* parent) : QObject(parent) {}
  QStringList got;
  Q_INVOKABLE void AvizView(bool DePrintat, ado::Recordset* myrs, const QString& AppPath) {
    got << QString::number(DePrintat) << AppPath << QString::number(myrs->fields().Count());
    for (; !myrs->EOF_(); myrs->MoveNext()) got << myrs->fields()[7].Value().toString();
  }
};

}  // namespace

TEST(NetworkAnalyses, TotalsOfTheRestAndOfTheDays) {
  struct Case {
    const char* what;
    QString layout;
    QList<QStringList> rows;
    QString total;
  };
  const Case cases[] = {
      {"rest", "Rest Comenzi Productie", {{"a", "b", "c", "3"}, {"a", "b", "c", "1.5"}}, "TOTAL | - | - | 4.5 | - | -"},
      {"zile fara TCFT", "Timpi Executie", {{"C1", "x", "0", "0", "2.25"}, {"C2", "x", "0", "0", "1"}},
       "TOTAL | Maxim(Zile Executie) + TCFT | - | - | 2.25"},
      // The flow-filling row the largest: counted once, with the largest centre.
      {"TCFT cel mai mare", "Timpi Minimi Executie",
       {{"TCFT", "Timp Completare Flux Tehnologic", "0", "0", "3"}, {"C1", "x", "0", "0", "2"}},
       "TOTAL | Maxim(Zile Executie) + TCFT | - | - | 5"},
      {"toate negative", "Timpi Executie", {{"C1", "x", "0", "0", "-1"}}, "TOTAL | Maxim(Zile Executie) + TCFT | - | - | 0"},
      {"necesar", "Necesar Produse", {{"A", "b", "1"}}, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(totalRow(k.layout, k.rows).join(" | "), k.total) << k.what;
}

TEST(NetworkAnalyses, EachEntryShowsItsRowsForTheNode) {
  outside::FakeMessages messages;
  Analyses a;
  a.select(fixture::kTort);
  // The node holds 8 cakes: 3 + 1 on production orders, 4 still open on the client order.
  EXPECT_EQ(a.p.AllNetwork.node(fixture::kTort)->Cantitate, 8);
  // Production orders still open: three without a client order (nor a due date), one for CMD 7.
  a.w->menPop_Click(3);
  EXPECT_EQ(a.shown(), QStringLiteral("Rest Comenzi Productie\n"
                                      "Cod Produs: TORT-ȘĂ,  Denumire Produs: Denumire TORT-ȘĂ\n"
                                      "Data Emiterii | Data Livrarii | Document | Rest | Comanda Client | Client\n"
                                      "02/03/%1 | 07/03/%1 | CP 2 | 1 | CMD 7 | CL-Ș Cofetăria „La Ștefan”\n"
                                      "02/03/%1 |  | CP 1 | 3 | Fara Comanda | Fara Comanda\n"
                                      "TOTAL | - | - | 4 | - | -").arg(fixture::year()));
  // Client orders: 5 cakes less the 1 in production for the order.
  a.w->menPop_Click(2);
  EXPECT_TRUE(a.shown().endsWith(QStringLiteral("03/03/%1 | 20/03/%1 | CMD 7 | 4 | CL-Ș | Cofetăria „La Ștefan”\n"
                                                "TOTAL | - | - | 4 | - | -").arg(fixture::year())))
      << a.shown().toStdString();
  // Materials for the node's 8 cakes, sugar of both branches in one row (8 x (0.1 + 0.5 x 0.2)).
  a.w->menPop_Click(5);
  EXPECT_TRUE(a.shown().contains("ZAHĂR | Denumire ZAHĂR | 1,6")) << a.shown().toStdString();
  EXPECT_EQ(a.shown().count("\nZAHĂR |"), 1);
  // The raw materials only: the sponge and the cream are made of them, not bought.
  for (const char* row : {"FĂINĂ | Denumire FĂINĂ | 2,4", "OUĂ | Denumire OUĂ | 32", "FRIȘCĂ | Denumire FRIȘCĂ | 1,6",
                          "CACAO | Denumire CACAO | 0,2"})
    EXPECT_TRUE(a.shown().contains(row)) << row;
  EXPECT_FALSE(a.shown().contains("\nBLAT |")) << a.shown().toStdString();
  EXPECT_FALSE(a.shown().contains("\nCREMĂ |")) << a.shown().toStdString();
  // The sheet's own products for 8 cakes.
  a.w->menPop_Click(9);
  EXPECT_TRUE(a.shown().endsWith("Cod | Denumire | Necesar\nBLAT |  | 8\nCREMĂ |  | 4")) << a.shown().toStdString();
  // Days of the node: the oven 8 x 2 h / 8 h, nothing to fill the flow with one centre.
  a.w->menPop_Click(8);
  EXPECT_TRUE(a.shown().contains("CUPTOR | Cuptor | 0 | 8 | 2")) << a.shown().toStdString();
  EXPECT_TRUE(a.shown().endsWith("TCFT | Timp Completare Flux Tehnologic | 0 | 0 | 0\n"
                                 "TOTAL | Maxim(Zile Executie) + TCFT | - | - | 2")) << a.shown().toStdString();
  // Days of every chosen order: the cake's oven, the sponge's oven and the cream's mixer over the items.
  a.w->menPop_Click(6);
  EXPECT_TRUE(a.shown().startsWith("Timpi Totali Executie")) << a.shown().toStdString();
  EXPECT_TRUE(a.shown().contains("MIXER | Mixer planetar | 0 | 4 |")) << a.shown().toStdString();
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();

  // Nothing found: said with the analysis's title; so too the days of a sheet without operations (L1
  // made of L0 only), with no empty flow-filling row.
  a.select("BLAT");
  a.w->menPop_Click(2);
  EXPECT_EQ(messages.last().prompt, "Nu s-au gasit inregistrari!");
  EXPECT_EQ(messages.last().title, "Rest Comenzi Clienti");
  a.p.AllNetwork.AddNode(1500, 9000, "L1", 1, 0);
  a.select("L1");
  a.w->menPop_Click(8);
  EXPECT_EQ(messages.last().prompt, "Nu s-au gasit inregistrari!");
  EXPECT_EQ(messages.last().title, "Timpi Executie Segment");
}

// The cake's node is what its two order analyses leave open, for each pair of kinds. Client orders (the
// allocated production charged to the reserved lines first): CMD 7 of 5 reserved and 2 not, 1 cake in
// production for it (CP 2); CMD 9 of 4 reserved and 6 not, 5 in production for it (CP 6). Open: all lines
// 6 + 5 = 11; reserved 4 + 0 (4 - 5 < 0) = 4; without reservation 2 (5 - 1 >= 0: the unreserved lines) + 5
// (4 - 5 < 0: all lines less the 5) = 7. Production orders: CP 1 (3, no client order), CP 2 and CP 6: all 9;
// allocated to an order still open by the client kind 6, 1 (CMD 9 has nothing reserved open) and 6; none 3.
TEST(NetworkAnalyses, TheNodeIsWhatItsOrderAnalysesLeaveOpenForEveryKind) {
  ado::Connection* c = fixture::cakes();
  const QDateTime march(QDate(fixture::year(), 3, 4), QTime(10, 0));
  testing_db::insertRows(c, "Magazine", {"Magazin", "Denumire Magazin"}, {{"CL-Ș", "Cofetăria „La Ștefan”"}});
  testing_db::insertRows(c, "CC", {"Document", "Ec", "Data", "Tert"}, {{"CMD 7", 161, march, "CL-Ș"}, {"CMD 9", 161, march, "CL-Ș"}});
  testing_db::insertRows(c, "CL", {"Document", "Crt", "Cod", "Cantitate", "C"},
                         {{"CMD 7", 1, fixture::kTort, 5, true}, {"CMD 7", 2, fixture::kTort, 2, false},
                          {"CMD 9", 1, fixture::kTort, 4, true}, {"CMD 9", 2, fixture::kTort, 6, false}});
  testing_db::insertRows(c, "pC", {"Id", "Cod", "DataDoc", "Cantitate", "IdSup"}, {{"CP 6", fixture::kTort, march, 5, "CMD 9"}});
  testing_db::insertRows(c, "CoduriProdus", {"Cod Produs", "Denumire Produs", "Unitate De Vanzare"}, {{fixture::kTort, "Tort", "buc"}});
  const double client[] = {11, 4, 7};
  const double production[3][3] = {{9, 6, 3}, {9, 1, 3}, {9, 6, 3}};  // by client kind, then production kind
  // The TOTAL of an analysis's rest column, 0 when it finds nothing.
  const auto total = [c](const Analysis& a) {
    double sum = 0;
    for (ado::RecordsetPtr rs = c->Execute(a.sql, a.values); !rs->EOF_(); rs->MoveNext()) sum += rs->fields()[3].Value().toDouble();
    return sum;
  };
  for (int tipCC = 0; tipCC < 3; ++tipCC)
    for (int tipCP = 0; tipCP < 3; ++tipCP) {
      SCOPED_TRACE(QStringLiteral("comenzi de client %1, de productie %2").arg(tipCC).arg(tipCP).toStdString());
      OrderChoice choice = fixture::choiceOf(fixture::kTort);
      choice.tipCC = tipCC;
      choice.tipCP = tipCP;
      Network net;
      FixedCanvas canvas;
      ASSERT_EQ(LoadNetwork(*c, choice, net, canvas).kind, LoadOutcome::Built);
      const Node& tort = *net.node(fixture::kTort);
      const double clientRest = total(analysisFor(2, tort, choice)), productionRest = total(analysisFor(3, tort, choice));
      EXPECT_EQ(clientRest, client[tipCC]);
      EXPECT_EQ(productionRest, production[tipCC][tipCP]);
      EXPECT_EQ(tort.Cantitate, client[tipCC] + production[tipCC][tipCP]);
    }
  // The client chosen: both client orders are hers; of the production only what is allocated to them (1 + 5),
  // CP 1 serving no client order.
  OrderChoice hers = fixture::choiceOf(fixture::kTort);
  hers.clientCode = "CL-Ș";
  {
    Network net;
    FixedCanvas canvas;
    ASSERT_EQ(LoadNetwork(*c, hers, net, canvas).kind, LoadOutcome::Built);
    const Node& tort = *net.node(fixture::kTort);
    EXPECT_EQ(total(analysisFor(2, tort, hers)), 11);
    EXPECT_EQ(total(analysisFor(3, tort, hers)), 6);
    EXPECT_EQ(tort.Cantitate, 17);
  }
  // The order numbers read the same orders on the canvas and in its analyses: a lone "%" typed is every order,
  // "/" typed any characters, a number picked the order alone (CMD 7: its 7 cakes less the 1 CP 2 makes for it).
  struct Number {
    const char *cc, *cp;
    bool picked;
    double client, production;
  };
  for (const Number& k : {Number{"%", "", false, 11, 9}, Number{"", "%", false, 11, 9}, Number{"CMD /", "", false, 11, 9},
                          Number{"CMD 7", "", true, 6, 9}, Number{"", "CP 6", true, 11, 5}}) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.cc, k.cp).arg(k.picked).toStdString());
    OrderChoice choice = fixture::choiceOf(fixture::kTort);
    choice.cc = k.cc;
    choice.cp = k.cp;
    choice.ccPicked = choice.cpPicked = k.picked;
    Network net;
    FixedCanvas canvas;
    ASSERT_EQ(LoadNetwork(*c, choice, net, canvas).kind, LoadOutcome::Built);
    const Node& tort = *net.node(fixture::kTort);
    EXPECT_EQ(total(analysisFor(2, tort, choice)), k.client);
    EXPECT_EQ(total(analysisFor(3, tort, choice)), k.production);
    EXPECT_EQ(tort.Cantitate, k.client + k.production);
  }
  c->Execute("DELETE FROM pC WHERE Id = 'CP 6'");
  c->Execute("DELETE FROM CL WHERE Document IN ('CMD 7', 'CMD 9')");
  c->Execute("DELETE FROM CC WHERE Document IN ('CMD 7', 'CMD 9')");
  c->Execute("DELETE FROM Magazine WHERE Magazin = 'CL-Ș'");
  c->Execute("DELETE FROM CoduriProdus");
}

// A list longer than the grid holds: the grid widens by its scroll bar, so the last column is seen whole without
// scrolling across.
TEST(NetworkAnalyses, ALongListKeepsItsLastColumnWhole) {
  outside::FakeMessages messages;
  Analyses a;
  a.select(fixture::kTort);
  const Analysis longList{QStringLiteral("Necesar Materii Prime"), QStringLiteral("Necesar Materii Prime"),
                          QStringLiteral("SELECT 'MAT' + CAST(i AS varchar(10)) AS [Cod Produs], 'Materia primă „' + "
                                         "CAST(i AS varchar(10)) + '”' AS [Denumire Produs], convert(money, i * 1.5) "
                                         "AS [Necesar] FROM generate_series(1, 300) i"),
                          {}};
  ASSERT_TRUE(a.w->ShowAnalysisGrid(longList)) << messages.last().prompt.toStdString();
  QApplication::processEvents();
  forms::FlexGrid* grid = a.w->Grid;
  EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
  const int last = grid->Cols() - 1;
  EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width());
  EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
  EXPECT_LE(grid->x() + grid->width(), a.w->fraGrid->width());
}

// On a canvas taller than the screen, scrolled down to the node: the result opens beside the node, in view.
TEST(NetworkAnalyses, TheResultOpensBesideTheNodeInView) {
  outside::FakeMessages messages;
  Analyses a;
  a.w->setCanvasSize(30000, 150000);
  Node* tort = a.p.AllNetwork.node(fixture::kTort);
  tort->X = 20000;
  tort->Y = 120000;
  a.select(fixture::kTort);
  QMdiArea* area = a.p.frame()->area();
  QApplication::processEvents();
  const QPoint node = a.w->canvas->mapTo(area->viewport(), QPoint(forms::twipsToPixelsX(tort->X), forms::twipsToPixelsY(tort->Y)));
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + node.y() - 100);
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + node.x() - 100);
  a.w->menPop_Click(9);
  ASSERT_TRUE(a.w->fraGrid->isVisible()) << messages.last().prompt.toStdString();
  const QRect frame(a.w->fraGrid->mapTo(area->viewport(), QPoint()), a.w->fraGrid->size());
  const QPoint at = a.w->canvas->mapTo(area->viewport(), QPoint(forms::twipsToPixelsX(tort->X), forms::twipsToPixelsY(tort->Y)));
  EXPECT_TRUE(area->viewport()->rect().contains(frame)) << frame.x() << "," << frame.y() << " in " << area->viewport()->width()
                                                          << "x" << area->viewport()->height();
  // On the node's right, 400 twips away, across its height.
  EXPECT_NEAR(frame.left() - at.x(), forms::twipsToPixelsX(400), 1);
  EXPECT_TRUE(frame.top() <= at.y() && at.y() <= frame.bottom()) << frame.top() << " " << at.y();
}

TEST(NetworkAnalyses, TheProductLineNamesTheNodeAnalysed) {
  outside::FakeMessages messages;
  Analyses a;
  // The popup opened on the cake's node with a right click (closed as the user picks an entry), then an entry.
  const Node* tort = a.p.AllNetwork.node(fixture::kTort);
  QTimer::singleShot(30, [] {
    if (QWidget* m = QApplication::activePopupWidget()) m->close();
  });
  a.w->mouseDown(2, tort->X, tort->Y);
  EXPECT_EQ(a.w->menPop(0)->Caption(), "Denumire TORT-ȘĂ");
  a.w->menPop_Click(9);
  EXPECT_EQ(a.w->Label1->Caption(), "Cod Produs: TORT-ȘĂ,  Denumire Produs: Denumire TORT-ȘĂ");
  // Another node chosen without its popup: its own name, not the one the popup showed.
  a.select("BLAT");
  a.w->menPop_Click(8);
  EXPECT_EQ(a.w->Label1->Caption(), "Cod Produs: BLAT,  Denumire Produs: Denumire BLAT");
  EXPECT_TRUE(messages.calls().isEmpty()) << messages.last().prompt.toStdString();
}

TEST(NetworkAnalyses, ACentreWithoutCapacityIsNamedAndTheSheetGoesToTheViewer) {
  outside::FakeMessages messages;
  Analyses a;
  a.p.AllNetwork.AddNode(1500, 9000, "OPRIT", 1, 0);
  a.select("OPRIT");
  a.w->menPop_Click(8);
  EXPECT_EQ(messages.last().prompt, "Centrul de productie GOL are capacitatea 0 pe zi!");

  QPointer<SheetViewer> viewer;
  com::ScopedFactory fake("RecipePrint.dllFisaTSQL", [&](QObject* parent) { return viewer = new SheetViewer(parent); });
  a.select(fixture::kTort);
  a.w->menPop_Click(10);
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->got.join(" | "), "0 | /opt/catastif | 12 | BLAT | CREMĂ | CUPTOR");
  a.select("FĂINĂ");
  a.w->menPop_Click(10);
  EXPECT_EQ(messages.last().prompt, "Acest produs nu are o fisa tehnologica atasata!");
}

TEST(NetworkAnalyses, ALostConnectionAndAMissingViewerAreToldAndTheNetworkStays) {
  outside::FakeMessages messages;
  Analyses a;
  a.select(fixture::kTort);
  const int nodes = a.p.AllNetwork.AllNodes.size();
  // The server ends the program's session between two analyses: the next one opens it again.
  const qint64 pid = a.p.NetworkConnection()->Execute("SELECT pg_backend_pid()")->fields()[0].Value().toLongLong();
  testing_db::connection()->Execute("SELECT pg_terminate_backend(?)", {int(pid)});
  a.w->menPop_Click(9);
  a.w->menPop_Click(9);
  EXPECT_TRUE(a.shown().endsWith("BLAT |  | 8\nCREMĂ |  | 4")) << a.shown().toStdString();
  EXPECT_EQ(a.p.AllNetwork.AllNodes.size(), nodes);
  EXPECT_EQ(a.p.AllNetwork.SelectedNode, a.p.AllNetwork.node(fixture::kTort));

  // The print viewer missing: told as an error, the window goes on.
  messages.clear();
  {
    com::ScopedFactory missing("RecipePrint.dllFisaTSQL", [](QObject*) -> QObject* { return nullptr; });
    a.w->menPop_Click(10);
  }
  ASSERT_EQ(messages.calls().size(), 1);
  EXPECT_TRUE(messages.last().prompt.startsWith("429 - ")) << messages.last().prompt.toStdString();
  EXPECT_EQ(messages.last().title, "Eroare!");
  a.w->menPop_Click(8);
  EXPECT_TRUE(a.shown().startsWith("Timpi Executie Segment")) << a.shown().toStdString();
}

#include "analyses_test.moc"

// The printed network names what it shows and keeps its legend within the page: the cake and the orders it was
// built from in its title, every word of the legend on the page; without a printer the menu offers the PDF and a
// "Nu" leaves nothing printed.
TEST(NetworkAnalyses, ThePrintedNetworkNamesItsProductAndKeepsItsLegend) {
  outside::FakeMessages messages;
  Analyses a;
  QTemporaryDir dir;
  const QString file = dir.filePath("retea.pdf");
  a.w->PrintNetwork(file);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  for (const QString& shown : {QStringLiteral("Structura Productiei - %1 Denumire %1").arg(fixture::kTort),
                               QStringLiteral("comenzi de productie: toate; comenzi clienti: toate"),
                               QStringLiteral("Legenda: drumul critic cu rosu"), QStringLiteral("sub Fn durata retelei in zile.")})
    EXPECT_TRUE(printed.contains(shown)) << shown.toStdString() << "\n" << printed.toStdString();
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  messages.answer(outside::mb::No);
  for (QAction* m : a.p.frame()->shownMenuBar()->actions())
    if (m->text() == "Ti&pareste Ecran") m->trigger();
  EXPECT_EQ(messages.last().prompt,
            "Nu este instalata nicio imprimanta: reteaua nu poate fi tiparita.\r\nO puteti salva intr-un fisier PDF si "
            "tipari fisierul pe alt calculator. Salvati reteaua in PDF?");
  EXPECT_TRUE(a.w->isVisible());
}
