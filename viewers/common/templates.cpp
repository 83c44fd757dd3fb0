#include "viewers/common/templates.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/forms/form.h"
#include "platform/report/report.h"

namespace viewers {

QString templatePath(const QString& appPath, const QString& name) {
  return appPath + QStringLiteral("/Rapoarte/") + name;
}

std::shared_ptr<report::Report> openTemplate(const QString& appPath, const QString& name) {
  return report::Report::fromFile(templatePath(appPath, name));
}

ado::Recordset& required(ado::Recordset* rs) {
  if (!rs) throw com::Error(91, QStringLiteral("Object variable or With block variable not set"));
  return *rs;
}

void suppressObjects(report::Report& report, const std::function<bool(int kind, const QString& name)>& hide) {
  for (int s = 1; s <= report.sectionCount(); ++s) {
    for (report::ObjectState& o : report.section(s).objects)
      if (hide(o.Kind(), o.name())) o.suppress = true;
  }
}

void attempt(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

Hourglass::Hourglass() { forms::Screen::setMousePointer(forms::Screen::vbHourglass); }
Hourglass::~Hourglass() { forms::Screen::setMousePointer(forms::Screen::vbDefault); }

}  // namespace viewers
