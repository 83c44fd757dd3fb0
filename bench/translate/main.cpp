// Cost of translating the statements the components write: every call of translate() (cold) and a
// lookup in a cache keyed by company and text, as ado::Connection keeps one (target: under 5 us).
// The catalog is offline (schemas admvarnel and demo_2026): no server is involved.
#include "platform/ado/translator.h"

#include <QCoreApplication>
#include <QHash>
#include <chrono>
#include <cstdio>

namespace {

// Times ado::Translator on a fixed set of SQL Server statements and turns the outcome into an exit
// status. For each statement main() first translates the text again and again, then repeats the
// work through a hash in which the first pass translates and the later ones look up.
// microseconds() turns both spans into a figure per call. The slowest cached figure alone decides
// between exit 0 and 1; the cold figures are only printed.
const char* const kStatements[] = {
    " SELECT str(Depozite.Depozit,len(Depozite.Depozit),0) + ' - ' + Depozite.[Denumire Depozit] FROM Depozite",
    "SELECT An FROM An",
    "SELECT DenumireS FROM AdmVarnel.dbo.Societati WHERE Id=?",
    "SELECT ISNULL(MAX([zConta_IDef].[IdInregistrare]),0) +1 AS MaxOfDocument From [zConta_IDef] WITH (ROWLOCK,XLOCK) ",
    "select Depozit as DEP,[Denumire Depozit]as Denumire ,convert(nvarchar, Furnizori,103) as [Doc furnizori],"
    "convert(nvarchar, Clienti,103) as [Doc clienti],convert(nvarchar, Altele,103) as [Alte doc]  From Depozite",
    "SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs] FROM CoduriProdus WITH (NOLOCK) "
    "WHERE CoduriProdus.[Denumire Produs] LIKE ? ORDER BY CoduriProdus.[Denumire Produs]",
    "SELECT [CAP_IESIRI].[Data Documentului] as Me, CONVERT(NVARCHAR,[CAP_IESIRI].[Data Documentului],3) AS Data, "
    "CAP_IESIRI.Document AS Numar, CAP_IESIRI.[Denumire Client] AS Denumirea, Magazine.[Cod Fiscal] AS CodulFiscal, "
    "SUM(Linii_IESIRI.Cantitatea * Linii_IESIRI.Pret) AS Valoare FROM CAP_IESIRI WITH (NOLOCK) "
    "INNER JOIN Linii_IESIRI WITH (NOLOCK) ON Linii_IESIRI.Document = CAP_IESIRI.Document "
    "LEFT JOIN Magazine WITH (NOLOCK) ON Magazine.Client = CAP_IESIRI.Client "
    "WHERE CAP_IESIRI.[Data Documentului] BETWEEN ? AND ? AND CAP_IESIRI.EC IN (9, 10, 11, 12) "
    "GROUP BY [CAP_IESIRI].[Data Documentului], CAP_IESIRI.Document, CAP_IESIRI.[Denumire Client], Magazine.[Cod Fiscal] "
    "ORDER BY Me, Numar",
    "SELECT TOP 1 Curs FROM [Curs Valutar] WHERE Data <= ? AND DATEDIFF(day, Data, ?) < 30 ORDER BY Data DESC",
    "UPDATE C SET C.Validat = 1 FROM CapDocInt C INNER JOIN Furnizori F ON F.Furnizor = C.Furnizor WHERE F.Tip = ?",
    "INSERT INTO zConta_DecontTVA (Luna, TipCont, Cont) VALUES (?, ?, ?)",
};

// Converts to floating point before dividing, so fractions of a microsecond survive: 50 ms over
// 20000 calls gives 2.5. n must not be 0.
double microseconds(std::chrono::steady_clock::duration d, long n) {
  return std::chrono::duration<double, std::micro>(d).count() / double(n);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // An argument that is not a number reads as 0 and is raised to 1, which keeps the divisions by
  // rounds defined.
  const long rounds = argc > 1 ? std::max(1L, std::atol(argv[1])) : 20000;
  auto catalog = ado::Catalog::offline({"admvarnel", "demo_2026"});
  const QString company = QStringLiteral("demo_2026");
  QHash<QString, ado::Translation> cache;
  using clock = std::chrono::steady_clock;

  std::printf("%-8s %12s %12s  %s\n", "statement", "cold us", "cached us", "text");
  double coldSum = 0, cachedSum = 0, cachedWorst = 0;
  int count = 0;
  for (const char* s : kStatements) {
    const QString text = QString::fromUtf8(s);
    ado::Translator translator(catalog.get(), company);
    long sink = 0;
    auto t0 = clock::now();
    for (long i = 0; i < rounds; ++i) sink += translator.translate(text).sql.size();
    const double cold = microseconds(clock::now() - t0, rounds);

    // The connection's cache: key = company + separator + text, built at every call.
    t0 = clock::now();
    // The one miss of each text falls inside this span and is spread over the rounds: a
    // translation of 100 us adds 0.005 us at 20000 rounds, but is the whole figure at 1 round.
    for (long i = 0; i < rounds; ++i) {
      QString key;
      key.reserve(company.size() + 1 + text.size());
      key += company;
      // Keeps the two parts of the key apart: without it "ab" with "c" would give the same key as
      // "a" with "bc".
      key += QChar(0x1f);
      key += text;
      auto it = cache.constFind(key);
      if (it == cache.constEnd()) it = cache.insert(key, translator.translate(text, false));
      sink += it->sql.size();
    }
    const double cached = microseconds(clock::now() - t0, rounds);
    // Reading sink makes the loops' results count, so the compiler cannot drop the work being
    // timed.
    if (sink == 0) std::printf("?");
    std::printf("%-8d %12.2f %12.3f  %s\n", ++count, cold, cached, qPrintable(text.simplified().left(70)));
    coldSum += cold;
    cachedSum += cached;
    cachedWorst = std::max(cachedWorst, cached);
  }
  std::printf("\nmean: cold %.2f us, cached %.3f us (worst cached %.3f us; target under 5 us), %ld rounds each\n",
              coldSum / count, cachedSum / count, cachedWorst, rounds);
  return cachedWorst < 5.0 ? 0 : 1;
}
