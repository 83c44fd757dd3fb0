#include "reports/goodsreceived/query.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/stockfilters.h"

namespace goodsreceived {
namespace {

const QString kSupplier = QStringLiteral("Furnizor");
const QString kHeader = QStringLiteral("[Cap INTRARI]");
const QString kLines = QStringLiteral("[Linii Intrari]");

// The day the goods entered the depot, as a date and as the text a level shows (dd/mm/yyyy).
const QString kReceived = QStringLiteral("[Cap INTRARI].[Data Intrare Gestiune]");
QString day() { return QStringLiteral("CAST(%1 AS date)").arg(kReceived); }
QString dayText() { return QStringLiteral("CONVERT(varchar(10), %1, 103)").arg(kReceived); }
const QString kSupplierText = QStringLiteral("Furnizori.Furnizor + ' ' + COALESCE(Furnizori.[Denumire Furnizor], '')");

// The note's number: what follows the four characters of its prefix, when that is all digits. Any other
// number (a letter, a slash, nothing) has none, and its note sorts after the numbered ones.
QString noteNumber() {
  const QString rest = QStringLiteral("LTRIM(RTRIM(SUBSTRING(%1.Document, 5, 20)))").arg(kHeader);
  return QStringLiteral("CASE WHEN %1 <> '' AND %1 NOT LIKE '%[^0-9]%' THEN CONVERT(bigint, %1) END").arg(rest);
}

// The receipt's date per day, the note's number (unnumbered ones last), the note and its line: the order
// within the two levels.
QString noteOrder() {
  const QString nr = noteNumber();
  return QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1, %2.Document, %2.IdDocument, %3.Crt")
      .arg(nr, kHeader, kLines);
}

}  // namespace

const QList<int>& reportedKinds() {
  static const QList<int> kinds = {0, 3, 4, 7, 8};
  return kinds;
}

QStringList categoryEntries() {
  QStringList entries{QString()};
  for (int kind : reportedKinds()) entries << frame::productKindLabels().at(kind);
  return entries;
}

ReceiptFilters readFilters(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  ReceiptFilters f;
  f.byDay = c.text(QStringLiteral("cmbTipRaport")) != kSupplier;
  f.totals = c.value(QStringLiteral("chkTotale")) == 1;
  f.selection = qMax(0, c.listIndex(QStringLiteral("cmbSelectie")));
  f.depots = frame::tickedDepots(c);
  // The chosen category by its label: the kind whose label it is.
  if (c.listIndex(QStringLiteral("cmbCategorie")) > 0)
    f.kind = int(frame::productKindLabels().indexOf(c.text(QStringLiteral("cmbCategorie"))));
  f.products.readProductPartner(fc);
  f.products.productKind = 0;  // read apart: the combo lists the reported kinds only
  f.agentCode = fc.chosen(QStringLiteral("ChosenAgentCode"));
  f.from = c.date(QStringLiteral("Deladata"));
  f.to = c.date(QStringLiteral("Ladata"));
  return f;
}

frame::Statement receiptStatement(const ReceiptFilters& f) {
  frame::Statement st;
  QStringList where;
  // Both days whole: a note of the last day counts whatever its hour.
  where << QStringLiteral("%1 >= %2").arg(kReceived, st.bind(f.from))
        << QStringLiteral("%1 < %2").arg(kReceived, st.bind(f.to.addDays(1)));
  if (f.selection == Notes) where << kHeader + QStringLiteral(".[Tip Document] = 'A'");
  if (f.selection == Invoices) where << kHeader + QStringLiteral(".[Tip Document] <> 'A'");
  if (!f.depots.isEmpty()) {
    QVariantList depots;
    for (int d : f.depots) depots << d;
    where << QStringLiteral("%1.Depozit IN (%2)").arg(kHeader, st.bindList(depots));
  }
  if (!f.agentCode.trimmed().isEmpty()) {
    // Agents are numbered: a code that is no number has no supplier.
    bool number = false;
    const qlonglong agent = f.agentCode.trimmed().toLongLong(&number);
    where << (number ? QStringLiteral("Furnizori.Agent = %1").arg(st.bind(agent)) : QStringLiteral("1 = 0"));
  }
  if (f.kind < 0) {
    QStringList kinds;
    for (int k : reportedKinds()) kinds << QString::number(k);
    where << QStringLiteral("TipuriProduse.Fel IN (%1)").arg(kinds.join(QStringLiteral(", ")));
  } else {
    where << QStringLiteral("TipuriProduse.Fel = %1").arg(f.kind);
  }
  f.products.addProductPartnerConditions(where, st, {QStringLiteral("Furnizori.[Tip Furnizor]"),
                                                     QStringLiteral("Furnizori.[Categorie Furnizor]"),
                                                     QStringLiteral("Furnizori.Furnizor")});

  const QString level1 = f.byDay ? dayText() : kSupplierText;
  const QString level2 = f.byDay ? kSupplierText : dayText();
  const QString purchase = kLines + QStringLiteral(".[Pret Achizitie]");
  const QStringList cols = {
      level1 + QStringLiteral(" AS Level1"),
      kReceived + QStringLiteral(" AS Data"),
      level2 + QStringLiteral(" AS Level2"),
      noteNumber() + QStringLiteral(" AS Nr"),
      QStringLiteral("COALESCE(%1.Document, '') + ' din ' + COALESCE(%1.[Tip Document], '') + ': ' + "
                     "CONVERT(varchar(12), %1.IdDocument) AS NIR")
          .arg(kHeader),
      kLines + QStringLiteral(".Crt AS CRT"),
      QStringLiteral("CoduriProdus.[Cod Produs] + ' ' + COALESCE(CoduriProdus.[Denumire Produs], '') AS CodP"),
      kLines + QStringLiteral(".Cantitatea AS Cant"),
      purchase + QStringLiteral(" AS PA"),
      kLines + QStringLiteral(".PretV AS PretV"),
      QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE %2.PretV / %1 END AS Adaos").arg(purchase, kLines),
      // The line's values at both prices, which the totals' average prices are weighted by.
      QStringLiteral("%1.Cantitatea * %2 AS ValPA").arg(kLines, purchase),
      QStringLiteral("%1.Cantitatea * %1.PretV AS ValPV").arg(kLines),
  };
  const QString from = QStringLiteral(
      "[Linii Intrari] INNER JOIN [Cap INTRARI] ON [Linii Intrari].IdDocument = [Cap INTRARI].IdDocument"
      " INNER JOIN CoduriProdus ON [Linii Intrari].[Cod Produs] = CoduriProdus.[Cod Produs]"
      " INNER JOIN Subgrupeprodus ON CoduriProdus.[Subgrupa Produs] = Subgrupeprodus.[Subgrupa Produs]"
      " INNER JOIN GrupeProdus ON Subgrupeprodus.[Grupa Produs] = GrupeProdus.[Grupa Produs]"
      " INNER JOIN TipuriProduse ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]"
      " INNER JOIN Furnizori ON [Cap INTRARI].Furnizor = Furnizori.Furnizor"
      " INNER JOIN [Tip Furnizor] ON Furnizori.[Tip Furnizor] = [Tip Furnizor].[Tip Furnizor]");
  // Each level's rows together: the day of a receipt, never its hour, so that the notes of one supplier
  // on one day stay in one group whatever came in between.
  const QString supplierOrder = QStringLiteral("Furnizori.Furnizor, Furnizori.[Denumire Furnizor]");
  const QString order = f.byDay ? day() + QStringLiteral(", ") + supplierOrder : supplierOrder + QStringLiteral(", ") + day();
  st.text = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4, %5")
                .arg(cols.join(QStringLiteral(", ")), from, frame::allOf(where), order, noteOrder());
  return st;
}

QString selectionText(const ReceiptFilters& f) {
  static const QStringList selections = {QStringLiteral("Avize si Facturi"), QStringLiteral("Avize"), QStringLiteral("Facturi")};
  QStringList parts = frame::periodAndDepots(f.from, f.to, selections.value(f.selection), f.depots);
  if (f.kind >= 0) parts << QStringLiteral("Categorie: ") + frame::productKindLabels().value(f.kind);
  parts << f.products.selectionParts(QStringLiteral("furnizor"));
  if (!f.agentCode.trimmed().isEmpty()) parts << QStringLiteral("Agent: ") + f.agentCode.trimmed();
  return parts.join(QStringLiteral("; "));
}

ReceiptLayout receiptLayout(const ReceiptFilters& f) {
  ReceiptLayout l;
  const QString supplier = QStringLiteral("Furnizor:"), date = QStringLiteral("Data:");
  l.texts << qMakePair(QStringLiteral("TitluNivel1"), f.byDay ? date : supplier)
          << qMakePair(QStringLiteral("TitluNivel2"), f.byDay ? supplier : date)
          << qMakePair(QStringLiteral("Selectie"), selectionText(f));
  if (!f.totals) return l;
  // The totals form: one line per group with its averaged prices, no note lines.
  l.suppressed << QStringLiteral("Section4") << QStringLiteral("Section5") << QStringLiteral("TitluNIR")
               << QStringLiteral("TitluCrt") << QStringLiteral("LinieNivel2") << QStringLiteral("LinieNivel1");
  l.texts << qMakePair(QStringLiteral("TitluPA"), QStringLiteral("Pret de achizitie\r\nmediu"))
          << qMakePair(QStringLiteral("TitluAdaos"), QStringLiteral("% Adaos\r\nmediu"))
          << qMakePair(QStringLiteral("TitluPV"), QStringLiteral("Pret de vanzare\r\n mediu (de ref.)"));
  return l;
}

namespace {

// What prints under "% Adaos": the markup in percent of a ratio of the sale reference price to the
// purchase price; none where there is no purchase price (ratio 0).
double markupPercent(double ratio) { return ratio == 0 ? 0 : (ratio - 1) * 100; }

// The group footers and the report footer, each with its average prices weighted by quantity (MediePA_n,
// MediePV_n: the group's value at the price over its quantity, ValoarePA_n / SumaCant_n; a storno line
// counts with its minus sign) and the markup they give (ProcentAdaos_n).
const QList<QPair<QString, QString>> kTotals = {
    {QStringLiteral("Section6"), QStringLiteral("2")}, {QStringLiteral("Section7"), QStringLiteral("1")},
    {QStringLiteral("Section8"), QStringLiteral("0")}};

}  // namespace

frame::RunPlan runPlan(const ReceiptFilters& f) {
  const ReceiptLayout l = receiptLayout(f);
  frame::RunPlan p;
  p.statement = receiptStatement(f);
  p.reportObject = QStringLiteral("CRNIR");
  p.texts = l.texts;
  p.suppressed = l.suppressed;
  p.prepare = [](report::Report& r) {
    r.onFormat(QStringLiteral("Section5"), [](report::FormatContext& c) {
      report::ObjectState& o = c.object(QStringLiteral("ProcentAdaos"));
      o.value = markupPercent(c.value(QStringLiteral("Adaos")).toDouble());
      o.valueSet = true;
    });
    for (const auto& [section, level] : kTotals)
      r.onFormat(section, [level = level](report::FormatContext& c) {
        const double quantity = c.fieldValue(QStringLiteral("SumaCant_") + level).toDouble();
        auto average = [&](const QString& value) {
          return quantity == 0 ? 0 : c.fieldValue(value + level).toDouble() / quantity;
        };
        const double pa = average(QStringLiteral("ValoarePA_")), pv = average(QStringLiteral("ValoarePV_"));
        for (const auto& [name, price] : {qMakePair(QStringLiteral("MediePA_"), pa), qMakePair(QStringLiteral("MediePV_"), pv)}) {
          report::ObjectState& m = c.object(name + level);
          m.value = price;
          m.valueSet = true;
        }
        report::ObjectState& o = c.object(QStringLiteral("ProcentAdaos_") + level);
        o.value = markupPercent(pa == 0 ? 0 : pv / pa);
        o.valueSet = true;
      });
  };
  return p;
}

}  // namespace goodsreceived
