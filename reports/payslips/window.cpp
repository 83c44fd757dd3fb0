#include "reports/payslips/window.h"

#include "reports/frame/controller.h"

namespace payslips {

namespace {

// The slips read the computation's 38 columns by name.
const QString kColumns = QStringLiteral(
    "grup, cod, nume, functie, luna, OreLucrate, OreS, OreN, ZileCM, ZileCIC, ZileCO, AbsenteM, AbsenteN, SN, SOS, SV, "
    "AlteSporuri, Stimulente, IndCO, IndCMS, IndCMF, IndCIC, Garantii, SOM, CASS, Pens, P, DPB, CoefSup, CP, Impozit, "
    "Retineri, salariuRealizat, SI, VenitBrut, SalariuNet, Avans, RestdePlata");

}  // namespace

const frame::WindowDescriptor& descriptor() {
  static const frame::WindowDescriptor d = [] {
    using namespace frame::staff;
    StaffVariant v{"Rapoarte Salarii - Lista salariati", "PaySlips", false, true, [](frame::FrameController& fc) {
                     return payrollPlan(fc, {"CRPaySlipsA", "CRPaySlips", kColumns, false, true});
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
