// The ledgers over the demo company at about 1,000,000 lines of zContaLinii_I (scale 230): the synthetic
// and the analytic trial balance of the year, and the account sheet of every account beginning with 4111
// ("Incepe cu ..."), each from the click on "Raporteaza" to the viewer's first page against its statement
// run directly on the server. See bench/kit/benchkit.h for the command line.
#include "bench/kit/benchkit.h"
#include "bench/kit/display.h"
#include "reports/frame/ledgerargs.h"
#include "reports/frame/ledgerwindow.h"
#include "reports/frame/reportwindow.h"

namespace {

namespace name = frame::ledger::name;

// The whole financial year, amounts in lei.
void wholeYear(benchkit::Bench& b, frame::ReportWindow& w) {
  w.controls().setDate(name::From, QDate(b.year(), 1, 1));
  w.controls().setDate(name::To, QDate(b.year(), 12, 31));
}

void currency(frame::ReportWindow& w, const QString& text) {
  for (int i = 0; i < w.controls().listCount(name::Currency); ++i)
    if (w.controls().listItem(name::Currency, i) == text) return w.controls().setListIndex(name::Currency, i);
  benchkit::fail(QString("moneda %1 lipseste din lista").arg(text));
}

benchkit::Case trialBalance(const QString& caption, int kind) {
  return {caption, QStringLiteral("Balanta Contabila"), [kind](benchkit::Bench& b, frame::ReportWindow& w) {
            wholeYear(b, w);
            w.controls().setListIndex(name::Kind, kind);
            currency(w, QStringLiteral("Echivalent ROL"));
          }};
}

}  // namespace

int main(int argc, char** argv) {
  benchkit::offscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchkit::Bench bench(app, "ledgers_bench", 230);
  if (!bench.ready()) return 1;
  bench.sayCounts({{"linii zContaLinii_I", "SELECT COUNT(*) FROM zContaLinii_I"}});
  const QList<benchkit::Case> cases = {
      trialBalance(QStringLiteral("balanta sintetica"), 0),
      trialBalance(QStringLiteral("balanta analitica"), 1),
      {QStringLiteral("fisa contului 4111 (Incepe cu ...)"), QStringLiteral("Fisa Cont"),
       [](benchkit::Bench& b, frame::ReportWindow& w) {
         wholeYear(b, w);
         currency(w, QStringLiteral("Echivalent ROL"));
         // As after a choice in the account's list: the text stands, not edited since.
         w.controls().setText(name::Account, QStringLiteral("4111"));
         w.controls().setDataChanged(name::Account, false);
         w.controls().setListIndex(name::Operatie, frame::ledger::kStartsWith);
       }},
  };
  return bench.run(cases);
}
