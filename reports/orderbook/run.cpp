/*
 * Connects the window to the report engine in two steps. readFilters copies the state of the
 * controls into a plain Filters, and runPlan turns that into a statement, a report object and the
 * texts to write on it. After the first step nothing reads the window again, so a plan depends on
 * the Filters alone. The choice between totals and detail has to agree in the statement, the
 * report object and the heading, and all three take it from the same field.
 */
#include "reports/orderbook/run.h"

#include "reports/frame/controller.h"
#include "reports/frame/dates.h"
#include "reports/orderbook/currency.h"

namespace orderbook {

// Looks the entry up in the wording of the given kind, so "Clienti" finds nothing for supplier
// orders and gives an empty heading.
QString criterionHeading(Kind kind, bool totals, const QString& criterion) {
  struct Row {
    QString clients, suppliers;  // the entry as each kind words it
    QString clientTotals, supplierTotals, clientDetailed, supplierDetailed;  // "/" = line break
  };
  // Twelve rows, one for each entry of criteria(). A new criterion needs a row here, or its report
  // keeps the heading it was designed with.
  static const QList<Row> rows = {
      {"Categorii de produse", "Categorii de produse", "Categoria de/Produse", "Categoria de produse:",
       "Categoria de produse:", "Categoria de produse:"},
      {"Tipuri de produse", "Tipuri de produse", "Tipul de/Produse", "Tipul de produse:", "Tipul de produse:",
       "Tipul de produse:"},
      {"Grupe de produse", "Grupe de produse", "Grupa de/Produse", "Grupa de/Produse", "Grupa de produse:",
       "Grupa de produse:"},
      {"Subgrupe de produse", "Subgrupe de produse", "Subgrupa de/Produse", "Subgrupa de/Produse",
       "Subgrupa de produse:", "Subgrupa de produse:"},
      {"Produse", "Produse", "Denumire/Produse", "Denumire/Produs", "Denumire produs:", "Denumire produs:"},
      {"Tipuri de clienti", "Tipuri de furnizori", "Tipuri de/Clienti", "Tipul de/Furnizori", "Tip de client:",
       "Tip de furnizor:"},
      {"Categorii de clienti", "Categorii de furnizori", "Categorii de/Clienti", "Categoria de/Furnizori",
       "Categorie clienti:", "Categorie furnizor:"},
      {"Clienti", "Furnizori", "Denumire/Client", "Denumire/Furnizor", "Denumire client:", "Denumire furnizor:"},
      {"Depozite", "Depozite", "Denumire/Depozit", "Denumire/Depozit", "Denumire depozit:", "Denumire depozit:"},
      {"Agenti", "Agenti", "Denumire/Agent", "Denumire/Agent", "Denumire agent:", "Denumire agent:"},
      {"Zi Emitere", "Zi Emitere", "Ziua Emiterii", "Ziua Emiterii", "Ziua emiterii:", "Ziua emiterii:"},
      {"Zi Livrare", "Zi Livrare", "Ziua Livrarii", "Ziua Livrarii", "Ziua livrarii:", "Ziua livrarii:"},
  };
  const bool clients = kind == Kind::ClientOrders;
  for (const Row& r : rows) {
    if (criterion != (clients ? r.clients : r.suppliers)) continue;
    // A copy is taken because replace() changes the string in place and the table is shared
    // between calls. "Grupa de/Produse" leaves as two lines; the detailed headings have no slash
    // and pass unchanged.
    QString h = totals ? (clients ? r.clientTotals : r.supplierTotals) : (clients ? r.clientDetailed : r.supplierDetailed);
    return h.replace(u'/', QStringLiteral("\r\n"));
  }
  return {};
}

// Shows the end dates as chosen, while the statement compares with the day after them; both
// describe the same range.
QString periodText(const Filters& f) {
  return QStringLiteral("Data emiterii intre: ") + frame::reportDate(f.issueFrom) + QStringLiteral(" - ") +
         frame::reportDate(f.issueTo) + QStringLiteral(", Data livrarii intre: ") + frame::reportDate(f.deliveryFrom) +
         QStringLiteral(" - ") + frame::reportDate(f.deliveryTo);
}

frame::RunPlan runPlan(const Filters& f) {
  frame::RunPlan plan;
  // Throws for an unknown criterion or an agent code that is not a number, and then no plan is
  // returned.
  plan.statement = composeStatement(f);
  // The two report objects need different columns: Bucati, ValoareaBruta and DataU come with
  // totals, Document and DataDoc with detail. Both choices must therefore follow f.totals.
  plan.reportObject = f.totals ? QStringLiteral("CRRaportVanzari") : QStringLiteral("CRRaportVanzariDetaliat");
  // The report objects are worded for client orders: supplier orders get their own title, and the
  // totals report its stock heading and the kind that adds the orders to the stock.
  if (f.kind == Kind::SupplierOrders) {
    plan.texts << qMakePair(QStringLiteral("Text1"), QStringLiteral("RAPORT COMENZI FURNIZORI"));
    if (f.totals) {
      // addStockAfterOrders reads this field and adds the ordered pieces when it is 1. Client
      // orders leave it unset here, so their pieces are subtracted.
      plan.unbound << qMakePair(QStringLiteral("Tip"), QVariant(1));
      plan.texts << qMakePair(QStringLiteral("Text6"), QStringLiteral("Stoc + Comenzi\r\n(bucati)"));
    }
  }
  const QString heading = criterionHeading(f.kind, f.totals, f.criterion);
  // An empty heading is skipped, since writing it would blank the text already in the report.
  if (!heading.isEmpty()) plan.texts << qMakePair(QStringLiteral("Text2"), heading);
  plan.texts << qMakePair(QStringLiteral("Perioada"), periodText(f));
  return plan;
}

Filters readFilters(frame::FrameController& fc, Kind kind) {
  frame::Controls& c = fc.controls();
  Filters f;
  f.kind = kind;
  f.issueFrom = c.date(QStringLiteral("Deladata"));
  f.issueTo = c.date(QStringLiteral("Ladata"));
  f.deliveryFrom = c.date(QStringLiteral("DeLaDataL"));
  f.deliveryTo = c.date(QStringLiteral("LaDataL"));
  // Two lists in step, one entry per depot row, ticked or not. stockDepot needs the unticked rows
  // as well, because it falls back to the first row.
  QStringList rows;
  QList<bool> ticked;
  for (int i = 0; i < c.listCount(frame::ctl::Depots); ++i) {
    rows << c.listItem(frame::ctl::Depots, i);
    ticked << c.ticked(frame::ctl::Depots, i);
    if (!ticked.last()) continue;
    bool ok = false;
    const int depot = rows.last().section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
    if (ok) f.depots << depot;
  }
  // With no ticks, f.depots stays empty and orders of all depots count, while the stock is that of
  // the first row, for example depot 1 for "1 - Central".
  f.stockDepot = stockDepot(rows, ticked);
  f.readProductPartner(fc);
  f.agentCode = fc.chosen(QStringLiteral("ChosenAgentCode"));
  f.criterion = c.text(frame::ctl::Criterion);
  f.totals = c.value(QStringLiteral("chkTotale")) == 1;
  // A combo without a selection reports -1, which becomes 0, the equivalent in lei.
  f.currency = qMax(0, c.listIndex(currency::Combo));
  f.currencyCode = c.text(currency::Combo);
  // Starts at 2 to pass over the two fixed entries, which are not columns of the rate table.
  for (int i = 2; i < c.listCount(currency::Combo); ++i) f.currencyColumns << c.listItem(currency::Combo, i);
  // Kept as it is, even -1: the statement tests for the daily rate and treats the rest as the
  // reference rate.
  f.rate = c.listIndex(currency::RateCombo);
  f.workingDate = fc.workingDate();
  return f;
}

}  // namespace orderbook
