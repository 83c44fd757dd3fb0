#include "reports/tradebook/run.h"

#include "reports/frame/controller.h"
#include "reports/frame/dates.h"

namespace tradebook {

std::optional<Kind> kindOf(const QString& reportKind) {
  if (reportKind == QLatin1String("Vanzari")) return Kind::Sales;
  if (reportKind == QLatin1String("Achizitii")) return Kind::Purchases;
  return std::nullopt;
}

QString criterionHeading(Kind kind, bool totals, const QString& criterion) {
  struct Row {
    QString sales, purchases;  // the entry as each kind words it
    QString salesTotals, salesDetailed, purchasesTotals, purchasesDetailed;  // "/" = line break
  };
  static const QList<Row> rows = {
      {"Categorii de produse", "Categorii de produse", "Categoria de/Produse", "Categoria de produse:",
       "Categoria de produse:", "Categoria de produse:"},
      {"Tipuri de produse", "Tipuri de produse", "Tipul de/Produse", "Tipul de produse:", "Tipul de produse:",
       "Tipul de produse:"},
      {"Grupe de produse", "Grupe de produse", "Grupa de/Produse", "Grupa de produse:", "Grupa de/Produse",
       "Grupa de produse:"},
      {"Subgrupe de produse", "Subgrupe de produse", "Subgrupa de/Produse", "Subgrupa de produse:",
       "Subgrupa de/Produse", "Subgrupa de produse:"},
      {"Produse", "Produse", "Denumire/Produse", "Denumire produs:", "Denumire/Produs", "Denumire produs:"},
      {"Tipuri de clienti", "Tipuri de furnizori", "Tipuri de/Clienti", "Tip de client:", "Tipul de/Furnizori",
       "Tip de furnizor:"},
      {"Categorii de clienti", "Categorii de furnizori", "Categorii de/Clienti", "Categorie clienti:",
       "Categoria de/Furnizori", "Categorie furnizor:"},
      {"Clienti", "Furnizori", "Denumire/Client", "Denumire client:", "Denumire/Furnizor", "Denumire furnizor:"},
      {"Depozite", "Depozite", "Denumire/Depozit", "Denumire depozit:", "Denumire/Depozit", "Denumire depozit:"},
      {"Agenti", "Agenti", "Denumire/Agent", "Denumire agent:", "Denumire/Agent", "Denumire agent:"},
      {"Zi", "Zi", "Ziua", "Ziua :", "Ziua", "Ziua :"},
      {"Conturi Terti", "Conturi Terti", "Cont Tert", "Cont Tert:", "Cont Tert", "Cont Tert:"},
      {"Conturi Stoc", "Conturi Stoc", "Cont Stoc", "Cont Stoc:", "Cont Stoc", "Cont Stoc:"},
      {"Conturi Cheltuiala", "Conturi Cheltuiala", "Cont Cheltuiala", "Cont Cheltuiala:", "Cont Cheltuiala",
       "Cont Cheltuiala:"},
      {"Conturi Venit", "Conturi Venit", "Cont Venit", "Cont Venit:", "Cont Venit", "Cont Venit:"},
  };
  for (const Row& r : rows) {
    if (criterion != (kind == Kind::Sales ? r.sales : r.purchases)) continue;
    QString h = kind == Kind::Sales ? (totals ? r.salesTotals : r.salesDetailed)
                                    : (totals ? r.purchasesTotals : r.purchasesDetailed);
    return h.replace(u'/', QStringLiteral("\r\n"));
  }
  return {};
}

frame::RunPlan runPlan(const Filters& f) {
  frame::RunPlan plan;
  plan.statement = composeStatement(f);
  const bool lei = f.currency == currency::Lei;
  if (f.totals) plan.reportObject = lei ? QStringLiteral("CRRaportVanzari") : QStringLiteral("CRRaportVanzariValuta");
  else plan.reportObject = lei ? QStringLiteral("CRRaportVanzariDetaliat") : QStringLiteral("CRRaportVanzariDetaliatValuta");

  // The report objects are worded for sales: purchases get their own title and value headings.
  if (f.kind == Kind::Purchases) {
    const QString net = QStringLiteral("Valoare Neta\r\nAchizitii");
    const QString gross = QStringLiteral("Valoare Bruta\r\nAchizitii");
    plan.texts << qMakePair(QStringLiteral("Text1"), QStringLiteral("RAPORT DE ACHIZITII"))
               << qMakePair(QStringLiteral("Text4"), net) << qMakePair(QStringLiteral("Text6"), gross);
    if (f.totals) {
      plan.lineSpacing << qMakePair(QStringLiteral("Text4"), 0.75) << qMakePair(QStringLiteral("Text6"), 0.75);
      // The currency columns keep their "valuta" headings, for purchases as for sales.
      if (!lei) plan.lineSpacing << qMakePair(QStringLiteral("Text11"), 0.75) << qMakePair(QStringLiteral("Text9"), 0.75);
    }
  }
  const QString heading = criterionHeading(f.kind, f.totals, f.criterion);
  if (!heading.isEmpty()) plan.texts << qMakePair(QStringLiteral("Text2"), heading);
  plan.texts << qMakePair(QStringLiteral("Perioada"),
                          QStringLiteral("= ") + frame::reportDate(f.from) + QStringLiteral(" - ") +
                              frame::reportDate(f.to) + QStringLiteral(" ="));
  return plan;
}

Filters readFilters(frame::FrameController& fc, Kind kind) {
  frame::Controls& c = fc.controls();
  Filters f;
  f.kind = kind;
  f.from = c.date(QStringLiteral("Deladata"));
  f.to = c.date(QStringLiteral("Ladata"));
  f.selection = c.listIndex(QStringLiteral("cmbSelectie"));
  f.temporary = c.value(QStringLiteral("chkLohn")) == 1;
  f.costOfGoods = kind == Kind::Purchases ? qMax(0, c.listIndex(QStringLiteral("cmbCostMarfa"))) : 0;
  for (int i = 0; i < c.listCount(frame::ctl::Depots); ++i) {
    if (!c.ticked(frame::ctl::Depots, i)) continue;
    bool ok = false;
    const int depot = c.listItem(frame::ctl::Depots, i).section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
    if (ok) f.depots << depot;
  }
  f.readProductPartner(fc);
  f.agentCode = fc.chosen(QStringLiteral("ChosenAgentCode"));
  f.partnerAccount = c.text(QStringLiteral("txtContC"));
  f.stockAccount = c.text(QStringLiteral("txtContPStoc"));
  f.expenseAccount = c.text(QStringLiteral("txtContPCh"));
  f.revenueAccount = c.text(QStringLiteral("txtContPVenit"));
  f.criterion = c.text(QStringLiteral("cmbTipRaport"));
  f.totals = c.value(QStringLiteral("chkTotale")) == 1;
  f.currency = qMax(0, c.listIndex(QStringLiteral("cmbValuta")));
  f.sort = c.text(QStringLiteral("cmbSortare"));
  return f;
}

}  // namespace tradebook
