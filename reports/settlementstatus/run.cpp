/*
 * Turns the window's choices into a runnable report. readSettlement copies the controls into a
 * plain Settlement, and runPlan makes from it the statement, the report object and the texts to
 * print. The functions between them work on that struct alone and need no window.
 */
#include "reports/settlementstatus/run.h"

#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"

namespace settlementstatus {

QList<int> settlingKinds(bool clients, int kindRow) {
  switch (kindRow) {
    case 1: return clients ? QList<int>{111, 112, 113, 114, 115} : QList<int>{101, 102, 103, 104, 105};
    case 2: return clients ? QList<int>{116, 117, 118, 119, 120, 122} : QList<int>{106, 107, 108, 109, 110, 121};
    // returns, and the stornos of invoices, advance invoices and exports (a negative one settles the one it cancels)
    case 3: return clients ? QList<int>{10, 12, 73, 76, 78, 9, 11, 72, 74, 75, 13, 77}
                           : QList<int>{60, 62, 83, 86, 88, 59, 61, 82, 84, 85, 63, 87};
    case 4: return clients ? QList<int>{200, 201} : QList<int>{202, 203};
    // Row 0 and unknown rows give an empty list, which settlementStatement takes as no restriction
    // by kind.
    default: return {};
  }
}

QString tableFunction(bool clients, bool lei) {
  if (lei) return clients ? QStringLiteral("dbo.IncDetCROL") : QStringLiteral("dbo.IncDetFROL");
  return clients ? QStringLiteral("dbo.IncDetCV") : QStringLiteral("dbo.IncDetFV");
}

frame::Statement settlementStatement(const Settlement& s) {
  frame::Statement st;
  // An empty filter is sent as "%", the LIKE pattern that matches any text.
  auto orAll = [](const QString& v) { return v.isEmpty() ? QStringLiteral("%") : v; };
  // Parameters are bound in the order their markers appear in the text: these seven first, then
  // the kinds. For client corrections that makes nine, the last two being 200 and 201.
  const QString args = st.bindList({orAll(s.type), orAll(s.category), orAll(s.partnerCode), orAll(s.agentCode),
                                    orAll(s.account), QStringLiteral("%"), s.date.toString(QStringLiteral("yyyy-MM-dd"))});
  QString where;
  const QList<int> kinds = settlingKinds(s.clients, s.kindRow);
  // Even without kinds there has to be a condition, because the advances clause is appended with
  // AND.
  if (kinds.isEmpty()) {
    where = QStringLiteral("cod LIKE '%'");
  } else {
    QVariantList values;
    for (int k : kinds) values << k;
    where = QStringLiteral("ecd IN (") + st.bindList(values) + u')';
  }
  // In advance: paid on an earlier day than the invoice's (whole days, as the invoice balance report).
  if (s.advancesOnly) where += QStringLiteral(" AND CAST(DataD AS date) < CAST(DataI AS date)");
  // The three texts are filled in by one arg call, so a percent sign inside an inserted text is
  // not taken for a place marker.
  st.text = QStringLiteral("SELECT * FROM %1(%2) WHERE %3 ORDER BY Valuta, Cod, CONVERT(smalldatetime, DataD, 103), "
                           "Document, CONVERT(smalldatetime, DataI, 103)")
                .arg(tableFunction(s.clients, s.lei), args, where);
  return st;
}

frame::RunPlan runPlan(const Settlement& s, bool exportAllowed) {
  frame::RunPlan p;
  p.statement = settlementStatement(s);
  p.reportObject = s.lei ? QStringLiteral("CRIncPlatiRol") : QStringLiteral("CRIncPlati");
  // Only the client side writes a title and partner label; for suppliers the layout keeps its own.
  if (s.clients) {
    p.texts << qMakePair(QStringLiteral("Titlu"), s.lei ? QStringLiteral("Incasari Defalcate - Echivalent Lei")
                                                        : QStringLiteral("Incasari Defalcate"));
    p.texts << qMakePair(QStringLiteral("Tert"), QStringLiteral("Client:"));
  }
  p.texts << qMakePair(QStringLiteral("DataText"), s.date.toString(QStringLiteral("dd/MM/yyyy")));
  p.exportButton = exportAllowed;
  return p;
}

Settlement readSettlement(frame::FrameController& fc) {
  using namespace frame::partner;
  frame::Controls& c = fc.controls();
  Settlement s;
  s.clients = fc.reportKind() == ClientKind;
  s.lei = c.listIndex(QStringLiteral("CmbValuta")) == 1;
  // A list with no current row reports -1, which becomes row 0, every kind.
  s.kindRow = qMax(0, c.listIndex(QStringLiteral("cmbTipPlata")));
  s.advancesOnly = c.value(QStringLiteral("CBoxAvans")) == 1;
  s.type = c.text(TypeField);
  s.category = c.text(CategoryField);
  // Partner and agent are filtered by the code chosen in the lookup, not by the text typed in the
  // field.
  s.partnerCode = fc.chosen(PartnerSlot);
  s.agentCode = fc.chosen(AgentSlot);
  s.account = c.text(AccountField);
  s.date = c.date(QStringLiteral("LaData"));
  return s;
}

}  // namespace settlementstatus
