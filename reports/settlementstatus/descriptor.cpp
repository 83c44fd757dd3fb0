/*
 * Builds the settlement window's description by extending the frame's partner descriptor with
 * lists, checkboxes, a load step and a run step. The report kind given at load chooses between
 * client and supplier wording, both in the list entries and in the captions. When a report is
 * asked for, the plan step reads the controls into a Settlement and turns that into a statement
 * and a report object.
 */
#include "reports/settlementstatus/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/dates.h"
#include "reports/frame/partnerwindow.h"
#include "reports/settlementstatus/run.h"

namespace settlementstatus {
namespace {

bool clientSide(const QString& kind) { return kind == ClientKind; }

// Captions by side, the date picker at the working date (1 January when it lies outside the year's range).
void fill(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const bool clients = clientSide(fc.reportKind());
  frame::partner::clearFilters(fc);
  // The caption takes in the current text of cmbTipRaport, so that list must be filled before this
  // step runs: for clients it gives "CLIENTI: Incasari Clienti".
  c.setCaption(frame::ctl::Form, (clients ? QStringLiteral("CLIENTI: ") : QStringLiteral("FURNIZORI: ")) +
                                     c.text(QStringLiteral("cmbTipRaport")));
  c.setCaption(QStringLiteral("CBoxAvans"), clients ? QStringLiteral("Incasari in avans") : QStringLiteral("Plati in avans"));
  // The same window is loaded again for the other side, so a tick left from the earlier use has to
  // be cleared.
  c.setValue(QStringLiteral("CBoxAvans"), 0);
  // In each pair the client text comes first and the supplier text second; the loop below relies
  // on that order.
  const QList<QPair<QString, QPair<QString, QString>>> captions = {
      {QStringLiteral("frmClient"), {QStringLiteral("Filtrare Clienti"), QStringLiteral("Filtrare Furnizori")}},
      {QStringLiteral("Label1(13)"), {QStringLiteral("Tip Client:"), QStringLiteral("Tip Furnizor")}},
      {QStringLiteral("Label1(12)"), {QStringLiteral("Categorie Client :"), QStringLiteral("Categorie Furnizor")}},
      {QStringLiteral("Label1(9)"), {QStringLiteral("Denumire Client:"), QStringLiteral("Denumire Furnizor")}}};
  for (const auto& [control, texts] : captions) c.setCaption(control, clients ? texts.first : texts.second);
  const frame::DateRange r = frame::financialYearRange(fc.year(), fc.workingDate());
  c.setDateBounds(QStringLiteral("LaData"), r.minDate, r.maxDate);
  c.setDate(QStringLiteral("LaData"), r.to);
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d = frame::partner::partnerDescriptor();
  d.combos << frame::ComboField{"cmbTipRaport",
                                [](const QString& kind) {
                                  return QStringList{clientSide(kind) ? QStringLiteral("Incasari Clienti")
                                                                      : QStringLiteral("Plati furnizori")};
                                },
                                true, false, {}, {}};
  d.combos << frame::ComboField{"cmbTipPlata",
                                [](const QString& kind) {
                                  const bool clients = clientSide(kind);
                                  // The order is a contract with settlingKinds, which switches on
                                  // the row: the blank row 0 keeps every kind and row 4 is
                                  // "Corectii". A new entry in the middle would shift the filters.
                                  return QStringList{QString(), clients ? QStringLiteral("Incasari") : QStringLiteral("Plati"),
                                                     clients ? QStringLiteral("Previziuni Incasari")
                                                             : QStringLiteral("Previziuni Plati"),
                                                     QStringLiteral("Retururi"), QStringLiteral("Corectii")};
                                },
                                true, false, {}, {}};
  d.combos << frame::ComboField{"CmbValuta",
                                [](const QString&) {
                                  // Row 1 is the one readSettlement takes as lei, so these two
                                  // entries cannot be swapped on their own.
                                  return QStringList{QStringLiteral("Moneda document"), QStringLiteral("Echivalent ROL")};
                                },
                                true, false, {}, {}};
  d.checks << frame::CheckField{"CBoxAvans", {}, {}};
  d.checks << frame::CheckField{"ckkExport", {}, {}};
  // The assignment replaces any load step the partner descriptor brought, which is why fill clears
  // the partner filters itself.
  d.onLoad = fill;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    return runPlan(readSettlement(fc), fc.controls().value(QStringLiteral("ckkExport")) == 1);
  };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid for the windows.
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace settlementstatus
