#pragma once
// RptStoc: the partner account card window.
#include "reports/frame/reportwindow.h"
#include "reports/partneraccounts/card.h"

namespace partneraccounts {

const frame::WindowLayout& windowLayout();

class RptStoc : public frame::ReportWindow {
  Q_OBJECT
public:
  explicit RptStoc(QWidget* parent = nullptr);

  // Fills and shows the window; with a partner code the card of that partner runs at once. Id 0 and
  // an empty folder (the six-argument call) stand for the connection's company and the application's
  // folder.
  void Incarca(const QString& argTipRaport, const QDate& DataProgram, const QString& Soc,
               const QString& CodTert = {}, const QDate& LaData = {}, int Id = 0, const QString& strPath = {});

  int CompanyId = 0;
  QString AppFolder;
  QString ClickedDocument;
  int ClickedKind = 0;
  // The layout of the card on screen (the one the last run bound), which the click reads.
  Layout shownLayout() const { return shown_; }

  // The click on a field of the card: the document number reprints its document, another field
  // shows its value.
  void ShowFieldValue(const report::ClickInfo& info) override { OpenClickedDocument(info); }
  void OpenClickedDocument(const report::ClickInfo& info);
  void PrintPaymentDocument();
  // Reprints the invoice, export or import ClickedDocument of kind EC through the invoice reader the
  // stock card uses, with the paper and copies of the invoice's series.
  void PrintInvoice(quint8 EC);

  void showReport(const frame::RunPlan& plan) override;

protected:
  void bindData(report::Report& report, const frame::Statement& statement) override;

private:
  int companyOfConnection();
  Layout shown_ = Layout::DocumentCurrency;
  Layout binding_ = Layout::DocumentCurrency;
};

}  // namespace partneraccounts
