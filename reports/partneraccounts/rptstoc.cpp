#include "reports/partneraccounts/rptstoc.h"

#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/textbox.h"
#include "platform/report/report.h"
#include "reports/frame/readers.h"
#include "reports/frame/texts.h"
#include "reports/partneraccounts/descriptor.h"
#include "reports/partneraccounts/lookups.h"
#include "reports/partneraccounts/payment.h"

#include <QCoreApplication>

namespace partneraccounts {
namespace {

using frame::ControlDef;
using frame::ControlKind;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = QStringLiteral(":/partneraccounts/reports/");
  QList<ControlDef>& c = l.controls;
  // The viewer first: the parameter panel lies over it.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 0, 14610, 9390};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 0, 405, 7275, 4890};
  c << ControlDef{ControlKind::Label, "Label1_2", "frmEnable", "De La Data :", 540, 285, 0, 0, 0x0000C000};
  c << ControlDef{ControlKind::DatePicker, "DeLaData", "frmEnable", {}, 1680, 255, 1560, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};
  c << ControlDef{ControlKind::Label, "Label1_0", "frmEnable", "La Data :", 4110, 300, 0, 0, 0x0000C000};
  c << ControlDef{ControlKind::DatePicker, "LaData", "frmEnable", {}, 4980, 255, 1560, 330, {}, {}, 0, -1, "dd/MMM/yyyy"};
  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Date de Filtrare", 225, 720, 6705, 3360, 0x0000FF00};
  const QList<std::tuple<QString, QString, QString, int, int>> rows = {
      {"lblTip", "Tip Client:", "txtGrupaProdus", 555, 2400},
      {"lblCategorie", "Categorie Client", "txtSubGrupaProdus", 1120, 2370},
      {"Label3", " Agent:", "txtCodAgent", 1685, 2355},
      {"lblCLient", "Denumire  Client:", "txtCodProdus", 2250, 2355}};
  for (const auto& [label, caption, field, top, left] : rows) {
    c << ControlDef{ControlKind::Label, label, "frmProduse", caption, 405, top, 1935, 315, 0x0000C000};
    c << ControlDef{ControlKind::TextBox, field, "frmProduse", {}, left, top - 35, 3945, 360};
  }
  c << ControlDef{ControlKind::Label, "Label4", "frmProduse", "Tip Moneda:", 405, 2783, 1935, 315, 0x0000C000};
  c << ControlDef{ControlKind::Combo, "cmbValuta", "frmProduse", {}, 2355, 2760, 3945, 360};
  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 210, 4260, 2145, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 2535, 4260, 2145, 480};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 4800, 4260, 2145, 480};
  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 480, 1920, 6315, 735};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", frame::text::Querying, 150, 270, 6000, 285, 0x000000FF,
                  {}, 12};
  c << ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 0, 5520, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 300, 315, 6750, 2850};
  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 5640, 60, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 7410, 60, 1770, 345};
  return l;
}

constexpr const char* kPaymentPrint = "PaymentPrint.dllPaymentPrint";

}  // namespace

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
  // The agent and partner fields hold whole names (50 characters in their tables), not codes.
  for (const char* name : {"txtCodAgent", "txtCodProdus"})
    if (auto* t = as<forms::TextBox>(QString::fromLatin1(name))) t->setMaxLength(50);
}

// The company of the connection, when the caller gave none: its Societati row by the company-year
// schema the connection works in (0 when none matches).
int RptStoc::companyOfConnection() {
  try {
    const ado::RecordsetPtr rs = Priza->Execute(
        QStringLiteral("SELECT Id FROM AdmVarnel.dbo.Societati WHERE LOWER(Societate) + '_' + "
                       "CAST(Exercitiu AS nvarchar(10)) = LOWER(?)"),
        QVariantList{Priza->Company()});
    if (rs && !rs->EOF_()) return rs->fields().Item(0).Value().toInt();
  } catch (const ado::Error&) {
  }
  return 0;
}

