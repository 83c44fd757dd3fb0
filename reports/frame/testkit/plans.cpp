#include "reports/frame/testkit/plans.h"

#include "platform/ado/ado.h"

namespace frame::testkit {

QString statementRows(ado::Connection* c, const Statement& st, const QStringList& columns) {
  ado::RecordsetPtr rs = c->Execute(st.text, st.params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QStringList row;
    for (const QString& n : columns) {
      const QVariant v = rs->fields().Item(n).Value();
      bool ok = false;
      const double d = v.toDouble(&ok);
      row << (ok && v.typeId() != QMetaType::QString ? QString::number(d, 'g', 12) : v.toString());
    }
    out << row.join(u' ');
  }
  return out.join(QStringLiteral(" | "));
}

QString planText(const RunPlan& plan, const QString& object) {
  for (const auto& [name, text] : plan.texts)
    if (name == object) return text;
  return QStringLiteral("<none>");
}

}  // namespace frame::testkit
