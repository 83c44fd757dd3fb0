#include "entry/corrections/correctionsave.h"

#include "platform/ado/ado.h"
#include "platform/outside/splitrows.h"

namespace corrections {

outside::Repartitii* storedAllocation(ado::Connection* c, bool clients, const Correction& k, QObject* parent) {
  auto* out = new outside::Repartitii(parent);
  ado::RecordsetPtr rs = c->Execute(
      clients ? QStringLiteral("SELECT * FROM IncasariDefalcate WHERE NrDocumentIncasare = ? AND Magazin = ?")
              : QStringLiteral("SELECT * FROM PlatiDefalcate WHERE NrDocumentPlata = ? AND Furnizor = ?"),
      {k.document, k.partner});
  const QString settled = clients ? QStringLiteral("NrDocumentIncasat") : QStringLiteral("NrDocumentPlatit");
  int n = 0;
  for (; !rs->EOF_(); rs->MoveNext())
    out->Add(++n, rs->fields()[settled].Value().toString(), rs->fields()["Suma"].Value().toDouble(),
             rs->fields()["CursF"].Value().toDouble(), rs->fields()["ValIniF"].Value().toDouble(),
             rs->fields()["DataF"].Value().toDateTime(), short(rs->fields()["EcF"].Value().toInt()), QString());
  if (n == 0)
    out->Add(1, QStringLiteral("NEREPARTIZAT"), k.amount, k.rate, k.amount, k.date, short(clients ? 201 : 202), QString());
  return out;
}

namespace {

QString callProcedure(ado::Connection* c, const Correction& k) {
  ado::Command cmd;
  cmd.ActiveConnection = c;
  cmd.CommandType = ado::adCmdStoredProc;
  auto in = [&](const char* n, int t, int size, const QVariant& v) {
    cmd.Append(cmd.CreateParameter(QString::fromLatin1(n), t, ado::adParamInput, size, v));
  };
  const bool changed = !k.document.isEmpty();
  cmd.CommandText = changed ? QStringLiteral("CorectiiUP") : QStringLiteral("Corectii");
  if (!changed) cmd.Append(cmd.CreateParameter(QStringLiteral("RETURN_VALUE"), ado::adVarWChar, ado::adParamReturnValue, 50));
  if (changed) in("Document", ado::adVarWChar, 50, k.document);
  in("ec", ado::adInteger, 0, k.kind);
  in("Valoare", ado::adDouble, 0, k.amount);
  in("Tert", ado::adVarWChar, 50, k.partner);
  in("DataDoc", ado::adDBTimeStamp, 0, k.date);
  in("DenumireTert", ado::adVarWChar, 50, k.partnerName);
  in("Observatii", ado::adVarWChar, 50, k.remarks);
  in("TipValuta", ado::adVarWChar, 50, k.currency);
  in("CursValutar", ado::adDouble, 0, k.rate);
  in("TipCorectie", ado::adInteger, 0, k.type);
  in("CotaTVA", ado::adDouble, 0, k.vatRate >= 0 ? QVariant(k.vatRate) : QVariant());
  cmd.Execute();
  return changed ? k.document : cmd.Parameter_(QStringLiteral("RETURN_VALUE")).Value.toString();
}

}  // namespace

QString save(ado::Connection* c, const Correction& k, const outside::Repartitii* allocation) {
  if (!allocation) return callProcedure(c, k);
  c->BeginTrans();
  try {
    c->Execute(QStringLiteral(
        "CREATE TABLE #CorectiiDefalcate (DocumentIncasat nvarchar(50) COLLATE SQL_Latin1_General_CP1_CI_AS, "
        "DataF smalldatetime, EcF int, ValIniF float, CursF float, Suma float)"));
    const QString insert = QStringLiteral(
        "INSERT INTO #CorectiiDefalcate (DocumentIncasat, DataF, EcF, ValIniF, CursF, Suma) VALUES (?, ?, ?, ?, ?, ?)");
    int written = 0;
    for (int i = 1; i <= allocation->Count(); ++i) {
      const outside::Repartitie* r = allocation->Item(i);
      if (r->Suma() == 0) continue;
      c->Execute(insert, {r->Document(), r->Data(), int(r->Ec()), r->ValIni(), r->Curs(), r->Suma()});
      ++written;
    }
    if (written == 0) c->Execute(insert, {QStringLiteral("NEREPARTIZAT"), k.date, k.kind, k.amount, k.rate, k.amount});
    const QString number = callProcedure(c, k);
    c->Execute(QStringLiteral("DROP TABLE #CorectiiDefalcate"));
    c->CommitTrans();
    return number;
  } catch (...) {
    c->RollbackTrans();
    throw;
  }
}

}  // namespace corrections