void RptStoc::Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& /*Soc: not used*/,
                      const QString& CodTert, const QDate& LaData, int Id, const QString& strPath) {
  if (!Priza) throw ado::Error(ado::err::ObjectClosed, QStringLiteral("Fereastra nu are conexiune."));
  CompanyId = Id != 0 ? Id : companyOfConnection();
  AppFolder = strPath.isEmpty() ? QCoreApplication::applicationDirPath() : strPath;
  // The company name is no qualifier of the window's statements: none is handed to the frame.
  if (!controller().load(argTipRaport, DataProgram, QString())) return;
  applyPreset(controller(), CodTert, LaData);
}

void RptStoc::showReport(const frame::RunPlan& plan) {
  binding_ = plan.reportObject == layoutObject(1) ? Layout::Lei : Layout::DocumentCurrency;
  frame::ReportWindow::showReport(plan);
  shown_ = binding_;
}

void RptStoc::bindData(report::Report& report, const frame::Statement& statement) {
  const QDate from = controls().date(QStringLiteral("DeLaData"));
  const Layout layout = binding_;
  // The statement runs when the viewer reads the report; its rows become the card's lines.
  report.setLoader([cmd = makeCommand(statement), from, layout, connection = Priza,
                    zeroRates = zeroRatesAsLines()]() -> report::RowSourcePtr {
    const ado::RecordsetPtr rs = frame::readZeroRatesAsLines(connection, *cmd, zeroRates);
    if (!rs || rs->State() != ado::adStateOpen) return std::make_shared<report::MemoryRows>(QStringList{});
    return cardLines(report::inPlace(rs), from, layout);  // read in place, not copied
  });
}

void RptStoc::OpenClickedDocument(const report::ClickInfo& info) {
  try {
    if (info.hit <= 0 || info.fields.isEmpty()) return;
    const partneraccounts::Click click = clickedLine(info.values(), info.hit, shown_, !supplierMode(controller().reportKind()));
    switch (click.action) {
      case partneraccounts::Click::Nothing:
        return;
      case partneraccounts::Click::ShowValue:
        message(click.document, frame::icon::Information, 0, Caption());
        return;
      case partneraccounts::Click::PrintPayment:
        ClickedDocument = click.document;
        ClickedKind = click.kind;
        PrintPaymentDocument();
        return;
      case partneraccounts::Click::PrintInvoice:
        ClickedDocument = click.document;
        ClickedKind = click.kind;
        PrintInvoice(static_cast<quint8>(click.kind));
        return;
    }
  } catch (...) {
    // A reprint that fails ends the click without a message; the card stays as it is.
  }
}

void RptStoc::PrintPaymentDocument() {
  ado::RecordsetPtr rs = readPaymentRecord(Priza, ClickedDocument, ClickedKind);
  if (!rs || rs->EOF_()) {
    message(QStringLiteral("Acest document a fost sters!"), frame::icon::Critical, 0,
            QStringLiteral("Inregistrare Stearsa"));
    return;
  }
  std::unique_ptr<QObject> viewer(com::createObject(QString::fromLatin1(kPaymentPrint)));
  QVariantList args{false, QVariant::fromValue(rs.get()), AppFolder};
  com::invoke(viewer.get(), QStringLiteral("AvizView"), args);
}

void RptStoc::PrintInvoice(quint8 EC) {
  frame::ReprintContext ctx;
  ctx.connection = Priza;
  // The card's statements name no company: the connection works in the company's own schema.
  ctx.idSoc = CompanyId;
  ctx.appPath = AppFolder;
  ctx.dataProgram = controller().workingDate();
  ctx.windowHandle = static_cast<qint32>(internalWinId());
  ctx.caption = Caption();
  ctx.invoiceSeriesPaper = true;
  frame::printInvoice(ctx, EC, ClickedDocument);
}

}  // namespace partneraccounts
