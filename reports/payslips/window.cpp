#include "reports/payslips/window.h"

#include "reports/frame/controller.h"
#include "platform/report/report.h"

namespace payslips {

namespace {

// The slips read the computation's 41 columns by name.
const QString kColumns = QStringLiteral(
    "grup, cod, nume, functie, luna, OreLucrate, OreS, OreN, ZileCM, ZileCIC, ZileCO, AbsenteM, AbsenteN, SN, SOS, SV, "
    "AlteSporuri, Stimulente, IndCO, IndCMS, IndCMF, IndCIC, Garantii, SOM, CASS, Pens, P, DPB, CoefSup, CP, Impozit, "
    "Retineri, salariuRealizat, SI, VenitBrut, SalariuNet, Avans, RestdePlata, Neimpozabil, IndNeimpozabil, CASIndNeimpozabil");

}  // namespace

const frame::WindowDescriptor& descriptor() {
  static const frame::WindowDescriptor d = [] {
    using namespace frame::staff;
    StaffVariant v{"Rapoarte Salarii - Lista salariati", "PaySlips", false, true, [](frame::FrameController& fc) {
                     std::optional<frame::RunPlan> p = payrollPlan(fc, {"CRPaySlipsA", "CRPaySlips", kColumns, false, true});
                     if (p) p->prepare = [before = p->prepare](report::Report& rpt) {
                       if (before) before(rpt);
                       // The employees' unemployment contribution is 0 since 2018: its line shows only when a
                       // sheet still holds a rate.
                       if (rpt.definition().name != QLatin1String("CRPaySlips")) return;
                       // So do the indemnities that are no taxable income (maternity, child care) and the CAS on
                       // them, which the taxable income keeps: gross - untaxed sum - untaxed indemnity - (CAS - its
                       // CAS) - CASS - deduction is the slip's taxable income.
                       rpt.onFormat(QStringLiteral("Fluturas"), [](report::FormatContext& f) {
                         for (const char* line : {"SOM", "IndNeimpozabil", "CASIndNeimpozabil"}) {
                           const QString field = QString::fromLatin1(line);
                           const bool none = f.value(field).toDouble() == 0;
                           f.object(field).suppress = none;
                           f.object(field == QLatin1String("SOM") ? QStringLiteral("EtichetaSomaj")
                                                                  : QStringLiteral("Eticheta") + field).suppress = none;
                         }
                       });
                     };
                     return p;
                   }};
    v.kindLabel = QStringLiteral("Raport PaySlips :");
    v.comboRing = {Month, Grouping, Order, Kind};
    // Printing whitens the slips' grey bands ("gri", "gri2"); an export exports and prints nothing.
    v.printWhite = {0x00E1E1E1};
    frame::WindowDescriptor w = staffDescriptor(v);
    w.preCheck = payrollPreCheck;
    w.options.exportResetsOptions = true;
    return w;
  }();
  return d;
}

RptPaySlips::RptPaySlips(QWidget* parent)
    : frame::staff::StaffWindow(descriptor(), [] {
        static const frame::WindowLayout l =
            frame::staff::staffLayout(QStringLiteral(":/payslips/reports/"), "Raport PaySlips :");
        return l;
      }(), parent) {}

void RptPaySlips::OpenStaffRecord(const report::ClickInfo& info) {
  openForEmployee(info, QStringLiteral("StaffRoll.clsStaffRoll"), {});
}

}  // namespace payslips
