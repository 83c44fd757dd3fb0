#include "reports/staffroll/window.h"

#include "platform/report/report.h"
#include "reports/frame/controller.h"

namespace staffroll {
namespace {

QString groupValue(const QString& grouping) {
  static const QHash<QString, QString> values = {
      {"Departament", "Departament"}, {"Functie", "Functie"}, {"Grupa Munca", "GrupaMunca"}, {"Meserie", "Meserie"},
      {"Tip salariu", "Tip"},         {"Valuta", "Valuta"},   {"Timp lucru", "Timp"},       {"Data angajarii", "DataAngajarii"},
      {"Sex", "CASE Sex WHEN '0' THEN 'Barbat' WHEN '1' THEN 'Femeie' ELSE '' END"}};
  return values.value(grouping);
}

std::optional<frame::RunPlan> plan(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const QString grouping = c.text(frame::staff::Grouping);
  frame::RunPlan p;
  p.statement = staffRollStatement(frame::staff::readFilters(fc.lookupContext()), grouping, c.text(frame::staff::Order));
  p.reportObject = QStringLiteral("CRSalariati");
  p.texts << qMakePair(QStringLiteral("Grupare"), grouping);
  const bool grouped = !groupValue(grouping).isEmpty();
  // Without a grouping the list has no group level.
  if (!grouped) p.prepare = [](report::Report& r) { r.removeGroup(1); };
  p.exportButton = c.value(frame::staff::Export) == 1;
  p.groupTree = grouped;
  return p;
}

}  // namespace

frame::Statement staffRollStatement(const frame::staff::StaffFilters& f, const QString& grouping, const QString& order) {
  frame::Statement st;
  const QString group = groupValue(grouping);
  const frame::staff::StaffCondition where = frame::staff::staffCondition(f, 19);
  st.params = where.values;
  auto text = [](const QString& column) { return QStringLiteral("ISNULL(%1, '')").arg(column); };
  auto date = [](const QString& column) { return QStringLiteral("CONVERT(varchar(10), %1, 103)").arg(column); };
  // A missing part of the name counts as empty; the address names only the parts that hold something.
  QStringList parts;
  const std::pair<const char*, const char*> labelled[] = {{"Str. ", "Strada"}, {"Nr. ", "Nr"},         {"Bloc ", "Bloc"},
                                                          {"Etaj ", "Etaj"},   {"Ap. ", "Ap"},         {"Sector ", "Sector"},
                                                          {"Localitatea ", "Localitate"}};
  for (const auto& [label, column] : labelled)
    parts << QStringLiteral("CASE WHEN LTRIM(RTRIM(%2)) = '' THEN '' ELSE '%1' + %2 + '  ' END")
                 .arg(QLatin1String(label), text(QLatin1String(column)));
  const QString address = QStringLiteral("RTRIM(%1)").arg(parts.join(QStringLiteral(" + ")));
  st.text = QStringLiteral("SELECT ");
  if (!group.isEmpty()) st.text += group + QStringLiteral(" AS grup, ");
  st.text += QStringLiteral(
                 "Cod, %1 + ' ' + %2 AS Nume, Sex, %3 AS DataNasterii, CNP, BIs AS Bis, BInumar, Eliberat, %4 AS LaData, "
                 "%5 AS Adresa, telefon AS Telefon, Departament, Functie, GrupaMunca, Meserie, Studii, Tip, Salariu, Valuta, "
                 "Timp, Invaliditate, %6 AS DataPrimeiAngajari, %7 AS DataAngajarii, NrContract, %8 AS dataC, Durata, "
                 "banca AS Banca, Sucursala, Codcard AS CodCard, Cont FROM Sal_Pers")
                 .arg(text("Nume"), text("Prenume"), date("DataNasterii"), date("Ladata"), address,
                      date("DataPrimeiAngajari"), date("Sal_Pers.DataAngajarii"), date("DataC"));
  if (!where.conditions.isEmpty()) st.text += QStringLiteral(" WHERE ") + frame::allOf(where.conditions);
  QStringList by;
  if (!group.isEmpty()) by << QStringLiteral("grup");  // the hire date's group by the date, not its text
  by << (order == QLatin1String("Marca") ? QStringLiteral("Cod") : QStringLiteral("Nume, Prenume, Cod"));
  st.text += QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", "));
  return st;
}

const frame::WindowDescriptor& descriptor() {
  static const frame::WindowDescriptor d =
      frame::staff::staffDescriptor({"Rapoarte Salarii - Lista salariati", "Lista salariati", true, false, plan});
  return d;
}

RptStoc::RptStoc(QWidget* parent)
    : frame::staff::StaffWindow(descriptor(), [] {
        static const frame::WindowLayout l = frame::staff::staffLayout(QStringLiteral(":/staffroll/reports/"));
        return l;
      }(), parent) {}

}  // namespace staffroll
