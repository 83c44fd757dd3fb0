#include "reports/stockrelief/window.h"

#include "platform/report/report.h"

namespace stockrelief {
namespace {

frame::MonthWindowConfig config() {
  frame::MonthWindowConfig s;
  s.caption = QStringLiteral("Descarcare Gestiune");
  s.reports = QStringLiteral(":/stockrelief/reports/");
  s.plan = [](frame::FrameController&, int month, const QString& monthName) {
    frame::RunPlan p;
    p.statement = dischargeStatement(month);
    p.reportObject = QStringLiteral("CRDescarcaPUMP");
    p.texts << qMakePair(QStringLiteral("Titlu"),
                         QStringLiteral("Justificare Note Contabile Descarcare Gestiune Luna ") + monthName);
    // A line without a discharge price shows its price in red; the next lines keep their own colour.
    p.prepare = [](report::Report& r) {
      r.onFormat(QStringLiteral("Section3"), [](report::FormatContext& f) {
        if (f.fieldValue(QStringLiteral("FaraPret")).toInt() == 1) f.object(QStringLiteral("PretU")).color = Qt::red;
      });
    };
    return p;
  };
  return s;
}

}  // namespace

frame::Statement dischargeStatement(int month) {
  frame::Statement st;
  st.text = QStringLiteral(
                "SELECT j.Tip, j.TipDoc, j.Conturi, CONVERT(varchar(10), j.Data, 103) AS Data, j.Document, j.Depozit, "
                "j.Produs, j.Cant, j.PretU, j.Valoare, j.FaraPret FROM dbo.justdesc(%1) AS j "
                "ORDER BY j.Tip, j.TipDoc, j.Conturi, j.Data, j.Produs, j.Document")
                .arg(st.bind(month));
  return st;
}

const frame::MonthWindowTables& tables() {
  static const frame::MonthWindowTables t(config());
  return t;
}

}  // namespace stockrelief
