#include "viewers/invoiceprint/rptfactura.h"

#include "platform/ado/ado.h"
#include "platform/report/number.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "viewers/common/lines.h"
#include "viewers/common/printing.h"
#include "viewers/common/templates.h"
#include "viewers/common/texts.h"

#include <QMap>
#include <cmath>
#include <cmath>

namespace invoiceprint {

namespace {

// A recordset the caller read to its end is printed from its first record; an empty one, or one
// standing on a record, stays where it is.
void rewind(ado::Recordset& rs) {
  if (!rs.BOF_() && rs.EOF_()) rs.MoveFirst();
}

double sum(const report::RowSource& rows, const QString& column) {
  const int c = rows.indexOf(column);
  double total = 0;
  if (c < 0) return total;
  for (long r = 0; r < rows.rowCount(); ++r) total += rows.value(r, c).toDouble();
  return total;
}

double documentVat(const report::RowSource& header, const report::RowSource& lines) {
  const int c = header.indexOf(QStringLiteral("TotTVA"));
  if (c >= 0 && header.rowCount() > 0) {
    const QVariant v = header.value(0, c);
    if (v.isValid() && !v.isNull()) return v.toDouble();
  }
  return sum(lines, QStringLiteral("ValTVA"));
}

QString headerText(const report::RowSource& header, const QString& column) {
  const int c = header.indexOf(column);
  if (c < 0 || header.rowCount() == 0) return QString();
  return header.value(0, c).toString().trimmed();
}

// The summary by rate: one line per VAT rate of the lines ("21%"), the highest first, with the lines'
// base and VAT at it, as the three texts of the layout's columns.
struct RateSummary {
  QString rates, bases, vat;
};
RateSummary byRate(const report::RowSource& lines) {
  const int rate = lines.indexOf(QStringLiteral("CotaTVA")), net = lines.indexOf(QStringLiteral("ValNet")),
            tva = lines.indexOf(QStringLiteral("ValTVA"));
  RateSummary out;
  if (rate < 0 || net < 0 || tva < 0) return out;
  struct Sum {
    QString shown;
    double base = 0, vat = 0;
  };
  QMap<double, Sum> sums;
  for (long r = 0; r < lines.rowCount(); ++r) {
    const QString shown = lines.value(r, rate).toString().trimmed();
    if (shown.isEmpty()) continue;
    Sum& s = sums[QString(shown).remove(QLatin1Char('%')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()];
    s.shown = shown;
    s.base += lines.value(r, net).toDouble();
    s.vat += lines.value(r, tva).toDouble();
  }
  QStringList rates, bases, vats;
  for (auto it = sums.constEnd(); it != sums.constBegin();) {
    --it;
    rates << it->shown;
    bases << report::numberText(it->base, 2);
    vats << report::numberText(it->vat, 2);
  }
  return {rates.join(QLatin1Char('\n')), bases.join(QLatin1Char('\n')), vats.join(QLatin1Char('\n'))};
}

}  // namespace

RptFactura::RptFactura(QWidget* parent) : viewers::PrintWindow(viewers::FrameKind::RptFactura, parent) {
  setCaption(viewers::text::Invoice);
}

QString RptFactura::chooseTemplate(bool A4, ado::Recordset* rsChitanta, bool bolAmbalaje) {
  if (!A4) return viewers::tpl::InvoiceA5;
  if (rsChitanta && !rsChitanta->EOF_()) return viewers::tpl::InvoiceReceipt;
  return bolAmbalaje ? viewers::tpl::InvoicePackaging : viewers::tpl::InvoiceA4;
}

void RptFactura::AvizView(bool DePrintat, ado::Recordset* rsHeader, ado::Recordset* rsLinii, bool, bool A4,
                          int NrCopii, const QString& AppPath, ado::Recordset* rsChitanta, bool bolAmbalaje,
                          bool taxesOnTop) {
  viewers::Hourglass hourglass;
  template_ = chooseTemplate(A4, rsChitanta, bolAmbalaje);
  report_ = viewers::openTemplate(AppPath, template_);
  report_->discardSavedData();

  ado::Recordset& header = viewers::required(rsHeader);
  ado::Recordset& lines = viewers::required(rsLinii);
  rewind(header);
  rewind(lines);
  // Amounts in lei say "lei"; free-text lines show no numbers.
  const report::RowSourcePtr headerRows =
      viewers::leiForRol(report::fromRecordset(header), QStringLiteral("Valuta"));
  const report::RowSourcePtr lineRows = viewers::blankNumbersOnTextLines(
      report::fromRecordset(lines), QStringLiteral("Text"),
      {QStringLiteral("Cantitatea"), QStringLiteral("Pret"), QStringLiteral("ValNet"), QStringLiteral("ValTVA"),
       QStringLiteral("CotaTVA")});
  report_->setDataSource(headerRows, 1);
  report_->setDataSource(lineRows, 2);
  if (template_ == viewers::tpl::InvoiceReceipt) report_->setDataSource(*rsChitanta, 3);
  // The VAT printed is the document's own (TotTVA, computed on its totals by rate), which may be a
  // cent off the sum of the lines' rounded VAT; the amount to pay is made of it. A document that
  // carries none prints the lines' sum.
  const double vat = documentVat(*headerRows, *lineRows);
  if (report_->hasObject(QStringLiteral("TotalValTVA"))) report_->setFormula(QStringLiteral("TotalValTVA"), vat);
  if (report_->hasObject(QStringLiteral("TotalPlata")))
    report_->setFormula(QStringLiteral("TotalPlata"), sum(*lineRows, QStringLiteral("ValNet")) + vat);
  // What the caller says the paper is (a storno), the summary by rate and the legal mentions.
  if (const QString title = headerText(*headerRows, QStringLiteral("Titlu"));
      !title.isEmpty() && report_->hasObject(QStringLiteral("Titlu"))) {
    report::ObjectState& t = report_->object(QStringLiteral("Titlu"));
    // A longer title ("FACTURA STORNO") in a smaller letter, in the room of the template's own.
    if (title.size() > t.text.size() && t.text.size() > 0)
      t.font.setPointSizeF(qMax(9.0, t.font.pointSizeF() * 0.7));
    t.text = title;
  }
  // A line's excise is within its value: the line below it says how much ("din care accize"), on a line with excise only.
  if (report_->hasSection(QStringLiteral("LiniiAccize")))
    report_->onFormat(QStringLiteral("LiniiAccize"), [taxesOnTop](report::FormatContext& f) {
      f.sectionState().suppress = taxesOnTop || !(std::abs(f.value(QStringLiteral("Accize")).toDouble()) >= 0.005);
    });
  const RateSummary rates = byRate(*lineRows);
  for (const auto& [name, text] : {std::pair{QStringLiteral("CoteTVA"), rates.rates},
                                   std::pair{QStringLiteral("BazeTVA"), rates.bases},
                                   std::pair{QStringLiteral("SumeTVA"), rates.vat},
                                   std::pair{QStringLiteral("Mentiuni"), headerText(*headerRows, QStringLiteral("Mentiuni"))}})
    if (report_->hasObject(name)) report_->setFormula(name, text);

  if (A4) {
    report_->setPaperSize(9);
    report_->setOrientation(1);
  } else {
    report_->setPaperSize(11);
    report_->setOrientation(2);
  }

  if (DePrintat) {
    // Pre-printed forms: only the data fields go onto the paper.
    viewers::suppressObjects(*report_, [](int kind, const QString&) { return kind != 1; });
    viewers::printAtOnce(*report_, NrCopii);
  } else {
    Show(forms::vbModeless);
    setWindowState(forms::vbMaximized);
    viewer()->setReportSource(report_);
    viewer()->setOption(report::Viewer::ExportButton, true);
    viewer()->viewReport();
  }
}

}  // namespace invoiceprint
