#include "reports/marginreport/query.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"

namespace marginreport {
namespace {

const QString kProducts = QStringLiteral("Produse");

QString inList(const QList<int>& values) {
  QStringList out;
  for (int v : values) out << QString::number(v);
  return out.join(QStringLiteral(", "));
}

// One source of the query: its header and line tables, the header's partner column.
struct Source {
  QString header, lines, partner;
  QList<int> kinds;
  bool exportDocument;
};

// The group value of a criterion on a source; empty for "Produse".
QString level2(const QString& criterion, const Source& s) {
  if (criterion == QLatin1String("Categorii de produse")) return frame::productKindLabelSql(QStringLiteral("TipuriProduse.Fel"));
  if (criterion == QLatin1String("Tipuri de produse")) return QStringLiteral("TipuriProduse.[Tip Produs]");
  if (criterion == QLatin1String("Grupe de produse")) return QStringLiteral("GrupeProdus.[Grupa Produs]");
  if (criterion == QLatin1String("Subgrupe de produse")) return QStringLiteral("Subgrupeprodus.[Subgrupa Produs]");
  if (criterion == QLatin1String("Tipuri de clienti")) return QStringLiteral("Magazine.[Tip Client]");
  if (criterion == QLatin1String("Categorii de clienti")) return QStringLiteral("Magazine.[Categorie Client]");
  if (criterion == QLatin1String("Clienti")) return QStringLiteral("Magazine.Magazin + '   ' + Magazine.[Denumire Magazin]");
  if (criterion == QLatin1String("Depozite")) return s.header + QStringLiteral(".Depozit");
  if (criterion == QLatin1String("Agenti")) return s.header + QStringLiteral(".Agent");
  if (criterion == QLatin1String("Zi")) return QStringLiteral("CONVERT(varchar(10), %1.[Data Documentului], 103)").arg(s.header);
  return {};
}

QString part(const ProfitFilters& f, const Source& s, frame::Statement& st) {
  const QString date = s.header + QStringLiteral(".[Data Documentului]");
  const QString period = (f.monthly ? QStringLiteral("MONTH(%1)") : QStringLiteral("YEAR(%1)")).arg(date);
  const QString group = level2(f.criterion, s);
  const bool productRows = f.criterion == kProducts || !f.totals;
  const QString product = QStringLiteral("CoduriProdus.[Cod Produs] + '  ' + CoduriProdus.[Denumire Produs]");
  const QString qty = s.lines + QStringLiteral(".Cantitatea");
  // A line's value as typed where it holds one; else its quantity times its price less the discount.
  const QString net =
      QStringLiteral("COALESCE(%1.[Valoare Linie], %1.Pret * (1 - COALESCE(%1.Discount, 0) / 100) * %2)").arg(s.lines, qty);
  // Each line at its own depot's discharge price of the document's month; none known: cost 0.
  const QString cost = QStringLiteral("COALESCE(StatisticaProduse.PretDescarcare, 0) * %1").arg(qty);
  const QString sign = QStringLiteral("CASE WHEN %1.EC IN (%2) THEN 1 ELSE -1 END")
                           .arg(s.header, inList(s.exportDocument ? QList<int>{13, 77} : QList<int>{5, 7, 9, 11, 72, 74, 75}));
  // A product with no pieces per box counts no boxes.
  const QString boxes = QStringLiteral("CASE WHEN CoduriProdus.[Bucati La Bax] = 0 THEN 0 ELSE %1 / CoduriProdus.[Bucati La Bax] END").arg(qty);

  QStringList cols{period + QStringLiteral(" AS Luna")};
  if (!group.isEmpty()) cols << group + QStringLiteral(" AS Level2");
  cols << (productRows ? product : QStringLiteral("''")) + QStringLiteral(" AS CodP");
  const QString sumNet = QStringLiteral("SUM(%1 * %2)").arg(sign, net);
  const QString sumCost = QStringLiteral("SUM(%1 * %2)").arg(sign, cost);
  // Value and cost to the ban, the profit their difference: a row's printed profit is its printed value less
  // its printed cost, and so are the totals.
  cols << QStringLiteral("SUM(%1 * %2) AS Baxuri").arg(sign, boxes) << QStringLiteral("ROUND(%1, 2) AS ValNet").arg(sumNet)
       << QStringLiteral("ROUND(%1, 2) AS CostMarfa").arg(sumCost)
       << QStringLiteral("CASE WHEN %1 <> 0 THEN (%1 - %2) / %1 * 100 ELSE 100 END AS RataProfit").arg(sumNet, sumCost)
       << QStringLiteral("ROUND(%1, 2) - ROUND(%2, 2) AS Profit").arg(sumNet, sumCost);

  const QString& p = f.soc;
  QString from = QStringLiteral(
                     "%1CoduriProdus WITH (nolock)"
                     " INNER JOIN %1Subgrupeprodus WITH (nolock) ON CoduriProdus.[Subgrupa Produs] = Subgrupeprodus.[Subgrupa Produs]"
                     " INNER JOIN %1GrupeProdus WITH (nolock) ON Subgrupeprodus.[Grupa Produs] = GrupeProdus.[Grupa Produs]"
                     " INNER JOIN %1TipuriProduse WITH (nolock) ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]"
                     " INNER JOIN %1%2 WITH (nolock) ON %2.[Cod Produs] = CoduriProdus.[Cod Produs]"
                     " INNER JOIN %1%3 WITH (nolock) ON %3.Document = %2.Document"
                     " INNER JOIN %1Magazine WITH (nolock) ON %3.%4 = Magazine.Magazin"
                     " LEFT OUTER JOIN %1StatisticaProduse WITH (nolock) ON StatisticaProduse.[Cod Produs] = CoduriProdus.[Cod Produs]"
                     " AND StatisticaProduse.IdDepozit = %3.Depozit AND StatisticaProduse.Luna = MONTH(%5)")
                     .arg(p, s.lines, s.header, s.partner, date);

  QStringList where;
  where << (s.kinds.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("%1.EC IN (%2)").arg(s.header, inList(s.kinds)));
  if (!f.depots.isEmpty()) {
    QVariantList depots;
    for (int d : f.depots) depots << d;
    where << QStringLiteral("%1.Depozit IN (%2)").arg(s.header, st.bindList(depots));
  }
  if (!f.agentCode.trimmed().isEmpty()) {
    bool number = false;
    const int agent = f.agentCode.trimmed().toInt(&number);
    where << QStringLiteral("%1.Agent = %2").arg(s.header, st.bind(number ? QVariant(agent) : QVariant(f.agentCode)));
  }
  // Both days whole: a document of the last day counts whatever its hour.
  where << QStringLiteral("%1 >= %2").arg(date, st.bind(f.from)) << QStringLiteral("%1 < %2").arg(date, st.bind(f.to.addDays(1)));
  if (f.kindLabel == QLatin1String("Produse Finite")) where << QStringLiteral("TipuriProduse.Fel = 3");
  else if (f.kindLabel == QLatin1String("Produse Finite in Consignatie")) where << QStringLiteral("TipuriProduse.Fel = 4");
  else where << QStringLiteral("TipuriProduse.Fel IN (3, 4)");
  f.products.addProductPartnerConditions(where, st, {QStringLiteral("Magazine.[Tip Client]"),
                                                     QStringLiteral("Magazine.[Categorie Client]"), QStringLiteral("Magazine.Magazin")});
  where << QStringLiteral("YEAR(%1) = %2").arg(date, st.bind(f.year));

  QStringList groupBy{period};
  if (!group.isEmpty()) groupBy << group;
  if (productRows) groupBy << QStringLiteral("CoduriProdus.[Cod Produs]") << QStringLiteral("CoduriProdus.[Denumire Produs]");
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %4")
      .arg(cols.join(QStringLiteral(", ")), from, frame::allOf(where), groupBy.join(QStringLiteral(", ")));
}

QString caption(const QString& criterion) {
  static const QHash<QString, QString> captions = {
      {"Categorii de produse", "Categoria de produse:"}, {"Tipuri de produse", "Tipul de produse:"},
      {"Grupe de produse", "Grupa de produse:"},         {"Subgrupe de produse", "Subgrupa de produse:"},
      {"Tipuri de clienti", "Tip de client:"},           {"Categorii de clienti", "Categorie clienti:"},
      {"Clienti", "Denumire client:"},                   {"Depozite", "Denumire depozit:"},
      {"Agenti", "Denumire agent:"},                     {"Zi", "Ziua :"}};
  return captions.value(criterion);
}

}  // namespace

const QStringList& criteria() {
  static const QStringList c = {"Categorii de produse", "Tipuri de produse",    "Grupe de produse", "Subgrupe de produse",
                                "Produse",              "Tipuri de clienti",    "Categorii de clienti", "Clienti",
                                "Depozite",             "Agenti",               "Zi"};
  return c;
}

Kinds kindsOf(int selection) {
  switch (selection) {
    case Notes: return {{5, 6, 7, 8}, {}};
    case Invoices: return {{9, 10, 11, 12, 72, 73, 74, 75, 76}, {13, 77, 78}};
    // Kinds 11 and 12 bill delivery notes already counted among the notes: "Facturi" only, as in the sales report.
    default: return {{5, 6, 7, 8, 9, 10, 72, 73, 74, 75, 76}, {13, 77, 78}};
  }
}

ProfitFilters readFilters(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  ProfitFilters f;
  f.criterion = c.text(QStringLiteral("cmbTipRaport"));
  f.totals = c.value(QStringLiteral("chkTotale")) == 1;
  f.monthly = c.listIndex(QStringLiteral("cmbSortare")) != 1;
  f.selection = qMax(0, c.listIndex(QStringLiteral("cmbSelectie")));
  f.depots = frame::tickedDepots(c);
  f.kindLabel = c.listIndex(QStringLiteral("cmbCategorie")) > 0 ? c.text(QStringLiteral("cmbCategorie")) : QString();
  f.products.readProductPartner(fc);
  f.products.productKind = 0;  // the kind is read apart: the window's combo lists two kinds only
  f.agentCode = fc.chosen(QStringLiteral("ChosenAgentCode"));
  f.from = c.date(QStringLiteral("Deladata"));
  f.to = c.date(QStringLiteral("Ladata"));
  f.year = fc.year();
  f.soc = fc.soc();
  return f;
}

frame::Statement profitStatement(const ProfitFilters& f) {
  const Kinds k = kindsOf(f.selection);
  frame::Statement st;
  const QString sales = part(f, {QStringLiteral("CAP_IESIRI"), QStringLiteral("Linii_IESIRI"), QStringLiteral("Client"), k.sales, false}, st);
  const QString exports =
      part(f, {QStringLiteral("CapDocIntE"), QStringLiteral("[Linii DocIntE]"), QStringLiteral("Furnizor"), k.exports, true}, st);
  st.text = sales + QStringLiteral(" UNION ALL ") + exports;
  return st;
}

ProfitLayout profitLayout(const ProfitFilters& f) {
  ProfitLayout l;
  const bool products = f.criterion == kProducts;
  l.reportObject = f.monthly ? QStringLiteral("CRProfit") : QStringLiteral("CRProfitTotal");
  l.withoutGrouping = products;
  if (products) l.suppressed << QStringLiteral("Section7");
  if (!f.totals) return l;
  if (f.monthly) {
    l.suppressed << QStringLiteral("Text2") << QStringLiteral("Section5") << QStringLiteral("Section11");
    l.shown << QStringLiteral("Field49") << QStringLiteral("Section12");
    if (products)
      l.suppressed << QStringLiteral("Text6") << QStringLiteral("Text12") << QStringLiteral("Field27") << QStringLiteral("Text15")
                   << QStringLiteral("Line7");
    else
      l.texts << qMakePair(QStringLiteral("Text15"), caption(f.criterion));
  } else {
    l.shown << QStringLiteral("Section1") << QStringLiteral("Field49");
    l.suppressed << QStringLiteral("Text2") << QStringLiteral("Section5") << QStringLiteral("Section11");
    if (!products) l.texts << qMakePair(QStringLiteral("Text7"), caption(f.criterion));
  }
  return l;
}

QString selectionText(const ProfitFilters& f) {
  static const QStringList selections = {QStringLiteral("Avize si Facturi"), QStringLiteral("Avize"), QStringLiteral("Facturi")};
  QStringList parts = frame::periodAndDepots(f.from, f.to, selections.value(f.selection), f.depots);
  // The report reads finished products only, own or in consignment: the print says so when no
  // category narrows it further.
  parts << QStringLiteral("Categorie: ") +
               (f.kindLabel.isEmpty() ? QStringLiteral("Produse Finite si Produse Finite in Consignatie") : f.kindLabel);
  parts << f.products.selectionParts(QStringLiteral("client"));
  if (!f.agentCode.trimmed().isEmpty()) parts << QStringLiteral("Agent: ") + f.agentCode.trimmed();
  return parts.join(QStringLiteral("; "));
}

frame::RunPlan runPlan(const ProfitFilters& f) {
  const ProfitLayout l = profitLayout(f);
  frame::RunPlan p;
  p.statement = profitStatement(f);
  p.reportObject = l.reportObject;
  p.suppressed = l.suppressed;
  p.texts = l.texts;
  p.texts << qMakePair(QStringLiteral("Selectie"), selectionText(f));
  p.prepare = [shown = l.shown, withoutGrouping = l.withoutGrouping](report::Report& r) {
    for (const QString& member : shown) r.setSuppress(member, false);
    // Without a grouping value the report groups by its period alone.
    if (withoutGrouping) r.removeGroup(2);
    // Each total row's profit rate, from its own totals as printed (100 where nothing was sold, as a line's).
    for (const QString& level : {QStringLiteral("Grupa"), QStringLiteral("Perioada"), QStringLiteral("General")}) {
      const QString total = QStringLiteral("Total") + level;
      for (const report::SectionDef& section : r.definition().sections)
        for (const report::ObjectDef& o : section.objects)
          if (o.name == total + QStringLiteral("Rata"))
            r.onFormat(section.name, [total](report::FormatContext& c) {
              const double net = c.fieldValue(total + QStringLiteral("ValNet")).toDouble();
              const double profit = c.fieldValue(total + QStringLiteral("Profit")).toDouble();
              report::ObjectState& rate = c.object(total + QStringLiteral("Rata"));
              rate.value = net != 0 ? profit / net * 100 : 100.0;
              rate.valueSet = true;
            });
    }
  };
  return p;
}

}  // namespace marginreport
