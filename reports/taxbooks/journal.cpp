#include "reports/taxbooks/journal.h"

#include "reports/frame/matching.h"

#include <QStringList>

namespace taxbooks {
namespace {

// A deferred foreign-trade document: its second date differs from its own, or NrEx says so.
QString deferred() {
  return QStringLiteral("(CapDocIntE.[Data Documentului]<>CapDocIntE.[DinData] or NrEx=1)");
}
// Documents keep their hour: the cut-off day counts whole, up to the start of the next day.
QString dayAfterCutoff() {
  return QDate::fromString(DeferredVatCutoff, Qt::ISODate).addDays(1).toString(Qt::ISODate);
}
QString deferredUpToCutoff() {
  return deferred() + QStringLiteral(" and CapDocIntE.[Data Documentului]<'") + dayAfterCutoff() + QStringLiteral("'");
}
QString deferredAfterCutoff() {
  return deferred() + QStringLiteral(" and CapDocIntE.[Data Documentului]>='") + dayAfterCutoff() + QStringLiteral("'");
}

// The partner's name and fiscal code of an accounting note: its explanation, split at the first "*".
QString noteName() {
  return QStringLiteral(
      "SUBSTRING(zConta_CapInregistrari.ExplicatieDoc,1, case when CHARINDEX('*',zConta_CapInregistrari.ExplicatieDoc,1)-1>=0 "
      "then CHARINDEX('*',zConta_CapInregistrari.ExplicatieDoc,1)-1 else 0 end)");
}
QString noteCode() {
  return QStringLiteral(
      "SUBSTRING(zConta_CapInregistrari.ExplicatieDoc, case when CHARINDEX('*',zConta_CapInregistrari.ExplicatieDoc,1)>=0 "
      "then CHARINDEX('*',zConta_CapInregistrari.ExplicatieDoc,1)+1 else 0 end,len(zConta_CapInregistrari.ExplicatieDoc)- "
      "case when CHARINDEX('*',zConta_CapInregistrari.ExplicatieDoc,1)>0 then CHARINDEX('*',zConta_CapInregistrari.ExplicatieDoc,1) "
      "else 0 end)");
}
// A note's lines are added up by the note's key: its date, number and the partner written in its
// explanation depend on it, so they are computed once a note instead of grouped as texts.
QString noteGroup() { return QStringLiteral(" GROUP BY zConta_CapInregistrari.IdDocument "); }
QString noteRows() {
  return QStringLiteral(" FROM {soc}zConta_CapInregistrari with(nolock) INNER JOIN {soc}zContaLinii_I with(nolock) "
                        "ON zConta_CapInregistrari.IdDocument = zContaLinii_I.Document ");
}

// The head of a note's row among the regularisations: its day, number and explanation, no partner code.
QString regularisationHead() {
  return QStringLiteral(
      " SELECT zConta_CapInregistrari.DataDocument as Me, CONVERT(NVARCHAR,zConta_CapInregistrari.DataDocument,103) as Data, "
      "zConta_CapInregistrari.NumarDocument as Numar, zConta_CapInregistrari.ExplicatieDoc as Denumirea, '' as CodulFiscal, ");
}

// One line per accounting note of the journal: the gross value is what the partner accounts carry on their
// side, the VAT what the VAT account carries on its side, the net value their difference; a cancelling
// note counts with a minus sign.
// vatAdded, when given, is VAT the note books outside the VAT account, signed: added to the VAT; netLess what is
// taken off the net besides the VAT account's (vatAdded when not given).
Part notePart(const QString& id, const QString& journal, const QStringList& partnerAccounts, const QString& partnerSide,
              const QString& vatAccount, const QString& vatSide, const QString& afterTotal, const QString& marks,
              const QString& vatAdded = {}, QString netLess = {}) {
  if (netLess.isEmpty()) netLess = vatAdded;
  // An account is told by its first digits (the same test as Cont LIKE '411%', a comparison instead of a
  // pattern match for every line of the journal).
  auto prefix = [](const QString& account) {
    return QStringLiteral("LEFT(zContaLinii_I.Cont, %1) = '%2'").arg(account.size()).arg(account);
  };
  QStringList partner;
  for (const QString& a : partnerAccounts) partner << prefix(a);
  const QString isPartner = partner.join(QStringLiteral(" or "));
  const QString isVat = prefix(vatAccount);
  auto signedAmount = [](const QString& side) {
    return QStringLiteral("CASE WHEN zConta_CapInregistrari.Storno=1 THEN (-1)*zContaLinii_I.") + side +
           QStringLiteral(" ELSE zContaLinii_I.") + side + QStringLiteral(" END");
  };
  Part n;
  n.id = id;
  n.sources = {0, 2};
  n.select = QStringLiteral(" SELECT zConta_CapInregistrari.DataDocument as Me, "
                            "CONVERT(NVARCHAR,zConta_CapInregistrari.DataDocument,103) as Data, "
                            " zConta_CapInregistrari.NumarDocument as Numar, ") +
             noteName() + QStringLiteral(" as Denumirea, ") + noteCode() + QStringLiteral(" as CodulFiscal, Sum(CASE WHEN ") +
             isPartner + QStringLiteral(" THEN ") + signedAmount(partnerSide) + QStringLiteral(" ELSE 0 END) as TotalFactura") +
             afterTotal + QStringLiteral(", Sum(CASE WHEN ") + isPartner + QStringLiteral(" THEN ") + signedAmount(partnerSide) +
             QStringLiteral(" WHEN ") + isVat + QStringLiteral(" THEN (-1)*(") + signedAmount(vatSide) +
             QStringLiteral(") END)") + (netLess.isEmpty() ? QString() : QStringLiteral(" - (") + netLess + QStringLiteral(")")) +
             QStringLiteral(" as Net, 0 as Accize, SUM(CASE WHEN ") + isVat + QStringLiteral(" THEN ") +
             signedAmount(vatSide) + QStringLiteral(" END)") +
             (vatAdded.isEmpty() ? QString() : QStringLiteral(" + (") + vatAdded + QStringLiteral(")")) +
             QStringLiteral(" as TVA, ") + marks;
  n.from = noteRows();
  n.where = QStringLiteral(" WHERE ");
  n.periodColumn = QStringLiteral("zConta_CapInregistrari.DataDocument");
  // A note generated from a document (Sursa names it) is that document's entry, which its own part lists.
  n.afterPeriod = QStringLiteral(" AND zConta_CapInregistrari.Jurnal='") + journal +
                  QStringLiteral("' AND zConta_CapInregistrari.Sursa IS NULL ");
  n.validated = QStringLiteral(" AND zConta_CapInregistrari.Validat=1");
  n.exigibleKept = {0, 1};
  n.groupBy = noteGroup();
  return n;
}

// An allocated amount's share of one of the invoice's values; an invoice of value 0 shares 0.
QString share(const QString& header, const QString& allocation, const QString& value) {
  const QString gross = header + QStringLiteral(".[Valoare Neta]+") + header + QStringLiteral(".[Valoare TVA]");
  return QStringLiteral("CASE WHEN ") + gross + QStringLiteral("=0 THEN 0 ELSE ") + allocation + QStringLiteral("*(") +
         value + QStringLiteral(")/(") + gross + QStringLiteral(") END");
}

const QString ClientCategory = QStringLiteral(
    "{soc}[categorie client] with(nolock) on magazine.[categorie client]=[categorie client].[categorie client] ");
const QString SupplierCategory = QStringLiteral(
    "{soc}[categorie furnizor] with(nolock) on furnizori.[categorie furnizor]=[categorie furnizor].[categorie furnizor] ");

// The allocations of collections (payments) to invoices whose VAT is due on collection (payment): one line
// per allocation, dated with the collection, the amount it counts of the invoice split by the invoice's shares.
struct Allocations {
  QString id;
  QString allocations, paymentColumn, partnerColumn, invoiceColumn;  // IncasariDefalcate and its links
  QString payments, paymentEcs;                                       // CapIncasari and its kinds
  QString invoices, invoicePartner, invoiceEc;                        // Cap_IESIRI, its partner and kind
  QString invoiceIs, stornoEcs;  // the condition on the invoice's kind; the kinds of its stornos, returns, discounts
  QString partners, partnerKey, partnerName, category, partnerAccount;
  QString afterTotal, tail;  // the columns after TotalFactura and after TVA, as the journal has them
};

// The columns of a line of VAT on collection: dated and numbered by `dated` (the settling document, or the storno),
// its total what it counts of invoice `inv` (`amount`), split by the invoice's shares.
QString collectedColumns(const Allocations& a, const QString& dated, const QString& inv, const QString& amount) {
  return QStringLiteral(" SELECT %1.DataDoc AS Me, CONVERT(NVARCHAR, %1.DataDoc, 103) AS Data, %2.Document AS Numar, "
                        "%3.[%4] AS Denumirea, %3.[Cod Fiscal] AS CodulFiscal, ")
             .arg(dated, inv, a.partners, a.partnerName) +
         amount + QStringLiteral(" AS TotalFactura,") + a.afterTotal +
         share(inv, amount, inv + QStringLiteral(".[Valoare Neta]")) + QStringLiteral(" AS Net, ") +
         share(inv, amount, inv + QStringLiteral(".[Accize]")) + QStringLiteral(" AS Accize, ") +
         share(inv, amount, inv + QStringLiteral(".[Valoare TVA]")) + QStringLiteral(" AS TVA, ") + a.tail;
}

// What the settlements (`fel` 'I' receipts or payments, 'K' compensations) or the stornos ('S') of the period count
// of their invoices with VAT on collection (DecontareNumarata, StornoNumarat), worked out for all of them at once
// (DecontariNumarate): joined to the part's rows by the document, the partner and the invoice, as Numarat.
QString counted(const Allocations& a, const char* fel, const QString& join, const QString& document,
                const QString& partner, const QString& invoice) {
  return QStringLiteral(" %1 JOIN {soc}DecontariNumarate('%2', '%3', {perioada}) Numarat ON Numarat.Document = %4 "
                        "AND Numarat.Tert = %5 AND Numarat.Factura = %6 ")
      .arg(join, a.invoiceEc == u"74" ? QStringLiteral("C") : QStringLiteral("F"), QLatin1String(fel), document, partner,
           invoice);
}

Part allocationPart(const Allocations& a, const char* fel = "I") {
  // what the allocation counts of its invoice: up to the invoice's gross value (DecontareNumarata)
  const QString amount = QStringLiteral("Numarat.Numarat");
  const QString inv = a.invoices;
  Part part;
  part.id = a.id;
  part.sources = {0, 1};
  // dated the later of the settlement's day and its invoice's: money received (paid) before the invoice settles it
  // from the invoice's day, where its VAT falls due (DecontariLaIncasareFacturi)
  const QString day = QStringLiteral("CASE WHEN %1.DataDoc < %2.[Data Documentului] THEN %2.[Data Documentului] ELSE %1.DataDoc END")
                          .arg(a.payments, inv);
  part.select = collectedColumns(a, a.payments, inv, amount).replace(a.payments + QStringLiteral(".DataDoc"), day);
  part.from = QStringLiteral(" FROM {soc}%1 with(nolock) INNER JOIN {soc}%2 with(nolock) ON %1.%3 = %2.Document AND %1.%4 = %2.Tert "
                             "INNER JOIN {soc}%5 with(nolock) ON %1.%6 = %5.Document INNER JOIN {soc}%7 with(nolock) ON "
                             "%5.%8 = %7.%9 INNER JOIN ")
                  .arg(a.allocations, a.payments, a.paymentColumn, a.partnerColumn, inv, a.invoiceColumn, a.partners,
                       a.invoicePartner, a.partnerKey) +
              a.category +
              counted(a, fel, QStringLiteral("LEFT"), a.allocations + QStringLiteral(".") + a.paymentColumn,
                      a.allocations + QStringLiteral(".") + a.partnerColumn, a.allocations + QStringLiteral(".") + a.invoiceColumn);
  part.where = QStringLiteral(" Where %1 AND %2.EC in (%3) AND ").arg(a.invoiceIs, a.payments, a.paymentEcs);
  part.periodLater = {a.payments + QStringLiteral(".DataDoc"), inv + QStringLiteral(".[Data Documentului]")};
  part.validated = QStringLiteral(" AND %1.Validat=1 AND %2.Validat=1 ").arg(a.payments, inv);
  part.partnerAccount = a.partnerAccount;
  part.exigibleKept = {0, 1};
  part.kind = QStringLiteral("'G'");
  return part;
}

// A compensation allocated to an invoice with VAT on collection (a correction of kind `ec`, the client's 201 or the
// supplier's 202, whose type sets the partner against 473: EsteCompensare): the debts it extinguishes are collected
// (paid) on its day (Fiscal Code art. 282 (3)-(8)), one line per allocation as a collection's.
Part compensationPart(const Allocations& a, const QString& id, const QString& ec) {
  Allocations k = a;
  k.id = id, k.payments = QStringLiteral("LiniiCorectii"), k.paymentEcs = ec;
  Part part = allocationPart(k, "K");
  part.select.replace(QStringLiteral("LiniiCorectii.DataDoc"), QStringLiteral("LiniiCorectii.Data"));
  part.from.replace(QStringLiteral("LiniiCorectii.Tert"), QStringLiteral("LiniiCorectii.[Cod Tert]"));
  part.where += QStringLiteral("dbo.EsteCompensare(LiniiCorectii.TipCorectie, LiniiCorectii.EC) AND ");
  part.periodLater.first() = QStringLiteral("LiniiCorectii.Data");
  return part;
}

// A storno of an invoice with VAT on collection (a document of its kind, of negative value, naming it in RelatedF;
// or a return of goods of it, 76 / 60, 86, ScadeLaIncasare) takes back, on its day, what its invoice's settlements had counted beyond the lowered invoice (StornoNumarat),
// with that share of the invoice's VAT: one line per storno, its amounts negative, none when it takes nothing back.
Part stornoPart(const Allocations& a, const QString& id) {
  const QString inv = a.invoices;
  const QString amount = QStringLiteral("Numarat.Numarat");
  Part part;
  part.id = id;
  part.sources = {0, 1};
  part.select = collectedColumns(a, QStringLiteral("Storno"), inv, amount).replace(QStringLiteral("Storno.DataDoc"),
                                                                                   QStringLiteral("Storno.[Data Documentului]"));
  part.from = QStringLiteral(" FROM {soc}%1 Storno with(nolock) INNER JOIN {soc}RelatedF with(nolock) ON RelatedF.DocT = Storno.Document "
                             "INNER JOIN {soc}%1 with(nolock) ON %1.Document = RelatedF.DocP AND %1.%2 = Storno.%2 "
                             "INNER JOIN {soc}%3 with(nolock) ON %1.%2 = %3.%4 INNER JOIN ")
                  .arg(inv, a.invoicePartner, a.partners, a.partnerKey) +
              a.category +
              counted(a, "S", QStringLiteral("INNER"), QStringLiteral("Storno.Document"),
                      QStringLiteral("Storno.") + a.invoicePartner, inv + QStringLiteral(".Document"));
  part.where = QStringLiteral(" Where %1 AND Storno.EC IN (%2) AND "
                              "{soc}ScadeLaIncasare(Storno.EC, Storno.[Valoare Neta]+Storno.[Valoare TVA]) IS NOT NULL AND "
                              "%3.[Valoare Neta]+%3.[Valoare TVA] > 0 AND %4 <> 0 AND ")
                   .arg(a.invoiceIs, a.stornoEcs, inv, amount);
  part.periodColumn = QStringLiteral("Storno.[Data Documentului]");
  part.validated = QStringLiteral(" AND Storno.Validat=1 ");
  part.partnerAccount = a.partnerAccount;
  part.exigibleKept = {0, 1};
  part.kind = QStringLiteral("'G'");
  return part;
}

// A later discount (a correction whose type sets the partner against 709 or 609) takes back, of each invoice it is
// allocated to, its share of that invoice's VAT (Fiscal Code art. 287 c), 304 (1) a)), as its note books it
// (TvaDiscountUlterior): one line per correction, its amounts negative. The first part the invoices whose VAT was
// due (deducted), the second those with VAT on collection (74, 84), whose VAT it lowers before it falls due; the
// tail's %1 is 0 for the first, 1 for the second.
struct Discounts {
  QString id;           // of the part of the invoices with VAT on collection
  QString typeAccount;  // TipCorectie's column of the correction's kind
  QString account;      // the revenue or expense account of a discount
  QString collectionEc;
  QString deferred;  // the condition that an invoice of collectionEc has its VAT on collection ("": every one)
  QString restId;        // of the part no invoice takes, at the rate the correction names
  QString withdrawalEc;  // the kind that withdraws a discount (200, 203)
  QString place;         // the column of an invoice supplied abroad ("": none, every allocation a regularisation)
};

QList<Part> discountParts(const Allocations& a, const Discounts& d) {
  const QString amount = a.allocations + QStringLiteral(".Suma*LiniiCorectii.[Curs Valutar]");
  const QString inv = a.invoices;
  const QString vat =
      QStringLiteral("ROUND(%1*%2.[Valoare TVA]/(%2.[Valoare Neta]+%2.[Valoare TVA]), 2)").arg(amount, inv);
  auto part = [&](const QString& id, const QString& ecs, const QString& also, const char* exigible, QList<int> kept) {
    Part x;
    x.id = id;
    x.sources = {0, 1};
    x.select = QStringLiteral(" SELECT LiniiCorectii.Data AS Me, CONVERT(NVARCHAR, LiniiCorectii.Data, 103) AS Data, "
                              "LiniiCorectii.Document AS Numar, %1.[%2] AS Denumirea, %1.[Cod Fiscal] AS CodulFiscal, "
                              "-SUM(%3) AS TotalFactura, ")
                   .arg(a.partners, a.partnerName, amount) +
               a.afterTotal + QStringLiteral("-SUM(%1-%2) AS Net, 0 AS Accize, -SUM(%2) AS TVA, ").arg(amount, vat) +
               a.tail.arg(QString::fromLatin1(exigible));
    x.from = QStringLiteral(" FROM {soc}%1 with(nolock) INNER JOIN {soc}LiniiCorectii with(nolock) ON %1.%2 = LiniiCorectii.Document "
                            "AND %1.%3 = LiniiCorectii.[Cod Tert] INNER JOIN {soc}TipCorectie with(nolock) ON "
                            "TipCorectie.IdTipCorectie = LiniiCorectii.TipCorectie INNER JOIN {soc}%4 with(nolock) ON "
                            "%4.Document = %1.%5 AND %4.%6 = LiniiCorectii.[Cod Tert] AND (%1.EcF IS NULL OR %1.EcF = %4.EC) "
                            "INNER JOIN {soc}%7 with(nolock) ON LiniiCorectii.[Cod Tert] = %7.%8 INNER JOIN ")
                 .arg(a.allocations, a.paymentColumn, a.partnerColumn, inv, a.invoiceColumn, a.invoicePartner, a.partners,
                      a.partnerKey) +
             a.category;
    x.where = QStringLiteral(" WHERE LiniiCorectii.EC = %1 AND LEFT(LTRIM(TipCorectie.[%2]), 3) = '%3' AND "
                             "%4.[Valoare Neta]+%4.[Valoare TVA] <> 0 AND %4.EC IN (%5) AND %6")
                  .arg(a.paymentEcs, d.typeAccount, d.account, inv, ecs, also);
    x.periodColumn = QStringLiteral("LiniiCorectii.Data");
    x.validated = QStringLiteral(" AND LiniiCorectii.Validat=1");
    x.partnerAccount = a.partnerAccount;
    x.exigibleKept = kept;
    // an allocation to an invoice supplied abroad lowers the base in that invoice's column (its own line of the
    // correction), the others are regularisations
    x.kind = d.place.isEmpty() ? QStringLiteral("'G'") : QStringLiteral("COALESCE(%1, 'G')").arg(d.place);
    x.groupBy = QStringLiteral(" GROUP BY LiniiCorectii.Document, LiniiCorectii.Data, %1.[%2], %1.[Cod Fiscal] ")
                    .arg(a.partners, a.partnerName) +
                (d.place.isEmpty() ? QString() : QStringLiteral(", COALESCE(%1, 'G') ").arg(d.place));
    return x;
  };
  // The part of a discount no invoice takes, and the whole of a withdrawn one, at the rate the correction names
  // (DiscountNealocat, TvaDiscountUlterior: amount x rate / (100 + rate)); a discount lowers, its withdrawal raises.
  Part rest;
  rest.id = d.restId;
  rest.sources = {0, 1};
  const QString lei = QStringLiteral("dbo.DiscountNealocat(LiniiCorectii.Document)");
  const QString restVat = QStringLiteral("ROUND(%1*LiniiCorectii.CotaTVA/(100+LiniiCorectii.CotaTVA), 2)").arg(lei);
  const QString sign = QStringLiteral("CASE WHEN LiniiCorectii.EC = %1 THEN 1 ELSE -1 END").arg(d.withdrawalEc);
  rest.select = QStringLiteral(" SELECT LiniiCorectii.Data AS Me, CONVERT(NVARCHAR, LiniiCorectii.Data, 103) AS Data, "
                               "LiniiCorectii.Document AS Numar, %1.[%2] AS Denumirea, %1.[Cod Fiscal] AS CodulFiscal, "
                               "%3*%4 AS TotalFactura, ")
                    .arg(a.partners, a.partnerName, sign, lei) +
                a.afterTotal + QStringLiteral("%1*(%2-%3) AS Net, 0 AS Accize, %1*%3 AS TVA, ").arg(sign, lei, restVat) +
                a.tail.arg(QStringLiteral("0"));
  rest.from = QStringLiteral(" FROM {soc}LiniiCorectii with(nolock) INNER JOIN {soc}%1 with(nolock) ON LiniiCorectii.[Cod Tert] = "
                             "%1.%2 INNER JOIN ")
                  .arg(a.partners, a.partnerKey) +
              a.category;
  rest.where = QStringLiteral(" WHERE LiniiCorectii.EC IN (%1, %2) AND COALESCE(LiniiCorectii.CotaTVA, 0) > 0 AND "
                              "dbo.EsteDiscountUlterior(LiniiCorectii.TipCorectie, LiniiCorectii.EC) AND %3 <> 0 AND ")
                   .arg(a.paymentEcs, d.withdrawalEc, lei);
  rest.periodColumn = QStringLiteral("LiniiCorectii.Data");
  rest.validated = QStringLiteral(" AND LiniiCorectii.Validat=1");
  rest.partnerAccount = a.partnerAccount;
  rest.exigibleKept = {0, 1};
  rest.kind = QStringLiteral("'G'");
  const QString deferredOnly = d.deferred.isEmpty() ? QString() : d.deferred + QStringLiteral(" AND ");
  const QString notDeferred = d.deferred.isEmpty() ? QString() : QStringLiteral("NOT ") + d.deferred + QStringLiteral(" AND ");
  return {part(a.id, a.invoiceEc, notDeferred, "0", {0, 1}), part(d.id, d.collectionEc, deferredOnly, "1", {0, 2}), rest};
}

QList<Part> salesParts() {
  QList<Part> p;
  const QString exportRows = QStringLiteral(
      " FROM {soc}CapDocIntE with(nolock) INNER JOIN {soc}Magazine with(nolock) ON CapDocIntE.Furnizor = Magazine.Magazin "
      "INNER JOIN ") + ClientCategory;
  const QString exportAmounts = QStringLiteral(
      " CASE WHEN CapDocIntE.Ec = 13 THEN CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare Taxe] WHEN CapDocIntE.EC=77 THEN "
      "CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare TVA] ELSE (CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare TVA])*(-1)  END,  "
      "0  AS LaExtern , CASE WHEN CapDocIntE.EC=13 THEN CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare Taxe] WHEN "
      "CapDocIntE.EC=77 THEN CapDocIntE.[Valoare Neta] WHEN CapDocIntE.EC=78 THEN CapDocIntE.[Valoare Neta]*(-1) END , CASE "
      "WHEN CapDocIntE.EC=13 THEN 0 WHEN CapDocIntE.EC=77 THEN CapDocIntE.[Valoare Taxe] WHEN CapDocIntE.EC=78 THEN "
      "CapDocIntE.[Valoare Taxe]*(-1) END as Accize, CASE WHEN CapDocIntE.EC = 13 THEN 0 WHEN CapDocIntE.EC = 77 THEN "
      "CapDocIntE.[Valoare TVA] ELSE CapDocIntE.[Valoare TVA]*(-1) END, ");
  const QString clientAccount = QStringLiteral("[categorie client].CONT");

  Part s1;
  s1.id = "S1";
  s1.sources = {0, 1};
  // A delivery note's VAT is due at the delivery (Fiscal Code art. 281 (1), 282 (1)-(2)): the note is listed in its
  // own month with its base and VAT; its invoice (11, 12) states only the bani its own VAT differs by from the
  // notes' VAT it clears (TvaAvizeFacturate), no base.
  const QString sign = QStringLiteral("CASE WHEN [CAP_IESIRI].EC IN (6,8,10,12,73,76) THEN -1 ELSE 1 END");
  const QString ofNotes = QStringLiteral("[CAP_IESIRI].EC IN (11,12)");
  const QString bani = QStringLiteral("(CAP_IESIRI.[Valoare TVA] - COALESCE(AVIZE.TVA, CAP_IESIRI.[Valoare TVA]))");
  s1.select = QStringLiteral(
      " SELECT [CAP_IESIRI].[Data Documentului] as Me, CONVERT(NVARCHAR,[CAP_IESIRI].[Data Documentului],103) AS Data, "
      "CAP_IESIRI.Document AS Numar, CAP_IESIRI.[Denumire Client] AS Denumirea, Magazine.[Cod Fiscal] AS CodulFiscal, ") +
      QStringLiteral(" %1 * CASE WHEN %2 THEN %3 ELSE CAP_IESIRI.[Valoare Neta]+CAP_IESIRI.[Valoare TVA] END AS TotalFactura, "
                     "0 AS LaExtern, %1 * CASE WHEN %2 THEN 0 ELSE CAP_IESIRI.[Valoare Neta] END AS Net, "
                     "%1 * CASE WHEN %2 THEN 0 ELSE CAP_IESIRI.[Accize] END AS Accize, "
                     "%1 * CASE WHEN %2 THEN %3 ELSE CAP_IESIRI.[Valoare TVA] END AS TVA, 0 as Exigibil ")
          .arg(sign, ofNotes, bani);
  // The VAT the delivery notes an invoice names put on 4427, each note's own, a return's taken off, signed against
  // their whole value (TvaAvizeFacturate, once for all the invoices).
  s1.from = QStringLiteral(
      " FROM {soc}CAP_IESIRI with(nolock) INNER JOIN {soc}Magazine with(nolock) ON CAP_IESIRI.Client = Magazine.Magazin "
      "LEFT JOIN (SELECT R.DocT, CASE WHEN SUM(CASE WHEN N.EC IN (6,8) THEN -1 ELSE 1 END * (ABS(N.[Valoare Neta]) + "
      "ABS(N.[Valoare TVA]))) < 0 THEN -1 ELSE 1 END * SUM(CASE WHEN N.EC IN (6,8) THEN -1 ELSE 1 END * ABS(N.[Valoare TVA])) "
      "AS TVA FROM {soc}RelatedF R with(nolock) INNER JOIN {soc}CAP_IESIRI N with(nolock) ON N.Document = R.DocP "
      "AND N.EC BETWEEN 5 AND 8 GROUP BY R.DocT) AVIZE ON AVIZE.DocT = CAP_IESIRI.Document AND CAP_IESIRI.EC IN (11,12) "
      "inner join ") + ClientCategory;
  // (a return of an invoice with VAT on collection is listed with that invoice, its VAT not yet due: S5)
  const QString returnOfCollected = QStringLiteral(
      "(CAP_IESIRI.EC = 76 AND {soc}ReturLaIncasare(1 = 1, CAP_IESIRI.EC, CAP_IESIRI.Document, CAP_IESIRI.Client))");
  s1.where = QStringLiteral(
      " WHERE [categorie client].CONT NOT LIKE '418%' AND CAP_IESIRI.EC in (5,6,7,8,9,10,11,12,72,73,75,76) AND NOT ") +
             returnOfCollected + QStringLiteral(" AND ");
  s1.periodColumn = QStringLiteral("[CAP_IESIRI].[Data Documentului]");
  s1.validated = QStringLiteral(" AND Cap_Iesiri.Validat=1");
  s1.partnerAccount = clientAccount;
  s1.exigibleKept = {0, 1};
  // A supply that charges no VAT is exempt or supplied abroad (ScutireJurnal); an invoice of delivery notes is
  // listed for its bani alone.
  s1.kind = QStringLiteral("CASE WHEN CAP_IESIRI.[Valoare TVA] = 0 AND CAP_IESIRI.[Valoare Neta] <> 0 AND NOT %1 "
                           "THEN {soc}ScutireJurnal(CAP_IESIRI.Document, CAP_IESIRI.Client) ELSE 'T' END").arg(ofNotes);
  s1.linesTable = QStringLiteral("I");
  s1.linesOf = QStringLiteral("CAP_IESIRI.Document");
  p << s1;

  Part s2;
  s2.id = "S2";
  s2.sources = {0, 1};
  s2.select = QStringLiteral(
      " SELECT CapDocIntE.[Data Documentului], CONVERT(NVARCHAR,CapDocIntE.[Data Documentului],103) , CapDocIntE.Document , "
      "Magazine.[Denumire Magazin] , Magazine.[Cod Fiscal] , ") + exportAmounts +
      QStringLiteral("case when ") + deferredUpToCutoff() + QStringLiteral(" then 1 else 0 end as Exigibil ");
  s2.from = exportRows;
  s2.where = QStringLiteral(" WHERE [categorie client].CONT NOT LIKE '418%' AND  CapDocIntE.EC in (13,77,78) AND ");
  s2.periodColumn = QStringLiteral("CapDocIntE.[Data Documentului]");
  s2.validated = QStringLiteral(" AND CapDocIntE.Validat=1");
  s2.partnerAccount = clientAccount;
  s2.exigibility = Exigibility::DateRule;
  // An export without VAT: services supplied abroad when all its lines are services (Fiscal Code art. 278 (2), rd. 3,
  // as the return declares its 704.2), else an intra-Community supply to a client identified for VAT in another member
  // state, an export otherwise (LivrareExportInStrainatate; art. 294 (2) a), (1) a)); one that charges VAT a taxable
  // supply.
  s2.kind = QStringLiteral("CASE WHEN CapDocIntE.[Valoare TVA] <> 0 THEN 'T' "
                           "ELSE COALESCE({soc}LivrareExportInStrainatate(CapDocIntE.Document), 'E') END");
  s2.linesTable = QStringLiteral("E");
  s2.linesOf = QStringLiteral("CapDocIntE.Document");
  p << s2;

  Part s3 = s2;
  s3.id = "S3";
  s3.select = QStringLiteral(
      " SELECT CapDocIntE.[DinData], CONVERT(NVARCHAR,CapDocIntE.[DinData],103) , CapDocIntE.Document , "
      "Magazine.[Denumire Magazin] , Magazine.[Cod Fiscal] , ") + exportAmounts + QStringLiteral("0 as Exigibil ");
  s3.where = QStringLiteral(" WHERE [categorie client].CONT NOT LIKE '418%' AND  CapDocIntE.EC in (13,77,78) AND ") +
             deferredUpToCutoff() + QStringLiteral(" AND ");
  s3.periodColumn = QStringLiteral("CapDocIntE.[DinData]");
  s3.exigibility = Exigibility::Listed;
  s3.exigibleKept = {0, 1};
  p << s3;

  Part s4;
  s4.id = "S4";
  s4.sources = {0, 1};
  s4.select = QStringLiteral(
      " SELECT CapDocIntE.[DinData], CONVERT(NVARCHAR,CapDocIntE.[DinData],103) , CapDocIntE.Document , "
      "Furnizori.[Denumire Furnizor] , Furnizori.[Cod Fiscal] , "
      "CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare Taxe]+CapDocIntE.[Valoare TVA], 0, "
      "CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare Taxe], 0, CapDocIntE.[Valoare TVA], 0 ");
  s4.from = QStringLiteral(" FROM {soc}CapDocIntE with(nolock) INNER JOIN {soc}Furnizori with(nolock) "
                           "ON CapDocIntE.Furnizor = Furnizori.Furnizor INNER JOIN ") + SupplierCategory;
  s4.where = QStringLiteral(" WHERE [categorie furnizor].CONT NOT LIKE '408%' AND ");
  s4.periodColumn = QStringLiteral("CapDocIntE.[Data Documentului]");
  s4.validated = QStringLiteral(" AND CapDocIntE.Validat=1");
  s4.partnerAccount = QStringLiteral("[categorie furnizor].CONT");
  s4.exigibleKept = {0, 1};
  s4.trailing = QStringLiteral(" and CapDocIntE.EC=63 and ") + deferredAfterCutoff() + QStringLiteral(" ");
  s4.kind = QStringLiteral("'R'");
  p << s4;

  // Intra-Community acquisitions (87, the return 88): their VAT is charged in reverse, so the buyer lists it among
  // the VAT it collects as well as among the VAT it deducts (Fiscal Code art. 307 (2), 326).
  Part s9 = s4;
  s9.id = "S9";
  s9.select = QStringLiteral(
      " SELECT CapDocIntE.[Data Documentului], CONVERT(NVARCHAR,CapDocIntE.[Data Documentului],103) , CapDocIntE.Document , "
      "Furnizori.[Denumire Furnizor] , Furnizori.[Cod Fiscal] , "
      "CASE WHEN CapDocIntE.EC=88 THEN -1 ELSE 1 END*(CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare Taxe]+CapDocIntE.[Valoare TVA]), 0, "
      "CASE WHEN CapDocIntE.EC=88 THEN -1 ELSE 1 END*(CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare Taxe]), 0, "
      "CASE WHEN CapDocIntE.EC=88 THEN -1 ELSE 1 END*CapDocIntE.[Valoare TVA], 0 ");
  s9.trailing = QStringLiteral(" and CapDocIntE.EC in (87,88) ");
  p << s9;

  Part s5;
  s5.id = "S5";
  s5.sources = {0, 1};
  s5.select = QStringLiteral(
      " SELECT CAP_IESIRI.[Data Documentului], CONVERT(NVARCHAR, CAP_IESIRI.[Data Documentului],103), CAP_IESIRI.Document, "
      "Magazine.[Denumire Magazin], Magazine.[Cod Fiscal], %1 * (CAP_IESIRI.[Valoare Neta]+CAP_IESIRI.[Valoare TVA]), 0, "
      "%1 * CAP_IESIRI.[Valoare Neta], %1 * CAP_IESIRI.[Accize], %1 * CAP_IESIRI.[Valoare TVA], 1 ").arg(sign);
  s5.from = s1.from;
  s5.where = QStringLiteral(" WHERE [categorie client].CONT NOT LIKE '418%' AND  (CAP_IESIRI.EC in (74) OR ") +
             returnOfCollected + QStringLiteral(") AND ");
  s5.periodColumn = QStringLiteral("CAP_IESIRI.[Data Documentului]");
  s5.validated = QStringLiteral(" AND CAP_IESIRI.Validat=1");
  s5.partnerAccount = clientAccount;
  s5.exigibleKept = {0, 2};
  s5.linesTable = QStringLiteral("I");
  s5.linesOf = QStringLiteral("CAP_IESIRI.Document");
  p << s5;

  // Each allocation of a collection to an EC 74 invoice.
  const Allocations collections{.id = "S6", .allocations = "IncasariDefalcate", .paymentColumn = "NrDocumentIncasare",
                                 .partnerColumn = "Magazin", .invoiceColumn = "NrDocumentIncasat", .payments = "CapIncasari",
                                 .paymentEcs = "111,112,113,114,115", .invoices = "Cap_IESIRI", .invoicePartner = "Client",
                                 .invoiceEc = "74", .invoiceIs = "CAP_IESIRI.EC = 74", .stornoEcs = "74, 76",
                                 .partners = "Magazine", .partnerKey = "Magazin",
                                 .partnerName = "Denumire Magazin", .category = ClientCategory,
                                 .partnerAccount = clientAccount, .afterTotal = "0, ", .tail = "0 AS Neexigibil "};
  p << allocationPart(collections);
  // Each allocation of a compensation to an EC 74 invoice.
  p << compensationPart(collections, QStringLiteral("S14"), QStringLiteral("201"));
  // Each storno of an EC 74 invoice that takes back VAT its collections had made due.
  p << stornoPart(collections, QStringLiteral("S13"));

  // A later discount granted to a client (a credit correction, 201, whose type credits the client against 709).
  p << discountParts({.id = "S10", .allocations = "IncasariDefalcate", .paymentColumn = "NrDocumentIncasare",
                      .partnerColumn = "Magazin", .invoiceColumn = "NrDocumentIncasat", .payments = "LiniiCorectii",
                      .paymentEcs = "201", .invoices = "CAP_IESIRI", .invoicePartner = "Client", .invoiceEc = "9,11,72,75",
                      .partners = "Magazine", .partnerKey = "Magazin", .partnerName = "Denumire Magazin",
                      .category = ClientCategory, .partnerAccount = clientAccount, .afterTotal = "0 AS LaExtern, ",
                      .tail = "%1 AS Exigibil "},
                     {.id = "S11", .typeAccount = "Cont Credit Client", .account = "709", .collectionEc = "74",
                      .restId = "S12", .withdrawalEc = "200",
                      .place = "{soc}LivrareInStrainatate(CAP_IESIRI.Document)"});

  Part s7 = notePart(QStringLiteral("S7"), QStringLiteral("JV"), {"411", "419", "461"}, QStringLiteral("Debit"),
                     QStringLiteral("4427"), QStringLiteral("Credit"), QStringLiteral(",0 as LaExtern"),
                     QStringLiteral("0 as Exigibil "));
  // A client's advance bearing VAT (the month's note 4111 = 419 + 4427, and its reversal in red) is a supply of its
  // month: its VAT is due at the collection (Fiscal Code art. 282 (2) b)), as the return declares it.
  // (the advance's 4427 line is looked for among the note's own lines, once they are grouped: a test of every note's
  // lines apart made the server read all the year's lines to find the few notes of the journal)
  s7.afterPeriod = QStringLiteral(
      " AND (zConta_CapInregistrari.Jurnal='JV' OR zConta_CapInregistrari.Procedura='AvansuriClienti') "
      "AND zConta_CapInregistrari.Sursa IS NULL ");
  s7.groupBy = noteGroup() + QStringLiteral(
      " HAVING MAX(zConta_CapInregistrari.Jurnal)='JV' OR SUM(CASE WHEN LEFT(zContaLinii_I.Cont, 4) = '4427' THEN 1 ELSE 0 END) > 0 ");
  p << s7;

  Part s8;
  s8.id = "S8";
  s8.sources = {0, 3};
  s8.select = QStringLiteral(
      " SELECT CapApi.DataDoc as Me,convert(nvarchar,CapApi.DataDoc,103) as Data,CapApi.DocumentTert as Numar,CapApi.Tert as "
      "Denumirea,CapApi.CF as CodulFiscal,CapApi.Valoare as TotalFactura,0 as LaExtern,CapApi.Valoare-CapApi.DinCareTVA-"
      "CapApi.Accize as Net,CapApi.Accize as Accize,CapApi.DinCareTVA as TVA,0 as Exigibil ");
  s8.from = QStringLiteral(" FROM {soc}CapApi with(nolock)  ");
  s8.where = QStringLiteral(" WHERE CapApi.ContTva <> '' AND CapApi.Ec in (111,112,113,114,115) AND ");
  s8.periodColumn = QStringLiteral("CapApi.DataDoc");
  s8.validated = QStringLiteral(" AND CapApi.Validat=1 ");
  s8.exigibleKept = {0, 1};
  p << s8;
  return p;
}

// The check of a purchase document against its lines: 1 when the VAT worked out from the lines differs
// from the header's by more than 1, or when the document has no lines at all.
QString domesticCheck() {
  const QString sign = QStringLiteral("CapDocInt.EC IN (55,57,80,59,61,82,84,85)");
  const QString net = QStringLiteral("[Linii DocInt].Pret*(1-[Linii DocInt].Discount/100)");
  const QString gross = net + QStringLiteral("*(1+[Linii DocInt].TVA/100)*[Linii DocInt].Cantitatea");
  return QStringLiteral("case when count([Linii DocInt].Document)=0 then 1 when abs(Sum(CASE WHEN ") + sign +
         QStringLiteral(" THEN ") + gross + QStringLiteral(" ELSE (-1)*") + gross + QStringLiteral(" END)-Sum(CASE WHEN ") +
         sign + QStringLiteral(" THEN ") + net + QStringLiteral("*[Linii DocInt].Cantitatea ELSE (-1)*(") + net +
         QStringLiteral("*[Linii DocInt].Cantitatea) END)-avg(CASE WHEN [CapDocInt].EC IN (60,62,83,86) THEN "
                        "(-1)*(CapDocInt.[Valoare TVA]) ELSE CapDocInt.[Valoare TVA] END))>1 then 1 else 0 end as Rosu ");
}
QString foreignCheck() {
  const QString base = QStringLiteral(
      "([Linii DocIntE].Pret*(1-[Linii DocIntE].Discount/100)*[Linii DocIntE].Cantitatea + case when [CapDocIntE].EC =63 "
      "then [Linii DocIntE].ValoareTaxe else 0 end)");
  return QStringLiteral("case when count([Linii DocIntE].Document)=0 then 1 when abs(Sum(CASE WHEN [CapDocIntE].EC IN "
                        "(63,87,89) THEN ") +
         base + QStringLiteral("*(1+[Linii DocIntE].TVA/100) ELSE ") + base +
         QStringLiteral("*(1+[Linii DocIntE].TVA/100)*(-1) END)-Sum(CASE WHEN [CapDocIntE].EC IN (63,87,89) THEN ") + base +
         QStringLiteral(" ELSE ") + base +
         QStringLiteral("*(-1) END)-avg(CASE WHEN CapDocIntE.Ec in (63,87) THEN CapDocIntE.[Valoare TVA] ELSE "
                        "CapDocIntE.[Valoare TVA]*(-1) END))>1 then 1 else 0 end as Rosu ");
}

QList<Part> purchaseParts() {
  QList<Part> p;
  // an invoice whose VAT is deductible as it is paid (84, a company on collection's 61 and 85)
  const QString deferredInvoice = QStringLiteral("CapDocInt.TvaLaIncasare = 1");
  const QString supplierAccount = QStringLiteral("[categorie furnizor].CONT");
  // Documents without lines stay listed (with their header amounts): the lines are joined from the left.
  const QString domesticRows = QStringLiteral(
      " FROM {soc}CapDocInt with(nolock) INNER JOIN {soc}Furnizori with(nolock) ON CapDocInt.Furnizor = Furnizori.Furnizor "
      " INNER JOIN ") + SupplierCategory +
      QStringLiteral("LEFT JOIN {soc}[Linii DocInt] with(nolock) on [Linii DocInt].Document=CapDocInt.Document ");
  const QString domesticGroup = QStringLiteral(
      " GROUP BY CapDocInt.[Data Documentului], CONVERT(NVARCHAR, CapDocInt.[Data Documentului],103), CapDocInt.Document, "
      "Furnizori.[Denumire Furnizor], Furnizori.[Cod Fiscal] ");
  const QString domesticHead = QStringLiteral(
      " SELECT CapDocInt.[Data Documentului] as Me,  CONVERT(NVARCHAR, CapDocInt.[Data Documentului],103) AS Data, "
      "CapDocInt.Document AS Numar, Furnizori.[Denumire Furnizor] AS Denumirea, Furnizori.[Cod Fiscal] AS CodulFiscal, ");

  Part p1;
  p1.id = "P1";
  p1.sources = {0, 1};
  auto signedAvg = [](const QString& value) {
    return QStringLiteral("avg(CASE WHEN [CapDocInt].EC IN (60,62,83,86) THEN (-1)*(") + value + QStringLiteral(") ELSE ") +
           value + QStringLiteral(" END)");
  };
  p1.select = domesticHead + signedAvg("CapDocInt.[Valoare Neta]+CapDocInt.[Valoare TVA]") +
              QStringLiteral(" AS TotalFactura, ") + signedAvg("CapDocInt.[Valoare Neta]") +
              QStringLiteral(" AS Net,") + signedAvg("CapDocInt.[Accize]") + QStringLiteral(" AS Accize, ") +
              signedAvg("CapDocInt.[Valoare TVA]") + QStringLiteral(" AS TVA, 0 as Neexigibil, ") + domesticCheck();
  p1.from = domesticRows;
  // (an invoice whose VAT is deductible as it is paid, CapDocInt.TvaLaIncasare, and a return or discount of one are listed
  // apart, their VAT not yet deductible: P4)
  const QString returnOfCollected = QStringLiteral(
      "(CapDocInt.EC IN (60, 62, 83, 86) AND {soc}ReturLaIncasare(1 = 0, CapDocInt.EC, CapDocInt.Document, CapDocInt.Furnizor))");
  const QString collected = QStringLiteral("(") + deferredInvoice + QStringLiteral(" OR ") + returnOfCollected + QStringLiteral(")");
  p1.where = QStringLiteral(
      " WHERE [categorie furnizor].cont not like '408%' and CapDocInt.EC in (59,60,61,62,82,83,85,86) AND NOT ") +
             collected + QStringLiteral(" AND ");
  p1.periodColumn = QStringLiteral("CapDocInt.[Data Documentului]");
  p1.validated = QStringLiteral(" AND CapDocInt.Validat=1");
  p1.partnerAccount = supplierAccount;
  p1.exigibleKept = {0, 1};
  p1.groupBy = domesticGroup;
  // A purchase that carries no VAT is exempt or not taxable.
  p1.kind = QStringLiteral("CASE WHEN avg(CapDocInt.[Valoare TVA]) = 0 AND avg(CapDocInt.[Valoare Neta]) <> 0 THEN 'S' ELSE 'T' END");
  p1.linesTable = QStringLiteral("D");
  p1.linesOf = QStringLiteral("CapDocInt.Document");
  p << p1;

  const QString foreignRows = QStringLiteral(
      " FROM {soc}CapDocIntE with(nolock) INNER JOIN {soc}Furnizori with(nolock) ON CapDocIntE.Furnizor = Furnizori.Furnizor "
      " INNER JOIN ") + SupplierCategory +
      QStringLiteral("LEFT JOIN {soc}[Linii DocIntE] with(nolock) on [Linii DocIntE].Document=CapDocIntE.Document ");
  auto byKind = [](const QString& ec63, const QString& ec87, const QString& ec88) {
    return QStringLiteral("avg(CASE WHEN CapDocIntE.EC=63 THEN ") + ec63 + QStringLiteral(" WHEN CapDocIntE.EC=87 THEN ") +
           ec87 + QStringLiteral(" ELSE ") + ec88 + QStringLiteral(" END)");
  };
  const QString foreignAmounts =
      byKind("CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare Taxe]+CapDocIntE.[Valoare TVA]",
             "CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare TVA]",
             "(-1)*(CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare TVA])") + QStringLiteral(", ") +
      byKind("CapDocIntE.[Valoare Neta]+CapDocIntE.[Valoare Taxe]", "CapDocIntE.[Valoare Neta]",
             "(-1)*CapDocIntE.[Valoare Neta]") + QStringLiteral(", ") +
      byKind("0", "CapDocIntE.[Valoare Taxe]", "(-1)*CapDocIntE.[Valoare Taxe]") + QStringLiteral(", ") +
      byKind("CapDocIntE.[Valoare TVA]", "CapDocIntE.[Valoare TVA]", "(-1)*CapDocIntE.[Valoare TVA]") + QStringLiteral(", ");

  Part p2;
  p2.id = "P2";
  p2.sources = {0, 1};
  p2.select = QStringLiteral(
      " SELECT CapDocIntE.[Data Documentului], CONVERT(NVARCHAR, CapDocIntE.[Data Documentului],103) AS [Data], "
      "CapDocIntE.Document AS Numar, Furnizori.[Denumire Furnizor] , Furnizori.[Cod Fiscal],") + foreignAmounts +
      QStringLiteral(" case when ") + deferredUpToCutoff() + QStringLiteral(" then 1 else  0 end as Neexigibil, ") +
      foreignCheck();
  p2.from = foreignRows;
  p2.where = QStringLiteral(" WHERE [categorie furnizor].cont not like '408%' and CapDocIntE.EC in (63,87,88) AND ");
  p2.periodColumn = QStringLiteral("CapDocIntE.[Data Documentului]");
  p2.validated = QStringLiteral(" AND CapDocIntE.Validat=1");
  p2.partnerAccount = supplierAccount;
  p2.exigibility = Exigibility::DateRule;
  // An intra-Community acquisition (87, its return 88) and an import under deferment charge their VAT in reverse
  // (Fiscal Code art. 307 (2), 326); an import whose VAT is paid at the customs is a purchase by the rates of its lines.
  p2.kind = QStringLiteral("CASE WHEN min(CapDocIntE.EC) IN (87,88) OR ") + deferred() +
            QStringLiteral(" THEN 'R' WHEN avg(CapDocIntE.[Valoare TVA]) = 0 AND avg(CapDocIntE.[Valoare Neta]) <> 0 THEN 'S' ELSE 'T' END");
  p2.linesTable = QStringLiteral("E");
  p2.linesOf = QStringLiteral("CapDocIntE.Document");
  p2.groupBy = QStringLiteral(
      " GROUP BY CapDocIntE.[Data Documentului], CONVERT(NVARCHAR, CapDocIntE.[Data Documentului],103), CapDocIntE.Document, "
      "Furnizori.[Denumire Furnizor] , Furnizori.[Cod Fiscal], CapDocIntE.DinData, CapDocIntE.NrEx ");
  p << p2;

  Part p3 = p2;
  p3.id = "P3";
  p3.select = QStringLiteral(
      " SELECT CapDocIntE.[DinData], CONVERT(NVARCHAR, CapDocIntE.[DinData],103) AS [Data], CapDocIntE.Document AS Numar, "
      "Furnizori.[Denumire Furnizor] , Furnizori.[Cod Fiscal],") + foreignAmounts + QStringLiteral("0 as Neexigibil, ") +
      foreignCheck();
  p3.where = QStringLiteral(" WHERE [categorie furnizor].cont not like '408%' and CapDocIntE.EC in (63,87,88) AND ") +
             deferredUpToCutoff() + QStringLiteral(" AND ");
  p3.periodColumn = QStringLiteral("CapDocIntE.[DinData]");
  p3.exigibility = Exigibility::Listed;
  p3.exigibleKept = {0, 1};
  p3.kind = QStringLiteral("'R'");  // deferred, every one
  p3.groupBy = QStringLiteral(
      " GROUP BY CapDocIntE.[DinData], CONVERT(NVARCHAR, CapDocIntE.[DinData],103), CapDocIntE.Document, "
      "Furnizori.[Denumire Furnizor] , Furnizori.[Cod Fiscal] ");
  p << p3;

  Part p4 = p1;
  p4.id = "P4";
  p4.select = domesticHead +
              signedAvg("CapDocInt.[Valoare Neta]+CapDocInt.[Valoare TVA]") + QStringLiteral(", ") +
              signedAvg("CapDocInt.[Valoare Neta]") + QStringLiteral(", ") + signedAvg("CapDocInt.[Accize]") +
              QStringLiteral(", ") + signedAvg("CapDocInt.[Valoare TVA]") + QStringLiteral(", 1 as Neexigibil, ") +
              domesticCheck();
  p4.where = QStringLiteral(" WHERE [categorie furnizor].cont not like '408%' and ") + collected + QStringLiteral(" AND ");
  p4.exigibleKept = {0, 2};
  p << p4;

  // Each allocation of a payment to an invoice whose VAT is deductible as it is paid.
  const Allocations payments{.id = "P5", .allocations = "PlatiDefalcate", .paymentColumn = "NrDocumentPlata",
                             .partnerColumn = "Furnizor", .invoiceColumn = "NrDocumentPlatit", .payments = "CapPlati",
                             .paymentEcs = "101,102,103,104,105", .invoices = "CapDocInt", .invoicePartner = "Furnizor",
                             .invoiceEc = "84", .invoiceIs = deferredInvoice, .stornoEcs = "60, 62, 83, 84, 85, 86",
                             .partners = "Furnizori", .partnerKey = "Furnizor",
                             .partnerName = "Denumire Furnizor", .category = SupplierCategory,
                             .partnerAccount = supplierAccount, .afterTotal = " ", .tail = "0 AS Neexigibil, 0 as Rosu "};
  p << allocationPart(payments);
  // Each allocation of a compensation to such an invoice.
  p << compensationPart(payments, QStringLiteral("P12"), QStringLiteral("202"));
  // Each storno, return or discount of such an invoice that takes back VAT its payments had made deductible.
  p << stornoPart(payments, QStringLiteral("P11"));

  // A later discount received from a supplier (a debit correction, 202, whose type debits the supplier against 609).
  p << discountParts({.id = "P8", .allocations = "PlatiDefalcate", .paymentColumn = "NrDocumentPlata",
                      .partnerColumn = "Furnizor", .invoiceColumn = "NrDocumentPlatit", .payments = "LiniiCorectii",
                      .paymentEcs = "202", .invoices = "CapDocInt", .invoicePartner = "Furnizor", .invoiceEc = "59,61,82,85",
                      .partners = "Furnizori", .partnerKey = "Furnizor", .partnerName = "Denumire Furnizor",
                      .category = SupplierCategory, .partnerAccount = supplierAccount, .afterTotal = "",
                      .tail = "%1 AS Neexigibil, 0 as Rosu "},
                     {.id = "P9", .typeAccount = "Cont Debit Furnizor", .account = "609", .collectionEc = "61,84,85",
                      .deferred = deferredInvoice,
                      .restId = "P10", .withdrawalEc = "203"});

  // A purchase typed as a note by hand: one of the purchases' journal, or, in whatever journal, one no month-end run
  // wrote (Procedura none) that credits a supplier and debits 4426. Typed with the part of its VAT not deductible on 635 (TvaNedeductibilaNota: 611 1000
  // + 4426 105 + 635 105 = 401 1210, Fiscal Code art. 297 (4), 298 (1)), it is listed as the invoice booked whole
  // and its note 635 = 4426 are: the purchase at the whole VAT (1000 / 210 at 21 %), and that part taken off again
  // among the regularisations (P14, -105), as the return's rd. 24 / 25 and rd. 33 hold it. Its base is its debits
  // besides the VAT and 635, as the return reads it: a 635 that is not that part (another tax, 611 1000 + 4426 210
  // + 635 30 = 401 1240) leaves the base at 1000, the VAT's own, not the supplier's 1240 less the VAT.
  // (the note's accounts are read among its own lines once they are grouped, and TvaNedeductibilaNota only for a
  // note with a 635 debit: a test of every note's lines apart, and the rule called for every line, made the
  // server read each hand note's lines again and again)
  const QString debit635 = QStringLiteral(
      "SUM(CASE WHEN LEFT(zContaLinii_I.Cont, 3) = '635' THEN zContaLinii_I.Debit ELSE 0 END)");
  const QString nonDeductible =
      QStringLiteral("CASE WHEN ") + debit635 +
      QStringLiteral(" > 0 THEN CASE WHEN zConta_CapInregistrari.Storno=1 THEN -1 ELSE 1 END * {soc}TvaNedeductibilaNota("
                     "zConta_CapInregistrari.IdDocument) ELSE 0 END");
  const QString handPurchase = QStringLiteral(
      " AND zConta_CapInregistrari.Sursa IS NULL AND (zConta_CapInregistrari.Jurnal='JC' OR "
      "zConta_CapInregistrari.Procedura IS NULL) ");
  const QString handPurchaseNote = QStringLiteral(
      " HAVING (MAX(zConta_CapInregistrari.Jurnal)='JC' OR (SUM(CASE WHEN LEFT(zContaLinii_I.Cont, 4) = '4426' AND "
      "zContaLinii_I.Debit <> 0 THEN 1 ELSE 0 END) > 0 AND SUM(CASE WHEN zContaLinii_I.Credit <> 0 AND "
      "LEFT(zContaLinii_I.Cont, 3) IN ('401', '404', '409', '542') THEN 1 ELSE 0 END) > 0)) ");
  Part p6 = notePart(QStringLiteral("P6"), QStringLiteral("JC"), {"401", "404", "409", "542"}, QStringLiteral("Credit"),
                     QStringLiteral("4426"), QStringLiteral("Debit"), {}, QStringLiteral("0 as Neexigibil,0 as Rosu "),
                     nonDeductible,
                     QStringLiteral("CASE WHEN SUM(CASE WHEN LEFT(zContaLinii_I.Cont, 4) = '4426' THEN zContaLinii_I.Debit ELSE 0 END) "
                                    "<> 0 THEN SUM(CASE WHEN LEFT(zContaLinii_I.Cont, 3) = '635' THEN CASE WHEN "
                                    "zConta_CapInregistrari.Storno=1 THEN -1 ELSE 1 END * (zContaLinii_I.Debit - zContaLinii_I.Credit) "
                                    "ELSE 0 END) ELSE 0 END"));
  p6.afterPeriod = handPurchase;
  p6.groupBy = noteGroup() + handPurchaseNote;
  p << p6;
  Part p14 = p6;
  p14.id = "P14";
  p14.select = regularisationHead() + QStringLiteral("0 as TotalFactura, 0 as Net, 0 as Accize, -(") + nonDeductible +
                QStringLiteral(") as TVA, 0 as Neexigibil, 0 as Rosu ");
  p14.groupBy = noteGroup() + handPurchaseNote + QStringLiteral(" AND (") + nonDeductible + QStringLiteral(") <> 0 ");
  p14.kind = QStringLiteral("'G'");
  p << p14;

  // A note made by hand or by the month's discharge that takes VAT off 4426 to an expense (635 = 4426: the part of
  // a purchase's VAT not deductible, Fiscal Code art. 297 (4), 298 (1); goods missing without justification, art.
  // 304 (1) c)): a regularisation of the deducted VAT, its base none, as the return's rd. 33 and 34 count it.
  Part p13;
  p13.id = "P13";
  p13.sources = {0, 2};
  p13.select = regularisationHead() + QStringLiteral(
      "SUM(CASE WHEN zConta_CapInregistrari.Storno=1 THEN zContaLinii_I.Credit-zContaLinii_I.Debit "
      "ELSE zContaLinii_I.Debit-zContaLinii_I.Credit END) as TotalFactura, 0 as Net, 0 as Accize, "
      "SUM(CASE WHEN zConta_CapInregistrari.Storno=1 THEN zContaLinii_I.Credit-zContaLinii_I.Debit "
      "ELSE zContaLinii_I.Debit-zContaLinii_I.Credit END) as TVA, 0 as Neexigibil, 0 as Rosu ");
  p13.from = noteRows();
  p13.where = QStringLiteral(" WHERE LEFT(zContaLinii_I.Cont, 4) = '4426' AND ");
  p13.periodColumn = QStringLiteral("zConta_CapInregistrari.DataDocument");
  p13.afterPeriod = QStringLiteral(
      " AND zConta_CapInregistrari.Sursa IS NULL AND EXISTS (SELECT 1 FROM {soc}zContaLinii_I x WHERE x.Document = "
      "zConta_CapInregistrari.IdDocument AND LEFT(x.Cont, 4) = '4426' AND x.Credit <> 0) AND EXISTS (SELECT 1 FROM "
      "{soc}zContaLinii_I x WHERE x.Document = zConta_CapInregistrari.IdDocument AND LEFT(x.Cont, 1) = '6' AND x.Debit <> 0) ");
  p13.validated = QStringLiteral(" AND zConta_CapInregistrari.Validat=1");
  p13.exigibleKept = {0, 1};
  p13.kind = QStringLiteral("'G'");
  p13.groupBy = noteGroup();
  p << p13;

  Part p7;
  p7.id = "P7";
  p7.sources = {0, 3};
  p7.select = QStringLiteral(
      " SELECT CapApi.DataDoc as Me, convert(nvarchar,CapApi.DataDoc,103) as Data, CapApi.DocumentTert as Numar, CapApi.Tert "
      "as Denumirea, CapApi.CF as CodulFiscal, CapApi.Valoare as TotalFactura, CapApi.Valoare-CapApi.DinCareTVA-"
      "CapApi.Accize as Net, CapApi.Accize as Accize, CapApi.DinCareTVA as TVA, 0 as Neexigibil, 0 as Rosu ");
  p7.from = QStringLiteral(" FROM {soc}CapApi with(nolock) ");
  p7.where = QStringLiteral(" WHERE CapApi.ContTva <> '' AND CapApi.Ec in (101,102,103,104,105) AND ");
  p7.periodColumn = QStringLiteral("CapApi.DataDoc");
  p7.validated = QStringLiteral(" AND CapApi.Validat=1 ");
  p7.exigibleKept = {0, 1};
  p << p7;
  return p;
}

}  // namespace

Journal journalOf(const QString& reportKind) { return reportKind == SalesKind ? Journal::Sales : Journal::Purchases; }

const QList<Part>& parts(Journal j) {
  static const QList<Part> sales = salesParts();
  static const QList<Part> purchases = purchaseParts();
  return j == Journal::Sales ? sales : purchases;
}

frame::Statement composePart(const Part& part, const Filters& f) {
  frame::Statement st;
  const QString kindColumns = QStringLiteral(", %1 AS Fel, '%2' AS LiniiDe, %3 AS DocLinii ")
                                  .arg(part.kind, part.linesTable, part.linesOf.isEmpty() ? QStringLiteral("''") : part.linesOf);
  // a part whose rows join a function of the period reads it with the same period (its markers come first)
  QString from = part.from;
  if (from.contains(QStringLiteral("{perioada}")))
    from.replace(QStringLiteral("{perioada}"),
                 st.bind(f.from.startOfDay()) + QStringLiteral(", ") + st.bind(f.to.addDays(1).startOfDay()));
  QString s = part.select + kindColumns + from + part.where;
  s.replace(QStringLiteral("{soc}"), f.soc);
  // The period: from the first day's start to the end of the last day.
  if (part.periodLater.isEmpty()) {
    s += part.periodColumn + QStringLiteral(" >= ") + st.bind(f.from.startOfDay());
    s += QStringLiteral(" AND ") + part.periodColumn + QStringLiteral(" < ") + st.bind(f.to.addDays(1).startOfDay());
  } else {
    // (each marker bound where it stands: the values go by their order in the text)
    QStringList from, to;
    for (const QString& column : part.periodLater) from << column + QStringLiteral(" >= ") + st.bind(f.from.startOfDay());
    for (const QString& column : part.periodLater) to << column + QStringLiteral(" < ") + st.bind(f.to.addDays(1).startOfDay());
    s += QStringLiteral("(") + from.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ") + to.join(QStringLiteral(" AND "));
  }
  s += QString(part.afterPeriod).replace(QStringLiteral("{soc}"), f.soc);
  if (f.validatedOnly) s += part.validated;
  if (!f.account.isEmpty() && !part.partnerAccount.isEmpty())
    s += QStringLiteral(" AND ") + part.partnerAccount + QStringLiteral(" = ") + st.bind(f.account);
  if (part.exigibility == Exigibility::Listed) {
    if (!part.exigibleKept.contains(f.exigibility)) s += QStringLiteral(" AND 0=1 ");
  } else if (f.exigibility != 0) {
    s += QStringLiteral(" AND case when ") + deferredUpToCutoff() + QStringLiteral(" then 1 else 0 end = ") +
         QString::number(f.exigibility - 1);
  }
  st.text = s + part.trailing + QString(part.groupBy).replace(QStringLiteral("{soc}"), f.soc);
  return st;
}

namespace {

// The rates with a column of their own; every other rate above 0 shares the column "Alte".
const int kRates[] = {21, 11, 9};

// Per document of a lines table, the VAT of its lines at a rate above 0 (V) and that VAT over its rate (B, the
// base it stands for), in all and at each rate of a column: the shares a document's base and VAT are split by,
// the shares the VAT return's rows take too (DecontTVARanduri).
QString lineWeights(const QString& table, const QString& lines, const QString& rate, const QString& vat, const QString& soc) {
  QStringList cols = {QStringLiteral("'%1' AS Tabel").arg(table), QStringLiteral("%1.Document AS Document").arg(lines),
                      QStringLiteral("SUM(CASE WHEN %1 > 0 THEN %2 ELSE 0 END) AS V").arg(rate, vat),
                      QStringLiteral("SUM(CASE WHEN %1 > 0 THEN %2 / %1 ELSE 0 END) AS B").arg(rate, vat)};
  for (int r : kRates)
    cols << QStringLiteral("SUM(CASE WHEN %1 = %3 THEN %2 ELSE 0 END) AS V%3").arg(rate, vat).arg(r)
         << QStringLiteral("SUM(CASE WHEN %1 = %3 THEN %2 / %3 ELSE 0 END) AS B%3").arg(rate, vat).arg(r);
  return QStringLiteral("SELECT %1 FROM %2%3 with(nolock) GROUP BY %3.Document")
      .arg(cols.join(QStringLiteral(", ")), soc, lines);
}

QString weights(Journal j, const QString& soc) {
  // A foreign-trade line's VAT: its value (with the customs duty or the excise it carries) at its rate.
  const QString foreign = lineWeights(
      QStringLiteral("E"), QStringLiteral("[Linii DocIntE]"), QStringLiteral("[Linii DocIntE].TVA"),
      QStringLiteral("([Linii DocIntE].Cantitatea*[Linii DocIntE].Pret*(1-[Linii DocIntE].Discount/100)+"
                     "COALESCE([Linii DocIntE].ValoareTaxe,0))*[Linii DocIntE].TVA/100"),
      soc);
  const QString own = j == Journal::Sales
                          ? lineWeights(QStringLiteral("I"), QStringLiteral("Linii_IESIRI"), QStringLiteral("Linii_IESIRI.TVA"),
                                        QStringLiteral("COALESCE(Linii_IESIRI.[TVA Linie],0)"), soc)
                          : lineWeights(QStringLiteral("D"), QStringLiteral("[Linii DocInt]"), QStringLiteral("[Linii DocInt].TVA"),
                                        QStringLiteral("COALESCE([Linii DocInt].[TVA Linie],0)"), soc);
  return own + QStringLiteral(" Union All ") + foreign;
}

// Each added column as an expression over the row Y: its family (Clasa: 'N' not yet exigible, 'T' by its lines'
// rates, 'C' at the one rate CotaJurnal gives, else its Fel), its base Net and VAT TVA, its lines' weights.
QStringList added() {
  auto part = [](const QString& amount, const QString& weight, const QString& total, int rate) {
    return QStringLiteral("ROUND(CASE WHEN Y.Clasa = 'T' THEN COALESCE(Y.%1 * Y.%2 / NULLIF(Y.%3, 0), 0) "
                          "WHEN Y.Clasa = 'C' AND Y.Cota = %4 THEN Y.%1 ELSE 0 END, 2)")
        .arg(amount, weight, total)
        .arg(rate);
  };
  auto rest = [&](const QString& amount, const QString& prefix, const QString& total) {
    QString v = QStringLiteral("CASE WHEN Y.Clasa IN ('T', 'C') THEN Y.%1").arg(amount);
    for (int r : kRates) v += QStringLiteral(" - ") + part(amount, prefix + QString::number(r), total, r);
    return v + QStringLiteral(" ELSE 0 END");
  };
  auto of = [](const char* kinds, const char* amount) {
    return QStringLiteral("CASE WHEN Y.Clasa IN (%1) THEN Y.%2 ELSE 0 END").arg(QLatin1String(kinds), QLatin1String(amount));
  };
  QStringList c;
  for (int r : kRates) {
    const QString n = QString::number(r);
    c << part(QStringLiteral("Net"), QStringLiteral("B") + n, QStringLiteral("B"), r)
      << part(QStringLiteral("TVA"), QStringLiteral("V") + n, QStringLiteral("V"), r);
  }
  c << rest(QStringLiteral("Net"), QStringLiteral("B"), QStringLiteral("B"))
    << rest(QStringLiteral("TVA"), QStringLiteral("V"), QStringLiteral("V"))
    << of("'U'", "Net") << of("'E'", "Net") << of("'L'", "Net")
    << of("'D'", "Net") << of("'F'", "Net") << of("'S'", "Net")
    << of("'R'", "Net") << of("'R'", "TVA") << of("'G'", "Net")
    << of("'G'", "TVA") << of("'N'", "Net") << of("'N'", "TVA");
  return c;
}

}  // namespace

const QStringList& columns() {
  static const QStringList names = {"Baza21", "TVA21", "Baza11", "TVA11", "Baza9", "TVA9", "BazaAlte", "TVAAlte",
                                    "Intracomunitare", "Exporturi", "InAfara", "ScutiteCu", "ScutiteFara",
                                    "AchizitiiScutite", "BazaInversa", "TVAInversa", "BazaRegularizari",
                                    "TVARegularizari", "BazaNeexigibil", "TVANeexigibil"};
  return names;
}

frame::Statement composeJournal(const Filters& f) {
  frame::Statement st;
  QStringList selects;
  for (const Part& part : parts(f.journal)) {
    if (!part.sources.contains(f.source)) continue;
    const frame::Statement one = composePart(part, f);
    selects << one.text;
    st.params += one.params;
  }
  if (selects.isEmpty()) return {};
  const bool sales = f.journal == Journal::Sales;
  const QString mark = sales ? QStringLiteral("Exigibil") : QStringLiteral("Neexigibil");
  // The row's family: not yet exigible whatever it is; a taxable row by its lines' rates, else at the rate nearest
  // its VAT, and one without VAT and without lines exempt with deduction.
  const QString family = QStringLiteral(
      "CASE WHEN U.%1 <> 0 THEN 'N' WHEN U.Fel <> 'T' THEN U.Fel WHEN COALESCE(W.V, 0) <> 0 THEN 'T' "
      "WHEN U.TVA <> 0 THEN 'C' ELSE 'D' END AS Clasa, "
      "CASE WHEN COALESCE(W.V, 0) = 0 AND U.TVA <> 0 THEN %2CotaJurnal(U.Net, U.TVA) END AS Cota")
                             .arg(mark, f.soc);
  QStringList weightCols = {QStringLiteral("W.V"), QStringLiteral("W.B")};
  for (int r : kRates) weightCols << QStringLiteral("W.V%1").arg(r) << QStringLiteral("W.B%1").arg(r);
  // TOP keeps the row's family and rate a column of their own: without it the server writes their expressions (and
  // CotaJurnal's call) into each of the twenty columns that read them, and works them out for every reference.
  const QString y = QStringLiteral("SELECT TOP 2147483647 U.*, %1, %2 FROM (%3) U LEFT JOIN (%4) W ON W.Tabel = U.LiniiDe AND W.Document = U.DocLinii")
                        .arg(family, weightCols.join(QStringLiteral(", ")), selects.join(QStringLiteral(" Union All ")),
                             weights(f.journal, f.soc));
  QStringList out = {"Me", "Data", "Numar", "Denumirea", "CodulFiscal", "TotalFactura"};
  if (sales) out << QStringLiteral("LaExtern");
  out << QStringLiteral("Net") << QStringLiteral("Accize") << QStringLiteral("TVA") << mark;
  if (!sales) out << QStringLiteral("Rosu");
  for (QString& o : out) o = QStringLiteral("Y.") + o;
  const QStringList extra = added();
  for (int i = 0; i < extra.size(); ++i) out << extra[i] + QStringLiteral(" AS ") + columns()[i];
  st.text = QStringLiteral("SELECT %1 FROM (%2) Y ORDER BY Y.Me, Y.Numar").arg(out.join(QStringLiteral(", ")), y);
  return st;
}

QString title(Journal j, bool validatedOnly) {
  const QString base = j == Journal::Sales ? QStringLiteral("JURNAL VANZARI") : QStringLiteral("JURNAL CUMPARARI");
  return validatedOnly ? base : base + QStringLiteral(" PARTIAL (contine date nevalidate)");
}

QString periodText(const QDate& from, const QDate& to) {
  const QString f = QStringLiteral("dd/MM/yyyy");
  return QStringLiteral("= ") + from.toString(f) + QStringLiteral(" - ") + to.toString(f) + QStringLiteral(" =");
}

QString filterSummary(int source, const QString& sourceText, const QString& vatText, const QString& account,
                      const QString& sourceLabel, const QString& vatLabel, const QString& accountLabel) {
  QString s;
  if (source != 0) s += QStringLiteral(" ") + sourceLabel + QStringLiteral(" ") + sourceText;
  if (!vatText.isEmpty()) s += QStringLiteral("    ") + vatLabel + QStringLiteral(" ") + vatText;
  if (!account.isEmpty()) s += QStringLiteral("    ") + accountLabel + QStringLiteral(" ") + account;
  return s;
}

frame::Statement partnerAccounts(Journal j, const QString& soc, const QString& typed) {
  const bool sales = j == Journal::Sales;
  const QString category = sales ? QStringLiteral("[Categorie Client]") : QStringLiteral("[Categorie Furnizor]");
  const QString partners = sales ? QStringLiteral("Magazine") : QStringLiteral("Furnizori");
  frame::Statement st;
  st.text = QStringLiteral("SELECT Cont AS Cont, [Titlu Cont] AS Descriere FROM ") + soc +
            QStringLiteral("zConta_Plan with(nolock) WHERE Cont IN (SELECT ") + category + QStringLiteral(".[Cont] FROM ") +
            soc + category + QStringLiteral(" with(nolock) INNER JOIN ") + soc + partners + QStringLiteral(" with(nolock) ON ") +
            category + QStringLiteral(".") + category + QStringLiteral(" = ") + partners + QStringLiteral(".") + category +
            QStringLiteral(" GROUP BY ") + category + QStringLiteral(".[Cont]) AND Cont NOT LIKE '") +
            (sales ? QStringLiteral("418") : QStringLiteral("408")) + QStringLiteral("%'");
  if (!typed.isEmpty())
    st.text += QStringLiteral(" AND Cont LIKE ") + st.bind(frame::likePattern(typed, frame::MatchRule::Wildcard));
  st.text += QStringLiteral(" ORDER BY Cont");
  return st;
}

}  // namespace taxbooks
