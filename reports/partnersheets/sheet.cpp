#include "reports/partnersheets/sheet.h"

#include "platform/ado/ado.h"
#include "reports/frame/controller.h"
#include "reports/partneraccounts/descriptor.h"
#include "reports/partneraccounts/lookups.h"

namespace partnersheets {

frame::Statement sheetStatement(const QString& reportKind, const SheetFilter& filter) {
  frame::Statement st;
  const bool client = reportKind == QLatin1String("Fisa Client");
  if (!client && reportKind != QLatin1String("Fisa Furnizor")) return st;
  const QString p = client ? QStringLiteral("Magazine") : QStringLiteral("Furnizori");
  const QString s = client ? QStringLiteral("[Statistica Terti]") : QStringLiteral("[Statistica Furnizori]");
  const QString code = client ? QStringLiteral("Magazin") : QStringLiteral("Furnizor");
  const QString type = client ? QStringLiteral("[Tip Client]") : QStringLiteral("[Tip Furnizor]");
  const QString category = client ? QStringLiteral("[Categorie Client]") : QStringLiteral("[Categorie Furnizor]");
  QString sql = QStringLiteral(
                    "SELECT %1.%2 AS CodClient, %1.%3 AS DenumireClient, %1.[Nr de imatriculare in RC] AS NrInreg, "
                    "%1.[Cod Fiscal] AS CodFiscal, %1.[Aut Cafea] AS Cafea, %1.[Aut Tigari] AS Tigari, "
                    "%1.[Aut Alcool] AS Alcool, %1.[Persoana Contact] AS Persoana, %1.Telefon AS Telefon, "
                    "%1.Fax AS Fax, %1.Oras AS Oras, %1.Judet AS Judet, %1.[Adresa Facturare] AS Facturare, "
                    "%1.%4 AS Livrare, %1.%5 AS TipClient, %1.%6 AS CategorieClient, %1.Discount AS Discount, "
                    "%1.%7 AS Credit, %1.Inactiv AS Inactiv, %1.[Termen De Plata] AS TP, "
                    "Agenti.[Denumire Agent] AS DenAgent, %1.DenumireBanca AS DenumireBanca, "
                    "%1.[Cont Bancar] AS ContBanca, %1.Observatii AS Observatii, %8.Luna AS Luna, "
                    "%8.[Sold Initial] AS SI, ")
                    .arg(p, code, client ? "[Denumire Magazin]" : "[Denumire Furnizor]",
                         client ? "[Adresa Livrare]" : "[Adresa Incarcare]", type, category,
                         client ? "Credit" : "Debit", s);
  if (client)
    sql += QStringLiteral("%1.Vanzari - %1.Retururi + %1.[AT] AS Debit, %1.Incasari AS CreditVal, %1.Sold AS Sold, "
                          "%1.[Nr De Facturi] AS NrFact, %1.[Nr Documente Incasare] AS NrDoc, %1.Retururi AS Retururi ")
               .arg(s);
  else
    sql += QStringLiteral("%1.Plati AS CreditVal, %1.[Achizitii] - %1.[Retururi] + %1.[AT] AS Debit, %1.Sold AS Sold, "
                          "%1.[Nr De Facturi] AS NrFact, %1.[Nr Documente Platite] AS NrDoc, %1.Plati AS Plati ")
               .arg(s);
  // The sheet's "Total:" adds the months 1 to 12; month 13 is the year cumulated (the partner's current row).
  sql += QStringLiteral(", CASE WHEN %1.Luna <= 12 THEN %2 ELSE 0 END AS DebitAn, CASE WHEN %1.Luna <= 12 THEN %3 ELSE 0 END "
                        "AS CreditAn, CASE WHEN %1.Luna <= 12 THEN %1.[Nr De Facturi] ELSE 0 END AS NrFactAn, "
                        "CASE WHEN %1.Luna <= 12 THEN %1.%4 ELSE 0 END AS NrDocAn ")
             .arg(s,
                  client ? QStringLiteral("%1.Vanzari - %1.Retururi + %1.[AT]").arg(s)
                         : QStringLiteral("%1.[Achizitii] - %1.[Retururi] + %1.[AT]").arg(s),
                  client ? QStringLiteral("%1.Incasari").arg(s) : QStringLiteral("%1.Plati").arg(s),
                  client ? QStringLiteral("[Nr Documente Incasare]") : QStringLiteral("[Nr Documente Platite]"));
  // A partner whose agent is gone from the agents stays on the sheet, without an agent name.
  sql += QStringLiteral("FROM %1 INNER JOIN %2 ON %1.%3 = %2.%3 LEFT JOIN Agenti ON Agenti.Agent = %1.Agent")
             .arg(p, s, code);
  QStringList where;
  if (!filter.type.isEmpty()) where << p + "." + type + " = " + st.bind(filter.type);
  if (!filter.category.isEmpty()) where << p + "." + category + " = " + st.bind(filter.category);
  if (!filter.agentCode.isEmpty()) {
    bool ok = false;
    const int agent = filter.agentCode.trimmed().toInt(&ok);
    if (!ok) throw ado::Error(3001, QStringLiteral("Codul agentului nu este un numar."));
    where << p + QStringLiteral(".[Agent] = ") + st.bind(agent);
  }
  if (!filter.partnerCode.isEmpty()) where << QStringLiteral("%1.[%2] = ").arg(p, code) + st.bind(filter.partnerCode);
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY %1.%2, %1.%3, %1.[%4], %5.[Luna]").arg(p, type, category, code, s);
  st.text = sql;
  return st;
}

namespace {

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  partneraccounts::partnerWindow(d, QStringLiteral("Fisa Client"), QStringLiteral("Fisa Furnizor"));
  for (frame::LookupField& f : d.lookups) {
    if (f.name == QLatin1String("txtGrupaProdus")) f.previous = {};  // no field before the type
    if (f.name == QLatin1String("txtCodProdus")) f.next = {QStringLiteral("Raport")};
  }
  using partneraccounts::buttonKeys;
  d.keys = buttonKeys("Raport", {"cmbVizual"}, {"txtCodProdus"}, {"txtCodProdus"}) +
           buttonKeys("cmbVizual", {"cmdExit"}, {"Raport"}, {"txtCodProdus"}) +
           buttonKeys("cmdExit", {}, {"cmbVizual"}, {"txtCodProdus"});
  d.options.printKeepsColours = true;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::Controls& c = fc.controls();
    const SheetFilter f{c.text("txtGrupaProdus"), c.text("txtSubGrupaProdus"), fc.chosen("AgentCode"),
                        fc.chosen("PartnerCode")};
    frame::RunPlan plan;
    plan.statement = sheetStatement(fc.reportKind(), f);
    if (plan.statement.text.isEmpty()) return std::nullopt;
    plan.reportObject = QStringLiteral("CRFisaFurnizor");
    if (fc.reportKind() == QLatin1String("Fisa Client"))
      plan.texts = {{"Text1", "Fisa Client"}, {"Text2", "Tip Client:"}, {"Text3", "Categorie Client:"}, {"Text4", "Client:"}};
    return plan;
  };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

QString fieldDetails(const QString& name, const QVariant& value) {
  int type = ado::adVarWChar;
  switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: type = ado::adInteger; break;
    case QMetaType::Double: type = ado::adDouble; break;
    case QMetaType::QDate: case QMetaType::QDateTime: type = ado::adDate; break;
    case QMetaType::Bool: type = ado::adBoolean; break;
    default: break;
  }
  return QStringLiteral("%1,%2,%3").arg(type).arg(name, value.toString());
}

}  // namespace partnersheets
