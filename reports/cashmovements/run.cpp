#include "reports/cashmovements/run.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/partnerwindow.h"

namespace cashmovements {

Movements readMovements(frame::FrameController& fc) {
  using namespace frame::partner;
  frame::Controls& c = fc.controls();
  Movements m;
  m.receipts = fc.reportKind() == ReceiptsKind;
  m.api = qMax(0, c.listIndex(QStringLiteral("cmbApi")));
  for (int i = 0; i < c.listCount(QStringLiteral("cmbModalitatePlata")); ++i)
    if (c.ticked(QStringLiteral("cmbModalitatePlata"), i)) m.ticked << c.listItem(QStringLiteral("cmbModalitatePlata"), i);
  m.grouping = c.text(QStringLiteral("cmbTipRaport"));
  m.sort = c.text(QStringLiteral("cmbSortare"));
  m.lei = c.listIndex(QStringLiteral("CmbValuta")) > 0;
  m.totals = c.value(QStringLiteral("chkTotale")) == 1;
  m.from = c.date(QStringLiteral("DeLaData"));
  m.to = c.date(QStringLiteral("LaData"));
  m.type = c.text(TypeField);
  m.category = c.text(CategoryField);
  m.account = c.text(QStringLiteral("txtCont"));
  m.partnerCode = fc.chosen(PartnerSlot);
  m.agentCode = fc.chosen(AgentSlot);
  m.bankCode = fc.chosen(BankSlot);
  m.soc = fc.soc();
  return m;
}

frame::RunPlan runPlan(const Movements& m, bool exportAllowed) {
  frame::RunPlan p;
  p.statement = movementsStatement(m);
  p.reportObject = QStringLiteral("CRIncasariPlati");
  p.texts << qMakePair(QStringLiteral("Perioada"), QStringLiteral(" = ") + m.from.toString(QStringLiteral("dd/MM/yyyy")) +
                                                       QStringLiteral(" - ") + m.to.toString(QStringLiteral("dd/MM/yyyy")) +
                                                       QStringLiteral(" = "));
  p.texts << qMakePair(QStringLiteral("Titlu"), reportTitle(m));
  p.texts << qMakePair(QStringLiteral("CodTert"), m.receipts ? QStringLiteral("Cod Client") : QStringLiteral("Cod Furnizor"));
  p.texts << qMakePair(QStringLiteral("DenTert"), m.receipts ? QStringLiteral("Denumire Client") : QStringLiteral("Denumire Furnizor"));
  if (m.totals) {
    p.suppressed = {QStringLiteral("Section2"), QStringLiteral("Section4"), QStringLiteral("Section6"),
                    QStringLiteral("TotalGrupText"), QStringLiteral("Linie3")};
    p.texts << qMakePair(QStringLiteral("Grupare"), m.grouping);
  }
  const bool totals = m.totals;
  p.prepare = [totals](report::Report& r) {
    if (totals) {
      r.setSuppress(QStringLiteral("Section11"), false);
      r.setSuppress(QStringLiteral("NumeGrup"), false);
      r.setOrientation(1);
      // Portrait: the lines end at 11040 twips and the totals stand beside the group's name.
      for (const QString& line : {QStringLiteral("Linie1"), QStringLiteral("Linie2")})
        r.object(line).rect.setRight(11040.0 * 25.4 / 1440.0);
      for (const QString& total : {QStringLiteral("TotalGrup"), QStringLiteral("TotalValuta")})
        r.object(total).rect.moveLeft(150);
    }
    // A group in a currency shows its amounts with two decimals; a group in lei keeps the layout's.
    auto inCurrency = [](report::FormatContext& f) {
      const QString v = f.value(QStringLiteral("Valuta")).toString();
      return v != QLatin1String("In moneda: ROL") && !v.startsWith(u'E');
    };
    frame::partner::decimalsWhen(r, QStringLiteral("Section3"), QStringLiteral("TotalGrup"), 2, inCurrency);
    frame::partner::decimalsWhen(r, QStringLiteral("Section4"), QStringLiteral("Valoare"), 2, inCurrency);
  };
  p.exportButton = exportAllowed;
  return p;
}

}  // namespace cashmovements
