#include "viewers/dispatchprint/rptaviz.h"

#include "platform/ado/error.h"
#include "platform/outside/messageservice.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/printing.h"
#include "viewers/common/templates.h"
#include "viewers/common/texts.h"

#include <initializer_list>

namespace dispatchprint {

namespace {

bool oneOf(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

// The kinds whose return marker r1 shows in preview, and stays on the paper when printing at once.
constexpr std::initializer_list<int> kReturnShown = {6, 8, 56, 58, 71, 81};
constexpr std::initializer_list<int> kReturnPrinted = {6, 8, 56, 58};
// Purchase delivery notes and order notes: no authorisation blocks in preview.
constexpr std::initializer_list<int> kNoAuthorisation = {55, 56, 57, 58, 80, 81, 160, 161};

void setPaper(report::Report& r, int lines) {
  if (lines == 39) {
    r.setPaperSize(9);
    r.setOrientation(1);
  } else if (lines == 8) {
    r.setPaperSize(11);
    r.setOrientation(2);
  }
}

}  // namespace

RptAviz::RptAviz(QWidget* parent) : viewers::PrintWindow(viewers::FrameKind::RptAviz, parent) {
  setCaption(viewers::text::DeliveryNote);
}

void RptAviz::reportFailure(long number, const QString& description) {
  message(viewers::failureText(number, description), outside::mb::Critical, outside::mb::OkOnly, Caption());
}

void RptAviz::showEmpty() {
  Show(forms::vbModeless);
  setWindowState(forms::vbMaximized);
  // A report without sections: a blank page, so that nothing of an earlier document stays in view.
  viewer()->setReportSource(report::Report::fromJson(QByteArrayLiteral(R"({"name": "", "sections": []})")));
  viewer()->viewReport();
}

void RptAviz::AvizView(bool DePrintat, const report::RowSourcePtr& header, const report::RowSourcePtr& lines, int EC,
                       int NrLinii, int NrCopii, const QString& AppPath, const QString& Valuta) {
  if (EC == 160) setCaption(viewers::text::SupplierOrder);
  else if (EC == 161) setCaption(viewers::text::ClientOrder);
  viewers::Hourglass hourglass;
  const bool order = EC == 160 || EC == 161;

  template_ = NrLinii == 39 ? viewers::tpl::DeliveryA4 : NrLinii == 8 ? viewers::tpl::DeliveryA5 : QString();
  report_.reset();
  if (template_.isEmpty()) {
    if (DePrintat)
      message(viewers::text::noDeliveryTemplate(NrLinii), outside::mb::Critical, outside::mb::OkOnly, Caption());
    else
      showEmpty();
    return;
  }
  try {
    report_ = viewers::openTemplate(AppPath, template_);
  } catch (const ado::Error& e) {
    reportFailure(e.Number, e.Description);
    return;
  }
  report::Report& r = *report_;
  viewers::attempt([&] { r.discardSavedData(); });
  // The form's lines per page, as a constant of the template.
  viewers::attempt([&] { r.setFormula(QStringLiteral("UnboundNumber2"), NrLinii); });
  viewers::attempt([&] { if (header) r.setDataSource(header, 1); });
  viewers::attempt([&] { if (lines) r.setDataSource(lines, 2); });

  if (DePrintat) {
    // Pre-printed forms: texts, lines, the frame and the series number are on the paper already.
    // An order note prints whole, but for the return marker, which belongs to returns only.
    viewers::attempt([&] {
      viewers::suppressObjects(r, [EC, order](int kind, const QString& name) {
        if (name == QLatin1String("r1")) return !oneOf(EC, kReturnPrinted);
        return !order && (kind == 2 || kind == 3 || name == QLatin1String("Box1") || name == QLatin1String("SeriaNr"));
      });
    });
    viewers::attempt([&] { setPaper(r, NrLinii); });
    if (order) viewers::attempt([&] { r.setText(QStringLiteral("Aviz"), viewers::text::OrderTitle); });
    try {
      viewers::printAtOnce(r, NrCopii);
    } catch (const ado::Error& e) {
      reportFailure(e.Number, e.Description);
    }
    return;
  }

  if (!oneOf(EC, kReturnShown)) viewers::attempt([&] { r.setSuppress(QStringLiteral("r1"), true); });
  if (oneOf(EC, kNoAuthorisation)) {
    viewers::attempt([&] { r.setSuppress(QStringLiteral("Aut"), true); });
    viewers::attempt([&] { r.setSuppress(QStringLiteral("AutT"), true); });
  }
  Show(forms::vbModeless);
  setWindowState(forms::vbMaximized);
  viewers::attempt([&] { setPaper(r, NrLinii); });
  if (order) {
    viewers::attempt([&] { r.setText(QStringLiteral("Aviz"), viewers::text::OrderTitle); });
    if (Valuta != QLatin1String("ROL")) {
      const QString currency = QLatin1Char('-') + Valuta + QLatin1Char('-');
      viewers::attempt([&] {
        r.setText(QStringLiteral("Text7"), QStringLiteral("Pret unitar\r\nFara T.V.A.\r\n") + currency);
      });
      viewers::attempt([&] { r.setText(QStringLiteral("Text9"), QStringLiteral("Valoare\r\n") + currency); });
    }
  }
  viewer()->setReportSource(report_);
  viewer()->viewReport();
}

}  // namespace dispatchprint
