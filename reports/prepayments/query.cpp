/*
 * Turns the state of the advances window into one grouped SELECT and the texts the report object
 * shows. readFilters copies the controls into a Filters, and from there runPlan, composeStatement
 * and criterionHeading work on plain values without touching the window. Both sides share one
 * shape of statement: tables supplies the names that differ, criterionSql the expression the lines
 * are grouped by. The criterion travels as its display text, so the entries of criteria, the
 * branches of criterionSql and the rows of criterionHeading have to change together.
 */
#include "reports/prepayments/query.h"

#include "platform/ado/error.h"
#include "reports/frame/controller.h"
#include "reports/frame/dates.h"
#include "reports/frame/stockfilters.h"

namespace prepayments {
namespace {

// The tables of one side: the advance documents' headers and the partners they name.
struct Tables {
  QString header;         // CAP_IESIRI or CapDocInt
  int kind = 75;          // EC of the advance documents
  int avansSide = 0;      // the side argument of dbo.Avans
  QString headerPartner;  // header column holding the partner's code
  QString partners;       // Magazine or Furnizori
  // The category table must have a key column of its own name, because the join in
  // composeStatement writes "%1.%1", as in [Categorie Client].[Categorie Client].
  QString key, name, type, category, categoryTable;
};

// The braces fill Tables by position, so a field added or moved there has to be matched in both
// returns. These names enter the SQL as text, not as bound values, and so must stay constants.
Tables tables(Side side) {
  if (side == Side::Sales)
    return {QStringLiteral("CAP_IESIRI"), 75, 0, QStringLiteral("CAP_IESIRI.Client"), QStringLiteral("Magazine"),
            QStringLiteral("Magazine.Magazin"), QStringLiteral("Magazine.[Denumire Magazin]"),
            QStringLiteral("Magazine.[Tip Client]"), QStringLiteral("Magazine.[Categorie Client]"),
            QStringLiteral("[Categorie Client]")};
  return {QStringLiteral("CapDocInt"), 85, 1, QStringLiteral("CapDocInt.Furnizor"), QStringLiteral("Furnizori"),
          QStringLiteral("Furnizori.Furnizor"), QStringLiteral("Furnizori.[Denumire Furnizor]"),
          QStringLiteral("Furnizori.[Tip Furnizor]"), QStringLiteral("Furnizori.[Categorie Furnizor]"),
          QStringLiteral("[Categorie Furnizor]")};
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// The day a part became chargeable, whatever the hour of the document it comes from: the day
// criterion groups and orders by it.
const QString kDay = QStringLiteral("CAST(A.Me AS date)");

// The first three criteria are worded differently for each side and are matched by their place in
// the list; the other four are matched by their text. An empty or unknown criterion reaches the
// throw.
QString criterionSql(const Filters& f, const Tables& t) {
  const QStringList list = criteria(f.side == Side::Sales ? QStringLiteral("Vanzari") : QStringLiteral("Achizitii"));
  const QString& c = f.criterion;
  const QString& h = t.header;
  if (c == list.value(0)) return t.type;
  if (c == list.value(1)) return t.category;
  if (c == list.value(2)) {
    // The detailed layout puts a comma between code and name ("C1, name"), the totals only a space
    // ("C1 name").
    if (!f.totals) return t.key + QStringLiteral(" + ', ' + ") + t.name;
    // The totals name the partner by the document's code on the sales side, by the supplier's own on
    // the purchase side.
    return (f.side == Side::Sales ? t.headerPartner : t.key) + QStringLiteral(" + ' ' + ") + t.name;
  }
  // The length argument keeps str from padding the number with blanks. The result is text and
  // sorts as text: depots 1, 9 and 10 come out as 1, 10, 9.
  if (c == QLatin1String("Depozite")) return QStringLiteral("str(%1.Depozit, len(%1.Depozit), 0)").arg(h);
  if (c == QLatin1String("Agenti"))
    return QStringLiteral("str(%1.Agent, len(%1.Agent), 0) + ' ' + %1.[Denumire Agent]").arg(h);
  // Style 103 gives dd/mm/yyyy, which does not sort by calendar: 10/04/2026 would precede
  // 31/03/2026. For this criterion composeStatement therefore groups and orders by kDay and only
  // displays this text.
  if (c == QLatin1String("Zi")) return QStringLiteral("CONVERT(varchar(10), %1, 103)").arg(kDay);
  if (c == QLatin1String("Conturi Terti")) return t.categoryTable + QStringLiteral(".Cont");
  throw ado::Error(ado::err::InvalidArgument, QStringLiteral("Criteriul de raportare \"%1\" nu este cunoscut.").arg(c));
}

}  // namespace

// The match is exact, including case. criteria, by contrast, answers any unknown kind with the
// sales list, so an unknown kind can be told only here.
std::optional<Side> sideOf(const QString& reportKind) {
  if (reportKind == QLatin1String("Vanzari")) return Side::Sales;
  if (reportKind == QLatin1String("Achizitii")) return Side::Purchases;
  return std::nullopt;
}

// Positions matter: criterionSql reads entries 0 to 2 by index and criterionHeading keys its rows
// by 0 to 6. A new entry anywhere but at the end shifts them.
QStringList criteria(const QString& reportKind) {
  QStringList list;
  if (reportKind == QLatin1String("Achizitii"))
    list << QStringLiteral("Tipuri de furnizori") << QStringLiteral("Categorii de furnizori") << QStringLiteral("Furnizori");
  else
    list << QStringLiteral("Tipuri de clienti") << QStringLiteral("Categorii de clienti") << QStringLiteral("Clienti");
  list << QStringLiteral("Depozite") << QStringLiteral("Agenti") << QStringLiteral("Zi") << QStringLiteral("Conturi Terti");
  return list;
}

frame::Statement composeStatement(const Filters& f) {
  const Tables t = tables(f.side);
  const QString& h = t.header;
  const bool day = f.criterion == QLatin1String("Zi");
  const QString date = h + QStringLiteral(".[Data Documentului]");
  const QString crit = criterionSql(f, t);
  frame::Statement st;

  QStringList cols, groups, order;
  const QStringList sums = {QStringLiteral("SUM(A.Net + A.Accize) AS Valoarea"), QStringLiteral("SUM(A.TVa) AS TVA"),
                            QStringLiteral("SUM(A.TotalFactura) AS ValoareaBruta")};
  // One line for each criterion value. By day the grouping is kDay itself; the displayed text may
  // still be selected because it is computed from that grouped expression.
  if (f.totals) {
    if (day) cols << kDay + QStringLiteral(" AS Data");
    cols << crit + QStringLiteral(" AS Criteriu") << sums;
    groups << (day ? kDay : crit);
    order << (day ? kDay : crit);
  } else {
    // One line for each document within a criterion value. The join repeats the header row for
    // every part, so the header's own amounts are averaged, not summed: two parts of a 3000
    // document in the period still show 3000, while the parts' amounts add up.
    const QString tert = t.key + QStringLiteral(" + ', ' + ") + t.name;
    const QString number = QStringLiteral("compat.document_key(%1.Document)").arg(h);
    cols << crit + QStringLiteral(" AS Criteriu") << date + QStringLiteral(" AS DataD")
         << QStringLiteral("CONVERT(varchar(10), %1, 103) AS DataDoc").arg(date) << h + QStringLiteral(".Document AS Document")
         << tert + QStringLiteral(" AS Tert") << sums
         << QStringLiteral("AVG(%1.[Valoare Neta]) AS VNet").arg(h)
         << QStringLiteral("AVG(%1.[Valoare Neta] + %1.[Valoare TVA]) AS VBrut").arg(h)
         << QStringLiteral("AVG(%1.NrEx) AS NREX").arg(h);
    // Every column that is selected or ordered by without an aggregate must be derivable from
    // these: the partner text needs both key and name, the printed date and the document key need
    // the date and the number.
    groups << (day ? kDay : crit) << date << h + QStringLiteral(".Document") << t.key << t.name;
    order << (day ? kDay : crit);
    // Numbers of one series in their own order ("AV 2" before "AV 10").
    if (f.sort == QLatin1String("Numar Document")) order << number << date;
    else order << date << number;
  }

  // The markers in the order of the text: one bind a statement.
  const QString avansFrom = st.bind(f.from);
  const QString avansTo = st.bind(f.to);
  QStringList from;
  // The inner joins also filter: a document without a part from dbo.Avans drops out, and so does
  // one whose partner has no row in the category table.
  from << h + QStringLiteral(" WITH (nolock)")
       << QStringLiteral("INNER JOIN %1 WITH (nolock) ON %2 = %3").arg(t.partners, t.headerPartner, t.key)
       << QStringLiteral("INNER JOIN dbo.Avans(%1, %2, %3) AS A ON %4.Document = A.Numar")
              .arg(avansFrom, avansTo, QString::number(t.avansSide), h)
       << QStringLiteral("INNER JOIN %1 WITH (nolock) ON %2 = %1.%1").arg(t.categoryTable, t.category);

  // The EC condition keeps other documents of the same header table out. For a period ending 31
  // March the upper bound is "before 1 April", which keeps a part of 31 March 23:30.
  QStringList where;
  where << QStringLiteral("%1.EC = %2").arg(h).arg(t.kind);
  // Both days included, whatever the hour the part carries.
  where << QStringLiteral("A.Me >= ") + st.bind(f.from);
  where << QStringLiteral("A.Me < ") + st.bind(f.to.addDays(1));
  // No depot ticked means all depots; the condition has to be left out then, since an empty IN
  // list is not valid SQL.
  if (!f.depots.isEmpty()) {
    QVariantList ids;
    for (int d : f.depots) ids << d;
    where << QStringLiteral("%1.Depozit IN (%2)").arg(h, st.bindList(ids));
  }
  // " 7 " is accepted as 7, while "7a" or a number too large for int throws before any statement
  // is run.
  if (!blank(f.agentCode)) {
    bool ok = false;
    const int agent = f.agentCode.trimmed().toInt(&ok);
    if (!ok) throw ado::Error(ado::err::TypeMismatch, QStringLiteral("Type mismatch"));
    where << QStringLiteral("%1.Agent = %2").arg(h, st.bind(agent));
  }
  // Blank text sets no condition. Other text is bound as it stands, without the trimming the agent
  // code gets.
  if (!blank(f.partnerType)) where << t.type + QStringLiteral(" = ") + st.bind(f.partnerType);
  if (!blank(f.partnerCategory)) where << t.category + QStringLiteral(" = ") + st.bind(f.partnerCategory);
  if (!blank(f.partnerCode)) where << t.key + QStringLiteral(" = ") + st.bind(f.partnerCode);
  if (!blank(f.partnerAccount)) where << t.categoryTable + QStringLiteral(".Cont = ") + st.bind(f.partnerAccount);

  // A single arg call with five values replaces all the places in one pass, so a percent sign
  // inside an inserted piece is not read as a place number, as it could be with chained calls.
  st.text = QStringLiteral("SELECT %1\nFROM %2\nWHERE %3\nGROUP BY %4\nORDER BY %5")
                .arg(cols.join(QStringLiteral(", ")), from.join(u'\n'), frame::allOf(where),
                     groups.join(QStringLiteral(", ")), order.join(QStringLiteral(", ")));
  return st;
}

QString criterionHeading(Side side, bool totals, const QString& criterion) {
  struct Row {
    int entry;  // the criterion's place in the list
    QString salesTotals, purchasesTotals, salesDetailed, purchasesDetailed;  // "/" = line break
  };
  static const QList<Row> rows = {
      {0, "Tipuri de/Clienti", "Tipul de/Furnizori", "Tip de client:", "Tip de furnizor:"},
      {1, "Categorii de/Clienti", "Categoria de/Furnizori", "Categorie clienti:", "Categorie furnizor:"},
      {2, "Denumire/Client", "Denumire/Furnizor", "Denumire client:", "Denumire furnizor:"},
      {3, "Denumire/Depozit", "Denumire/Depozit", "Denumire depozit:", "Denumire depozit:"},
      {4, "Denumire/Agent", "Denumire/Agent", "Denumire agent:", "Denumire agent:"},
      {5, "Ziua", "Ziua", "Ziua :", "Ziua :"},
      {6, "Cont Tert", "Cont Tert", "Cont Tert:", "Cont Tert:"},
  };
  // An unknown criterion gives -1, which matches no row and leads to the empty result. "Furnizori"
  // in the purchase totals is entry 2: "Denumire/Furnizor" becomes "Denumire\r\nFurnizor".
  const int entry = criteria(side == Side::Sales ? QStringLiteral("Vanzari") : QStringLiteral("Achizitii")).indexOf(criterion);
  for (const Row& r : rows) {
    if (r.entry != entry) continue;
    QString h = side == Side::Sales ? (totals ? r.salesTotals : r.salesDetailed)
                                    : (totals ? r.purchasesTotals : r.purchasesDetailed);
    return h.replace(u'/', QStringLiteral("\r\n"));
  }
  return {};
}

// The statement is composed first, so a bad criterion or agent code throws before any text is
// prepared. Both sides use the same two report objects, which is why the purchase side has to
// replace the title in Text1.
frame::RunPlan runPlan(const Filters& f) {
  frame::RunPlan plan;
  plan.statement = composeStatement(f);
  plan.reportObject = f.totals ? QStringLiteral("CRRaportVanzari") : QStringLiteral("CRRaportVanzariDetaliat");
  if (f.side == Side::Purchases)
    plan.texts << qMakePair(QStringLiteral("Text1"), QStringLiteral("RAPORT EXIGIBILITATE CHELTUIELI IN AVANS"));
  const QString heading = criterionHeading(f.side, f.totals, f.criterion);
  if (!heading.isEmpty()) plan.texts << qMakePair(QStringLiteral("Text2"), heading);
  plan.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral("= ") + frame::reportDate(f.from) +
                                                          QStringLiteral(" - ") + frame::reportDate(f.to) +
                                                          QStringLiteral(" ="));
  return plan;
}

// Agent and partner come from the chosen codes, not from the text in their boxes; type, category
// and account are taken as typed.
Filters readFilters(frame::FrameController& fc, Side side) {
  frame::Controls& c = fc.controls();
  Filters f;
  f.side = side;
  f.criterion = c.text(frame::ctl::Criterion);
  f.totals = c.value(QStringLiteral("chkTotale")) == 1;
  f.sort = c.text(QStringLiteral("cmbSortare"));
  f.from = c.date(QStringLiteral("Deladata"));
  f.to = c.date(QStringLiteral("Ladata"));
  f.depots = frame::tickedDepots(c);
  f.agentCode = fc.chosen(QStringLiteral("ChosenAgentCode"));
  f.partnerType = c.text(QStringLiteral("txtTipClient"));
  f.partnerCategory = c.text(QStringLiteral("txtCatClient"));
  f.partnerCode = fc.chosen(QStringLiteral("ChosenPartnerCode"));
  // A name left in the box without a chosen code would not narrow the statement, so the box is
  // emptied to match what the run uses.
  if (blank(f.partnerCode)) c.setText(QStringLiteral("txtCodClient"), QString());
  f.partnerAccount = c.text(QStringLiteral("txtContC"));
  return f;
}

}  // namespace prepayments
