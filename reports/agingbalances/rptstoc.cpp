#include "reports/agingbalances/rptstoc.h"

#include "platform/com/error.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/report/document.h"
#include "reports/agingbalances/run.h"
#include "reports/frame/controller.h"
#include "reports/frame/texts.h"

#include <QDateTime>
#include <memory>

namespace agingbalances {

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
}

void RptStoc::ShowFieldValue(const report::ClickInfo& info) {
  QVector<QPair<QString, QVariant>> fields;
  for (const report::ClickedField& f : info.fields) fields << qMakePair(f.name, f.value);
  const QString partner = clickedPartner(fields);
  if (partner.isEmpty()) {
    frame::ReportWindow::ShowFieldValue(info);
    return;
  }
  frame::FrameController& fc = controller();
  try {
    std::unique_ptr<QObject> due(com::createObject(QString::fromLatin1(DueBalancesProgId)));
    if (!due) throw com::Error(429, QStringLiteral("Componenta %1 nu poate fi creata.").arg(QString::fromLatin1(DueBalancesProgId)));
    com::invoke(due.get(), QStringLiteral("Incarca"),
                QVariantList{fc.reportKind(), QVariant::fromValue(Priza), QDateTime(fc.workingDate(), QTime()), fc.soc(), partner});
  } catch (const com::Error& e) {
    fc.services().message(QString::number(e.Number) + QStringLiteral(" - ") + e.Description, frame::icon::Critical, 0,
                          frame::text::Error);
  } catch (const std::exception& e) {
    fc.services().message(QString::fromUtf8(e.what()), frame::icon::Critical, 0, frame::text::Error);
  }
}

}  // namespace agingbalances
